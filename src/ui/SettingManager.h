#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "ui/StaticSettingsSaveData.h"

namespace Engine {
class SceneObject;
class UiButton;
class UiSlider;
class UiText;
}  // namespace Engine

namespace Mirewick {

class SO_ID;

/// The settings window, opened by the main interface's gear button: a music and a sound-effects
/// volume slider. Moving a slider changes its mixer volume at once, so the player hears the new
/// level while dragging; confirm, or closing the window, keeps the values and writes them to the
/// save; cancel goes back to the values of the last opening or confirm. A music volume of 0
/// turns the music and the frog calls off.
///
/// A slider value v becomes log10(v) × `VOLUME_SLIDER_MULTIPLY` decibels: 1 is 0 dB, 0.1 is
/// -20 dB, and 0 is minus infinity, which the mixer keeps at its silent minimum.
class SettingManager : public Engine::Component {
public:
    static constexpr const char* BGM_VOLUME_AUDIO_MIXER_KEY = "BGMVolume";
    static constexpr const char* SFX_VOLUME_AUDIO_MIXER_KEY = "SFXVolume";
    static constexpr float VOLUME_SLIDER_MULTIPLY = 20.0f;
    /// Dragging a slider ticks once per step of this size, not on every frame's change: a tick
    /// restarted sixty times a second is a buzz.
    static constexpr float SLIDER_TICK_STEP = 0.05f;

    using SettingsData = StaticSettingsSaveData::SettingsData;

    struct References {
        /// The window, shown and hidden as a whole.
        Engine::SceneObject* ui = nullptr;
        /// Plays the window's opening animation.
        std::function<void()> animationPanel;
        Engine::UiButton* openSettingButton = nullptr;
        Engine::UiButton* closeSettingButton = nullptr;
        Engine::UiSlider* bgmVolumeSlider = nullptr;
        Engine::UiSlider* sfxVolumeSlider = nullptr;
        Engine::UiButton* confirmButton = nullptr;
        Engine::UiButton* cancelButton = nullptr;
        /// What each slider is set to, in per cent (optional).
        Engine::UiText* bgmVolumeText = nullptr;
        Engine::UiText* sfxVolumeText = nullptr;
        const SO_ID* sfxOnOpenUI = nullptr;
        const SO_ID* sfxOnCloseUI = nullptr;
        const SO_ID* sfxOnSliderDrag = nullptr;
    };

    explicit SettingManager(References refs) : _refs(std::move(refs)) {}

    /// Wires the window, loads the stored settings and applies them (start-up, right after the
    /// audio manager).
    void Initialize();

    /// A slider value as mixer decibels.
    static float VolumeToDecibels(float volume);
    /// Raises `OnVolumeSetting` with the mixer parameter and the volume in decibels.
    void SetVolume(const std::string& audioMixerName, float volume);
    /// Music and frog calls on exactly while the music volume is above 0.
    void ResetAudioBGMState();
    /// Keeps both slider values and writes them to the save.
    void SaveSettingsData();
    /// Back to the values of the last opening or confirm.
    void OnCancelAction();
    /// The sliders show the settings (without raising their change events).
    void SetupUIElement();
    /// Opens or closes the window; closing keeps the slider values.
    void SetActiveWindow(bool state);

    const SettingsData& Settings() const { return settingsData; }
    const SettingsData& LastSavedSettings() const { return lastSavedSettingsData; }
    bool IsWindowOpen() const;

protected:
    void OnDestroy() override { _subscriptions.clear(); }

private:
    void OnSliderChanged(Engine::UiText* text, const char* mixerKey, float value, int& lastTick);
    static int TickOf(float value);
    static void ShowPercent(Engine::UiText* text, float value);

    References _refs;
    SettingsData settingsData;
    SettingsData lastSavedSettingsData;
    int _bgmTick = 0;
    int _sfxTick = 0;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick
