/*
 * Feeds JSON text to ContentJsonParser::Parse under the file name f.json and checks both results
 * together: the optional document and the ContentErrors list filled beside it. Bad text runs
 * through a case table in which one problem is expected per entry. A repeated key still hands back
 * a document, while syntax errors, numbers out of range and too deep nesting do not. Separate
 * tests compare good text with nlohmann's own parser, probe the depth limit from both sides and
 * count several duplicates in one text.
 */
#include "core/ContentJsonParser.h"

#include <gtest/gtest.h>

#include <string>

using Mirewick::ContentErrors;
using Mirewick::ContentJsonParser;

namespace {

struct ParseCase {
    const char* name;
    std::string text;
    /// The one problem reported, as "file: path: message" (a fragment of it).
    std::string problem;
    /// Whether a document is still handed back.
    bool document;
};

// Googletest picks this up for failure messages, so a failing case shows its name and not the
// bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

// The innermost array is empty, so Nested(2) is "[[]]" and counts as two levels.
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Paths are JSON pointers: list positions count from 0, and inside a key "~" becomes "~0" and "/"
// becomes "~1", so "a/b~c" is reported as "/a~1b~0c".
const ParseCase PARSE_CASES[] = {
    {"NumberBeyondADouble", R"({"Buildings": [{"Level": 1, "ConstructionTime": 1e400}]})",
     "f.json: /Buildings/0/ConstructionTime: number 1e400 is out of range", false},
    {"NegativeNumberBeyondADouble", R"({"Prices": [3, -2e999]})",
     "f.json: /Prices/1: number -2e999 is out of range", false},
    {"DuplicateKey", R"({"Items": [], "Sounds": {"Open": "a", "Open": "b"}})",
     "f.json: /Sounds/Open: key \"Open\" given twice in one object", true},
    {"DuplicateKeyAtTheTop", R"({"Items": [1], "Items": [2]})",
     "f.json: /Items: key \"Items\" given twice in one object", true},
    {"DuplicateKeyWithPointerCharacters", R"({"a/b~c": 1, "a/b~c": 2})",
     "f.json: /a~1b~0c: key \"a/b~c\" given twice", true},
    {"SyntaxErrorInsideAList", R"({"Items": [{"Item_ID": "Tea",}]})",
     "f.json: /Items/0: invalid JSON: parse error at line 1", false},
    {"TruncatedFile", R"({"Items": [)", "f.json: /Items/0: invalid JSON: parse error", false},
    {"EmptyFile", "", "f.json: invalid JSON: parse error at line 1, column 1", false},
    {"TextAfterTheDocument", R"({} {})", "f.json: invalid JSON: parse error", false},
    {"NotUtf8", "{\"Items\": \"\xFF\xFE\"}", "f.json: /Items: invalid JSON: parse error", false},
    {"NestedTooDeeply", "{\"a\": " + Nested(100000) + "}", "f.json: /a/0/0/0/0", false},
};

class ContentJsonParserCase : public ::testing::TestWithParam<ParseCase> {};

}  // namespace

TEST_P(ContentJsonParserCase, ReportsOneProblemWithFileAndPath) {
    const ParseCase& c = GetParam();
    ContentErrors errors;
    std::optional<nlohmann::json> document;
    ASSERT_NO_THROW(document = ContentJsonParser::Parse(c.text, "f.json", errors));
    EXPECT_EQ(document.has_value(), c.document);
    // Must be an ASSERT, because the next check reads the first entry.
    ASSERT_EQ(errors.Count(), 1u) << errors.Report();
    EXPECT_NE(errors.All()[0].ToString().find(c.problem), std::string::npos) << errors.Report();
    // Whatever the file held, the report is plain printable text.
    for (const char ch : errors.Report()) {
        // Plain char may be signed; converted, a stray 0xFF is shown as 255 in the message and not
        // as -1.
        const auto byte = static_cast<unsigned char>(ch);
        EXPECT_TRUE(ch == '\n' || (byte >= 0x20 && byte < 0x7F)) << "byte " << int(byte) << " in the report";
    }
}

INSTANTIATE_TEST_SUITE_P(HostileText, ContentJsonParserCase, ::testing::ValuesIn(PARSE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentJsonParser, ReadsWhatTheStandardParserReads) {
    const std::string text = R"({"a": [1, -2, 3000000000, 18446744073709551615, 0.5, true, null, "t\u00e9"],)"
                             R"( "b": {"c": {}, "d": []}, "e~/": "x"})";
    ContentErrors errors;
    std::optional<nlohmann::json> document = ContentJsonParser::Parse(text, "f.json", errors);
    ASSERT_TRUE(document.has_value()) << errors.Report();
    EXPECT_TRUE(errors.Empty());
    EXPECT_EQ(*document, nlohmann::json::parse(text));
    // Equality in nlohmann::json compares numbers by value across number types, so the stored
    // types need checks of their own.
    EXPECT_TRUE((*document)["a"][2].is_number_unsigned());
    EXPECT_TRUE((*document)["a"][1].is_number_integer());
}

TEST(ContentJsonParser, NestingUpToTheLimitIsFine) {
    ContentErrors errors;
    EXPECT_TRUE(ContentJsonParser::Parse(Nested(ContentJsonParser::MAX_DEPTH), "f.json", errors).has_value());
    // Has to come before the second parse, which adds its problem to the same list.
    EXPECT_TRUE(errors.Empty()) << errors.Report();
    EXPECT_FALSE(ContentJsonParser::Parse(Nested(ContentJsonParser::MAX_DEPTH + 1), "f.json", errors));
    EXPECT_TRUE(errors.Contains("nested deeper than 64 levels")) << errors.Report();
}

TEST(ContentJsonParser, EveryDuplicateOfOneFileIsListed) {
    ContentErrors errors;
    auto document =
        ContentJsonParser::Parse(R"({"x": 1, "x": 2, "y": [{"z": 1, "z": 1}], "x": 3})", "f.json", errors);
    EXPECT_TRUE(document.has_value());
    // The second and third "x" count once each, and the second "z" makes three.
    EXPECT_EQ(errors.Count(), 3u) << errors.Report();
    EXPECT_TRUE(errors.Contains("f.json: /y/0/z: key \"z\" given twice")) << errors.Report();
}
