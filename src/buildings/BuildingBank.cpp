/*
 * Connects a bank building to the controller that runs its deposit. SetDepositController fetches a
 * controller for the building's unique ID through a hook, places the claim indicator over the
 * building, passes the controller's start and claim events on to the save-data hooks and runs its
 * start routine. The controller lives from a successful call until DeactiveSceneObject, and only
 * in that span does the info panel get a bank tab.
 */
#include "buildings/BuildingBank.h"

#include "buildings/BankDepositController.h"
#include "buildings/BankDepositData.h"
#include "buildings/PanelObjectInfo.h"
#include "buildings/PlayerBankDepositSaveData.h"
#include "buildings/SO_BuildingDataPerLevel.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"

namespace Mirewick::World {

// Constructor and destructor are defined here because the header only forward-declares
// BankDepositController, and the unique_ptr needs the complete type to delete it.
BuildingBank::BuildingBank() = default;
BuildingBank::~BuildingBank() = default;

Engine::ObjectTemplate BuildingBank::ClaimIndicatorTemplate(const std::string& name) {
    return {name, [name](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject(name, parent);
                auto& bubble = root.AddComponent<Engine::SpriteRenderer>();
                bubble.SetSprite(Engine::Sprite(CLAIM_INDICATOR_PICTURE, {96, 96}));
                bubble.SetSortingLayer("Objects");
                return root;
            }};
}

void BuildingBank::SetDepositController(const BankDepositData& depositData,
                                        const std::string& indicatorTemplate) {
    Engine::SceneObject* indicator = nullptr;
    if (!indicatorTemplate.empty()) {
        indicator = GetScene().Instantiate(indicatorTemplate, &Object());
    }
    SetDepositController(depositData, indicator);
}

void BuildingBank::SetDepositController(const BankDepositData& depositData, Engine::SceneObject* indicator) {
    // The earlier start routine ends before its controller is destroyed, so it cannot resume on a
    // deleted object.
    _depositStart.Stop();
    depositController.reset();
    if (PlayerBankDepositSaveData::GetBankBuildingSaveData) {
        depositController = PlayerBankDepositSaveData::GetBankBuildingSaveData(BuildingUniqueID());
    }
    if (!depositController) {
        Engine::Log::Error("No deposit can be loaded for the bank " + BuildingUniqueID());
        // The indicator was made before the controller was known to exist; without a controller
        // nothing would ever manage it, so it goes again.
        if (indicator) {
            indicator->Destroy();
        }
        return;
    }
    if (indicator) {
        indicator->SetActive(false);
        indicator->SetParent(&Object(), false);
        // The level's offset is added to the bank's position: a bank at (10, 4, 0) with offset (0,
        // 2, 0) gets its indicator at (10, 6, 0). Without level data, offset and rotation are
        // zero.
        const Engine::Vec3 position = Object().WorldPosition();
        const SO_BuildingDataPerLevel* level = BuildingData();
        const Engine::Vec3 offset = level ? level->IncomeIndicatorPositionOffset : Engine::Vec3{};
        indicator->SetWorldPosition({position.x + offset.x, position.y + offset.y, position.z + offset.z});
        indicator->SetLocalRotation(level ? level->IncomeIndicatorRotation : 0.0f);
        depositController->SetIndicator(indicator);
    }
    BankDepositController* controller = depositController.get();
    // The callbacks are set before the start routine is created, so an event raised while it runs
    // already has a receiver. Each hook is tested when the event fires, so one installed later
    // still counts.
    depositController->SetDepositEventCallbacks(
        [controller] {
            if (PlayerBankDepositSaveData::OnStartDeposit) {
                PlayerBankDepositSaveData::OnStartDeposit(*controller);
            }
        },
        [controller] {
            if (PlayerBankDepositSaveData::OnDepositClaimed) {
                PlayerBankDepositSaveData::OnDepositClaimed(*controller);
            }
        });
    _depositStart = StartRoutine(depositController->StartInitialize(depositData));
}

void BuildingBank::SetPanelInfo(PanelObjectInfo* panel) {
    MapBuilding::SetPanelInfo(panel);
    if (panel && depositController) {
        panel->SetBankDepositUI(depositController.get());
    }
}

void BuildingBank::DeactiveSceneObject() {
    // The routine stops first, then the controller shuts down, and only then is it destroyed.
    _depositStart.Stop();
    if (depositController) {
        depositController->DeactiveController();
        // The deposit is saved; the bank standing again resumes it in a new controller.
        depositController.reset();
    }
    MapBuilding::DeactiveSceneObject();
}

}  // namespace Mirewick::World
