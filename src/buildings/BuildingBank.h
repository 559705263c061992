#pragma once

#include <memory>
#include <string>

#include "engine/ObjectTemplate.h"
#include "engine/Routine.h"
#include "world/MapBuilding.h"

namespace Mirewick {
struct BankDepositData;
}

namespace Mirewick::World {

class BankDepositController;

/// The bank, which runs deposits that pay back with profit. Whenever it stands working, its
/// special effect hands it its level's terms, and it resumes its saved deposit in a fresh
/// controller; it adds the bank tab to its info panel and stops the deposit's check when it
/// leaves the map (the deposit itself stays saved).
class BuildingBank : public MapBuilding {
public:
    /// The claim indicator's picture, floating over a bank whose deposit can be claimed.
    static constexpr const char* CLAIM_INDICATOR_PICTURE = "ui/bank_bubble.svg";

    BuildingBank();
    ~BuildingBank() override;

    /// Makes a fresh copy of the template named `indicatorTemplate` (none when the scene has no
    /// such template) and resumes the bank's deposit with these terms.
    void SetDepositController(const BankDepositData& depositData, const std::string& indicatorTemplate);
    /// The same with the indicator already made (hidden until the deposit can be claimed).
    void SetDepositController(const BankDepositData& depositData, Engine::SceneObject* indicator);

    void SetPanelInfo(PanelObjectInfo* panel) override;
    void DeactiveSceneObject() override;

    BankDepositController* DepositController() const { return depositController.get(); }

    /// The claim bubble: a speech bubble with a heap of Pebbles.
    static Engine::ObjectTemplate ClaimIndicatorTemplate(const std::string& name);

private:
    std::unique_ptr<BankDepositController> depositController;
    Engine::RoutineHandle _depositStart;
};

}  // namespace Mirewick::World
