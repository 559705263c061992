/*
 * Checks the readers for octile map and scenario files, then the benchmark driver that runs on
 * both. Parse takes the text, a name to use in messages and an error string to fill; good input is
 * checked field by field, and bad input by the message it leaves. The driver test writes real
 * files to a temporary directory and compares the start of each output line along with the exit
 * code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "MovingAiMap.h"
#include "MovingAiScenarios.h"
#include "PathBenchDriver.h"

namespace {

using PathBench::MovingAiMap;
using PathBench::MovingAiScenarios;

// Unlike the maps in GridRows, the first row here is y 0. The '@' cells are therefore (1, 0) and
// (1, 1), G is (2, 1) and the tree T is (3, 2).
const char* kMap =
    "type octile\n"
    "height 3\n"
    "width 4\n"
    "map\n"
    ".@..\n"
    ".@G.\n"
    "...T\n";

TEST(MovingAiMap, ReadsTheHeaderAndCells) {
    std::string error;
    auto map = MovingAiMap::Parse(kMap, "m.map", error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->Width(), 4);
    EXPECT_EQ(map->Height(), 3);
    EXPECT_TRUE(map->Passable(0, 0));
    EXPECT_FALSE(map->Passable(1, 0));
    EXPECT_TRUE(map->Passable(2, 1));   // G is passable
    EXPECT_FALSE(map->Passable(3, 2));  // trees are not
    // Windows line ends and a missing final newline are fine.
    auto crlf = MovingAiMap::Parse("type octile\r\nheight 1\r\nwidth 2\r\nmap\r\n.@", "w.map", error);
    ASSERT_TRUE(crlf) << error;
    // The '@' is the very last character of the text, so this also shows that a row without a line
    // end is kept whole.
    EXPECT_FALSE(crlf->Passable(1, 0));
}

TEST(MovingAiMap, RefusesMalformedFilesSayingWhereAndWhy) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"type tile\nheight 1\nwidth 1\nmap\n.\n", "m.map:1: map type \"tile\" is not octile"},
        {"type octile\nheight 1\nwidth 1\n.\n", "m.map:4: unknown header line \".\""},
        {"type octile\nheight 1\nwidth 1\n", "no \"map\" line"},
        {"type octile\nheight x\nwidth 1\nmap\n.\n", "m.map:2: height must be a whole number"},
        {"type octile\nheight 0\nwidth 1\nmap\n", "m.map:2: height must be"},
        {"type octile\nheight 99999999\nwidth 99999999\nmap\n", "must be a whole number from 1 to 16384"},
        {"type octile\nheight 1\nmap\n.\n", "lacks the width or the height"},
        {"type octile\nheight 2\nwidth 2\nmap\n..\n", "the map has 1 rows, the header says 2"},
        {"type octile\nheight 1\nwidth 2\nmap\n...\n", "m.map:5: row has 3 cells, the header says 2"},
        {"type octile\nheight 1\nwidth 2\nmap\n.x\n", "m.map:5: unknown cell 'x' at x 1"},
        {"type octile\nheight 1\nwidth 1\nmap\n.\n.\n", "m.map:6: more rows than the header's height"},
        {"type octile\ncolour blue\nheight 1\nwidth 1\nmap\n.\n", "m.map:2: unknown header line"},
        {"", "no \"map\" line"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MovingAiMap::Parse(c.text, "m.map", error)) << c.text;
        // A substring search, so a case may give only the part of the message that matters to it.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
    std::string error;
    EXPECT_FALSE(MovingAiMap::Load("/nonexistent/x.map", error));
    EXPECT_EQ(error, "/nonexistent/x.map: cannot be opened");
}

TEST(MovingAiScenarios, ReadsScenarioLines) {
    std::string error;
    // The first scenario is separated by tabs and the second by spaces, with a blank line between
    // them that must not count as a scenario. The closing 4 and 3 are the size of the map the
    // scenarios have to match.
    auto s = MovingAiScenarios::Parse(
        "version 1\n0\tm.map\t4\t3\t0\t0\t3\t0\t3.41421356\n\n1 m.map 4 3 2 1 0 2 2\n", "s.scen", error, 4,
        3);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->All().size(), 2u);
    EXPECT_EQ(s->All()[0].goalX, 3);
    EXPECT_DOUBLE_EQ(s->All()[0].optimalLength, 3.41421356);
    EXPECT_EQ(s->All()[1].bucket, 1);
    // The second start is (2, 1), with unequal coordinates, so swapped x and y would show.
    EXPECT_EQ(s->All()[1].startX, 2);
    EXPECT_EQ(s->All()[1].startY, 1);
}

TEST(MovingAiScenarios, RefusesMalformedLines) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // On a map 4 wide, x runs from 0 to 3, so a goal at x 4 is just outside. A start of -1 is a
    // whole number and is refused for its position instead. The nan case matters because every
    // ordering comparison with nan is false, so a bare "less than 0" test would let it through.
    const Case cases[] = {
        {"", "s.scen: the file is empty"},
        {"0 m.map 4 3 0 0 1 1 1.4\n", "s.scen:1: the file must begin with a \"version\" line"},
        {"version 1\n0 m.map 4 3 0 0 1 1\n", "s.scen:2: expected 9 fields, found 8"},
        {"version 1\n0 m.map 4 3 0 zero 1 1 1\n",
         "s.scen:2: bucket, map size and coordinates must be whole numbers"},
        {"version 1\n0 m.map 4 3 0 0 1 1 -2\n",
         "s.scen:2: the optimal length must be a number of at least 0"},
        {"version 1\n0 m.map 4 3 0 0 1 1 nan\n", "the optimal length must be"},
        {"version 1\n0 m.map 5 3 0 0 1 1 1\n", "s.scen:2: scenario is for a 5 x 3 map, the map is 4 x 3"},
        {"version 1\n0 m.map 4 3 0 0 4 1 1\n", "s.scen:2: start or goal lies outside the map"},
        {"version 1\n0 m.map 4 3 -1 0 1 1 1\n", "start or goal lies outside the map"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MovingAiScenarios::Parse(c.text, "s.scen", error, 4, 3)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

TEST(PathBenchDriver, PrintsOneLinePerScenarioAndATotal) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("pathbench_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto map = (dir / "m.map").string();
    const auto scen = (dir / "m.scen").string();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the driver opens it.
    std::ofstream(map) << kMap;
    // The third goal is a tree: no path.
    std::ofstream(scen) << "version 1\n"
                           "0 m.map 4 3 0 0 0 2 2\n"
                           "0 m.map 4 3 0 0 3 0 6.41421356\n"
                           "0 m.map 4 3 0 0 3 2 0\n";
    std::ostringstream out, err;
    EXPECT_EQ(PathBench::PathBenchDriver::Run({map, scen}, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line)) {
        got.push_back(line);
    }
    // Three scenarios and the total.
    ASSERT_EQ(got.size(), 4u) << out.str();
    // rfind with position 0 matches only at the start of the line, so whatever follows the length
    // is left unchecked. Here the path is two straight steps down the left column.
    EXPECT_EQ(got[0].rfind("0 2.00000000 ", 0), 0u) << got[0];
    // Round the wall through the bottom row, five straight steps and a last diagonal.
    EXPECT_EQ(got[1].rfind("1 6.41421356 ", 0), 0u) << got[1];
    // An unreachable goal prints -1 in place of a length. It is not an error: Run still returned
    // 0, and the total below counts this scenario too.
    EXPECT_EQ(got[2].rfind("2 -1 ", 0), 0u) << got[2];
    EXPECT_EQ(got[3].rfind("total 3 ", 0), 0u) << got[3];

    std::ostringstream out2, err2;
    // Exit code 2 means wrong arguments, and 1, further down, a file that cannot be read.
    EXPECT_EQ(PathBench::PathBenchDriver::Run({map}, out2, err2), 2);
    EXPECT_NE(err2.str().find("usage: mirewick_pathbench FILE.map FILE.scen"), std::string::npos);
    EXPECT_EQ(PathBench::PathBenchDriver::Run({map, (dir / "none.scen").string()}, out2, err2), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
