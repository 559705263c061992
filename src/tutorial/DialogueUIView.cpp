/*
 * Builds the widget tree of the dialogue box and returns the pointers `DialogueUI` works with. A
 * tinted full-screen image is the root; the speaker's picture and the board with its text and hint
 * hang below it. Only the root image is left to take the pointer, so a press anywhere on the box
 * reaches the tap area. The pointers own nothing and are good only while the root object lives.
 */
#include "tutorial/DialogueUIView.h"

#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/PanelLook.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Look = PanelLook;

constexpr float BOX_HEIGHT = 460.0f;
constexpr float BOX_MARGIN = 30.0f;
constexpr float SPEAKER_SIZE = 360.0f;

}  // namespace

DialogueUI::References DialogueUIView::Build(Engine::SceneObject& parent) {
    DialogueUI::References refs;
    auto& root = parent.CreateChild("DialogueBox");
    auto& dim = root.AddComponent<Engine::UiImage>(Engine::Sprite(), UiLayout::FullScreen());
    dim.SetColor({0.05f, 0.08f, 0.1f, 0.3f});
    dim.SetSortOrder(SORT_ORDER);
    refs.ui = &root;
    refs.tapArea = &dim;

    // The speaker stands on the box's top edge; the positions are offsets from the bottom middle.
    const float standing = -(BOX_MARGIN + BOX_HEIGHT - 40.0f);
    // `standing` is -(30 + 460 - 40) = -450, while the board's top edge lies 490 above the bottom,
    // so the picture's foot overlaps the board by 40. The order has to match the values of
    // `SpeakerPosition`, which index this array.
    refs.speakerPositions = {Engine::Vec2{-300.0f, standing}, Engine::Vec2{0.0f, standing},
                             Engine::Vec2{300.0f, standing}};
    // The pivot is the picture's bottom middle, so a position says where the speaker's foot
    // stands. The first place is just a start; `SetDialoguePart` overwrites it for each line with
    // a valid position.
    auto& speaker = root.CreateChild("_speakerSprite")
                        .AddComponent<Engine::UiImage>(
                            Engine::Sprite(), UiLayout::At(UiAnchor::Bottom, refs.speakerPositions[0],
                                                           {SPEAKER_SIZE, SPEAKER_SIZE}, {0.5f, 1.0f}));
    speaker.SetPreserveAspect(true);
    speaker.SetBlocksPointer(false);
    // Stands on the box's top edge, in front of it.
    speaker.SetOverlapsSiblings(true);
    refs.speakerSprite = &speaker;

    UiLayout boxLayout;
    boxLayout.anchorMin = {0.0f, 1.0f};
    boxLayout.anchorMax = {1.0f, 1.0f};
    boxLayout.pivot = {0.5f, 1.0f};
    boxLayout.position = {0.0f, -BOX_MARGIN};
    // The anchors span the parent's width, so the horizontal size is a difference: -60 leaves a
    // margin of 30 on each side. Vertically both anchors are equal, which makes 460 the actual
    // height.
    boxLayout.size = {-2.0f * BOX_MARGIN, BOX_HEIGHT};
    auto& box = root.CreateChild("DialogueBoard");
    box.AddComponent<Engine::UiPanel>(Look::Sliced("ui/dialogue_box.svg", {960, 320}, 60), boxLayout)
        .SetBlocksPointer(false);
    auto& text = box.CreateChild("_dialogueText")
                     .AddComponent<Engine::UiText>("", 52.0f, UiLayout::Stretch(60.0f, 60.0f, 60.0f, 80.0f));
    text.SetColor(Look::INK);
    text.SetWrap(true);
    text.SetAlignment(Engine::UiTextAlign::Left, Engine::UiTextVerticalAlign::Top);
    text.SetBlocksPointer(false);
    text.SetShrinkToFit(34.0f);
    refs.dialogueText = &text;
    // Translated once, here, unlike the dialogue lines, which are translated each time one is
    // shown.
    auto& hint =
        Look::Label(box, "DialogueTapHint", Tr("Tap to continue"), 34.0f,
                    UiLayout::At(UiAnchor::BottomRight, {-50, -24}, {400, 50}, {1, 1}), Look::SOFT_INK);
    hint.SetAlignment(Engine::UiTextAlign::Right);
    hint.SetBlocksPointer(false);
    hint.SetShrinkToFit(24.0f);

    // Starts hidden; `DialogueUI::SetActive` switches this same object through `refs.ui`.
    root.SetActive(false);
    return refs;
}

}  // namespace Mirewick
