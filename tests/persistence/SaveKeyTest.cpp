/*
 * Holds FormatInto and TicksTextInto, which write into a caller's string, to the text that Format
 * and TicksText give for the same input. Each test reuses one `out` string throughout, so text
 * left from an earlier key must be replaced, not added to. Odd braces and an empty argument list
 * have to come out alike in both.
 */
#include "persistence/SaveKey.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Mirewick {
namespace {

TEST(SaveKeyIntoTest, WritesTheSameTextAsFormat) {
    const std::string_view patterns[] = {
        "Player_Building_Unique_ID_Data_Key_IDX:{0}",
        "Player_Pond_Tile_Position_X_Data_Key_IDX:{0}_Count:{1}",
        "Player_Expand_Map_Data_Key_IDX:(StartPos={0},{1}),(EndPos={2},{3})",
        "No placeholders at all",
        "{1}{0}{1}",
        "{{0}} {} {x} {01} {9} {0",
        "",
    };
    std::string out = "left over from before, and longer than some of the keys";
    for (std::string_view pattern : patterns) {
        EXPECT_EQ(SaveKey::FormatInto(out, pattern, {7, -42}), SaveKey::Format(pattern, {7, -42})) << pattern;
        EXPECT_EQ(SaveKey::FormatInto(out, pattern, {}),
                  SaveKey::Format(pattern, std::initializer_list<std::int64_t>{}))
            << pattern;
    }
    // A fixed text, since two functions that agree could share a mistake. The address check after
    // it shows that the result refers to `out` itself.
    EXPECT_EQ(SaveKey::FormatInto(out, "K:{0}_{1}", {3, 12}), "K:3_12");
    EXPECT_EQ(&SaveKey::FormatInto(out, "K:{0}", {1}), &out);
}

TEST(SaveKeyIntoTest, TicksTextIntoMatchesTicksText) {
    std::string out = "previous";
    for (std::int64_t ticks :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{638501616000000000},
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_EQ(SaveKey::TicksTextInto(out, ticks), SaveKey::TicksText(ticks));
    }
}

}  // namespace
}  // namespace Mirewick
