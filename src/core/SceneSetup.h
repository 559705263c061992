#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"

namespace Mirewick {
class StartupSequence;
}

namespace Mirewick::World {

/// Owns the start-up of the one game scene, running the steps of a `StartupSequence` in their
/// fixed order.
///
/// On creation it runs the creation steps: the static services are prepared (the save store is
/// read into memory, the event lists are created afresh…). It must be the first component of the
/// scene whose creation step runs: the scene assembly adds it first, inside the same build as
/// every other component, and a build runs creation steps in the order components were added
/// (see `Engine::Scene`), so no subscription made on creation is lost to the re-created lists.
///
/// On its first frame it runs the start-up routine: the loading screen, then every first-frame
/// step in order (the clock's step waits, with no time-out, for the first server time), the
/// path-finding scan, then game-ready.
///
/// The steps that belong to core itself (the event lists, the busy state, the guests' and
/// milestones' load signals) are registered by the constructor; every manager's step is
/// registered by the assembly that builds it.
class SceneSetup : public Engine::Component {
public:
    /// `sequence` must outlive the component.
    explicit SceneSetup(StartupSequence& sequence);

    /// True once game-ready has been raised.
    bool IsGameReady() const { return _gameReady; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Engine::Routine StartUp();

    StartupSequence& _sequence;
    Engine::Subscription _editingModeRescan;
    bool _gameReady = false;
};

}  // namespace Mirewick::World
