/*
 * Checks the chain that takes English texts out of C++ sources and game content and turns them
 * into a gettext template. TextExtractor yields found texts with file and line, CatalogueTemplate
 * folds them into entries, writes them and compares them with a template or a translated
 * catalogue, and PotTool runs the whole chain over a folder tree. The first tests feed strings
 * straight to the two lower stages. The PotToolTree tests build a small tree on disk and call the
 * tool in-process, where each run judges the files that earlier steps of the same test left
 * behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "CatalogueTemplate.h"
#include "PotTool.h"
#include "TextExtractor.h"

using namespace Mirewick::Locale;

namespace {

// One source snippet and what extraction must give for it. An empty `lines` means the line numbers
// are not compared, so a case that cares about them has to list one for each text.
struct ExtractCase {
    std::string name;
    std::string source;
    std::vector<std::string> texts;
    std::vector<int> lines = {};
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter by its name
// instead of dumping its bytes. It is called from templates only, hence the guard against an
// unused-function warning.
[[maybe_unused]] void PrintTo(const ExtractCase& c, std::ostream* os) {
    *os << c.name;
}

class TextExtractorFinds : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(TextExtractorFinds, TheLiteralsOfTheLookups) {
    const ExtractCase& c = GetParam();
    std::vector<std::string> problems;
    const std::vector<FoundText> found = TextExtractor::Extract(c.source, "src/x.cpp", problems);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    std::vector<std::string> texts;
    std::vector<int> lines;
    for (const FoundText& f : found) {
        texts.push_back(f.text);
        lines.push_back(f.line);
        EXPECT_EQ(f.file, "src/x.cpp");
    }
    EXPECT_EQ(texts, c.texts);
    if (!c.lines.empty()) {
        EXPECT_EQ(lines, c.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextExtractorFinds,
    ::testing::Values(
        ExtractCase{"EachLookup",
                    R"(a(Tr("Quit")); TrFormat("Remove {0}?", {n}); const char* k = TrMark("Max Amount");)",
                    {"Quit", "Remove {0}?", "Max Amount"}},
        ExtractCase{"QualifiedAndSpaced",
                    "Engine::Tr (\n  \"Stay\" ) + Mirewick::Tr(/* why */ \"Go\")",
                    {"Stay", "Go"},
                    {2, 2}},
        ExtractCase{
            "AdjacentLiteralsJoin", "Tr(\"Your town \"\n   \"will wait.\")", {"Your town will wait."}, {1}},
        ExtractCase{"Escapes", R"(Tr("a\n\"b\"\t\\c\x41\101\u00e9"))", {"a\n\"b\"\t\\cAAé"}},
        ExtractCase{"Utf8Literals", "Tr(u8\"Waking the frogs…\")", {"Waking the frogs…"}},
        ExtractCase{"RawStrings", "x = R\"(Tr(\"no\"))\"; Tr(R\"x(one \"line\")x\")", {"one \"line\""}},
        ExtractCase{
            "Comments", "// Tr(\"no\")\n/* Tr(\"no\") */ Tr(\"yes\") /// `Tr(\"doc\")`", {"yes"}, {2}},
        ExtractCase{"OtherStrings", "Log(\"Tr(\\\"no\\\")\"); Tr(\"yes\")", {"yes"}},
        ExtractCase{
            "CharLiterals", "c == '\"' ? Tr(\"yes\") : '\\'' ; case 'a': Tr(\"too\")", {"yes", "too"}},
        ExtractCase{"DigitSeparators", "int n = 1'000'000; Tr(\"yes\"); char q = '\"';", {"yes"}},
        ExtractCase{"NotTheLookups",
                    "SetTr(\"no\"); a.Tr(\"no\"); p->Tr(\"no\"); MyTr(\"no\"); Tr2(\"no\"); Tr;",
                    {}},
        ExtractCase{
            "NonLiteralArguments", "Tr(item.ItemName); Tr(MAX_AMOUNT_MSG); TrFormat(PATTERN, {\"v\"})", {}},
        ExtractCase{"EmptyTextsAreNoTexts", "Tr(\"\")", {}},
        ExtractCase{"Declarations", "std::string Tr(std::string_view english);\nusing Engine::Tr;", {}},
        ExtractCase{"LinesCountThroughEverything",
                    "/* one\ntwo */\nx = R\"(a\nb)\";\n// c\nTr(\"six\")",
                    {"six"},
                    {6}}),
    CaseNames::ByName());

