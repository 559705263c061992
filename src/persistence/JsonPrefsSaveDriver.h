#pragma once

#include "engine/Component.h"

namespace Mirewick {

/// Drives the save store's delayed write from the frame loop: every frame it hands the frame's
/// duration to `StaticJsonPrefs::Tick`, so that one second after a save request the snapshot of
/// the maps is taken between two frames' updates and handed to the writer thread, and what the
/// writer finished is collected (and logged) on the main thread. One per scene, on an object that
/// stays active for the whole run.
class JsonPrefsSaveDriver : public Engine::Component {
protected:
    void OnUpdate(float dt) override;
};

}  // namespace Mirewick
