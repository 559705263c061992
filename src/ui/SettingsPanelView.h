#pragma once

#include "ui/SettingManager.h"

namespace Engine {
class SceneObject;
class UiButton;
}  // namespace Engine

namespace Mirewick {

/// Builds the settings window, hidden, in the panels' look: `SettingsPanel` (its root, dimming
/// the town) with the board `SettingsBoard`, the close button `_closeSettingButton` in its corner
/// and one column of the title, the music row (`_bgmVolumeSlider` and its value
/// `BgmVolumeText`), the sound-effects row (`_sfxVolumeSlider`, `SfxVolumeText`) and the buttons
/// `_cancelButton` and `_confirmButton` side by side.
///
/// The scene assembly adds the sounds, the slider range and the component.
class SettingsPanelView {
public:
    static constexpr int SORT_ORDER = 30;

    SettingsPanelView() = delete;

    /// The window's widgets; `openSettingButton` is the main interface's gear.
    static SettingManager::References Build(Engine::SceneObject& parent, Engine::UiButton* openSettingButton);
};

}  // namespace Mirewick
