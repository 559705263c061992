/*
 * Checks how a stack places its children along its axis and across it, in reference pixels. The
 * fixture builds a stack whose corner is at (100, 100) and fills it with pictures of fixed or
 * flexible size; RectOf then lays the tree out and reads a rectangle back. Tests change
 * visibility, alignment or text between reads, so they also check that the next layout picks the
 * change up. The later ones cover stacks and texts that take their size from their content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/UiImage.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiText.h"

using namespace Engine;

namespace {

class UiStackTest : public ::testing::Test {
protected:
    EngineTest::UiTestScene t;

    // At the default size the stack spans 100 to 700 across and 100 to 500 down, which the
    // expected rectangles below are worked out from.
    UiStack& Stack(UiStack::Axis axis, float spacing, Vec2 size = {600, 400}) {
        return t.Add<UiStack>("Stack", nullptr, UiLayout::At(UiAnchor::TopLeft, {100, 100}, size, {0, 0}),
                              axis, spacing);
    }
    // With a flex of 0 the child keeps its size along the axis; a positive flex gives it a share
    // of the room left over.
    UiImage& Item(UiStack& stack, const std::string& name, Vec2 size, float flex = 0.0f) {
        return t.Add<UiImage>(name, &stack.Object(), Sprite(), UiLayout::Sized(size, flex));
    }
    // Lays out before reading, so a change made since the last call shows in the result.
    Rect RectOf(const UiWidget& w) {
        t.ui.Layout();
        return w.ReferenceRect();
    }
};

void ExpectRect(Rect actual, Rect expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.w, expected.w) << what;
    EXPECT_FLOAT_EQ(actual.h, expected.h) << what;
}

TEST_F(UiStackTest, ARowCentresItsChildrenSideBySideAndClosesUpWhenOneHides) {
    UiStack& row = Stack(UiStack::Axis::Horizontal, 20);
    UiImage& a = Item(row, "A", {100, 50});
    UiImage& b = Item(row, "B", {200, 80});
    UiImage& c = Item(row, "C", {100, 50});
    // 100 + 20 + 200 + 20 + 100 = 440 of 600: 80 on each side; each centred across the row.
    ExpectRect(RectOf(a), {180, 275, 100, 50}, "A");
    // Across the row: 100 + (400 - 80) / 2 = 260, and for the lower pictures 100 + (400 - 50) / 2
    // = 275.
    ExpectRect(RectOf(b), {300, 260, 200, 80}, "B");
    ExpectRect(RectOf(c), {520, 275, 100, 50}, "C");

    b.Object().SetActive(false);
    // One of the two gaps goes with B: 100 + 20 + 100 = 220 is left, with 190 on each side.
    ExpectRect(RectOf(a), {290, 275, 100, 50}, "A once B hides");
    ExpectRect(RectOf(c), {410, 275, 100, 50}, "C once B hides");
}

TEST_F(UiStackTest, AColumnSharesTheRoomLeftByItsFlexAndStretchesAcross) {
    UiStack& column = Stack(UiStack::Axis::Vertical, 10);
    column.SetPadding(20, 30, 20, 30);
    // Stretch gives the children their width, 600 - 20 - 20 = 560, so they can be created with a
    // width of 0.
    column.SetAlignment(UiStack::Align::Start, UiStack::Align::Stretch);
    UiImage& title = Item(column, "Title", {0, 60});
    UiImage& message = Item(column, "Message", {0, 0}, 1.0f);
    UiImage& extra = Item(column, "Extra", {0, 0}, 1.0f);
    UiImage& buttons = Item(column, "Buttons", {0, 100});
    // 400 - 60 of padding - 30 of spacing - 160 fixed = 150, shared 75 / 75.
    ExpectRect(RectOf(title), {120, 130, 560, 60}, "title");
    ExpectRect(RectOf(message), {120, 200, 560, 75}, "message");
    ExpectRect(RectOf(extra), {120, 285, 560, 75}, "extra");
    // 285 + 75 + 10 = 370, and the last child ends at 470, the bottom padding of 30 short of the
    // stack's end.
    ExpectRect(RectOf(buttons), {120, 370, 560, 100}, "buttons");
}

TEST_F(UiStackTest, TheRunSitsAtTheStartOrTheEndAndAcrossAsAsked) {
    struct Case {
        UiStack::Align along, across;
        Rect expected;
    };
    // At the end the child's corner is at 700 - 100 = 600 and 500 - 50 = 450; centred along the
    // row it starts at 100 + (600 - 100) / 2 = 350.
    const std::vector<Case> cases = {
        {UiStack::Align::Start, UiStack::Align::Start, {100, 100, 100, 50}},
        {UiStack::Align::End, UiStack::Align::End, {600, 450, 100, 50}},
        {UiStack::Align::Center, UiStack::Align::Stretch, {350, 100, 100, 400}},
    };
    UiStack& row = Stack(UiStack::Axis::Horizontal, 0);
    UiImage& a = Item(row, "A", {100, 50});
    for (const Case& c : cases) {
        row.SetAlignment(c.along, c.across);
        ExpectRect(RectOf(a), c.expected,
                   "alignment " + std::to_string(int(c.along)) + "/" + std::to_string(int(c.across)));
    }
}

TEST_F(UiStackTest, AStackThatFitsItsContentFollowsWhatItHolds) {
    // The height of 999 must give way to the content's once the stack fits it.
    UiStack& column = Stack(UiStack::Axis::Vertical, 10, {300, 999});
    column.SetFitContent(true);
    column.SetPadding(5);
    Item(column, "A", {100, 40});
    UiImage& b = Item(column, "B", {100, 60});
    EXPECT_FLOAT_EQ(RectOf(column).h, 5 + 40 + 10 + 60 + 5);
    b.Object().SetActive(false);
    // The hidden child takes its spacing with it, so 120 becomes 50.
    EXPECT_FLOAT_EQ(RectOf(column).h, 5 + 40 + 5);
    EXPECT_FLOAT_EQ(column.StackSize().y, 50.0f) << "an outer stack gives it what it needs";
}

TEST_F(UiStackTest, TextSizedToItsContentTakesOnlyTheWidthItNeeds) {
    UiStack& row = Stack(UiStack::Axis::Horizontal, 0);
    UiImage& icon = Item(row, "Icon", {50, 50});
    // The 400 is an upper limit on the width once the text is sized to its content.
    auto& amount = t.Add<UiText>("Amount", &row.Object(), "12", 40.0f, UiLayout::Sized({400, 50}));
    amount.SetSizeToContent(true);
    t.ui.Layout();
    const float textWidth = amount.ReferenceRect().w;
    EXPECT_LT(textWidth, 100.0f);
    EXPECT_GT(textWidth, 0.0f);
    // The picture and the amount are centred as one.
    EXPECT_FLOAT_EQ(icon.ReferenceRect().x, 100 + (600 - 50 - textWidth) / 2);

    amount.SetText(std::string(60, '9'));
    t.ui.Layout();
    EXPECT_FLOAT_EQ(amount.ReferenceRect().w, 400.0f) << "no wider than its layout";
}

TEST_F(UiStackTest, PaddedTextKeepsClearOfThePictureBesideIt) {
    auto& label = t.Add<UiText>("Label", nullptr, "Pebbles", 40.0f,
                                UiLayout::At(UiAnchor::TopLeft, {0, 0}, {400, 60}, {0, 0}));
    label.SetPadding(80, 0, 0, 0);
    label.SetSizeToContent(true);
    t.ui.Layout();
    const Rect box = label.TextBox();
    EXPECT_FLOAT_EQ(box.x, 80.0f);
    // Outside a stack the label keeps its 400 pixels, less the 80 of padding.
    EXPECT_FLOAT_EQ(box.w, 320.0f);
    // The text width is rounded up to a whole pixel before the padding is added, so a stack never
    // gives the text less than it measures.
    EXPECT_FLOAT_EQ(label.StackSize().x, std::ceil(label.PreferredSize().x) + 80.0f);
}

}  // namespace
