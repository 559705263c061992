// The widget system keeps the tops of the widget trees between frames; every change that could
// make another widget a top, or reorder them, is seen.

#include <gtest/gtest.h>

#include "engine/ui/UiTestScene.h"
#include "engine/ui/UiWidget.h"

using namespace Engine;
using EngineTest::UiTestScene;

namespace {

const Vec2 MIDDLE{540, 960};

UiWidget& FullScreen(UiTestScene& t, const std::string& name, SceneObject* parent = nullptr) {
    return t.Add<UiWidget>(name, parent, UiLayout::FullScreen());
}

std::string Top(UiTestScene& t) {
    UiWidget* w = t.ui.WidgetAt(t.Screen(MIDDLE));
    return w ? w->WidgetName() : "";
}

}  // namespace

TEST(UiRoots, SortOrderThenTreeOrderDecideWhichTreeIsOnTop) {
    UiTestScene t;
    UiWidget& a = FullScreen(t, "a");
    UiWidget& b = FullScreen(t, "b");
    EXPECT_EQ(Top(t), "b");  // equal orders: the later tree draws later
    a.SetSortOrder(5);
    EXPECT_EQ(Top(t), "a");
    a.SetSortOrder(0);
    EXPECT_EQ(Top(t), "b");
    b.Object().SetSiblingIndex(0);
    EXPECT_EQ(Top(t), "a");
    a.Object().SetActive(false);
    EXPECT_EQ(Top(t), "b");
    a.Object().SetActive(true);
    b.SetEnabled(false);
    EXPECT_EQ(Top(t), "a");
}

TEST(UiRoots, AWidgetAboveMakesATreeInnerAndADisabledOneHidesIt) {
    UiTestScene t;
    SceneObject& holder = t.scene.CreateObject("holder");
    UiWidget& inner = FullScreen(t, "inner", &holder);
    UiWidget& other = FullScreen(t, "other");
    other.SetBlocksPointer(false);
    other.SetSortOrder(-1);
    EXPECT_EQ(Top(t), "inner");

    // A widget added above, disabled: everything below it is hidden.
    UiWidget& cover = holder.AddComponent<UiWidget>(UiLayout::FullScreen());
    cover.SetEnabled(false);
    EXPECT_EQ(Top(t), "");
    cover.SetEnabled(true);
    cover.SetBlocksPointer(false);
    EXPECT_EQ(Top(t), "inner");  // now a child of the top `holder`

    // Moved under a widget of its own tree and back out again.
    inner.Object().SetParent(&other.Object());
    cover.Object().SetActive(false);
    EXPECT_EQ(Top(t), "inner");
    other.SetEnabled(false);
    EXPECT_EQ(Top(t), "");
    inner.Object().SetParent(nullptr);
    EXPECT_EQ(Top(t), "inner");
}
