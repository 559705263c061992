/*
 * Builds the widget tree for a full-screen ad and hands back pointers to the parts that change
 * while one plays. Build stacks a black backdrop, the picture, shaded strips at the top and
 * bottom, and the labels and close button, with WhiteText giving the labels one look. It wires no
 * clicks and starts no clip; that is left to the holder of the returned Widgets.
 */
#include "ads/RewardedAdPanelView.h"

#include "core/Tr.h"
#include "core/UiKit.h"
#include "engine/SceneObject.h"
#include "engine/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPixelImage.h"
#include "engine/ui/UiText.h"

namespace {

using Engine::UiAnchor;
using Engine::UiLayout;
using Mirewick::UiKit;

constexpr Engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color SHADE{0.0f, 0.0f, 0.0f, 0.45f};

// The dark outline keeps white letters legible over bright frames, and the label lets pointer
// input through to what lies beneath.
Engine::UiText& WhiteText(Engine::SceneObject& parent, const char* name, const std::string& text, float size,
                          const UiLayout& layout) {
    auto& label = UiKit::Text(parent, name, text, size, layout, true);
    label.SetColor(WHITE);
    label.SetOutline(3.0f, {0.1f, 0.1f, 0.1f, 0.85f});
    label.SetBlocksPointer(false);
    return label;
}

}  // namespace

// The pointers in the result do not own anything: the objects are created under the parent, so
// they must not be used after that tree is gone.
LocalRewardedAdService::Widgets RewardedAdPanelView::Build(Engine::SceneObject& parent) {
    LocalRewardedAdService::Widgets w;
    Engine::SceneObject& panel = parent.CreateChild("_rewardedAdPanel");
    auto& backdrop = panel.AddComponent<Engine::UiImage>(Engine::Sprite{}, UiLayout::FullScreen());
    backdrop.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    backdrop.SetSortOrder(SORT_ORDER);
    w.panel = &panel;

    auto& picture =
        panel.CreateChild("_rewardedAdPicture").AddComponent<Engine::UiPixelImage>(UiLayout::Stretch());
    picture.SetFit(Engine::UiPixelImage::Fit::Cover);
    // The video is the backdrop of everything on the panel.
    picture.SetOverlapsSiblings(true);
    w.picture = &picture;

    // A shaded strip along the top keeps the tag, the countdown and the close button readable.
    UiLayout topStrip = UiLayout::Stretch();
    // Both vertical anchors sit at the top edge, so the strip spans the full width and its height
    // is the 170 alone. The close button, 120 high and 30 down, ends at 150 and stays on the
    // shade.
    topStrip.anchorMax = {1.0f, 0.0f};
    topStrip.size = {0.0f, 170.0f};
    auto& strip =
        panel.CreateChild("_rewardedAdTopStrip").AddComponent<Engine::UiImage>(Engine::Sprite{}, topStrip);
    strip.SetColor(SHADE);
    strip.SetBlocksPointer(false);
    strip.SetOverlapsSiblings(true);
    // Translated once, at build time.
    w.adTagText = &WhiteText(panel, "_adTag", Mirewick::Tr(LocalRewardedAdService::AD_TAG), 44.0f,
                             UiLayout::At(UiAnchor::TopLeft, {40, 50}, {240, 70}, {0.0f, 0.0f}));
    w.adTagText->SetAlignment(Engine::UiTextAlign::Left);
    // Between the tag and the close button.
    w.countdownText = &WhiteText(panel, "_adCountdownText", "", 44.0f,
                                 UiLayout::At(UiAnchor::Top, {0, 50}, {480, 70}, {0.5f, 0.0f}));
    // The box is 480 wide between two neighbours, so a long translation has to shrink to stay
    // clear of them.
    w.countdownText->SetShrinkToFit(28.0f);
    w.closeButton = &UiKit::IconButton(panel, "_closeAdButton", "icon_close",
                                       UiLayout::At(UiAnchor::TopRight, {-30, 30}, {120, 120}, {1.0f, 0.0f}));

    UiLayout bottomStrip = UiLayout::Stretch();
    bottomStrip.anchorMin = {0.0f, 1.0f};
    // With anchor and pivot both at the bottom edge, the strip grows upwards. The name below spans
    // 130 to 230 above that edge, within the strip's 260.
    bottomStrip.pivot = {0.0f, 1.0f};
    bottomStrip.size = {0.0f, 260.0f};
    auto& bottom = panel.CreateChild("_rewardedAdBottomStrip")
                       .AddComponent<Engine::UiImage>(Engine::Sprite{}, bottomStrip);
    bottom.SetColor(SHADE);
    bottom.SetBlocksPointer(false);
    bottom.SetOverlapsSiblings(true);
    WhiteText(panel, "_adProductName", "Lily Pad Lemonade", 80.0f,
              UiLayout::At(UiAnchor::Bottom, {0, -130}, {1000, 100}, {0.5f, 1.0f}));
    WhiteText(panel, "_adProductLine", Mirewick::Tr("Fizzy, fresh and frog-approved."), 46.0f,
              UiLayout::At(UiAnchor::Bottom, {0, -60}, {1000, 70}, {0.5f, 1.0f}));

    panel.SetActive(false);
    return w;
}
