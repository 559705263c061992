/*
 * Checks the reader for gettext PO catalogues through tables of small texts. One table lists texts
 * that must parse, with lookups and their expected translations; the other lists texts that must
 * be refused, with the start of the error and its line. Single tests then cover the data kept
 * beside the translations, the round trip through Quote, the placeholder scan that the refusals
 * depend on, and reading from disk. Parse and ReadFile report failure by an empty result and a
 * message in the error argument.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "engine/PoCatalogue.h"

using namespace Engine;

namespace {

const char* const kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Language: de\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\n";

// One catalogue text and the lookups tried on it. Using an empty expectation for "not translated"
// loses nothing, because an empty msgstr counts as untranslated as well.
struct ReadCase {
    std::string name;
    std::string text;
    /// English text -> expected translation; an empty expectation means "not translated".
    std::vector<std::pair<std::string, std::string>> lookups;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failure
// shows the case's name instead of a dump of the struct. It has to stay in the namespace of
// ReadCase.
[[maybe_unused]] void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class PoCatalogueReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PoCatalogueReads, AndTranslates) {
    const ReadCase& c = GetParam();
    std::string error;
    const std::optional<PoCatalogue> catalogue = PoCatalogue::Parse(c.text, error);
    // Has to end the test on failure, since the loop below dereferences the optional.
    ASSERT_TRUE(catalogue) << error;
    for (const auto& [english, expected] : c.lookups) {
        const std::string* found = catalogue->Find(english);
        if (expected.empty()) {
            EXPECT_EQ(found, nullptr) << english;
        } else {
            ASSERT_NE(found, nullptr) << english;
            EXPECT_EQ(*found, expected) << english;
        }
    }
}

// The C++ escapes sit on top of the catalogue's own: "\\101" reaches the parser as \101, octal for
// 65, an A, and "\\x42" as \x42, a B. ContextEntriesAreNotPlainTexts has the same msgid twice,
// which is no duplicate because one of them carries a msgctxt, and the lookup must give the plain
// one. IndentedKeywordsAndNoBlankLines also ends without a line break, so the last entry has to be
// completed by the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Table, PoCatalogueReads,
    ::testing::Values(
        ReadCase{"PlainEntries",
                 std::string(kHeader) + "msgid \"Finish now\"\nmsgstr \"Jetzt fertigstellen\"\n\n"
                                        "msgid \"Quit\"\nmsgstr \"Beenden\"\n",
                 {{"Finish now", "Jetzt fertigstellen"}, {"Quit", "Beenden"}, {"Stay", ""}}},
        ReadCase{"ContinuationLinesJoin",
                 "msgid \"\"\n\"Leave \"\n\"the pond?\"\nmsgstr \"Den Teich \"\n\"verlassen?\"\n",
                 {{"Leave the pond?", "Den Teich verlassen?"}}},
        ReadCase{"EscapesAreRead",
                 "msgid \"a\\n\\\"b\\\"\\t\\\\c\"\nmsgstr \"x\\n\\\"y\\\"\\t\\\\z\"\n"
                 "msgid \"oct\"\nmsgstr \"\\101\\x42\"\n",
                 {{"a\n\"b\"\t\\c", "x\n\"y\"\t\\z"}, {"oct", "AB"}}},
        ReadCase{"EmptyTranslationIsUntranslated", "msgid \"Stay\"\nmsgstr \"\"\n", {{"Stay", ""}}},
        ReadCase{"FuzzyIsNotShown",
                 "#, fuzzy\nmsgid \"Stay\"\nmsgstr \"Bleiben\"\n\nmsgid \"Quit\"\nmsgstr \"Beenden\"\n",
                 {{"Stay", ""}, {"Quit", "Beenden"}}},
        ReadCase{"FuzzyAmongOtherFlags",
                 "#, c-format, fuzzy\nmsgid \"Stay\"\nmsgstr \"Bleiben\"\n",
                 {{"Stay", ""}}},
        ReadCase{"CommentsAndObsoleteEntriesAreSkipped",
                 "# translator's note\n#. extracted\n#: src/a.cpp src/b.cpp\n#| msgid \"Old\"\n"
                 "msgid \"Stay\"\nmsgstr \"Bleiben\"\n\n#~ msgid \"Gone\"\n#~ msgstr \"Weg\"\n",
                 {{"Stay", "Bleiben"}, {"Gone", ""}}},
        ReadCase{"ContextEntriesAreNotPlainTexts",
                 "msgctxt \"menu\"\nmsgid \"Quit\"\nmsgstr \"Ende\"\n\nmsgid \"Quit\"\nmsgstr \"Beenden\"\n",
                 {{"Quit", "Beenden"}}},
        ReadCase{"PluralEntriesAreReadButNotPlainTexts",
                 "msgid \"{0} frog\"\nmsgid_plural \"{0} frogs\"\nmsgstr[0] \"{0} Frosch\"\n"
                 "msgstr[1] \"{0} Frösche\"\n",
                 {{"{0} frog", ""}}},
        ReadCase{"WindowsLineEndsAndByteOrderMark",
                 "\xEF\xBB\xBFmsgid \"Stay\"\r\nmsgstr \"Bleiben\"\r\n",
                 {{"Stay", "Bleiben"}}},
        ReadCase{"IndentedKeywordsAndNoBlankLines",
                 "  msgid \"Stay\"\n  msgstr \"Bleiben\"\nmsgid \"Quit\"\nmsgstr \"Beenden\"",
                 {{"Stay", "Bleiben"}, {"Quit", "Beenden"}}},
        ReadCase{"PlaceholdersMayMove",
                 "msgid \"Remove {0} from {1}?\"\nmsgstr \"{1}: {0} entfernen?\"\n"
                 "msgid \"50% more\"\nmsgstr \"50 % mehr\"\n",
                 {{"Remove {0} from {1}?", "{1}: {0} entfernen?"}, {"50% more", "50 % mehr"}}},
        ReadCase{"TheTemplatesCharsetPlaceholder",
                 "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CHARSET\\n\"\n",
                 {}},
        ReadCase{"AnEmptyFile", "", {{"Stay", ""}}}),
    CaseNames::ByName());

// One text that must not parse. Only the start of the message is compared, so its wording may go
// on after that.
struct RefusalCase {
    std::string name;
    std::string text;
    std::string error;  // the start of the message, with its line
};

[[maybe_unused]] void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class PoCatalogueRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PoCatalogueRefuses, WithTheLine) {
    const RefusalCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(PoCatalogue::Parse(c.text, error));
    // substr stops at the end of a shorter message, so a message that is too short or empty fails
    // the comparison instead of throwing.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PoCatalogueRefuses,
    ::testing::Values(
        RefusalCase{"UnterminatedString", "msgid \"Stay\nmsgstr \"\"\n", "line 1: unterminated string"},
        RefusalCase{"BackslashAtTheEnd", "msgid \"Stay\\\"\nmsgstr \"\"\n", "line 1: unterminated string"},
        RefusalCase{"TextAfterTheQuote", "msgid \"Stay\" x\nmsgstr \"\"\n",
                    "line 1: text after the closing quote"},
        RefusalCase{"NoQuote", "msgid Stay\nmsgstr \"\"\n", "line 1: expected a quoted string"},
        RefusalCase{"UnknownKeyword", "msgid \"Stay\"\nmsgtxt \"Bleiben\"\n",
                    "line 2: expected msgid, msgstr or a comment"},
        RefusalCase{"UnknownEscape", "msgid \"Stay\\q\"\nmsgstr \"\"\n", "line 1: unknown escape \\q"},
        RefusalCase{"MissingMsgstr", "msgid \"Stay\"\n\nmsgid \"Quit\"\nmsgstr \"\"\n",
                    "line 3: the entry \"Stay\" has no msgstr"},
        RefusalCase{"MissingMsgstrAtTheEnd", "msgid \"Stay\"\nmsgstr \"\"\nmsgid \"Quit\"\n",
                    "line 3: the entry \"Quit\" has no msgstr"},
        RefusalCase{"MsgstrWithoutMsgid", "msgstr \"Bleiben\"\n", "line 1: msgstr without its msgid"},
        RefusalCase{"TwoMsgstrs", "msgid \"Stay\"\nmsgstr \"a\"\nmsgstr \"b\"\n",
                    "line 3: msgstr without its msgid"},
        RefusalCase{"StringOutsideAnEntry", "\"Bleiben\"\n", "line 1: a string outside an entry"},
        RefusalCase{"CommentInsideAnEntry", "msgid \"Stay\"\n# note\nmsgstr \"\"\n",
                    "line 2: a comment inside the entry"},
        RefusalCase{"DuplicateEntry", "msgid \"Stay\"\nmsgstr \"a\"\n\nmsgid \"Stay\"\nmsgstr \"b\"\n",
                    "line 5: a second entry for \"Stay\""},
        RefusalCase{"InvalidUtf8", "msgid \"Stay\"\nmsgstr \"Bl\xC3\"\n",
                    "line 2: the entry \"Stay\" is not valid UTF-8"},
        RefusalCase{"OtherCharset",
                    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
                    "line 2: only UTF-8 catalogues are read, this one is ISO-8859-1"},
        RefusalCase{"LostPlaceholder", "msgid \"Remove {0}?\"\nmsgstr \"Entfernen?\"\n",
                    "line 2: the translation of \"Remove {0}?\" does not keep its placeholders"},
        RefusalCase{"ChangedPrintfPlaceholder", "msgid \"%d left\"\nmsgstr \"%s übrig\"\n",
                    "line 2: the translation of \"%d left\" does not keep its placeholders"},
        RefusalCase{"AddedPlaceholder", "msgid \"Quit\"\nmsgstr \"{0} beenden\"\n",
                    "line 2: the translation of \"Quit\" does not keep its placeholders"},
        RefusalCase{"PluralWithPlainMsgstr", "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr \"c\"\n",
                    "line 3: the plural entry \"a\" needs msgstr[0], not msgstr"},
        RefusalCase{"PluralsOutOfOrder", "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"c\"\n",
                    "line 3: msgstr[1] out of order"},
        RefusalCase{"PluralTranslationWithoutPlural", "msgid \"a\"\nmsgstr[0] \"c\"\n",
                    "line 2: msgstr[n] belongs to a plural entry"},
        RefusalCase{"ContextWithoutMsgid", "msgctxt \"menu\"\n", "line 1: msgctxt without a msgid"}),
    CaseNames::ByName());

TEST(PoCatalogue, KeepsReferencesFlagsAndTheHeader) {
    std::string error;
    const auto catalogue = PoCatalogue::Parse(std::string(kHeader) +
                                                  "#: src/a.cpp content/shop.json\n#, fuzzy\n"
                                                  "msgid \"Stay\"\nmsgstr \"Bleiben\"\n",
                                              error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_EQ(catalogue->HeaderField("Language"), "de");
    EXPECT_EQ(catalogue->HeaderField("Content-Type"), "text/plain; charset=UTF-8");
    // A field the header lacks reads as an empty string.
    EXPECT_EQ(catalogue->HeaderField("Plural-Forms"), "");
    ASSERT_EQ(catalogue->Entries().size(), 1u) << "the header is not an entry";
    const PoCatalogue::Entry& entry = catalogue->Entries()[0];
    EXPECT_EQ(entry.references, (std::vector<std::string>{"src/a.cpp", "content/shop.json"}));
    EXPECT_TRUE(entry.fuzzy);
    EXPECT_EQ(entry.line, 8);
    // A fuzzy entry stays in Entries with its text and flag, but it does not count as translated.
    EXPECT_EQ(catalogue->TranslatedCount(), 0u);
    EXPECT_EQ(catalogue->Find(""), nullptr) << "the header is never a translation";
}

TEST(PoCatalogue, QuotedTextsReadBackAsTheyWere) {
    const std::string texts[] = {"plain",     "a \"quote\"",     "back\\slash", "two\nlines",
                                 "tab\there", "bell\a and \x01", "Fröschlein…", "{0} × {1}"};
    for (const std::string& text : texts) {
        std::string error;
        const std::string quoted = PoCatalogue::Quote(text);
        // A PO string has to close on the line it opened on, so a raw line break in the quoted
        // form would make it unreadable.
        EXPECT_EQ(quoted.find('\n'), std::string::npos) << "one line: " << quoted;
        // The same text serves as msgid and msgstr. That tests the quoting in the key and in the
        // value, and keeps the placeholders equal, so "{0} × {1}" is not refused.
        const auto catalogue = PoCatalogue::Parse("msgid " + quoted + "\nmsgstr " + quoted + "\n", error);
        ASSERT_TRUE(catalogue) << text << ": " << error;
        ASSERT_NE(catalogue->Find(text), nullptr) << text;
        EXPECT_EQ(*catalogue->Find(text), text);
    }
}

TEST(PoCatalogue, FindsPlaceholders) {
    struct Case {
        const char* text;
        std::vector<std::string> placeholders;
    };
    // Placeholders come back in text order, so {1} may precede {0}. Braces count only when closed
    // around a number, which rules out {}, {x} and the open {0. A space after the percent sign
    // ends the match, although printf knows it as a flag; otherwise "100% sure" would yield "% s".
    // A double percent sign is consumed as a pair, so the d in "%%d" stays plain text.
    const Case cases[] = {
        {"Remove {0}?", {"{0}"}},
        {"{1} of {0}", {"{1}", "{0}"}},
        {"{} {x} {0", {}},
        {"%d left, %s, %.1f%%, %5.2lf, %-3i", {"%d", "%s", "%.1f", "%5.2lf", "%-3i"}},
        {"100% sure, 50 % more, 20%", {}},
        {"%%d is a percent sign and a d", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PoCatalogue::Placeholders(c.text), c.placeholders) << c.text;
    }
}

TEST(PoCatalogue, ReadFileNamesThePathAndLine) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mirewick-po-read";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "de.po").string();
    // The temporary stream is destroyed at the end of the statement, so the text is on disk and
    // the file closed before ReadFile opens it.
    std::ofstream(path) << "msgid \"Stay\"\nmsgstr \"Bleiben\"\n\nmsgid \"Quit\nmsgstr \"\"\n";
    std::string error;
    EXPECT_FALSE(PoCatalogue::ReadFile(path, error));
    EXPECT_EQ(error, path + ":4: unterminated string");
    EXPECT_FALSE(PoCatalogue::ReadFile((dir / "none.po").string(), error));
    // The string still held the previous message, so a failure has to replace it and not append to
    // it.
    EXPECT_EQ(error, (dir / "none.po").string() + ": cannot be read");
    std::filesystem::remove_all(dir);
}

}  // namespace
