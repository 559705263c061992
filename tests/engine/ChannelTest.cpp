/*
 * Exercises the listener lists that carry events: joining, raising, leaving and creating anew. An
 * EventList works only after Create, a CallbackList from its construction on, and a SingleHandler
 * holds one callable. Listeners leave by the id that AddListener returned or through the object
 * that Subscribe returned. Several tests change a list in the middle of a raise, which must not
 * disturb the other listeners.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Channel.h"

using namespace Engine;

TEST(EventListTest, NotCreatedListIgnoresJoinsAndRaises) {
    EventList<int> list;
    EXPECT_FALSE(list.Exists());
    // An id of 0 tells the caller that the join was not accepted.
    EXPECT_EQ(list.AddListener([](int) { FAIL(); }), 0u);
    list.Invoke(1);
    EXPECT_FALSE(list.HasListeners());
}

TEST(EventListTest, DeliversInJoinOrderAndLeavesById) {
    EventList<int> list;
    list.Create();
    std::vector<int> got;
    // Each entry is payload × 10 + the listener's own digit: 12 is the second listener hearing
    // payload 1.
    auto a = list.AddListener([&](int v) { got.push_back(v * 10 + 1); });
    list.AddListener([&](int v) { got.push_back(v * 10 + 2); });
    list.Invoke(1);
    list.RemoveListener(a);
    list.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{11, 12, 22}));
}

TEST(EventListTest, CreatingAgainDropsEveryListener) {
    EventList<> list;
    list.Create();
    int calls = 0;
    auto sub = list.Subscribe([&] { ++calls; });
    list.AddListener([&] { ++calls; });
    list.Create();
    list.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(list.HasListeners());
    sub.Leave();  // leaving the old list is harmless
    list.AddListener([&] { ++calls; });
    list.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(EventListTest, SelfRemovalDuringRaiseDoesNotDisturbOthers) {
    EventList<int> list;
    list.Create();
    std::vector<char> got;
    ListenerId self = 0;
    list.AddListener([&](int) { got.push_back('a'); });
    // The callback captures self by reference, as the id is known only once AddListener has
    // returned. It removes itself while the list is being walked, and 'c' must still hear that
    // same raise.
    self = list.AddListener([&](int) {
        got.push_back('b');
        list.RemoveListener(self);
    });
    list.AddListener([&](int) { got.push_back('c'); });
    list.Invoke(0);
    list.Invoke(0);
    EXPECT_EQ(got, (std::vector<char>{'a', 'b', 'c', 'a', 'c'}));
}

TEST(EventListTest, RemovingALaterListenerDuringRaiseSkipsIt) {
    EventList<> list;
    list.Create();
    std::vector<char> got;
    ListenerId later = 0;
    list.AddListener([&] {
        got.push_back('a');
        list.RemoveListener(later);
    });
    // The id is assigned after the first listener joined but before the raise that reads it.
    later = list.AddListener([&] { got.push_back('b'); });
    list.Invoke();
    EXPECT_EQ(got, (std::vector<char>{'a'}));
}

TEST(EventListTest, ListenerJoinedDuringRaiseWaitsForTheNextRaise) {
    EventList<> list;
    list.Create();
    int inner = 0;
    bool joined = false;
    list.AddListener([&] {
        if (!joined) {
            joined = true;
            // Enough joins to force the list to grow while it is being walked.
            for (int i = 0; i < 64; ++i) {
                list.AddListener([&] { ++inner; });
            }
        }
    });
    list.Invoke();
    // The 64 new listeners missed the raise they joined in; the joined flag keeps the second raise
    // from adding 64 more.
    EXPECT_EQ(inner, 0);
    list.Invoke();
    EXPECT_EQ(inner, 64);
}

TEST(EventListTest, SubscriptionLeavesOnDestruction) {
    CallbackList<> list;
    int calls = 0;
    {
        auto sub = list.Subscribe([&] { ++calls; });
        list.Invoke();
    }
    list.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(list.HasListeners());
}

TEST(EventListTest, CallbackListExistsFromTheStart) {
    CallbackList<bool> list;
    bool got = false;
    // The id that += returns is what -= takes.
    auto id = (list += [&](bool v) { got = v; });
    list.Invoke(true);
    EXPECT_TRUE(got);
    list -= id;
    EXPECT_FALSE(list.HasListeners());
}

TEST(SingleHandlerTest, InstallingReplacesThePreviousHandler) {
    SingleHandler<int(int)> handler;
    handler = [](int v) { return v + 1; };
    handler = [](int v) { return v * 2; };
    // The second handler alone gives 5 × 2 = 10; the first would give 6, and both in turn 12.
    EXPECT_EQ(handler(5), 10);
}
