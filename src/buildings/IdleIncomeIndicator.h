#pragma once

#include <memory>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectTemplate.h"

namespace Engine {
class SceneObject;
}

namespace Mirewick {
class SO_ID;
}

namespace Mirewick::World {

class IdleIncome;
class PanelObjectInfo;

/// The bubble of Pebbles floating over a facility whose visit income can be collected; the
/// owning building or decoration talks to its income only through it. The indicator keeps the
/// income it fronts.
///
/// It shows exactly while there is income to collect, except in editing mode. Collecting pays
/// the whole units into the wallet, floats the amount paid over the bubble, bursts a few Pebbles
/// and plays the claim sound.
class IdleIncomeIndicator : public Engine::Component {
public:
    /// The name the builder finds the indicator's template under.
    static constexpr const char* TEMPLATE_NAME = "IdleIncomeIndicator";
    static constexpr Engine::Vec3 FLOATING_TEXT_POSITION_OFFSET{0.0f, 0.5f, 0.0f};

    IdleIncomeIndicator() = default;
    explicit IdleIncomeIndicator(const SO_ID* sfxClaimIncome) : _sfxClaimIncome(sfxClaimIncome) {}
    ~IdleIncomeIndicator() override;

    /// Takes the income, follows editing mode and shows itself exactly when there is income.
    void Initialize(std::shared_ptr<IdleIncome> idleIncome);
    void SetActive(bool state);
    void SetClaimSound(const SO_ID* sound) { _sfxClaimIncome = sound; }

    /// Collects when there is income to collect; false (and nothing happens) otherwise.
    virtual bool CollectIdleIncome();
    /// Fills the facility's part of the object info panel.
    virtual void SetInfoPanel(PanelObjectInfo* panel);
    /// Becomes a child of `prt` at world (x, y, 0), turned by `rotation` degrees.
    virtual void SetPosition(Engine::SceneObject* prt, Engine::Vec2 worldPos, float rotation);
    /// One entry per visitor slot: a frog is inside.
    virtual std::vector<bool> GetCurrentVisitorsSlotState();
    virtual int GetVisitorCapacity();
    virtual float GetIncomeNotClaimedYet();
    /// The facility stops calling frogs and sends its visitors away; the bubble goes with it.
    virtual void DeactiveIdleIncome();

    IdleIncome* Income() const { return idleIncome.get(); }
    bool IsShown() const;

    /// A speech bubble with Pebbles in it.
    static Engine::ObjectTemplate Template();

protected:
    void OnEditingMode(bool state);
    void IdleTime();

private:
    const SO_ID* _sfxClaimIncome = nullptr;
    bool isEditingMode = false;
    std::shared_ptr<IdleIncome> idleIncome;
    Engine::Subscription _editingMode;
};

}  // namespace Mirewick::World
