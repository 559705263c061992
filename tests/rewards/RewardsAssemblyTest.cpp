/*
 * Builds the lifetime counters through the real assembly code and checks what start-up does with
 * them. Start() assembles the start-up component and the rewards' part into a scene, then steps
 * frames until the game reports ready; the load of the counters is a start-up step, so the tests
 * don't fire it themselves. Whatever a test needs in the preferences file or the settings has to
 * be in place before Start(). Results are read from the static EventManager::EventData and,
 * through a fresh PreferencesFile, from disk.
 */
#include "rewards/RewardsAssembly.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/ContentDatabase.h"
#include "core/CoreAssembly.h"
#include "core/SceneSetup.h"
#include "core/SoundLookup.h"
#include "core/StartupSequence.h"
#include "core/StaticFrogManager.h"
#include "engine/Log.h"
#include "engine/PreferencesFile.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "persistence/SaveTestSupport.h"
#include "rewards/EventManager.h"
#include "rewards/ExternalCaller.h"

using namespace Mirewick;

namespace {

/// The lifetime counters and the analytics bridge as the game assembles them, on a preferences
/// file of their own: the start-up component, then the rewards' part, then frames until the game
/// is ready.
class LifetimeEventsAssembly : public ::testing::Test {
protected:
    void SetUp() override {
        settings.prefsFile = folder.File("preferences.json");
        ContentErrors errors;
        // The folder is still empty here, so the database loads without content files; a null
        // result means failure, with the reasons in errors.
        content = ContentDatabase::Load(folder.Path(), "", errors, {});
        ASSERT_NE(content, nullptr) << errors.Report();
    }

    void Start() {
        scene = std::make_unique<Engine::Scene>();
        {
            // The build scope and the context end with this block, so assembly is complete before
            // the refusals are read and the first frame runs.
            Engine::SceneBuildScope build(*scene);
            AssemblyContext ctx(*scene, registry, *content, settings, sounds, startup, [](int) {});
            CoreAssembly::BuildStartUp(ctx);
            RewardsAssembly::BuildLifetimeEvents(ctx);
        }
        // Refusals are checked before any frame is stepped, so a refused step is reported by its
        // own text and not as a game that failed to become ready.
        ASSERT_TRUE(startup.Refusals().empty()) << startup.Refusals().front();
        // Start-up is spread over frames, so a single step isn't relied on. Five steps of 1/60 s
        // come to about 0.08 s of game time.
        for (int i = 0; i < 5; ++i) {
            scene->Step(1.0f / 60.0f);
        }
        ASSERT_TRUE(registry.Require<World::SceneSetup>().IsGameReady());
    }

    std::string Stored() const {
        Engine::PreferencesFile again(settings.prefsFile);
        again.Load();
        return again.GetString(EventManager::EVENT_SAVE_DATA_KEY, "<absent>");
    }

    // Ends the scene while the registry, the sounds and the start-up sequence are all still alive.
    void TearDown() override { scene.reset(); }

    SaveTestSupport::TempFolder folder;
    Engine::Settings settings;
    std::unique_ptr<ContentDatabase> content;
    // What the assemblies keep outlives the scene, as in the game.
    SoundLookup sounds;
    AssemblyRegistry registry;
    StartupSequence startup;
    // Declared last, so even without TearDown() it would be destroyed before the members that its
    // objects may refer to.
    std::unique_ptr<Engine::Scene> scene;
};

}  // namespace

TEST_F(LifetimeEventsAssembly, StoredCountersAreReadAtStartUpSoANewCountAddsToThem) {
    {
        // The block ends before Start(), so the file is saved and this object is gone when the
        // game opens its own preferences.
        Engine::PreferencesFile prefs(settings.prefsFile);
        prefs.SetString(
            EventManager::EVENT_SAVE_DATA_KEY,
            R"({"CurrentCommonEventData":{"Frog_Came_To_Town":1},"TotalCommonEventData":{"Frog_Came_To_Town":1}})");
        prefs.SetString("SOMETHING_ELSE", "kept");
        std::string error;
        ASSERT_TRUE(prefs.Save(error)) << error;
    }
    Start();
    // The first step of the first frame, before any manager that counts starts.
    EXPECT_EQ(startup.Steps(StartupSequence::Phase::FirstFrame).front()->name,
              "StaticEventManager.LoadCommonEventData");
    EXPECT_EQ(EventManager::GetCurrentCommonEventData("Frog_Came_To_Town"), 1);

    // Nobody else asked for a load (no milestones here): the stored count is not lost.
    StaticEventManager::UpdateCommonEventData.Invoke("Pond_Dug", 2);
    // An update writes the whole record, not just the name that changed. Had the stored counters
    // not been loaded first, this save would have left Pond_Dug alone and dropped
    // Frog_Came_To_Town.
    EXPECT_EQ(Stored(), R"({"CurrentCommonEventData":{"Frog_Came_To_Town":1,"Pond_Dug":2},)"
                        R"("TotalCommonEventData":{"Frog_Came_To_Town":1,"Pond_Dug":2}})");
    // Both records share one file with other settings, so saving the counters must carry unrelated
    // keys along.
    Engine::PreferencesFile again(settings.prefsFile);
    again.Load();
    EXPECT_EQ(again.GetString("SOMETHING_ELSE"), "kept");
}

TEST_F(LifetimeEventsAssembly, ADamagedPreferencesFileIsKeptAsideAndCountingStartsOver) {
    const std::string damaged = "{\"PLAYER_EVENT_DATA\": {broken";
    std::ofstream(settings.prefsFile) << damaged;
    Engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "starting with no preferences"));
    EXPECT_TRUE(EventManager::EventData.CurrentCommonEventData.empty());

    // With the old file set aside, the first count creates a new one; current and total both start
    // at 1.
    StaticEventManager::UpdateCommonEventData.Invoke("Frog_Came_To_Town", 1);
    EXPECT_EQ(Stored(), R"({"CurrentCommonEventData":{"Frog_Came_To_Town":1},)"
                        R"("TotalCommonEventData":{"Frog_Came_To_Town":1}})");
    // The damaged file is still there, untouched, beside the new one.
    const auto names = folder.Names();
    // Exactly two files: a second start or save that set aside another copy would show up here.
    // The checks below rely on the shorter name being listed first.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "preferences.json");
    // Finding the prefix at position 0 means the name starts with it; whatever follows "damaged-"
    // is left open.
    EXPECT_EQ(names[1].rfind("preferences.json.damaged-", 0), 0u) << names[1];
    EXPECT_EQ(SaveTestSupport::ReadBytes(folder.File(names[1])), damaged);
}

TEST_F(LifetimeEventsAssembly, WithAnalyticsOffThereIsNoBridge) {
    // Set before Start(), because the assembly reads the settings while it builds. The
    // ExternalCaller is registered even with analytics off, so Require() finds it, but its beacon
    // is inactive and the static beaconManager pointer stays null.
    settings.analytics = Engine::Settings::Analytics::Off;
    Start();
    EXPECT_FALSE(registry.Require<ExternalCaller>().IsBeaconActive());
    EXPECT_EQ(ExternalStatic::beaconManager, nullptr);
}