TEST(TextExtractor, ALiteralWithMoreIsAProblem) {
    std::vector<std::string> problems;
    const auto found = TextExtractor::Extract("\n Tr(\"Day \" + n)", "src/x.cpp", problems);
    EXPECT_TRUE(found.empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "src/x.cpp:2: Tr() of a literal and more: pass one English text, whole");
}

// None of these arguments starts with a literal, yet a literal inside would be shown without
// reaching the template. The third source hides it two calls deep and still yields exactly one
// problem. Compare the NonLiteralArguments case above, where the literal sits in a later argument
// of TrFormat and is no problem.
TEST(TextExtractor, AnUnmarkedLiteralInAnExpressionIsAProblem) {
    const char* sources[] = {"Tr(n == 1 ? \"day\" : \"days\")", "Tr(std::string(\"a\") + b)",
                             "TrFormat(f(g(\"x\")), {})"};
    for (const char* source : sources) {
        std::vector<std::string> problems;
        EXPECT_TRUE(TextExtractor::Extract(source, "src/x.cpp", problems).empty()) << source;
        ASSERT_EQ(problems.size(), 1u) << source;
        EXPECT_NE(problems[0].find("src/x.cpp:1: "), std::string::npos);
        EXPECT_NE(problems[0].find("mark it with TrMark"), std::string::npos) << problems[0];
    }
}

TEST(CatalogueTemplate, OneEntryPerTextWithItsFiles) {
    const std::vector<FoundText> found = {{"Quit", "src/a.cpp", 3},
                                          {"Stay", "src/a.cpp", 4},
                                          {"Quit", "src/b.cpp", 9},
                                          {"Quit", "src/a.cpp", 20},
                                          {"Lily Cafe", "content/buildings.json", 0}};
    const auto entries = CatalogueTemplate::FromTexts(found);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "Quit");
    EXPECT_EQ(entries[0].files, (std::vector<std::string>{"src/a.cpp", "src/b.cpp"}));
    EXPECT_EQ(entries[0].firstPlace, "src/a.cpp:3");
    EXPECT_EQ(entries[2].firstPlace, "content/buildings.json");
}

// A text with a line break is written as an empty msgid followed by one quoted piece per line,
// split after the \n. The check then parses this form back, along with the escaped quotes of the
// third text, and must arrive at the same entries.
TEST(CatalogueTemplate, TheWrittenTemplateReadsBackAndChecksClean) {
    const auto entries = CatalogueTemplate::FromTexts({{"Quit", "src/a.cpp", 3},
                                                       {"Lily Cafe\n(Under Construction)", "src/b.cpp", 4},
                                                       {"Say \"hi\"", "src/b.cpp", 5}});
    const std::string pot = CatalogueTemplate::Write(entries);
    EXPECT_NE(pot.find("#: src/b.cpp\nmsgid \"\"\n\"Lily Cafe\\n\"\n\"(Under Construction)\"\nmsgstr \"\"\n"),
              std::string::npos)
        << pot;
    EXPECT_TRUE(CatalogueTemplate::CheckTemplate(entries, pot, "t.pot").empty());
    // Starts at a value that cannot be the answer, so the 0 below proves that the call sets the
    // counter even when nothing is translated.
    std::size_t translated = 99;
    EXPECT_TRUE(CatalogueTemplate::CheckCatalogue(entries, pot, "t.po", translated).empty());
    EXPECT_EQ(translated, 0u);
}

