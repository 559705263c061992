/*
 * Draws small widget trees into a painter that records calls, then checks the order, colour, clip
 * and place of what was recorded. The drawing tests build their widgets through UiTestScene, whose
 * 540 × 960 screen is half the reference size, so recorded positions and font sizes are half the
 * layout's numbers. Widgets are changed between draws on one painter, and the later expectations
 * count on a draw replacing the calls recorded before it. The font tests at the end need no scene:
 * they check the error for missing fonts and compare real text widths with the approximate ones.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/RecordingPainter.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"

using namespace Engine;
using EngineTest::RecordingPainter;
using EngineTest::UiTestScene;

TEST(UiDrawTest, ParentsDrawBeforeChildrenAndHiddenTreesNotAtAll) {
    UiTestScene t;
    auto& panel = t.Add<UiPanel>("Panel", nullptr, Sprite("ui/panel.svg", {256, 256}));
    t.Add<UiImage>("Icon", &panel.Object(), Sprite("ui/pebble.svg", {96, 96}));
    auto& hidden = t.Add<UiPanel>("Hidden", nullptr, Sprite("ui/panel_dark.svg", {256, 256}));
    hidden.SetVisible(false);
    RecordingPainter painter;
    t.ui.Draw(painter);
    // Three widgets exist, but the hidden panel leaves no call. The size is asserted before the
    // calls are indexed, so a missing call ends the test instead of reading past the end.
    ASSERT_EQ(painter.calls.size(), 2u);
    EXPECT_EQ(painter.calls[0].what, "ui/panel.svg");
    EXPECT_EQ(painter.calls[1].what, "ui/pebble.svg");
}

TEST(UiDrawTest, OpacityMultipliesDownTheTree) {
    UiTestScene t;
    auto& panel = t.Add<UiPanel>("Panel", nullptr, Sprite("ui/panel.svg", {256, 256}));
    auto& icon = t.Add<UiImage>("Icon", &panel.Object(), Sprite("ui/pebble.svg", {96, 96}));
    panel.SetAlpha(0.5f);
    icon.SetColor({1, 1, 1, 0.5f});
    RecordingPainter painter;
    t.ui.Draw(painter);
    ASSERT_EQ(painter.calls.size(), 2u);
    // The panel's 0.5 times the icon's own 0.5.
    EXPECT_FLOAT_EQ(painter.calls[1].color.a, 0.25f);
}

TEST(UiDrawTest, ScrollListClipsItsRowsToTheViewInScreenPixels) {
    UiTestScene t;
    auto& list = t.Add<UiScrollList>("List", nullptr, UiLayout::At(UiAnchor::TopLeft, {0, 200}, {1080, 600}));
    t.Add<UiImage>("Row", &list.Object(), Sprite("ui/slot.svg", {160, 160}),
                   UiLayout::At(UiAnchor::TopLeft, {0, 0}, {1080, 2000}));
    RecordingPainter painter;
    t.ui.Draw(painter);
    const auto images = painter.Of("image");
    ASSERT_EQ(images.size(), 1u);
    ASSERT_TRUE(images[0].clip.has_value());
    EXPECT_FLOAT_EQ(images[0].clip->y, 100.0f);  // 200 reference pixels on a half-size screen
    // The view's 600 halved; the row's own height of 2000 plays no part in the clip.
    EXPECT_FLOAT_EQ(images[0].clip->h, 300.0f);
}

TEST(UiDrawTest, TextIsAlignedAndWrappedInsideItsLabel) {
    UiTestScene t;
    auto& label = t.Add<UiText>("Label", nullptr, "Not Enough Pebbles", 40.0f,
                                UiLayout::At(UiAnchor::TopLeft, {100, 100}, {260, 400}));
    label.SetWrap(true);
    label.SetAlignment(UiTextAlign::Left, UiTextVerticalAlign::Top);
    t.ui.Layout();
    // The break falls at a space, and neither line keeps that space.
    EXPECT_EQ(label.Lines(), (std::vector<std::string>{"Not Enough", "Pebbles"}));

    RecordingPainter painter;
    t.ui.Draw(painter);
    const auto texts = painter.Of("text");
    ASSERT_EQ(texts.size(), 2u);
    // The label's left and top edges, 100 reference pixels each, at half scale.
    EXPECT_FLOAT_EQ(texts[0].rect.x, 50.0f);
    EXPECT_FLOAT_EQ(texts[0].rect.y, 50.0f);
    EXPECT_FLOAT_EQ(texts[0].size, 20.0f);  // 40 reference pixels at half scale
    EXPECT_GT(texts[1].rect.y, texts[0].rect.y);

    label.SetAlignment(UiTextAlign::Right, UiTextVerticalAlign::Bottom);
    label.SetWrap(false);
    label.SetText("+120");
    t.ui.Draw(painter);
    // One text is expected here, although the earlier draw recorded two into the same painter.
    const auto right = painter.Of("text");
    ASSERT_EQ(right.size(), 1u);
    // The label ends at 100 + 260 = 360 across and 100 + 400 = 500 down, which is 180 and 250 on
    // screen. The tolerance leaves room for rounding in the measured text.
    EXPECT_NEAR(right[0].rect.x + right[0].rect.w, 180.0f, 0.5f);
    EXPECT_NEAR(right[0].rect.y + right[0].rect.h, 250.0f, 0.5f);
}

TEST(UiDrawTest, AWordWiderThanTheLabelBreaksBetweenCharacters) {
    UiTestScene t;
    auto& label = t.Add<UiText>("Label", nullptr, "Mmmmmmmmmmmm", 40.0f,
                                UiLayout::At(UiAnchor::TopLeft, {}, {150, 400}));
    label.SetWrap(true);
    t.ui.Layout();
    const auto lines = label.Lines();
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const auto& l : lines) {
        // An empty line would mean a break was made before a single character had been placed.
        EXPECT_FALSE(l.empty());
        joined += l;
    }
    // Joined again, the lines give the word back: no character is lost or doubled and no hyphen is
    // put in.
    EXPECT_EQ(joined, "Mmmmmmmmmmmm");
}

TEST(UiDrawTest, PressedButtonDarkens) {
    UiTestScene t;
    auto& button = t.Add<UiButton>("Button", nullptr, Sprite("ui/button_green.svg", {256, 96}));
    RecordingPainter painter;
    t.Press({540, 960});
    t.ui.Draw(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    // Pressing lowers the colour channels, while disabling, further down, lowers the alpha
    // instead.
    EXPECT_LT(painter.calls[0].color.r, 1.0f);
    t.Release({540, 960});
    t.ui.Draw(painter);
    EXPECT_FLOAT_EQ(painter.calls[0].color.r, 1.0f);
    button.SetInteractable(false);
    t.ui.Draw(painter);
    EXPECT_LT(painter.calls[0].color.a, 1.0f);
}

TEST(UiFontsTest, MissingFontGivesAClearError) {
    const auto empty = std::filesystem::temp_directory_path() / "mirewick-no-fonts";
    std::filesystem::create_directories(empty);
    std::string error;
    EXPECT_FALSE(UiFontFiles::LocateIn({empty.string()}, error).has_value());
    // The message has to name the missing font, the folder searched and the package that carries
    // the font.
    EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(error.find(empty.string()), std::string::npos);
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos);
}

TEST(UiFontsTest, RealFontMeasuresCloseToTheApproximation) {
    std::string error;
    const auto files = UiFontFiles::Locate(error);
    if (!files) {
        // Missing fonts skip the test; fonts that are found but cannot be opened fail it at the
        // assertion below.
        GTEST_SKIP() << error;
    }
    auto engine = TtfTextEngine::Create(*files, error);
    ASSERT_NE(engine, nullptr) << error;
    ApproximateTextEngine approx;
    for (const char* text : {"Not Enough Pebbles", "Max Amount", "+1200", "Lilypad Hollow"}) {
        const float real = engine->Measure(text, 40.0f, false).x;
        const float guess = approx.Measure(text, 40.0f, false).x;
        // A ratio holds short and long texts to the same tolerance: the guess may be 20% off
        // either way.
        EXPECT_NEAR(guess / real, 1.0f, 0.2f) << text;
    }
    EXPECT_GT(engine->Measure("Bold", 40.0f, true).x, engine->Measure("Bold", 40.0f, false).x);
    // Many sizes (a label popping open) keep only a bounded number of fonts open.
    for (int size = 10; size < 80; ++size) {
        engine->Measure("x", float(size), false);
    }
    EXPECT_LE(engine->OpenFontCount(), TtfTextEngine::MAX_OPEN_FONTS);
}
