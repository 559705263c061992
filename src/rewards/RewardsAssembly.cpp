#include "rewards/RewardsAssembly.h"

#include "engine/SceneObject.h"
#include "engine/Settings.h"
#include "rewards/BeaconFileService.h"
#include "rewards/BeaconHttpService.h"
#include "rewards/EventManager.h"
#include "rewards/ExternalCaller.h"

std::shared_ptr<IBeaconService> RewardsAssembly::MakeService(const Engine::Settings& settings,
                                                             const std::string& dataDir,
                                                             Engine::WorkerPool* pool) {
    switch (settings.analytics) {
        case Engine::Settings::Analytics::File:
            return std::make_shared<BeaconFileService>(dataDir + "/" + BeaconFileService::FILE_NAME, pool);
        case Engine::Settings::Analytics::Http:
            return std::make_shared<BeaconHttpService>(settings.analyticsUrl);
        case Engine::Settings::Analytics::Off:
            break;
    }
    return nullptr;
}

RewardsAssembly::Parts RewardsAssembly::Build(Engine::SceneObject& managers, const Engine::Settings& settings,
                                              const std::string& dataDir,
                                              Engine::PreferencesFile* preferences,
                                              Engine::WorkerPool* pool) {
    Parts parts;
    parts.events = &managers.CreateChild("EventManager").AddComponent<EventManager>(preferences);
    parts.analytics = &managers.CreateChild("ExternalCaller")
                           .AddComponent<ExternalCaller>(MakeService(settings, dataDir, pool));
    return parts;
}