// Missing texts are reported first, with the place in the source that needs them, then stale ones
// with their line in the template. The 18 counts everything Write puts above the second entry, so
// a change to the written layout moves it.
TEST(CatalogueTemplate, NamesMissingAndStaleTexts) {
    const auto before = CatalogueTemplate::FromTexts({{"Quit", "src/a.cpp", 3}, {"Old", "src/a.cpp", 4}});
    const std::string pot = CatalogueTemplate::Write(before);
    const auto now = CatalogueTemplate::FromTexts({{"Quit", "src/a.cpp", 3}, {"New", "src/c.cpp", 7}});
    const auto problems = CatalogueTemplate::CheckTemplate(now, pot, "mirewick.pot");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "mirewick.pot lacks \"New\" (src/c.cpp:7)");
    EXPECT_EQ(problems[1], "mirewick.pot:18: \"Old\" is shown nowhere any more");

    // Same texts, but "Quit" now comes from another file. Only its file reference is out of date,
    // which makes one problem and neither a missing nor a stale text.
    const auto moved = CatalogueTemplate::FromTexts({{"Quit", "src/z.cpp", 3}, {"Old", "src/a.cpp", 4}});
    const auto refs = CatalogueTemplate::CheckTemplate(moved, pot, "mirewick.pot");
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_NE(refs[0].find("not as they are written now"), std::string::npos);

    // A template that cannot be parsed gives the syntax error alone. The texts it then seems to
    // lack are not listed, since they would bury the real cause.
    EXPECT_EQ(CatalogueTemplate::CheckTemplate(now, "msgid \"x", "mirewick.pot"),
              std::vector<std::string>{"mirewick.pot: line 1: unterminated string"});
}

TEST(CatalogueTemplate, ATranslationMayBePartialButNotStale) {
    const auto entries = CatalogueTemplate::FromTexts({{"Quit", "src/a.cpp", 3}, {"Stay", "src/a.cpp", 4}});
    std::size_t translated = 0;
    EXPECT_TRUE(CatalogueTemplate::CheckCatalogue(entries, "msgid \"Quit\"\nmsgstr \"Beenden\"\n", "de.po",
                                                  translated)
                    .empty());
    EXPECT_EQ(translated, 1u);
    const auto problems =
        CatalogueTemplate::CheckCatalogue(entries,
                                          "msgid \"Quit\"\nmsgstr \"Beenden\"\n\nmsgid \"Gone\"\nmsgstr "
                                          "\"Weg\"\n\n#~ msgid \"Old\"\n#~ msgstr \"Alt\"\n",
                                          "de.po", translated);
    EXPECT_EQ(problems,
              std::vector<std::string>{
                  "de.po:4: \"Gone\" is not in the template (its English text changed or went away)"})
        << "obsolete (#~) entries are the translator's memory, not stale entries";
    EXPECT_EQ(
        CatalogueTemplate::CheckCatalogue(entries, "msgid \"Quit\"\nmsgstr \"{0}\"\n", "de.po", translated),
        std::vector<std::string>{"de.po:2: the translation of \"Quit\" does not keep its placeholders"});
}

/// A small source tree of its own: sources, content and a locale folder.
class PotToolTree : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side apart, and remove_all clears what
    // an aborted run with the same id may have left. The content files mix shown fields with
    // identifiers such as VariantID and RequirementID, which must not turn up as texts.
    void SetUp() override {
        _root = std::filesystem::temp_directory_path() / ("mirewick-pot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        Write("src/ui/View.cpp", "void F() { Label(Tr(\"Quit\")); }\n");
        Write("src/shop/Shop.h", "static constexpr const char* MSG = TrMark(\"Max Amount\");\n");
        Write("content/buildings.json",
              R"({"Buildings": [{"BuildingName": "Lily Cafe", "VariantID": "Cafe"}]})");
        Write("content/decorations.json", R"({"Decorations": [{"DecorationName": "Toadstool"}]})");
        Write("content/items.json", R"({"Items": [{"Item_Name": "Pond Tea", "Item_Description": "Warm."}]})");
        Write("content/milestones.json",
              R"({"Milestones": [{"MilestoneName": "First Roof", "MilestoneRequirement": [)"
              R"({"RequirementID": "M01_Buildings", "Description": "Finish a building"}]}]})");
        Write("content/ponds.json", R"({"PondsTiles": [{"PondID": {"VariantName": "Clear Pond"}}]})");
        // The empty description must not become an entry, since an empty msgid is the header of a
        // gettext file.
        Write("content/shop.json",
              R"({"ItemShopData": {"ShopItems": [{"ItemName": "Pouch", "ItemDescription": ""}]}})");
        Write("content/tutorials.json",
              R"({"Controllers": [{"_tutorialID": "FTUE", "Parts": [{"LabelText": "Tap the shop"}]}]})");
        // Holds no text of its own but names the CSV file that does. In that file only the English
        // column counts, and the quoted comma must not split the sentence into two cells.
        Write("content/dialogues.json", R"({"Dialogues": [{"ID": "Opening", "_csvFileName": "talk.csv"}]})");
        Write("content/talk.csv", "Speaker,English\nElder,\"Welcome, traveller!\"\n");
        std::filesystem::create_directories(_root / "content/locale");
    }
    void TearDown() override { std::filesystem::remove_all(_root); }

    // Replaces the whole file if it exists, which the tests use to edit the tree between runs.
    // Binary mode keeps the line ends exactly as given.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((_root / path).parent_path());
        std::ofstream(_root / path, std::ios::binary) << text;
    }
    // Clears both streams first, so after a call they hold the output of that run alone. The root
    // goes in front of the given arguments; an empty list therefore still checks this tree.
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--root", _root.string()});
        return PotTool::Run(args, out, err);
    }

    std::filesystem::path _root;
    std::ostringstream out;
    std::ostringstream err;
};

