#pragma once

#include "engine/Component.h"

namespace Mirewick {

/// Drives the save store's delayed write from the frame loop: every frame it hands the frame's
/// duration to `StaticJsonPrefs::Tick`, so the write of the three save files happens on the main
/// thread one second after a save request, between two frames' updates. One per scene, on an
/// object that stays active for the whole run.
class JsonPrefsSaveDriver : public Engine::Component {
protected:
    void OnUpdate(float dt) override;
};

}  // namespace Mirewick
