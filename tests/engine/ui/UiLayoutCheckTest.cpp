#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayoutCheck.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"

using namespace Engine;
using Kind = UiLayoutCheck::Problem::Kind;

namespace {

/// A 600 × 600 board in the middle of the reference screen, to put widgets on.
class UiLayoutCheckTest : public ::testing::Test {
protected:
    EngineTest::UiTestScene t;
    UiPanel& board =
        t.Add<UiPanel>("Board", nullptr, Sprite(), UiLayout::At(UiAnchor::Center, {}, {600, 600}));

    UiImage& Picture(const std::string& name, const UiLayout& layout, SceneObject* parent = nullptr) {
        auto& image = t.Add<UiImage>(name, parent ? parent : &board.Object(), Sprite(), layout);
        image.SetColor(Color::White());
        return image;
    }
    UiWidget& Group(const std::string& name, const UiLayout& layout, SceneObject* parent = nullptr) {
        return t.Add<UiWidget>(name, parent ? parent : &board.Object(), layout);
    }
    std::vector<UiLayoutCheck::Problem> Check() { return UiLayoutCheck(t.ui).Check(board); }
    static bool Has(const std::vector<UiLayoutCheck::Problem>& problems, Kind kind, const std::string& first,
                    const std::string& second = {}) {
        for (const auto& p : problems) {
            if (p.kind == kind && p.first == first && p.second == second) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(UiLayoutCheckTest, SiblingsSideBySideAreFineAndOverlappingOnesAreNamed) {
    Picture("Left", UiLayout::At(UiAnchor::TopLeft, {20, 20}, {200, 100}, {0, 0}));
    Picture("Right", UiLayout::At(UiAnchor::TopLeft, {230, 20}, {200, 100}, {0, 0}));
    EXPECT_TRUE(Check().empty());

    Picture("Over", UiLayout::At(UiAnchor::TopLeft, {200, 60}, {100, 100}, {0, 0}));
    const auto problems = Check();
    EXPECT_TRUE(Has(problems, Kind::Overlap, "Board/Left", "Board/Over"));
    EXPECT_TRUE(Has(problems, Kind::Overlap, "Board/Right", "Board/Over"));
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().text.find("overlap"), std::string::npos) << problems.front().text;
}

TEST_F(UiLayoutCheckTest, WhatMayOverlapOrIsHiddenOrPaintsNothingIsLeftAlone) {
    Picture("Card", UiLayout::Stretch(20, 20, 20, 20));
    // A shade laid over the card on purpose, a hidden picture and an empty label.
    Picture("Shade", UiLayout::Stretch(20, 20, 20, 20)).SetOverlapsSiblings(true);
    Picture("Hidden", UiLayout::Stretch()).Object().SetActive(false);
    t.Add<UiText>("Empty", &board.Object(), "", 40.0f, UiLayout::Stretch());
    EXPECT_TRUE(Check().empty());
}

TEST_F(UiLayoutCheckTest, GroupsOverlapOnlyWhereWhatTheyHoldDoes) {
    // Two groups whose boxes cross but whose pictures do not: an L shape beside a square.
    UiWidget& l = Group("L", UiLayout::At(UiAnchor::TopLeft, {0, 0}, {400, 400}, {0, 0}));
    Picture("Top", UiLayout::At(UiAnchor::TopLeft, {0, 0}, {400, 100}, {0, 0}), &l.Object());
    Picture("Side", UiLayout::At(UiAnchor::TopLeft, {0, 100}, {100, 300}, {0, 0}), &l.Object());
    UiWidget& square = Group("Square", UiLayout::At(UiAnchor::TopLeft, {200, 200}, {150, 150}, {0, 0}));
    Picture("Fill", UiLayout::Stretch(), &square.Object());
    EXPECT_TRUE(Check().empty());

    Picture("Reach", UiLayout::At(UiAnchor::TopLeft, {-150, -150}, {60, 60}, {0, 0}), &square.Object())
        .SetOverhangsParent(true);
    EXPECT_TRUE(Has(Check(), Kind::Overlap, "Board/L", "Board/Square"))
        << "a child reaching out of its group still meets its neighbours";
}

TEST_F(UiLayoutCheckTest, TextThatDoesNotFitItsBoxIsReportedUnlessItShrinksToFit) {
    auto& label = t.Add<UiText>("Title", &board.Object(), "A rather long title for this box", 48.0f,
                                UiLayout::At(UiAnchor::Top, {0, 20}, {300, 60}, {0.5f, 0}));
    auto problems = Check();
    ASSERT_TRUE(Has(problems, Kind::TextOverflow, "Board/Title"));
    EXPECT_NE(problems.front().text.find("A rather long title"), std::string::npos) << problems.front().text;

    label.SetShrinkToFit(10.0f);
    EXPECT_TRUE(Check().empty());
    EXPECT_LT(label.FittedFontSize(), 48.0f);

    // Wrapped onto lines that the box is too short for.
    label.SetShrinkToFit(0.0f);
    label.SetWrap(true);
    EXPECT_TRUE(Has(Check(), Kind::TextOverflow, "Board/Title"));
}

TEST_F(UiLayoutCheckTest, ChildrenStayInsideTheirParentUnlessTheyReachOutOnPurposeOrAreClipped) {
    auto& close = t.Add<UiButton>("Close", &board.Object(), Sprite(),
                                  UiLayout::At(UiAnchor::TopRight, {24, -24}, {100, 100}, {1, 0}));
    EXPECT_TRUE(Has(Check(), Kind::OutsideParent, "Board/Close", "Board"));
    close.SetOverhangsParent(true);
    EXPECT_TRUE(Check().empty());

    // The content of a scroll list runs past it and is cut to it.
    auto& list = t.Add<UiScrollList>("List", &board.Object(),
                                     UiLayout::At(UiAnchor::Bottom, {0, -20}, {400, 200}, {0.5f, 1}));
    Picture("Long", UiLayout::At(UiAnchor::TopLeft, {0, 0}, {400, 900}, {0, 0}), &list.Object());
    EXPECT_TRUE(Check().empty());
}

TEST_F(UiLayoutCheckTest, WhatCanBePressedMustBeOnScreen) {
    // The board is at the centre of the 1080 × 1920 screen: 600 to the right of it is past the edge.
    auto& button = t.Add<UiButton>("Far", &board.Object(), Sprite(),
                                   UiLayout::At(UiAnchor::Right, {300, 0}, {120, 120}, {0, 0.5f}));
    button.SetOverhangsParent(true);
    const auto problems = Check();
    ASSERT_TRUE(Has(problems, Kind::OffScreen, "Board/Far"));
    EXPECT_NE(problems.front().text.find("right"), std::string::npos) << problems.front().text;

    // A picture that cannot be pressed may leave the screen.
    button.Object().SetActive(false);
    Picture("Decoration", UiLayout::At(UiAnchor::Right, {300, 0}, {120, 120}, {0, 0.5f}))
        .SetOverhangsParent(true);
    EXPECT_TRUE(Check().empty());
}

TEST_F(UiLayoutCheckTest, APanelHalfwayThroughItsOpeningIsAnimating) {
    EXPECT_FALSE(UiLayoutCheck::IsAnimating(board));
    board.Object().SetLocalScale({0.8f, 0.8f, 1.0f});
    EXPECT_TRUE(UiLayoutCheck::IsAnimating(board));
}

TEST_F(UiLayoutCheckTest, TextOnABoardShrunkToFitIsMeasuredInItsOwnPixels) {
    // A board taller than the screen shrinks to fit it; its texts shrink with it, so a text that
    // fits the board at its size fits the shrunk one, and one that does not is still named.
    t.ui.SetScreenSize({1280, 720});
    board.SetLayout(UiLayout::At(UiAnchor::Center, {}, {600, 1600}));
    board.SetFitsParent(true, 40.0f);
    auto& fits = t.Add<UiText>("Fits", &board.Object(), "Goals", 48.0f,
                               UiLayout::At(UiAnchor::Top, {0, 40}, {400, 80}, {0.5f, 0}));
    auto& spills = t.Add<UiText>("Spills", &board.Object(), "A name far too long for its little box", 48.0f,
                                 UiLayout::At(UiAnchor::Bottom, {0, -40}, {200, 80}, {0.5f, 1}));
    const auto problems = Check();
    ASSERT_LT(board.RestScale(), 1.0f);
    EXPECT_FALSE(Has(problems, Kind::TextOverflow, "Board/Fits"));
    EXPECT_TRUE(Has(problems, Kind::TextOverflow, "Board/Spills"));
    EXPECT_NEAR(fits.TextBoxSize().x, 400.0f, 0.01f);
    EXPECT_NEAR(spills.TextBoxSize().y, 80.0f, 0.01f);
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
