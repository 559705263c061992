#pragma once

#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"

/// Tells the milestones when the town's finished buildings change, as the frog manager does for
/// frogs: whenever a building is finished, loaded, upgraded or removed it raises
/// `StaticMilestoneManager::UpdateRequirementProgress` with the building-count requirement
/// type's ID.
///
/// The report goes out on the next frame, once: the player data manager recounts the town in
/// its own handlers of the same events, which may run after this one, and a town of fifty
/// buildings loading at once needs one check, not fifty.
class BuildingCountProgressReporter : public Engine::Component {
public:
    explicit BuildingCountProgressReporter(std::string requirementTypeID)
        : _requirementTypeID(std::move(requirementTypeID)) {}

    bool IsReportPending() const { return _pending; }

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;

private:
    std::string _requirementTypeID;
    bool _pending = false;
    std::vector<Engine::Subscription> _subscriptions;
};
