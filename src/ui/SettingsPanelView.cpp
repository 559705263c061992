/*
 * Builds the settings window's widgets in code and hands them back as the references
 * SettingManager works on. Build makes the dimmed board first, then a centred column holding the
 * title, two volume rows from one shared helper and the button row. No handler is attached and no
 * setting is read here. The returned pointers are bare, so the built objects must live as long as
 * the manager uses them.
 */
#include "ui/SettingsPanelView.h"

#include <string>

#include "core/Tr.h"
#include "core/UiKit.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "ui/CentredColumn.h"
#include "ui/CentredRow.h"
#include "ui/PanelLook.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;
using Look = PanelLook;

constexpr Vec2 BOARD_SIZE{920.0f, 920.0f};
// The board less its margins is 920 - 2 × 60 = 800 wide, so a 760 row leaves 20 free on either
// side when centred.
constexpr float CONTENT_WIDTH = 760.0f;
constexpr float BOARD_MARGIN = 60.0f;
// The column's heights add up to 100 for the title, 2 × 180 for the volume rows and 120 for the
// buttons; with three gaps of 44 that is 712, within the 800 the margins leave. Adding a row means
// checking this sum again.
constexpr float ROW_SPACING = 44.0f;
constexpr Vec2 HEADER_SIZE{CONTENT_WIDTH, 72.0f};
constexpr Vec2 SLIDER_SIZE{CONTENT_WIDTH - 40.0f, 96.0f};
// Two buttons and the gap of 40 between them take 2 × 330 + 40 = 700 of the 760 available.
constexpr Vec2 BUTTON_SIZE{330.0f, 120.0f};

/// A volume's row: its name and value over the slider.
struct VolumeRow {
    Engine::UiSlider* slider = nullptr;
    Engine::UiText* value = nullptr;
};

VolumeRow BuildVolumeRow(Engine::SceneObject& column, const std::string& rowName, const std::string& caption,
                         const std::string& sliderName, const std::string& valueName) {
    // The row's height is the header, the gap and the slider: 72 + 12 + 96 = 180. The gap is
    // written both here and as the column's spacing, so the two must change together.
    auto& row = column.CreateChild(rowName).AddComponent<CentredColumn>(
        UiLayout::At({}, {}, {CONTENT_WIDTH, HEADER_SIZE.y + 12.0f + SLIDER_SIZE.y}), 12.0f);
    // The name on the left and the value on the right, side by side.
    auto& header = row.Object().CreateChild(rowName + "Header");
    Engine::UiStack::Row(header, UiLayout::At({}, {}, HEADER_SIZE), 20.0f)
        .SetAlignment(Engine::UiStack::Align::Start, Engine::UiStack::Align::Stretch);
    auto& name = Look::Label(header, rowName + "Caption", caption, 52.0f, UiLayout::Sized({0, 0}, 1.0f));
    name.SetAlignment(Engine::UiTextAlign::Left);
    name.SetShrinkToFit(32.0f);
    VolumeRow out;
    // The text is a placeholder until SettingManager writes the real percentage. The fixed 220
    // width leaves 760 - 220 - 20 = 520 for the caption and keeps the layout still while the
    // digits change.
    out.value = &Look::Label(header, valueName, "100%", 48.0f, UiLayout::Sized({220, 0}), Look::SOFT_INK);
    out.value->SetAlignment(Engine::UiTextAlign::Right);
    out.value->SetShrinkToFit(30.0f);

    auto& slider = UiKit::Slider(row.Object().CreateChild(sliderName), UiLayout::At({}, {}, SLIDER_SIZE));
    // The handle is a pebble the thumb pushes along.
    slider.SetHandleSprite(Engine::Sprite("ui/pebble.svg", {96, 96}));
    slider.SetHandleSize({92.0f, 92.0f});
    out.slider = &slider;
    return out;
}

}  // namespace

SettingManager::References SettingsPanelView::Build(Engine::SceneObject& parent,
                                                    Engine::UiButton* openSettingButton) {
    SettingManager::References refs;
    refs.openSettingButton = openSettingButton;
    const Look::Board panel =
        Look::DimmedBoard(parent, "SettingsPanel", "SettingsBoard",
                          UiLayout::At(UiAnchor::Center, {0, 0}, BOARD_SIZE), SORT_ORDER);
    refs.ui = panel.root;
    refs.animationPanel = panel.openAnimation;
    Engine::SceneObject& board = *panel.board;

    auto& column =
        board.CreateChild("SettingsColumn")
            .AddComponent<CentredColumn>(
                UiLayout::Stretch(BOARD_MARGIN, BOARD_MARGIN, BOARD_MARGIN, BOARD_MARGIN), ROW_SPACING);
    // Room for the close button is taken off both sides, not just its own, so that the title stays
    // centred on the board.
    Look::Label(column.Object(), "SettingsTitle", Tr("Settings"), 72.0f,
                UiLayout::At({}, {}, {BOARD_SIZE.x - 2.0f * Look::CLOSE_ROOM, 100}))
        .SetShrinkToFit(40.0f);
    const VolumeRow music =
        BuildVolumeRow(column.Object(), "MusicVolumeRow", Tr("Music"), "_bgmVolumeSlider", "BgmVolumeText");
    refs.bgmVolumeSlider = music.slider;
    refs.bgmVolumeText = music.value;
    const VolumeRow effects = BuildVolumeRow(column.Object(), "SoundEffectsVolumeRow", Tr("Sound effects"),
                                             "_sfxVolumeSlider", "SfxVolumeText");
    refs.sfxVolumeSlider = effects.slider;
    refs.sfxVolumeText = effects.value;

    auto& buttons =
        column.Object()
            .CreateChild("SettingsButtons")
            .AddComponent<CentredRow>(UiLayout::At({}, {}, {CONTENT_WIDTH, BUTTON_SIZE.y}), 40.0f);
    refs.cancelButton = &Look::WideButton(buttons.Object(), "_cancelButton", "red", Tr("Cancel"),
                                          UiLayout::At({}, {}, BUTTON_SIZE));
    refs.confirmButton = &Look::WideButton(buttons.Object(), "_confirmButton", "green", Tr("Confirm"),
                                           UiLayout::At({}, {}, BUTTON_SIZE));

    refs.closeSettingButton = &Look::CloseButton(board, "_closeSettingButton");
    // Hidden only after everything is built; SettingManager's SetActiveWindow shows it through
    // refs.ui.
    panel.root->SetActive(false);
    return refs;
}

}  // namespace Mirewick
