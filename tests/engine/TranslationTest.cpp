/*
 * Checks how a language choice becomes the text a player sees: which catalogue names are tried for
 * a setting and an environment, how a .po file is loaded or refused, and how Tr and TrFormat
 * follow the translation scope that is alive. The environment is handed over as a function, so the
 * variables of the machine running the tests do not matter. Catalogues go into a temporary folder,
 * and messages are read back from a LogCapture, which has to exist before the call whose messages
 * it counts. Pseudo translation, which needs no catalogue, is held to exact outputs and to a
 * growth ratio.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PoCatalogue.h"
#include "engine/PseudoTranslation.h"
#include "engine/Settings.h"
#include "engine/Translation.h"
#include "engine/ui/Utf8.h"

using namespace Engine;

namespace {

// The returned function owns the map, so the pointers it gives stay valid as long as it does. Like
// getenv it tells an absent name (nullptr) from one set to an empty string, and the case of an
// empty LC_ALL below depends on that difference.
Translation::Environment Env(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    };
}

/// A locale folder of its own for a test, removed afterwards.
class LocaleDir {
public:
    // The process id in the name keeps test programs that run at the same time apart. Within one
    // process the path is the same each time, so only one LocaleDir may be alive at once: the
    // destructor of one would delete the files of the other.
    LocaleDir()
        : _path(std::filesystem::temp_directory_path() / ("mirewick-locale-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_path);
    }
    ~LocaleDir() { std::filesystem::remove_all(_path); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the test calls Load.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(_path / name) << text;
    }
    std::string Path() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

TEST(Translation, CandidatesFollowTheSettingThenTheEnvironment) {
    struct Case {
        const char* what;
        std::string setting;
        std::map<std::string, std::string> env;
        std::vector<std::string> expected;
    };
    // The expected names are in the order they are tried, the region before its bare language. In
    // the LANGUAGE row "fr:de_AT" gives fr, then de_AT and de; LANG then adds it_IT and it, with
    // its codeset cut off. In the row "fr:en:de" the list stops at en, so neither de nor the it_IT
    // of LANG follows: English needs no catalogue, and a reader who lists it must not be given a
    // later language instead.
    const Case cases[] = {
        {"nothing set is English", "", {}, {}},
        {"the setting wins", "fr", {{"LANG", "de_DE.UTF-8"}}, {"fr"}},
        {"a region falls back to its language", "pt_BR", {}, {"pt_BR", "pt"}},
        {"English needs no catalogue", "en", {{"LANG", "de_DE.UTF-8"}}, {}},
        {"a British player", "", {{"LANG", "en_GB.UTF-8"}}, {}},
        {"LANG with codeset and modifier", "", {{"LANG", "de_DE.UTF-8@euro"}}, {"de_DE", "de"}},
        {"the C locale", "", {{"LANG", "C.UTF-8"}}, {}},
        {"POSIX", "", {{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, {}},
        {"LC_ALL before LC_MESSAGES before LANG",
         "",
         {{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}},
         {"fr_FR", "fr"}},
        {"LC_MESSAGES before LANG", "", {{"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, {"it_IT", "it"}},
        {"an empty LC_ALL is unset", "", {{"LC_ALL", ""}, {"LANG", "de_DE"}}, {"de_DE", "de"}},
        {"LANGUAGE lists preferences first",
         "",
         {{"LANGUAGE", "fr:de_AT"}, {"LANG", "it_IT.UTF-8"}},
         {"fr", "de_AT", "de", "it_IT", "it"}},
        {"English in LANGUAGE ends the list", "", {{"LANGUAGE", "fr:en:de"}, {"LANG", "it_IT"}}, {"fr"}},
        {"a Latin American region", "", {{"LANG", "es_419.UTF-8"}}, {"es_419", "es"}},
        {"stray names are skipped, never paths", "", {{"LANGUAGE", "../../etc/passwd:DE:x:de"}}, {"de"}},
        {"a setting that is a path gives nothing", "../de", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translation::Candidates(c.setting, Env(c.env)), c.expected) << c.what;
    }
}

// Set returns an error text when it refuses a value and nothing when it accepts one. An accepted
// value is stored as it was typed, codeset and list included, since cutting it into candidates is
// left to Translation.
TEST(Translation, TheLanguageSettingTakesLanguagesOnly) {
    for (const char* good : {"", "de", "pt_BR", "de_DE.UTF-8", "fr:de", "en", "C", "pseudo"}) {
        Settings s;
        EXPECT_FALSE(s.Set("language", good).has_value()) << good;
        EXPECT_EQ(s.language, good);
    }
    for (const char* bad : {"../de", "de/../../x", "Deutsch", "d", "de_", "1"}) {
        Settings s;
        const auto error = s.Set("language", bad);
        ASSERT_TRUE(error.has_value()) << bad;
        EXPECT_NE(error->find("Option language expects a language such as de or pt_BR"), std::string::npos);
        // The Settings object is new for each bad value, so the empty string here is the untouched
        // default.
        EXPECT_EQ(s.language, "") << "a refused value changes nothing";
    }
}

TEST(Translation, LoadsTheCatalogueOfTheLanguage) {
    LocaleDir dir;
    // The empty msgstr of "Stay" marks an entry without a translation. That is why Translate gives
    // the English back, and why the log line counts 1 translated text although the file has two
    // entries.
    dir.Write("de.po", "msgid \"Quit\"\nmsgstr \"Beenden\"\n\nmsgid \"Stay\"\nmsgstr \"\"\n");
    LogCapture log;
    // The candidates are de_AT and then de. Only de.po exists, so the second is taken and becomes
    // the language reported.
    const Translation t = Translation::Load("", dir.Path(), Env({{"LANG", "de_AT.UTF-8"}}));
    EXPECT_EQ(t.GetKind(), Translation::Kind::Catalogue);
    EXPECT_EQ(t.Language(), "de") << "de_AT has no catalogue of its own";
    EXPECT_EQ(t.Translate("Quit"), "Beenden");
    EXPECT_EQ(t.Translate("Stay"), "Stay") << "untranslated texts stay English";
    EXPECT_EQ(t.Translate("Not in the catalogue"), "Not in the catalogue");
    EXPECT_EQ(t.Translate(""), "");
    EXPECT_EQ(log.Count(LogLevel::Info, "Texts in de: 1 translated in " + dir.Path() + "/de.po"), 1);
}

TEST(Translation, AMalformedCatalogueLeavesEnglishWithOneLogLine) {
    LocaleDir dir;
    // The second translation has lost its {0}. Its msgstr is on the fifth line of the file,
    // counting the blank line between the entries, which is the 5 in the expected message.
    dir.Write("de.po",
              "msgid \"Quit\"\nmsgstr \"Beenden\"\n\nmsgid \"Remove {0}?\"\nmsgstr \"Entfernen?\"\n");
    // This catalogue is sound and next in the list, so a loader that moved on after the damaged
    // one would answer "Quitter" below instead of "Quit".
    dir.Write("fr.po", "msgid \"Quit\"\nmsgstr \"Quitter\"\n");
    LogCapture log;
    const Translation t = Translation::Load("de:fr", dir.Path(), {});
    EXPECT_EQ(t.GetKind(), Translation::Kind::English) << "a damaged catalogue is not half used, nor skipped";
    EXPECT_EQ(t.Translate("Quit"), "Quit");
    const std::vector<LogEntry> entries = log.Entries();
    // Stops the test here on a wrong count, because the next checks index the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Error);
    EXPECT_EQ(entries[0].message, dir.Path() +
                                      "/de.po:5: the translation of \"Remove {0}?\" does not keep its "
                                      "placeholders; the texts stay in English");
}

TEST(Translation, AMissingCatalogueIsSaidOnce) {
    LocaleDir dir;
    {
        LogCapture log;
        const Translation t = Translation::Load("ja_JP", dir.Path(), {});
        EXPECT_EQ(t.GetKind(), Translation::Kind::English);
        // The level depends on where the language came from: a language asked for in the setting
        // gives a warning, the same one taken from the environment only information. Both
        // candidates, ja_JP and ja, are named in the one line.
        EXPECT_EQ(log.Count(LogLevel::Warning,
                            "No catalogue for ja_JP or ja in " + dir.Path() + ": the texts stay in English"),
                  1);
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    {
        LogCapture log;
        Translation::Load("", dir.Path(), Env({{"LANG", "ja_JP.UTF-8"}}));
        EXPECT_EQ(log.Count(LogLevel::Info,
                            "No catalogue for ja_JP or ja in " + dir.Path() + ": the texts stay in English"),
                  1)
            << "the environment's language is no mistake of the player's: information only";
    }
    {
        LogCapture log;
        Translation::Load("", dir.Path(), Env({{"LANG", "en_US.UTF-8"}}));
        Translation::Load("en", dir.Path(), {});
        EXPECT_TRUE(log.Entries().empty()) << "English needs no catalogue and no word about one";
    }
}

TEST(Translation, TrUsesTheLatestScopeAlive) {
    // Holds only if no earlier test in the process left a scope alive, which is why scopes in
    // these tests end with their test.
    EXPECT_EQ(Tr("Quit"), "Quit") << "English before any translation is installed";
    std::string error;
    auto german = PoCatalogue::Parse("msgid \"Quit\"\nmsgstr \"Beenden\"\n", error);
    ASSERT_TRUE(german) << error;
    // The scopes are on the heap so that the test can end them in an order that block scoping
    // would not allow.
    auto outer = std::make_unique<Translation::Scope>(Translation::FromCatalogue("de", *german));
    EXPECT_EQ(Tr("Quit"), "Beenden");
    auto inner = std::make_unique<Translation::Scope>(Translation::Pseudo());
    EXPECT_EQ(Translation::Current().Language(), "pseudo");
    // The older scope goes first. Ending a scope has to remove that scope and not simply the
    // newest one, or the pseudo language would be lost here.
    outer.reset();
    EXPECT_EQ(Translation::Current().Language(), "pseudo") << "scopes may end out of order";
    inner.reset();
    EXPECT_EQ(Tr("Quit"), "Quit");
}

TEST(Translation, TrFormatTranslatesTheWholeSentenceFirst) {
    std::string error;
    auto german = PoCatalogue::Parse(
        "msgid \"Remove {0}?\"\nmsgstr \"{0} entfernen?\"\n\nmsgid \"{0} of {1}\"\nmsgstr \"{1}: {0}\"\n",
        error);
    ASSERT_TRUE(german) << error;
    EXPECT_EQ(TrFormat("Remove {0}?", {"Lily Cafe"}), "Remove Lily Cafe?");
    Translation::Scope scope(Translation::FromCatalogue("de", *german));
    // The text looked up is the sentence with its placeholder still in it. Had the name been
    // filled in first, "Remove Lily Cafe?" would match no entry and stay English.
    EXPECT_EQ(TrFormat("Remove {0}?", {"Lily Cafe"}), "Lily Cafe entfernen?");
    // Numbers in braces pick values by position, so a translation may reorder them: "{1}: {0}"
    // with 3 and 5 gives "5: 3".
    EXPECT_EQ(TrFormat("{0} of {1}", {"3", "5"}), "5: 3");
    EXPECT_EQ(TrFormat("{0} and {1}", {"one"}), "one and {1}") << "a value missing leaves its placeholder";
    // A placeholder may occur more than once, and braces that do not hold a number, or never
    // close, are copied as they stand.
    EXPECT_EQ(TrFormat("{0}{0} {x} {", {"a"}), "aa {x} {");
    EXPECT_EQ(TrFormat("{0}", {"{1}"}), "{1}") << "values are not read again";
}

TEST(PseudoTranslation, LengthensMarksAndKeepsPlaceholders) {
    struct Case {
        const char* english;
        const char* pseudo;
    };
    // Brackets and tildes together add about two fifths of the length, counted per line: "Finish
    // now" has 10 characters and gains 2 brackets and 2 tildes. Short texts get the brackets
    // alone. Longer fillers are set off by a space and split into groups of five, and {0} and %d
    // pass through unaccented.
    const Case cases[] = {
        {"", ""},
        {"x", "[x]"},
        {"Quit", "[Qúíţ]"},
        {"Finish now", "[Fíñíšĥ ñóŵ~~]"},
        {"Not Enough Pebbles", "[Ñóţ Éñóúĝĥ Pébbļéš ~~~~]"},
        {"Remove {0}?", "[Ŕémóvé {0}?~~]"},
        {"%d left", "[%d ļéfţ~]"},
        {"Lily Cafe\n(Under Construction)", "[Ļíļý Çáfé~~]\n[(Úñďéŕ Çóñšţŕúçţíóñ) ~~~~~]"},
        {"Waking the frogs…", "[Ŵáķíñĝ ţĥé fŕóĝš… ~~~~]"},
        {"Your town is saved and the frogs will wait for you.",
         "[Ýóúŕ ţóŵñ íš šávéď áñď ţĥé fŕóĝš ŵíļļ ŵáíţ fóŕ ýóú. ~~~~~ ~~~~~ ~~~~~]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PseudoTranslation::Apply(c.english), c.pseudo) << c.english;
    }
}

TEST(PseudoTranslation, EveryLineGrowsByAboutTwoFifths) {
    const std::string texts[] = {"Leave the pond?", "Your town will wait for you here.",
                                 "Unlocks with a later goal", "Drag across the grass to dig your pond"};
    for (const std::string& text : texts) {
        const std::string pseudo = PseudoTranslation::Apply(text);
        // Lengths are in characters, because the accented letters take more than one byte each in
        // UTF-8 and a byte count would overstate the growth. For the 15 characters of "Leave the
        // pond?" the bounds allow only 21, a ratio of 1.4.
        const double ratio = double(Utf8::Length(pseudo)) / double(Utf8::Length(text));
        EXPECT_GE(ratio, 1.37) << pseudo;
        EXPECT_LE(ratio, 1.45) << pseudo;
        EXPECT_EQ(PoCatalogue::Placeholders(pseudo), PoCatalogue::Placeholders(text));
    }
    Translation::Scope scope(Translation::Pseudo());
    EXPECT_EQ(Tr("Quit"), "[Qúíţ]");
    // The padding is worked out on the sentence with {0} in it, and the value goes in afterwards,
    // so the name keeps its plain letters and adds no tildes.
    EXPECT_EQ(TrFormat("Remove {0}?", {"Lily Cafe"}), "[Ŕémóvé Lily Cafe?~~]")
        << "the value is not pseudo'd twice";
}

TEST(Translation, PseudoIsASettingNotACatalogue) {
    LocaleDir dir;
    LogCapture log;
    // The folder is empty and LANG asks for German, yet neither counts: the setting wins, and no
    // file is needed. One log line is still expected.
    const Translation t = Translation::Load("pseudo", dir.Path(), Env({{"LANG", "de_DE"}}));
    EXPECT_EQ(t.GetKind(), Translation::Kind::Pseudo);
    EXPECT_EQ(t.Translate("Stay"), "[Šţáý]");
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
