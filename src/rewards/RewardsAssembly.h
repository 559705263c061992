#pragma once

#include <memory>
#include <string>

namespace Engine {
class PreferencesFile;
class WorkerPool;
struct Settings;
}  // namespace Engine

class IBeaconService;

namespace Mirewick {

class AssemblyContext;

/// The rewards' part of the scene: the lifetime counters on the preferences file, the analytics
/// bridge with the service the settings choose, and the daily reward panel, opened from the main
/// interface's daily button and by itself on a new day.
///
/// Provides the `EventManager`, the `ExternalCaller` and the `DailyRewardManager`.
class RewardsAssembly {
public:
    RewardsAssembly() = delete;

    /// The counters and the analytics bridge. The preferences file is read here, while the scene
    /// is built, so that the counters are there for every manager's first frame; a damaged file
    /// is kept aside (the reason logged) and counting starts over.
    static void BuildLifetimeEvents(AssemblyContext& ctx);
    /// Needs the main interface's buttons (`MainInterfaceView::Widgets`).
    static void BuildDailyReward(AssemblyContext& ctx);

    /// The preferences file of the settings (`--prefs-file`, else the user's config folder),
    /// read; a damaged one has been kept aside and the store starts empty.
    static std::unique_ptr<Engine::PreferencesFile> OpenPreferences(const Engine::Settings& settings);
    /// The analytics service for the settings: none when analytics is off. `dataDir` is the save
    /// folder, where the local analytics file goes.
    static std::shared_ptr<IBeaconService> MakeService(const Engine::Settings& settings,
                                                       const std::string& dataDir, Engine::WorkerPool* pool);
};

}  // namespace Mirewick