// Follows one tree through its life: no template, a fresh one, a partial translation, a changed
// source text and the repair. The steps build on each other's files and cannot be reordered.
// Shop.h was created after View.cpp, yet "Max Amount" comes before "Quit", since src/shop sorts
// before src/ui.
TEST_F(PotToolTree, WritesEveryShownTextAndChecksItThen) {
    EXPECT_EQ(Run({"--check"}), PotTool::EXIT_PROBLEMS) << "no template yet";
    EXPECT_NE(err.str().find("content/locale/mirewick.pot: cannot be read"), std::string::npos) << err.str();

    ASSERT_EQ(Run({"--write"}), PotTool::EXIT_OK) << err.str();
    std::vector<std::string> problems;
    std::vector<std::string> texts;
    for (const FoundText& f : PotTool::CollectTexts(_root.string(), problems)) {
        texts.push_back(f.text);
    }
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(texts, (std::vector<std::string>{"Max Amount", "Quit", "Lily Cafe", "Toadstool", "Pond Tea",
                                               "Warm.", "First Roof", "Finish a building", "Clear Pond",
                                               "Pouch", "Tap the shop", "Welcome, traveller!"}))
        << "sources in path order, then the content's shown fields";
    EXPECT_EQ(Run({}), PotTool::EXIT_OK) << err.str();
    EXPECT_EQ(out.str(), "mirewick.pot: 12 texts\n");

    Write("content/locale/de.po", "msgid \"Quit\"\nmsgstr \"Beenden\"\n");
    EXPECT_EQ(Run({}), PotTool::EXIT_OK) << err.str();
    EXPECT_EQ(out.str(), "mirewick.pot: 12 texts; de.po: 1 translated\n");

    // A new text in a view and a catalogue left with a text that went away.
    Write("src/ui/View.cpp", "void F() { Label(Tr(\"Quit now\")); }\n");
    // One changed literal causes three complaints in a single run: the new text is missing from
    // the template, the old one is stale there, and the catalogue still translates the old one.
    // The run must not stop at the first.
    EXPECT_EQ(Run({}), PotTool::EXIT_PROBLEMS);
    EXPECT_NE(err.str().find("content/locale/mirewick.pot lacks \"Quit now\" (src/ui/View.cpp:1)"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("\"Quit\" is shown nowhere any more"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("content/locale/de.po:1: \"Quit\" is not in the template"), std::string::npos)
        << err.str();
    EXPECT_EQ(Run({"--write"}), PotTool::EXIT_PROBLEMS)
        << "the template is written, the stale catalogue still fails";
    Write("content/locale/de.po", "msgid \"Quit now\"\nmsgstr \"Jetzt beenden\"\n");
    EXPECT_EQ(Run({}), PotTool::EXIT_OK) << err.str();
}

// The whole error output is compared, so the broken catalogue gives one message and no follow-up
// complaints. An unknown option has an exit code of its own, which lets a script tell a wrong call
// from a failed check.
TEST_F(PotToolTree, AMalformedCatalogueFailsTheCheck) {
    ASSERT_EQ(Run({"--write"}), PotTool::EXIT_OK) << err.str();
    Write("content/locale/fr.po", "msgid \"Quit\"\nmsgstr \"Quitter\n");
    EXPECT_EQ(Run({}), PotTool::EXIT_PROBLEMS);
    EXPECT_EQ(err.str(), "content/locale/fr.po:2: unterminated string\n");
    EXPECT_EQ(Run({"--bogus"}), PotTool::EXIT_USAGE);
}

}  // namespace
