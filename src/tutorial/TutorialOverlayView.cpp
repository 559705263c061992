#include "tutorial/TutorialOverlayView.h"

#include "core/BackKeyClosable.h"
#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/Image_ReverseMask.h"
#include "ui/PanelLook.h"

namespace Mirewick {

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Engine::Vec2;
using Look = PanelLook;

constexpr Vec2 LABEL_SIZE{1000.0f, 340.0f};
constexpr float SPEAKER_SIZE = 230.0f;
constexpr float HAND_SIZE = 150.0f;

}  // namespace

TutorialController::Overlay TutorialOverlayView::Build(Engine::SceneObject& parent) {
    TutorialController::Overlay o;
    auto& root = parent.CreateChild("TutorialOverlay");
    auto& rootWidget = root.AddComponent<Engine::UiWidget>(UiLayout::FullScreen());
    rootWidget.SetBlocksPointer(false);
    rootWidget.SetSortOrder(SORT_ORDER);
    o.ui = &root;

    auto& background = root.CreateChild("_background");
    auto& layer = background.AddComponent<Engine::UiWidget>(UiLayout::FullScreen());
    layer.SetBlocksPointer(false);
    // The dim, the hole, the frame and the hand lie over one another and under the label, on purpose.
    layer.SetOverlapsSiblings(true);
    o.background = &background;

    // The blocker draws (and takes presses) only outside the mask: the mask is the hole.
    auto& hole =
        background.CreateChild("_highlightHole").AddComponent<Engine::UiMask>(UiLayout::At({}, {}, {}));
    hole.SetOverlapsSiblings(true);
    o.hole = &hole;
    auto& blocker = hole.Object()
                        .CreateChild("_blocker")
                        .AddComponent<Image_ReverseMask>(Engine::Sprite(), UiLayout::FullScreen());
    // The whole screen but the hole, whatever the hole's size.
    blocker.SetOverhangsParent(true);
    o.blocker = &blocker;
    o.transparantColor = {0.04f, 0.06f, 0.1f, 0.42f};
    o.darkColor = {0.04f, 0.06f, 0.1f, 0.68f};
    blocker.SetColor(o.transparantColor);

    auto& highlight =
        background.CreateChild("_highlightButton")
            .AddComponent<Engine::UiButton>(Look::Sliced("ui/tutorial_highlight.svg", {192, 192}, 64),
                                            UiLayout::At({}, {}, {}));
    highlight.SetSliced(true);
    highlight.SetOverlapsSiblings(true);
    o.highlightButton = &highlight;
    // While the highlight waits for its tap, the back key waits with it.
    highlight.Object().AddComponent<BackKeyClosable>([] {});

    auto& hand =
        Look::Picture(background, "_tutorialHand", Engine::Sprite("ui/tutorial_hand.svg", {128, 128}),
                      UiLayout::At({}, {}, {HAND_SIZE, HAND_SIZE}));
    hand.SetOverlapsSiblings(true);
    hand.Object().SetActive(false);
    o.pointer = &hand;

    // The label stands above everything else of the overlay and lets presses through: while the
    // player roams free it still speaks without getting in the way.
    auto& label = root.CreateChild("_labelTransform")
                      .AddComponent<Engine::UiPanel>(Look::Sliced("ui/dialogue_box.svg", {960, 320}, 60),
                                                     UiLayout::At(UiAnchor::Center, {}, LABEL_SIZE));
    label.SetBlocksPointer(false);
    // Its places are measured from the middle of a tall portrait screen; on a short landscape
    // one it moves in rather than leave the screen.
    label.SetFitsParent(true);
    o.labelTransform = &label;
    o.LabelPosition = {Vec2{0.0f, 0.0f}, Vec2{0.0f, 560.0f}, Vec2{0.0f, -545.0f}};
    auto& speaker = Look::Picture(
        label.Object(), "_labelSpeaker", Engine::Sprite(),
        UiLayout::At(UiAnchor::Left, {40.0f, -20.0f}, {SPEAKER_SIZE, SPEAKER_SIZE}, {0.0f, 0.5f}));
    o.labelSpeaker = &speaker;
    auto& text = label.Object()
                     .CreateChild("_labelText")
                     .AddComponent<Engine::UiText>(
                         "", 43.0f, UiLayout::Stretch(SPEAKER_SIZE + 70.0f, 30.0f, 50.0f, 64.0f));
    text.SetColor(Look::INK);
    text.SetWrap(true);
    text.SetAlignment(Engine::UiTextAlign::Left, Engine::UiTextVerticalAlign::Middle);
    text.SetBlocksPointer(false);
    o.labelText = &text;
    auto& hint =
        Look::Label(label.Object(), "_labelTapHint", Tr("Tap to continue"), 32.0f,
                    UiLayout::At(UiAnchor::BottomRight, {-50, -18}, {400, 44}, {1, 1}), Look::SOFT_INK);
    hint.SetAlignment(Engine::UiTextAlign::Right);
    hint.SetBlocksPointer(false);
    o.tapHint = &hint.Object();
    label.Object().SetActive(false);

    root.SetActive(false);
    return o;
}

}  // namespace Mirewick
