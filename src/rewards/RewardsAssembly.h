#pragma once

#include <memory>
#include <string>

namespace Engine {
class PreferencesFile;
class SceneObject;
class WorkerPool;
struct Settings;
}  // namespace Engine

class EventManager;
class ExternalCaller;
class IBeaconService;

/// The rewards' part of the scene: the lifetime counters on the preferences file, and the
/// analytics bridge with the service the settings choose.
class RewardsAssembly {
public:
    struct Parts {
        EventManager* events = nullptr;
        ExternalCaller* analytics = nullptr;
    };

    /// `dataDir` is the save folder, where the local analytics file goes.
    static Parts Build(Engine::SceneObject& managers, const Engine::Settings& settings,
                       const std::string& dataDir, Engine::PreferencesFile* preferences,
                       Engine::WorkerPool* pool);

    /// The analytics service for the settings: none when analytics is off.
    static std::shared_ptr<IBeaconService> MakeService(const Engine::Settings& settings,
                                                       const std::string& dataDir, Engine::WorkerPool* pool);
};
