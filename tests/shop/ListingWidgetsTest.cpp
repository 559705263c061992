/*
 * Exercises the pooled list entries and the countdown row of the shop's lists on real scene
 * objects, without a shop around them. The pool builds entries from a template under the list
 * object; taking one and activating it marks it as used, and clearing it makes it available for
 * the next request. The timer row is given a length, then an end time, and after that the current
 * time, from which it moves its bar and writes the time left.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "shop/ListingObjUI.h"
#include "shop/ListingObjUITimer.h"
#include "shop/ListingPoolUI.h"

using namespace Mirewick;

namespace {

/// An entry with a title, an icon and a button, as list templates build it.
Engine::ObjectTemplate EntryTemplate() {
    // The template works with or without a parent: a null parent puts the entry at the top level
    // of the scene. The widget is added last because it takes pointers to the title, icon and
    // button.
    return {"Listing Entry", [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root =
                    parent ? parent->CreateChild("Entry") : scene.CreateObject("Entry");
                auto& title = root.CreateChild("Title").AddComponent<Engine::UiText>();
                auto& icon = root.CreateChild("Icon").AddComponent<Engine::UiImage>();
                auto& button = root.AddComponent<Engine::UiButton>();
                root.AddComponent<ListingObjUI>(&title, &icon, &button);
                return root;
            }};
}

// The scene owns the objects and the references only point into it, so it is declared first. The
// list has to come before the pool, whose initialiser takes its address.
struct ListingFixture : ::testing::Test {
    Engine::Scene scene;
    Engine::SceneObject& list = scene.CreateObject("List");
    ListingPoolUI& pool = scene.CreateObject("Pool").AddComponent<ListingPoolUI>(EntryTemplate(), &list);

    // Takes an entry the way a list does: fetching and activating belong together, as an active
    // entry counts as in use. A null from the pool is passed on for the test to check.
    ListingObjUI* Take() {
        ListingObjUI* entry = pool.GetFromPool();
        if (entry) {
            entry->SetActive(true);
        }
        return entry;
    }
};

struct TimerFixture : ::testing::Test {
    Engine::Scene scene;
    Engine::SceneObject& row = scene.CreateObject("TimerRow");
    Engine::UiSlider& bar = row.CreateChild("Bar").AddComponent<Engine::UiSlider>();
    Engine::UiText& text = row.CreateChild("Text").AddComponent<Engine::UiText>();
    ListingObjUITimer& timer = row.AddComponent<ListingObjUITimer>(&bar, &text);
};

}  // namespace

TEST_F(ListingFixture, ClearedEntryIsHandedOutAgain) {
    pool.InitializePool();
    ListingObjUI* first = Take();
    ListingObjUI* second = Take();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Object().Parent(), &list);

    first->ClearElement();
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(first->Object().IsActiveSelf());
    // The third request gets the cleared entry back, so the pool still holds two entries and not
    // three.
    EXPECT_EQ(Take(), first);
    EXPECT_EQ(pool.Pool().size(), 2u);
}

TEST_F(ListingFixture, ClearingTheListHidesItAndFreesEveryEntry) {
    pool.InitializePool();
    Take();
    Take();
    pool.ClearElement();
    EXPECT_FALSE(list.IsActiveSelf());
    for (ListingObjUI* entry : pool.Pool()) {
        EXPECT_FALSE(entry->IsActive());
    }
    // Clearing also hid the list object, so it is shown again before entries are taken. With all
    // of them free, the first in the pool is handed out.
    pool.SetActiveList(true);
    EXPECT_EQ(Take(), pool.Pool().front());
}

TEST_F(ListingFixture, ClearedEntryIsLikeANewOne) {
    pool.InitializePool();
    ListingObjUI* entry = Take();
    int taps = 0;
    entry->SetTitle("x3");
    entry->SetButtonAction([&] { ++taps; });
    entry->ShowIconState(false);
    entry->SetLock();
    EXPECT_FALSE(entry->Button()->Click());  // locked
    EXPECT_FALSE(entry->Icon()->IsVisible());

    // Clearing undoes the hidden icon, the lock and the tap action, but leaves the title: "x3" is
    // still there below. Whoever reuses an entry has to set its title again.
    entry->ClearElement();
    entry->SetActive(true);
    EXPECT_TRUE(entry->Icon()->IsVisible());
    // Click() reports whether the button accepted the tap, not whether an action ran: it returns
    // true here although no action is set.
    EXPECT_TRUE(entry->Button()->Click());
    EXPECT_EQ(taps, 0);  // the old action went with the clearing
    EXPECT_EQ(entry->Title()->Text(), "x3");
}

TEST_F(ListingFixture, IconCanTakeThePicturesOwnSize) {
    pool.InitializePool();
    ListingObjUI* entry = Take();
    // With true as the second argument the icon's layout takes the sprite's pixel size, 96 by 64.
    entry->SetIcon(Engine::Sprite("icons/pebble.svg", {96, 64}), true);
    EXPECT_EQ(entry->Icon()->GetSprite().path, "icons/pebble.svg");
    EXPECT_FLOAT_EQ(entry->Icon()->Layout().size.x, 96.0f);
    EXPECT_FLOAT_EQ(entry->Icon()->Layout().size.y, 64.0f);
}

TEST_F(TimerFixture, BarRunsFromTheStartOfTheWaitToItsEnd) {
    timer.SetFullTimeProgress(600.0f);
    EXPECT_FALSE(timer.IsInitialize());
    // The argument is the moment the wait ends, not its length. The bar starts at end minus
    // length, 1000 - 600 = 400, which is why the length is set first.
    timer.InitializeTimer(1000.0f);
    EXPECT_TRUE(timer.IsInitialize());
    EXPECT_FLOAT_EQ(bar.MinValue(), 400.0f);
    EXPECT_FLOAT_EQ(bar.MaxValue(), 1000.0f);
    EXPECT_FLOAT_EQ(bar.Value(), 400.0f);

    // SetTimer() takes the current time on the same scale: 1000 - 955 leaves 45 s. At 730 there
    // are 270 s left, which is 4 minutes 30. The flag chooses whether the unit letters are shown.
    timer.SetTimer(955.0f, true);
    EXPECT_FLOAT_EQ(bar.Value(), 955.0f);
    EXPECT_EQ(text.Text(), "00 m : 45 s");
    timer.SetTimer(730.0f, false);
    EXPECT_EQ(text.Text(), "04 : 30");
}

TEST_F(TimerFixture, ChangingTheLengthAsksForANewStart) {
    timer.SetFullTimeProgress(60.0f);
    timer.InitializeTimer(100.0f);
    // The bar's start was worked out from the old length (100 - 60 = 40), so a new length makes it
    // stale and the timer has to be initialised again.
    timer.SetFullTimeProgress(120.0f);
    EXPECT_FALSE(timer.IsInitialize());
}

TEST_F(TimerFixture, ProgressMessageEmptiesTheBar) {
    timer.SetFullTimeProgress(100.0f);
    timer.InitializeTimer(200.0f);
    timer.SetTimer(180.0f, true);
    // The bar runs from 200 - 100 = 100 to 200 and stood at 180; a message sends it back to its
    // minimum, 100, not to zero.
    timer.SetTimerOnProgress("Ready");
    EXPECT_FLOAT_EQ(bar.Value(), 100.0f);
    EXPECT_EQ(text.Text(), "Ready");
}
