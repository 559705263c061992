/*
 * Checks the CSV reader from the bottom up: splitting text at commas and line breaks, typing a
 * single field, parsing a whole text into rows, and reading a table from a folder. Splitting and
 * typing run from tables of named cases. The parse and read tests then show the steps combined,
 * including what happens with short, long and empty lines and with a file that does not exist.
 */
#include "core/CSVReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"

namespace Mirewick {
namespace {

using Value = CSVReader::Value;

struct SplitCase {
    const char* name;
    std::string line;
    std::vector<std::string> fields;
};

// GoogleTest finds this overload through the argument's namespace, so a failing case prints its
// name instead of the raw contents of the struct.
[[maybe_unused]] void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class CSVReaderSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CSVReaderSplit, SplitsAtCommasOutsideQuotes) {
    EXPECT_EQ(CSVReader::Split(GetParam().line, CSVReader::SPLIT_RE), GetParam().fields);
}

// Expected fields still carry their quotes, because splitting does not trim. In a,"b,c",d the
// commas at positions 1 and 7 split and the one at 4 lies inside quotes, which gives three fields.
// Two commas alone give three empty fields, and an empty line gives one.
INSTANTIATE_TEST_SUITE_P(
    CSVReader, CSVReaderSplit,
    ::testing::Values(SplitCase{"Plain", "a,b,c", {"a", "b", "c"}},
                      SplitCase{"QuotedComma", R"(a,"b,c",d)", {"a", R"("b,c")", "d"}},
                      SplitCase{"TwoQuotedFields", R"("x,y","z,w")", {R"("x,y")", R"("z,w")"}},
                      SplitCase{"EmptyFields", ",,", {"", "", ""}}, SplitCase{"EmptyLine", "", {""}},
                      SplitCase{"TrailingComma", "a,", {"a", ""}},
                      SplitCase{"QuotedSentence",
                                R"(7,"Hello, frog. Hop, hop!",end)",
                                {"7", R"("Hello, frog. Hop, hop!")", "end"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CSVReaderLines, EveryKindOfLineBreakSplits) {
    // The pairs \r\n and \n\r count as one break, so the four breaks here give five parts and no
    // empty ones.
    EXPECT_EQ(CSVReader::Split("a\r\nb\n\rc\nd\re", CSVReader::LINE_SPLIT_RE),
              (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(CSVReader::Split("a\n\nb", CSVReader::LINE_SPLIT_RE), (std::vector<std::string>{"a", "", "b"}));
    // A break at the end leaves an empty last part, which later becomes a row of its own in Parse.
    EXPECT_EQ(CSVReader::Split("a\r\n", CSVReader::LINE_SPLIT_RE), (std::vector<std::string>{"a", ""}));
}

struct TypeCase {
    const char* name;
    std::string field;
    Value value;
};

[[maybe_unused]] void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.name;
}

class CSVReaderTyping : public ::testing::TestWithParam<TypeCase> {};

TEST_P(CSVReaderTyping, TypesFieldsAsIntegerFloatOrText) {
    const Value value = CSVReader::TypedValue(GetParam().field);
    // Variants holding different alternatives compare unequal anyway; testing the index first
    // tells a wrong type apart from a wrong value.
    ASSERT_EQ(value.index(), GetParam().value.index()) << "wrong type for " << GetParam().field;
    EXPECT_EQ(value, GetParam().value);
}

// The edges matter here: 2147483647 is the largest 32-bit integer, so one more becomes a float,
// and 1e40 is beyond the float range, so it stays text. Quotes are trimmed before typing, which is
// why a quoted 12 is an integer, while quotes inside the text and words such as NaN are left as
// text.
INSTANTIATE_TEST_SUITE_P(
    CSVReader, CSVReaderTyping,
    ::testing::Values(TypeCase{"Integer", "12", Value(std::int32_t{12})},
                      TypeCase{"NegativeInteger", "-40", Value(std::int32_t{-40})},
                      TypeCase{"PlusSign", "+7", Value(std::int32_t{7})},
                      TypeCase{"SpacesAroundInteger", " 3 ", Value(std::int32_t{3})},
                      TypeCase{"LargestInteger", "2147483647", Value(std::int32_t{2147483647})},
                      TypeCase{"BeyondIntegerIsFloat", "2147483648", Value(2147483648.0f)},
                      TypeCase{"QuotedInteger", R"("12")", Value(std::int32_t{12})},
                      TypeCase{"Float", "1.5", Value(1.5f)},
                      TypeCase{"FloatWithoutLeadingDigit", ".25", Value(0.25f)},
                      TypeCase{"FloatExponent", "-2.5e3", Value(-2500.0f)},
                      TypeCase{"TooLargeForFloatStaysText", "1e40", Value(std::string("1e40"))},
                      TypeCase{"DecimalCommaIsText", R"("1,5")", Value(std::string("1,5"))},
                      TypeCase{"Text", "abc", Value(std::string("abc"))},
                      TypeCase{"WordsThatLookLikeNumbersStayText", "NaN", Value(std::string("NaN"))},
                      TypeCase{"InfinityStaysText", "Infinity", Value(std::string("Infinity"))},
                      TypeCase{"HexStaysText", "0x1A", Value(std::string("0x1A"))},
                      TypeCase{"QuotesTrimmed", R"(""quoted"")", Value(std::string("quoted"))},
                      TypeCase{"InnerQuotesKept", R"("say "hi" now")", Value(std::string(R"(say "hi" now)"))},
                      TypeCase{"BackslashesRemoved", R"(a\nb\\c)", Value(std::string("anbc"))},
                      TypeCase{"Empty", "", Value(std::string())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CSVReaderParse, RowsMapColumnNamesToTypedValues) {
    // Mixes \r\n and \n on purpose and ends without a break, so three data lines give exactly
    // three rows.
    const auto rows = CSVReader::Parse(
        "ID,Speaker,Text,Delay\r\n"
        "1,Frog,\"Hello, neighbour!\",1.5\r\n"
        "2,Heron\n"
        "3,Toad,Bye,2,extra");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("ID"), Value(std::int32_t{1}));
    EXPECT_EQ(rows[0].at("Text"), Value(std::string("Hello, neighbour!")));
    EXPECT_EQ(rows[0].at("Delay"), Value(1.5f));
    EXPECT_EQ(rows[1].size(), 2u) << "a short line fills the first columns only";
    EXPECT_EQ(rows[2].size(), 4u) << "fields beyond the named columns are dropped";
    EXPECT_EQ(rows[2].at("Delay"), Value(std::int32_t{2}));
}

TEST(CSVReaderParse, AHeaderAloneOrNothingGivesNoRows) {
    EXPECT_TRUE(CSVReader::Parse("").empty());
    EXPECT_TRUE(CSVReader::Parse("ID,Text").empty());
}

TEST(CSVReaderParse, AnEmptyLineIsARowWithAnEmptyFirstColumn) {
    // The final break leaves an empty third line. It splits into one empty field, so the second
    // row has an "ID" and no "Text".
    const auto rows = CSVReader::Parse("ID,Text\n1,a\n");
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[1].size(), 1u);
    EXPECT_EQ(rows[1].at("ID"), Value(std::string()));
}

TEST(CSVReaderRead, ReadsATableFromTheContentFolder) {
    const auto folder = std::filesystem::temp_directory_path() / "mirewick-csv-test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "dialogue.csv") << "Key,Line\nintro,\"Welcome, mayor\"\n";
    const auto rows = CSVReader::Read("dialogue.csv", folder.string());
    // Removed before the assertions, so that a failing ASSERT does not leave the folder behind.
    std::filesystem::remove_all(folder);
    // One row is the "intro" line, the other comes from the break at the end of the file.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("Line"), Value(std::string("Welcome, mayor")));
}

TEST(CSVReaderRead, AMissingTableIsLoggedAndGivesNoRows) {
    // Has to exist before the read, since the error is logged during that call.
    Engine::LogCapture log;
    EXPECT_TRUE(CSVReader::Read("no-such-table.csv", "/nonexistent").empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no-such-table.csv"));
}

}  // namespace
}  // namespace Mirewick
