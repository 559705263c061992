#pragma once

#include "core/ChannelTypes.h"

namespace Mirewick::World {

/// Hooks between construction sites and the construction panel.
class StaticConstructionUI {
public:
    /// Show or hide the panel; called when it closes.
    static inline Engine::SingleHandler<void(bool, Callback)> SetActiveUI;
    /// Name, icon, full construction time, finish time (runtime seconds).
    static inline Engine::SingleHandler<void(const std::string&, const Engine::Sprite*, float, float)>
        SetBuildingConstruction;
    /// Installed by the tapped site, called by the panel's speed-up button.
    static inline Engine::SingleHandler<void(Callback)> SetSpeedUpConstructionButtonAction;
};

}  // namespace Mirewick::World
