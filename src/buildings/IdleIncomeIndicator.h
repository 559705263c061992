#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick::World {

class PanelObjectInfo;

/// The small indicator floating over a facility when its visit income can be collected; the
/// owning building or decoration talks to its income only through it.
///
/// This declares what buildings and decorations read from the indicator; the indicator itself,
/// made from the builder's income-indicator template, answers it.
class IdleIncomeIndicator : public Engine::Component {
public:
    /// Collects when there is income to collect; false (and nothing happens) otherwise.
    virtual bool CollectIdleIncome() = 0;
    /// Fills the facility's part of the object info panel.
    virtual void SetInfoPanel(PanelObjectInfo* panel) = 0;
    /// Becomes a child of `prt` at world (x, y, 0), turned by `rotation` degrees.
    virtual void SetPosition(Engine::SceneObject* prt, Engine::Vec2 worldPos, float rotation) = 0;
    /// One entry per visitor slot: a frog is inside.
    virtual std::vector<bool> GetCurrentVisitorsSlotState() = 0;
    virtual int GetVisitorCapacity() = 0;
    virtual float GetIncomeNotClaimedYet() = 0;
    /// The facility stops calling frogs and sends its visitors away.
    virtual void DeactiveIdleIncome() = 0;

protected:
    IdleIncomeIndicator() = default;
};

}  // namespace Mirewick::World
