/*
 * Checks how the frogs' section of the game content loads: the shipped file, a missing file and
 * files with one mistake each. FrogsContent copies the shipped content into a temporary folder,
 * swaps in the given "frogs.json" and runs the normal loader on it. A test then reads either the
 * resulting section or the collected errors.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/GameContent.h"
#include "core/ContentDatabase.h"
#include "frogs/FrogsContentSection.h"

using namespace Mirewick;
namespace fs = std::filesystem;

namespace {

const std::string SOURCE_DIR = MIREWICK_SOURCE_DIR;

/// The shipped content with "frogs.json" replaced (or removed, for empty text).
struct FrogsContent {
    fs::path dir;
    // Filled during loading and kept beside the database, so a test can print the report whether
    // or not loading succeeded.
    ContentErrors errors;
    std::unique_ptr<ContentDatabase> database;

    explicit FrogsContent(const std::string& frogsJson) {
        // Shared by all instances, so each one in this process gets its own folder; the process
        // number keeps parallel runs apart.
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("mirewick-frogs-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);  // left by an earlier run that had this process number and stopped
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(SOURCE_DIR + "/content")) {
            fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
        }
        fs::remove(dir / "frogs.json");
        if (!frogsJson.empty()) {
            // The temporary stream is closed at the end of this statement, so the text is on disk
            // before the loader reads it.
            std::ofstream(dir / "frogs.json") << frogsJson;
        }
        // Only the content is copied; the assets are read from the source tree.
        database = GameContent::Load(dir.string(), SOURCE_DIR + "/assets", errors);
    }
    ~FrogsContent() {
        // The error-code overload keeps a failed clean-up from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Null when the content did not load, so callers check before using it.
    const FrogsContentSection* Frogs() const {
        return database ? database->Section<FrogsContentSection>() : nullptr;
    }
};

TEST(FrogsContent, TheShippedFileAndAMissingOneGiveTheGamesFrogs) {
    ContentErrors errors;
    auto shipped = GameContent::Load(SOURCE_DIR + "/content", SOURCE_DIR + "/assets", errors);
    ASSERT_TRUE(shipped) << errors.Report();
    const FrogsContentSection* frogs = shipped->Section<FrogsContentSection>();
    ASSERT_TRUE(frogs);
    EXPECT_FLOAT_EQ(frogs->FrogFeel().jumpDuration, 0.45f);
    EXPECT_FLOAT_EQ(frogs->FrogFeel().outterBoundary.MaxX, 6.0f);
    EXPECT_EQ(frogs->FrogCount().ID, "Requirement_FrogCount");

    // Empty text means no "frogs.json" at all. Loading must still succeed, with the section
    // present and filled from its defaults.
    FrogsContent missing("");
    ASSERT_TRUE(missing.database) << missing.errors.Report();
    ASSERT_TRUE(missing.Frogs());
    EXPECT_FLOAT_EQ(missing.Frogs()->FrogFeel().jumpHeight, 0.35f);
    EXPECT_TRUE(missing.Frogs()->FrogFeel().isFreeMove);
    EXPECT_FALSE(missing.Frogs()->FrogCount().RequirementName.empty());
}

// Each text holds one problem: a value out of range, a reversed rectangle, an unknown key or a
// wrong type. `expected` is the path to the offending value, in some cases with the start of the
// message, and is searched for anywhere in the report.
TEST(FrogsContent, BadValuesAreReportedWhereTheyAre) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"Frog": {"JumpDuration": 0}})", "/Frog/JumpDuration: JumpDuration must lie above"},
        {R"({"Frog": {"JumpHeight": -1}})", "/Frog/JumpHeight: JumpHeight must lie from"},
        {R"({"Frog": {"SwimSpeed": 1000}})", "/Frog/SwimSpeed: SwimSpeed must lie above"},
        {R"({"Frog": {"OutterBoundary": {"MinX": 3, "MaxX": 1, "MinY": 0, "MaxY": 1}}})",
         "/Frog/OutterBoundary: the rectangle's minimum lies past its maximum"},
        {R"({"Frog": {"Hop": 2}})", "/Frog/Hop"},
        {R"({"Frog": {"IsFreeMove": "yes"}})", "/Frog/IsFreeMove"},
        {R"({"FrogCountRequirement": {"ID": 7}})", "/FrogCountRequirement/ID"},
        {R"({"Frog": 3})", "/Frog"},
        {R"({"Frogs": {}})", "/Frogs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        FrogsContent content(c.json);
        // One bad value rejects the whole content: no database comes back, not one with defaults
        // filled in.
        EXPECT_FALSE(content.database) << "content with problems does not load";
        const std::string report = content.errors.Report();
        // The report has to name the file as well as the path inside it, because the folder holds
        // other content too.
        EXPECT_NE(report.find("frogs.json"), std::string::npos) << report;
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

}  // namespace
