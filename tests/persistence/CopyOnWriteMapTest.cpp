/*
 * Checks a map split into small maps, or shards, that are shared with frozen copies until one of
 * them has to change. The tests count copies through the hook passed to Set() and Erase(), and
 * compare frozen contents with what the map held at Freeze(). How long a Frozen object lives
 * decides the expected counts, so its scope matters in each test.
 */
#include "persistence/CopyOnWriteMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

namespace Mirewick {
namespace {

using Map = CopyOnWriteMap<int>;

std::unordered_map<std::string, int> Contents(const Map::Frozen& frozen) {
    std::unordered_map<std::string, int> all;
    frozen.ForEachShard([&all](const auto& shard) { all.insert(shard.begin(), shard.end()); });
    return all;
}

/// A map of many keys, so that every small map holds some.
Map Filled(int count) {
    Map map;
    std::unordered_map<std::string, int> plain;
    for (int i = 0; i < count; ++i) {
        plain["Player_Building_Level_Data_Key_IDX:" + std::to_string(i)] = i;
    }
    map.Assign(plain);
    return map;
}

TEST(CopyOnWriteMap, AFrozenCopyKeepsWhatItHeldWhateverHappensToTheMap) {
    Map map = Filled(1000);
    const auto before = map.ToMap();
    const Map::Frozen frozen = map.Freeze();
    int copies = 0;
    auto counted = [&copies] { ++copies; };

    // The three changes are one overwrite, one new key and one removal, so the map ends at 1000
    // entries again.
    map.Set("Player_Building_Level_Data_Key_IDX:5", -5, counted);
    map.Set("New_Key", 1, counted);
    map.Erase("Player_Building_Level_Data_Key_IDX:6", counted);
    EXPECT_GT(copies, 0);
    EXPECT_EQ(frozen.Size(), 1000u);
    EXPECT_EQ(Contents(frozen), before);

    EXPECT_EQ(*map.Find("Player_Building_Level_Data_Key_IDX:5"), -5);
    EXPECT_EQ(*map.Find("New_Key"), 1);
    EXPECT_FALSE(map.Contains("Player_Building_Level_Data_Key_IDX:6"));
    EXPECT_EQ(map.Size(), 1000u);

    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(Contents(frozen), before);
}

TEST(CopyOnWriteMap, ChangesWithNoFrozenCopyAroundAreMadeInPlace) {
    Map map = Filled(200);
    int copies = 0;
    auto counted = [&copies] { ++copies; };
    // Each value goes from i to i + 1, so these are real writes and the count of 0 is not owed to
    // equal values being skipped.
    for (int i = 0; i < 200; ++i) {
        map.Set("Player_Building_Level_Data_Key_IDX:" + std::to_string(i), i + 1, counted);
    }
    EXPECT_EQ(copies, 0);

    // Each small map is copied at most once per frozen copy.
    {
        const Map::Frozen frozen = map.Freeze();
        // 200 real changes, yet a shard already copied is no longer shared, which bounds the
        // copies by the number of shards.
        for (int i = 0; i < 200; ++i) {
            map.Set("Player_Building_Level_Data_Key_IDX:" + std::to_string(i), i + 2, counted);
        }
        EXPECT_GT(copies, 0);
        EXPECT_LE(copies, static_cast<int>(Map::SHARDS));
    }
    const int afterFirstCopy = copies;
    map.Set("Player_Building_Level_Data_Key_IDX:0", 9, counted);
    EXPECT_EQ(copies, afterFirstCopy) << "the frozen copy is gone: in place again";
}

TEST(CopyOnWriteMap, AnEqualValueChangesAndCopiesNothing) {
    Map map = Filled(100);
    const Map::Frozen frozen = map.Freeze();
    int copies = 0;
    for (int i = 0; i < 100; ++i) {
        map.Set("Player_Building_Level_Data_Key_IDX:" + std::to_string(i), i, [&copies] { ++copies; });
    }
    EXPECT_EQ(copies, 0);
    EXPECT_FALSE(map.Erase("Absent", [&copies] { ++copies; }));
    EXPECT_EQ(copies, 0);
}

TEST(CopyOnWriteMap, TheHookMayReleaseTheFrozenCopyBeforeAnythingIsCopied) {
    Map map = Filled(10);
    std::optional<Map::Frozen> frozen = map.Freeze();
    int calls = 0;
    // The hook runs before the copy is made, and here it drops the only frozen copy from inside
    // that call. The write must still go through afterwards, with the hook called just once.
    map.Set("Player_Building_Level_Data_Key_IDX:1", 100, [&] {
        ++calls;
        frozen.reset();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(*map.Find("Player_Building_Level_Data_Key_IDX:1"), 100);
}

TEST(CopyOnWriteMap, FloatsCompareBitForBit) {
    CopyOnWriteMap<float> map;
    int copies = 0;
    auto counted = [&copies] { ++copies; };
    map.Set("Volume", 0.0f, counted);
    const auto frozen = map.Freeze();
    // 0.0f == -0.0f is true, so a comparison with == would take this for an equal value and skip
    // the write. The sign bit is what differs.
    map.Set("Volume", -0.0f, counted);
    EXPECT_EQ(copies, 1) << "-0 is a new value";
    EXPECT_TRUE(std::signbit(*map.Find("Volume")));
}

}  // namespace
}  // namespace Mirewick
