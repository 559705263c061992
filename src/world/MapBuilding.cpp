/*
 * Runs a placed building through its life: taken from the pool, reserved on the grid, operating,
 * moved and put back. The level data drives the picture, the indicator offsets and the visitor
 * figures, so it should be set before income or crafting is attached; without it, sizes, offsets
 * and times fall back to empty or zero. Flags tell an operating building from one hidden for a
 * move or returned to the pool. Taps and crafting changes leave through static events, while the
 * grid system and clock are looked up at each use and may be absent.
 */
#include "world/MapBuilding.h"

#include "buildings/CraftingController.h"
#include "buildings/IdleIncomeIndicator.h"
#include "buildings/PanelObjectInfo.h"
#include "buildings/SO_BuildingDataPerLevel.h"
#include "buildings/SO_BuildingUniqueFunctionData.h"
#include "core/GameTime.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "persistence/PlayerBuildingData.h"
#include "time/IRuntimeTimerController.h"
#include "world/GridObject.h"
#include "world/IBaseGround.h"
#include "world/IMapInGridSystem.h"
#include "world/SO_BuildingID.h"
#include "world/VisitorTemplates.h"

namespace Mirewick::World {

// Constructor and destructor are defined here because the header only forward-declares
// `CraftingController`, and the `unique_ptr` member needs the complete type to destroy it.
MapBuilding::MapBuilding() = default;
MapBuilding::~MapBuilding() = default;

// Keeps plain pointers without taking ownership, so the renderer, grid object and data must
// outlive their use here.
void MapBuilding::Assemble(const SO_BuildingID* buildingVariantID, Engine::SpriteRenderer* spriteRender,
                           GridObject* grid, Engine::Vec2Int footprint, const SO_ID* sfxOnShowObjectInfo) {
    _buildingVariantID = buildingVariantID;
    _spriteRender = spriteRender;
    _grid = grid;
    _footprint = footprint;
    _sfxOnShowObjectInfo = sfxOnShowObjectInfo;
}

int MapBuilding::LevelBuilding() const {
    return _buildingData ? _buildingData->Level : 0;
}

// Without a grid object this is cell (0, 0), which a caller cannot tell from a building really
// standing there.
Engine::Vec2Int MapBuilding::MatrixPosition() const {
    return _grid ? _grid->MatrixPos() : Engine::Vec2Int{};
}

Engine::Sprite MapBuilding::IconSprite() const {
    if (!_buildingData) {
        return {};
    }
    constexpr int cell = int(Engine::Sprite::DEFAULT_PIXELS_PER_UNIT);
    // At 128 pixels per unit, a 2 x 2 footprint gives a picture of 256 x 352 pixels: the headroom
    // is added to the height only.
    return Engine::Sprite(_buildingData->BuildingIcon,
                          {_footprint.x * cell, _footprint.y * cell + PICTURE_HEADROOM_PIXELS});
}

std::vector<std::string> MapBuilding::FrogSprites() const {
    return _buildingData ? _buildingData->FrogSprites : std::vector<std::string>{};
}

std::optional<Engine::Vec2> MapBuilding::CellWorldPosition(Engine::Vec2Int cell) const {
    IMapInGridSystem* grid = StaticInterface::MapInGridSystem;
    if (IBaseGround* ground = grid ? grid->GetGridBaseByMatrix(cell) : nullptr) {
        return ground->GetWorldPosition();
    }
    return std::nullopt;
}

void MapBuilding::OnFirstFrame() {
    // The callback captures this building, so the subscription is held in a member and tied to its
    // lifetime.
    _editingModeSubscription =
        StaticEventsManager::OnEditingModeStateChanged.Subscribe([this](bool state) { SetEditMode(state); });
}

void MapBuilding::SetEditMode(bool state) {
    // Income indicators hide visitors while the town is edited; only the end of editing restores
    // them, and only where visits really happen.
    if (state || !isFasilityIncomeActive || !_idleIncome || !IsActiveAndOperation()) {
        return;
    }
    const std::vector<bool> slots = _idleIncome->GetCurrentVisitorsSlotState();
    const int capacity = _idleIncome->GetVisitorCapacity();
    // There may be fewer figures or slot states than the capacity, so both are checked. With
    // capacity 3, two figures and one occupied slot state, the first figure is shown, the second
    // hidden and the third slot skipped.
    for (int i = 0; i < capacity && std::size_t(i) < visitorsTemplates.size(); ++i) {
        visitorsTemplates[i]->SetActive(std::size_t(i) < slots.size() && slots[i]);
    }
}

void MapBuilding::DeactiveSceneObject() {
    if (isFasilityIncomeActive && _idleIncome) {
        // The indicator goes with its income; the building standing again gets new ones.
        _idleIncome->DeactiveIdleIncome();
        _idleIncome = nullptr;
        isFasilityIncomeActive = false;
    }
    if (_craftingController) {
        // The start-up routine runs on the controller, so it is stopped before the controller is
        // shut down and freed.
        _craftingStart.Stop();
        _craftingController->DeactiveCraftingController();
        // A stopped controller has nothing left to say; kept, it would make the next building
        // taken from the pool look like a crafting one whatever its level.
        _craftingController.reset();
    }
    _uniqueID.clear();
    // With this cleared, `IsActiveAndOperation` is false for a pooled building whatever finish
    // date it still carries.
    isBuildingInWorld = false;
    isOnModify = false;
    CancelPlacement();
    Object().SetActive(false);
}

void MapBuilding::TemporaryHide() {
    // Marks the hidden object as still in use. The in-world flag and the unique ID are left alone,
    // so the building keeps its identity until `ModifiedPositions` shows it again.
    isOnModify = true;
    CancelPlacement();
    Object().SetActive(false);
}

// Does not set the in-world flag or a unique ID, so a copy fresh from the pool does not count as
// operating while it is being placed.
void MapBuilding::SetupPurchase(Engine::Vec2Int matrixPos, const SO_BuildingDataPerLevel* buildingData) {
    SetBuildingData(buildingData);
    if (_grid) {
        _grid->PlacingObject(matrixPos);
        _grid->SetEditingModeState(true);
    }
    Object().SetActive(true);
}

// Takes only the finish date and the cell from the record; the level's data and the unique ID come
// through `SetBuildingData` and `SetUniqueID`.
void MapBuilding::SetupObject(const PlayerBuildingData& buildingData) {
    _finishConstructionDate = buildingData.FinishConstructionDate;
    if (_grid) {
        _grid->PlacingObject(buildingData.MatrixPosition());
        _grid->SetEditingModeState(false);
    }
    isBuildingInWorld = true;
    Object().SetActive(true);
}

// Null data is ignored and the level shown before stays.
void MapBuilding::SetBuildingData(const SO_BuildingDataPerLevel* buildingData) {
    if (!buildingData) {
        return;
    }
    // Must be stored before the sprite is set, since `IconSprite` reads the picture from it.
    _buildingData = buildingData;
    if (_spriteRender) {
        _spriteRender->SetSprite(IconSprite());
        _spriteRender->Object().SetLocalPosition(buildingData->SpriteOffset);
        _spriteRender->Object().SetLocalScale(buildingData->SpriteScale);
    }
}

void MapBuilding::SetUniqueID(const std::string& uniqueID) {
    _uniqueID = uniqueID;
}

void MapBuilding::CancelPlacement() {
    if (_grid) {
        _grid->CancelPlacement();
    }
}

// Null only clears the active flag, and the routine passed with it is not started. Otherwise the
// indicator is placed and the figures are rebuilt before the income's routine starts.
void MapBuilding::SetIdleIncome(IdleIncomeIndicator* idleIncome, Engine::Routine enumerator) {
    if (!idleIncome) {
        isFasilityIncomeActive = false;
        return;
    }
    isFasilityIncomeActive = true;
    _idleIncome = idleIncome;
    const Engine::Vec3 position = Object().WorldPosition();
    const Engine::Vec3 offset = _buildingData ? _buildingData->IncomeIndicatorPositionOffset : Engine::Vec3{};
    const float rotation = _buildingData ? _buildingData->IncomeIndicatorRotation : 0.0f;
    // The position is worked out once, from where the building stands now, so it should already be
    // on its cells.
    idleIncome->SetPosition(&Object(), {position.x + offset.x, position.y + offset.y}, rotation);

    // The figures of an earlier level are never shown again.
    for (VisitorTemplates* figure : visitorsTemplates) {
        figure->SetActive(false);
        figure->Object().Destroy();
    }
    // The destroyed figures' pointers must go before new ones are added, as the index in this list
    // is the visitor slot.
    visitorsTemplates.clear();
    const int capacity = idleIncome->GetVisitorCapacity();
    if (_buildingData) {
        // Content gives one figure per visitor slot; a level with fewer simply shows fewer.
        for (int i = 0; i < capacity && std::size_t(i) < _buildingData->FrogVisitorsTemplates.size(); ++i) {
            visitorsTemplates.push_back(
                &VisitorTemplates::Create(Object(), _buildingData->FrogVisitorsTemplates[i]));
        }
    }
    StartRoutine(std::move(enumerator));
}

// Passing null removes crafting: the old start-up is stopped, the old controller is freed and
// nothing new begins.
void MapBuilding::SetCraftingController(std::unique_ptr<CraftingController> craftingController) {
    // The start-up of a controller being replaced must not wake up on a destroyed one.
    _craftingStart.Stop();
    _craftingController = std::move(craftingController);
    if (!_craftingController) {
        return;
    }
    // One action serves all three crafting callbacks, so each of them raises the same update event
    // for this building.
    auto saveCrafting = [this] { StaticEventsManager::OnBuildingFunctionUpdate.Invoke(this); };
    _craftingController->SetCraftingEventCallbacks(saveCrafting, saveCrafting, saveCrafting);
    const Engine::Vec3 position = Object().WorldPosition();
    const Engine::Vec3 offset =
        _buildingData ? _buildingData->CraftingIndicatorPositionOffset : Engine::Vec3{};
    const float rotation = _buildingData ? _buildingData->CraftingIndicatorRotation : 0.0f;
    // The handle is kept so that replacing the controller or returning to the pool can stop a
    // start-up still in progress.
    _craftingStart = StartRoutine(_craftingController->StartInitialize(
        &Object(), {position.x + offset.x, position.y + offset.y}, rotation));
}

// Fills the panel in one pass from the current state. The income and crafting sections are added
// only when the building has them, so an ordinary building shows just the shared part.
void MapBuilding::SetPanelInfo(PanelObjectInfo* panel) {
    if (!panel) {
        return;
    }
    panel->SetModifyButton(this);
    panel->SetUpgradeButton(this);
    panel->SetDestroyButton(this);
    panel->SetIcon(IconSprite());
    panel->SetTitle(_buildingVariantID ? Tr(_buildingVariantID->BuildingName) : std::string());
    panel->SetLevel(Tr(LEVEL_BUILDING_INFO_STR) + std::to_string(LevelBuilding()));
    panel->SetValue(Tr(MapObjectIdName(GetObjectId())));
    SetPanelDescription(panel);
    if (isFasilityIncomeActive && _idleIncome) {
        _idleIncome->SetInfoPanel(panel);
    }
    if (_craftingController) {
        panel->SetCraftingUI(_craftingController.get());
        // Nothing is being crafted (or the batch is done): the recipes are what the player wants.
        IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController;
        // The comparison is strict: a batch finishing at second 120 still counts as running at 120
        // and opens the crafting panel from 121. Without a clock, only an idle controller opens
        // it.
        if (!_craftingController->IsProcess() ||
            (clock &&
             _craftingController->CurrentCraftingFinishInRuntime() < clock->CurrentRuntime_Second())) {
            panel->OpenCraftingPanel();
        }
    }
    PlayShowInfoSound();
}

void MapBuilding::SetPanelDescription(PanelObjectInfo* panel) const {
    if (!panel) {
        return;
    }
    if (_buildingVariantID && !_buildingVariantID->Description.empty()) {
        panel->SetDescription(Tr(_buildingVariantID->Description));
    }
    if (_uniqueEffect) {
        // The effect's lines are looked up by level, so the same variant can list different
        // amounts after an upgrade.
        for (const SO_BuildingUniqueFunctionData::InfoLine& line :
             _uniqueEffect->InfoLines(LevelBuilding())) {
            panel->AddInfoLine(line.title, line.amount);
        }
    }
}

void MapBuilding::PlayShowInfoSound() const {
    if (_sfxOnShowObjectInfo) {
        StaticEventsManager::PlaySoundEffect.Invoke(_sfxOnShowObjectInfo);
    }
}

double MapBuilding::GetConstructionTime() {
    return _buildingData ? _buildingData->ConstructionTime : 0.0;
}

std::vector<Engine::Vec2Int> MapBuilding::GetGridsPosition() {
    return _grid ? _grid->GetGridsPosition() : std::vector<Engine::Vec2Int>{};
}

// Strictly later than the finish date, so a building is not yet operating at the exact finishing
// tick. A date of 0 lies in the past and counts as finished.
bool MapBuilding::IsActiveAndOperation() {
    return isBuildingInWorld && _finishConstructionDate < GameTime::Now().Ticks();
}

void MapBuilding::OnPlayerClick() {
    // Collecting happens inside the condition, and only with active income. A tap that collected
    // something ends here, so it does not open the info panel as well.
    if (isFasilityIncomeActive && _idleIncome && _idleIncome->CollectIdleIncome()) {
        StaticEventsManager::OnBuildingIncome.Invoke(this);
        return;
    }
    StaticEventsManager::OnPlayerInputClickObject.Invoke(this);
}

void MapBuilding::OnFrogVisit(int count, bool isActive) {
    // `count` is a slot index, not an amount. The figure list is checked besides the capacity
    // because a level may supply fewer figures than slots.
    if (!_idleIncome || count < 0 || count >= _idleIncome->GetVisitorCapacity() ||
        std::size_t(count) >= visitorsTemplates.size()) {
        return;
    }
    visitorsTemplates[count]->SetActive(isActive);
}

void MapBuilding::ModifiedPositions(Engine::Vec2Int matrixPos) {
    if (_grid) {
        // Placing comes first: the loop below asks the grid object for its cells, which must
        // already be those of the new position.
        _grid->PlacingObject(matrixPos);
    }
    IMapInGridSystem* grid = StaticInterface::MapInGridSystem;
    for (Engine::Vec2Int pos : GetGridsPosition()) {
        // Footprint cells without ground are skipped, and without a grid system none is recorded,
        // yet the building is still shown.
        if (IBaseGround* cell = grid ? grid->GetGridBaseByMatrix(pos) : nullptr) {
            cell->SetMapObject(this);
        }
    }
    isOnModify = false;
    Object().SetActive(true);
}

float MapBuilding::GetIncomeNotClaimedYet() {
    return isFasilityIncomeActive && _idleIncome ? _idleIncome->GetIncomeNotClaimedYet() : 0.0f;
}

std::optional<PlayerItemTransmissionData> MapBuilding::GetCurrentCrafting() {
    if (!_craftingController || !_craftingController->IsProcess()) {
        return std::nullopt;
    }
    return _craftingController->CurrentItemOnCraft();
}

// Converts the finish from runtime seconds to a date by adding the remaining seconds to the
// clock's current time. A finish at 150 seen at second 120 gives a date 30 seconds ahead; one at
// 100 gives a date 20 seconds back, so a finished batch still being processed has a past date. A
// missing clock also returns 0.
std::int64_t MapBuilding::GetFinishCraftingTime() {
    IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController;
    if (!clock || !_craftingController || !_craftingController->IsProcess()) {
        return 0;
    }
    const double left =
        _craftingController->CurrentCraftingFinishInRuntime() - clock->CurrentRuntime_Second();
    return clock->CurrentTime_DateTime().AddSeconds(left).Ticks();
}

bool MapBuilding::IsFasilityBuilding() {
    return isFasilityIncomeActive;
}

// Goes by the controller's presence alone, so an idle crafting building counts too.
bool MapBuilding::IsCraftingBuilding() {
    return _craftingController != nullptr;
}

}  // namespace Mirewick::World
