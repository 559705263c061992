#include "world/MapObjectBuilder.h"

#include "buildings/CraftingBuildingData.h"
#include "buildings/SO_BuildingDataPerLevel.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_BuildingUniqueFunctionData.h"
#include "buildings/SO_DecorationGeneralData.h"
#include "buildings/SO_DecorationStaticData.h"
#include "core/DragGridObjectEvents.h"
#include "core/GameTime.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "engine/Camera2D.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "persistence/PlayerBuildingData.h"
#include "persistence/PlayerDecorationData.h"
#include "persistence/PlayerPondData.h"
#include "persistence/PlayerWallet.h"
#include "persistence/SO_PlayerItemData.h"
#include "shop/SO_GridShopItem.h"
#include "time/IRuntimeTimerController.h"
#include "world/GridObject.h"
#include "world/IBaseGround.h"
#include "world/ICameraController.h"
#include "world/IMapBuilderConstructor.h"
#include "world/MapBuilding.h"
#include "world/MapDecoration.h"
#include "world/MapInGridSystem.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"

namespace Mirewick::World {

using Events = StaticEventsManager;
using Drag = DragGridObjectEvents;

// ---------------------------------------------------------------------------------------------
// Set-up

void MapObjectBuilder::OnFirstFrame() {
    _cam = StaticInterface::WorldCameraController;
}

void MapObjectBuilder::Initialize() {
    _subscriptions.clear();
    _subscriptions.push_back(
        Events::SetMapBuildingToModify.Subscribe([this](MapBuilding* b) { ModifyBuilding(b); }));
    _subscriptions.push_back(
        Events::SetBuildingToUpgrade.Subscribe([this](MapBuilding* b) { ShowUpgradePrompt(b); }));
    _subscriptions.push_back(
        Events::SetBuildingToDestroy.Subscribe([this](MapBuilding* b) { DestroyBuilding(b); }));
    _subscriptions.push_back(
        Events::SetMapDecorationToModify.Subscribe([this](MapDecoration* o) { ModifyDecoration(o); }));
    _subscriptions.push_back(
        Events::SetDecorationToDestroy.Subscribe([this](MapDecoration* o) { DestroyDecoration(o); }));

    _runtimeController = StaticInterface::RuntimeTimerController;

    buildingBuilder.ResetBuilder();
    decorationBuilder.ResetBuilder();

    if (_refs.buildingStaticData && _refs.decorationStaticData) {
        MapObjectTemplates::Register(GetScene().Templates(), *_refs.buildingStaticData,
                                     *_refs.decorationStaticData, _refs.objectSounds);
    } else {
        Engine::Log::Error("The map object builder has no building or decoration catalogue");
    }

    mapBuildingPool.clear();
    mapDecorationPool.clear();
    AddingBuildingPool(INITIAL_POOL_SIZE);
    AddingDecorationPool(INITIAL_POOL_SIZE);
}

// ---------------------------------------------------------------------------------------------
// Helpers

Engine::DateTime MapObjectBuilder::Now() const {
    IRuntimeTimerController* clock =
        _runtimeController ? _runtimeController : StaticInterface::RuntimeTimerController;
    return clock ? clock->CurrentTime_DateTime() : GameTime::Now();
}

void MapObjectBuilder::PlaySound(const SO_ID* sound) const {
    if (sound) {
        Events::PlaySoundEffect.Invoke(sound);
    }
}

std::optional<Engine::Vec2> MapObjectBuilder::CellWorldPosition(Engine::Vec2Int pos) const {
    IMapInGridSystem* grid = _refs.mapGridSystem ? _refs.mapGridSystem : StaticInterface::MapInGridSystem;
    if (IBaseGround* cell = grid ? grid->GetGridBaseByMatrix(pos) : nullptr) {
        return cell->GetWorldPosition();
    }
    return std::nullopt;
}

Engine::Vec2 MapObjectBuilder::CellScreenPosition(Engine::Vec2Int pos) {
    const Engine::Vec2 world = CellWorldPosition(pos).value_or(Engine::Vec2{float(pos.x), float(pos.y)});
    if (!_cam) {
        _cam = StaticInterface::WorldCameraController;
    }
    Engine::Camera2D* camera = _cam ? _cam->WorldCamera() : nullptr;
    return camera ? camera->WorldToScreen(world) : world;
}

Engine::Vec2 MapObjectBuilder::PointerScreenPosition() const {
    const Engine::Input* input = GetScene().Service<Engine::Input>();
    return input ? input->PointerPosition() : Engine::Vec2{};
}

const Engine::ObjectTemplate* MapObjectBuilder::ConstructorTemplate() {
    if (_refs.mapConstructorTemplate.IsValid()) {
        return &_refs.mapConstructorTemplate;
    }
    return GetScene().Templates().Find(IMapBuilderConstructor::TEMPLATE_NAME);
}

// ---------------------------------------------------------------------------------------------
// Pools

void MapObjectBuilder::AddingBuildingPool(int amount) {
    if (!_refs.buildingStaticData) {
        return;
    }
    const Engine::TemplateRegistry& registry = GetScene().Templates();
    for (const MapBuildingTemplateData& data : _refs.buildingStaticData->BuildingTemplateTemplates) {
        const Engine::ObjectTemplate* t =
            data.VariantID ? registry.Find(MapObjectTemplates::BuildingTemplateName(data.VariantID->ID))
                           : nullptr;
        if (!t) {
            continue;
        }
        for (int i = 0; i < amount; ++i) {
            auto* building = GetScene().Instantiate(*t, &Object()).GetComponent<MapBuilding>();
            if (!building) {
                Engine::Log::Error("The building template has no building: " + t->name);
                break;
            }
            building->DeactiveSceneObject();
            mapBuildingPool.push_back(building);
        }
    }
}

void MapObjectBuilder::AddingDecorationPool(int amount) {
    if (!_refs.decorationStaticData) {
        return;
    }
    const Engine::TemplateRegistry& registry = GetScene().Templates();
    for (const MapDecorationTemplateData& data : _refs.decorationStaticData->MapDecorationTemplates) {
        const Engine::ObjectTemplate* t =
            data.VariantID ? registry.Find(MapObjectTemplates::DecorationTemplateName(data.VariantID->ID))
                           : nullptr;
        if (!t) {
            continue;
        }
        for (int i = 0; i < amount; ++i) {
            auto* decoration = GetScene().Instantiate(*t, &Object()).GetComponent<MapDecoration>();
            if (!decoration) {
                Engine::Log::Error("The decoration template has no decoration: " + t->name);
                break;
            }
            decoration->DeactiveSceneObject();
            mapDecorationPool.push_back(decoration);
        }
    }
}

namespace {

/// A pooled object is in use while its scene object is shown.
bool InUse(const MapDecoration& decoration) {
    return decoration.Object().IsActiveSelf();
}
/// A building is also in use while it is hidden for a move: the player still holds it, and a
/// site finishing meanwhile must not take it over.
bool InUse(const MapBuilding& building) {
    return building.Object().IsActiveSelf() || building.IsOnModify();
}

/// The first free pooled object of a variant; `known` tells whether the pool has the variant at
/// all.
template <class T, class VariantOf>
T* FindFree(const std::vector<T*>& pool, const std::string& id, VariantOf variantOf, bool& known) {
    known = false;
    for (T* obj : pool) {
        const auto* variant = variantOf(obj);
        if (!variant || variant->ID != id) {
            continue;
        }
        known = true;
        if (!InUse(*obj)) {
            return obj;
        }
    }
    return nullptr;
}

}  // namespace

MapBuilding* MapObjectBuilder::GetBuildingFromPool(const std::string& buildID) {
    auto variantOf = [](MapBuilding* b) { return b->BuildingVariantID(); };
    bool known = false;
    if (MapBuilding* free = FindFree(mapBuildingPool, buildID, variantOf, known)) {
        return free;
    }
    if (!known) {
        Engine::Log::Error(MISSING_ID_IN_POOL_MSG + buildID);
        return nullptr;
    }
    AddingBuildingPool(1);
    return FindFree(mapBuildingPool, buildID, variantOf, known);
}

MapDecoration* MapObjectBuilder::GetDecorationFromPool(const std::string& decorationID) {
    auto variantOf = [](MapDecoration* o) { return o->VariantID(); };
    bool known = false;
    if (MapDecoration* free = FindFree(mapDecorationPool, decorationID, variantOf, known)) {
        return free;
    }
    if (!known) {
        Engine::Log::Error(MISSING_ID_IN_POOL_MSG + decorationID);
        return nullptr;
    }
    AddingDecorationPool(1);
    return FindFree(mapDecorationPool, decorationID, variantOf, known);
}

MapDecoration* MapObjectBuilder::GetDecoration(const SO_DecorationID& id) {
    return GetDecorationFromPool(id.ID);
}

GridObject* MapObjectBuilder::GetDecorationGridObject(const SO_DecorationID& id) {
    MapDecoration* decoration = GetDecoration(id);
    return decoration ? decoration->GetGridObject() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Placement batch

void MapObjectBuilder::InstantiateByPurchasedItem(const SO_GridShopItem& item, Engine::Vec2Int matrixPos) {
    switch (item.ItemType()) {
        case SO_GridShopItem::GridItemType::Building:
            CreatingMapBuilding(matrixPos, item.GetItemID());
            break;
        case SO_GridShopItem::GridItemType::Decoration:
            CreatingMapDecoration(matrixPos, item.GetItemID());
            break;
        case SO_GridShopItem::GridItemType::Pond:
            Engine::Log::Warning("Pond tiles are not placed by the map object builder: " + item.GetItemID());
            break;
    }
}

void MapObjectBuilder::CreatingMapBuilding(Engine::Vec2Int matrixPos, const std::string& variantID) {
    PlaySound(_refs.sfxOnBuildingPlaced);
    currentBuildingVariantID = variantID;
    MapBuilding* building = GetBuildingFromPool(variantID);
    const SO_BuildingDataPerLevel* level =
        _refs.buildingStaticData
            ? _refs.buildingStaticData->GetBuildingLevelDataByID(variantID, INITIAL_BUILDING_LEVEL)
            : nullptr;
    if (!building || !level) {
        return;
    }
    building->SetupPurchase(matrixPos, level);
    buildingBuilder.AddBuilder(building);
}

void MapObjectBuilder::CreatingMapDecoration(Engine::Vec2Int matrixPos, const std::string& variantID) {
    PlaySound(_refs.sfxOnBuildingPlaced);
    currentDecorationVariantID = variantID;
    MapDecoration* decoration = GetDecorationFromPool(variantID);
    if (!decoration) {
        return;
    }
    decoration->SetupObject(matrixPos);
    decorationBuilder.AddBuilder(decoration);
}

int MapObjectBuilder::GetPurchaseAmount() {
    if (!currentBuildingVariantID.empty()) {
        return buildingBuilder.CurrentTotal();
    }
    if (!currentDecorationVariantID.empty()) {
        return decorationBuilder.CurrentTotal();
    }
    return 0;
}

Engine::Vec3 MapObjectBuilder::UndoPlacement() {
    Engine::Vec2Int pos{-1, -1};
    if (!currentBuildingVariantID.empty()) {
        pos = buildingBuilder.RemoveLatest();
    } else if (!currentDecorationVariantID.empty()) {
        pos = decorationBuilder.RemoveLatest();
    }
    if (pos == Engine::Vec2Int{-1, -1}) {
        return NULL_POSITION;
    }
    PlaySound(_refs.sfxOnCancelPlaced);
    const std::optional<Engine::Vec2> world = CellWorldPosition(pos);
    return world ? Engine::Vec3{world->x, world->y, 0.0f} : NULL_POSITION;
}

void MapObjectBuilder::ResetBuilder() {
    currentBuildingVariantID.clear();
    if (buildingBuilder.CurrentTotal() > 0) {
        while (buildingBuilder.CurrentTotal() > 0) {
            buildingBuilder.RemoveLatest();
        }
        buildingBuilder.ResetBuilder();
    }
    currentDecorationVariantID.clear();
    if (decorationBuilder.CurrentTotal() > 0) {
        while (decorationBuilder.CurrentTotal() > 0) {
            decorationBuilder.RemoveLatest();
        }
        decorationBuilder.ResetBuilder();
    }
}

void MapObjectBuilder::PurchasingData() {
    const Engine::DateTime now = Now();
    if (!currentBuildingVariantID.empty()) {
        const SO_BuildingDataPerLevel* level = _refs.buildingStaticData
                                                   ? _refs.buildingStaticData->GetBuildingLevelDataByID(
                                                         currentBuildingVariantID, INITIAL_BUILDING_LEVEL)
                                                   : nullptr;
        const double constructionTime = level ? level->ConstructionTime : 0.0;
        for (MapBuilding* building : buildingBuilder.ApplyBuild()) {
            const std::vector<Engine::Vec2Int> gridsPos = building->GetGridsPosition();
            building->DeactiveSceneObject();
            if (gridsPos.empty()) {
                continue;
            }
            // Every footprint lists its pivot cell first.
            auto record = std::make_shared<PlayerBuildingData>(
                currentBuildingVariantID, INITIAL_BUILDING_LEVEL, gridsPos.front(), now.Ticks(),
                now.AddSeconds(constructionTime).Ticks(), 0.0f, std::string(), 0, 0, false);
            PurchasingObject(record, gridsPos);
        }
        PlaySound(_refs.sfxOnBuilding);
        buildingBuilder.ResetBuilder();
        currentBuildingVariantID.clear();
    } else if (!currentDecorationVariantID.empty()) {
        for (MapDecoration* decoration : decorationBuilder.ApplyBuild()) {
            const Engine::Vec2Int pivot = decoration->MatrixPosition();
            decoration->DeactiveSceneObject();
            Events::OnDecorationPurchased.Invoke(
                std::make_shared<PlayerDecorationData>(currentDecorationVariantID, pivot, false));
        }
        PlaySound(_refs.sfxOnBuilding);
        decorationBuilder.ResetBuilder();
        currentDecorationVariantID.clear();
    }
}

void MapObjectBuilder::PurchasingObject(const std::shared_ptr<PlayerBuildingData>& record,
                                        const std::vector<Engine::Vec2Int>& gridsPos) {
    // The save layer gives the record its unique ID here; the site must be made after it, since
    // it reports completion under that ID.
    Events::OnBuildingPurchased.Invoke(record);
    SetUnderConstructionBuilding(*record, gridsPos);
}

// ---------------------------------------------------------------------------------------------
// Loading

MapBuilding* MapObjectBuilder::LoadObject(const PlayerBuildingData& d) {
    if (d.IsDeleted) {
        return nullptr;
    }
    MapBuilding* building = GetBuildingFromPool(d.BuildingVariantID);
    if (!building) {
        return nullptr;
    }
    building->SetupObject(d);

    const SO_BuildingGeneralData* general =
        _refs.buildingStaticData ? _refs.buildingStaticData->GetBuildingDataByID(d.BuildingVariantID)
                                 : nullptr;
    const SO_BuildingDataPerLevel* level =
        general ? _refs.buildingStaticData->GetBuildingLevelDataByID(d.BuildingVariantID, d.LevelBuilding)
                : nullptr;
    if (!level) {
        // A record naming a level the content does not have (the lookup logged it) cannot be
        // shown; it goes back to the pool and the save layer skips it, like an unknown variant.
        building->DeactiveSceneObject();
        return nullptr;
    }
    building->SetBuildingData(level);

    if (d.FinishConstructionDate >= Now().Ticks()) {
        if (general->UniqueEffect) {
            general->UniqueEffect->SetConstructionBuilding(*building);
        }
        building->DeactiveSceneObject();
        SetUnderConstructionBuilding(d, building->GetGridsPosition());
        return building;
    }

    building->SetUniqueID(d.BuildingUniqueID);
    if (general->UniqueEffect) {
        general->UniqueEffect->SetBuilding(*building);
    }
    // Visit income and crafting are wired by their own features; until a facility is made for
    // it, a building earns no visit income.
    building->SetIdleIncome(nullptr, {});
    return building;
}

std::optional<PlayerItemTransmissionData> MapObjectBuilder::LastCraftingItem(
    const SO_BuildingGeneralData& general, const PlayerBuildingData& record) {
    if (record.LastCraftingItem.empty()) {
        return std::nullopt;
    }
    PlayerItemTransmissionData item;
    item.Amount = record.LastCraftingItemAmount;
    for (int lvl = 1; lvl <= record.LevelBuilding && !item.ItemData; ++lvl) {
        for (const SO_BuildingDataPerLevel& levelData : general.DataPerLevels) {
            if (levelData.Level != lvl) {
                continue;
            }
            for (const CraftingBuildingData& recipe : levelData.CraftingDatas) {
                const SO_PlayerItemData* produced = recipe.ItemCollected.ItemData;
                if (produced && produced->Item_ID == record.LastCraftingItem) {
                    item.ItemData = produced;
                    break;
                }
            }
            break;
        }
    }
    return item;
}

MapDecoration* MapObjectBuilder::LoadObject(const PlayerDecorationData& d) {
    if (d.IsDeleted) {
        return nullptr;
    }
    MapDecoration* decoration = GetDecorationFromPool(d.DecorationVariantID);
    if (!decoration) {
        return nullptr;
    }
    if (GridObject* grid = decoration->GetGridObject()) {
        grid->SetEditingModeState(false);
    }
    decoration->SetupObject(d.MatrixPosition());
    decoration->SetDecorationData(_refs.decorationStaticData
                                      ? _refs.decorationStaticData->GetBuildingDataByID(d.DecorationVariantID)
                                      : nullptr);
    decoration->SetLoadedIdentity(d.DecorationUniqueID);
    // Visit income of decorations is wired by the income feature.
    return decoration;
}

MapPond* MapObjectBuilder::LoadObject(const PlayerPondData& pondData) {
    Engine::Log::Warning("Ponds are not rebuilt on the map yet: " + pondData.VariantsID);
    return nullptr;
}

void MapObjectBuilder::UpdatePlayerPond(MapPond* /*pond*/, const PlayerPondData& pondData,
                                        bool /*spawnNewFrog*/) {
    Engine::Log::Warning("Ponds are not rebuilt on the map yet: " + pondData.VariantsID);
}

void MapObjectBuilder::SetUnderConstructionBuilding(const PlayerBuildingData& building,
                                                    const std::vector<Engine::Vec2Int>& gridsPos) {
    const Engine::ObjectTemplate* siteTemplate = ConstructorTemplate();
    if (!siteTemplate || !siteTemplate->IsValid()) {
        Engine::Log::Error("No construction site template; the building " + building.BuildingUniqueID +
                           " waits unseen until the next start");
        return;
    }
    const SO_BuildingGeneralData* general =
        _refs.buildingStaticData ? _refs.buildingStaticData->GetBuildingDataByID(building.BuildingVariantID)
                                 : nullptr;
    const SO_BuildingDataPerLevel* level = general ? _refs.buildingStaticData->GetBuildingLevelDataByID(
                                                         building.BuildingVariantID, building.LevelBuilding)
                                                   : nullptr;

    Engine::SceneObject& siteObject = GetScene().Instantiate(*siteTemplate, &Object());
    IMapBuilderConstructor* site = siteObject.GetComponentInChildren<IMapBuilderConstructor>(true);
    if (!site) {
        Engine::Log::Error("The construction site template has no construction site");
        siteObject.Destroy();
        return;
    }
    site->Initialize(building.BuildingUniqueID, general ? general->VariantID : nullptr,
                     level ? level->BuildingIcon : std::string(), building.LevelBuilding,
                     level ? level->ConstructionTime : 0.0, building.FinishConstructionDate,
                     building.MatrixPosition(), gridsPos);

    IMapInGridSystem* grid = _refs.mapGridSystem ? _refs.mapGridSystem : StaticInterface::MapInGridSystem;
    for (Engine::Vec2Int pos : gridsPos) {
        if (IBaseGround* cell = grid ? grid->GetGridBaseByMatrix(pos) : nullptr) {
            cell->SetAvailableState(false);
            cell->SetMapObject(site);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Editing

void MapObjectBuilder::ModifyBuilding(MapBuilding* building) {
    if (!building) {
        return;
    }
    if (!Drag::SetEditingBuilding || !Drag::SetModifyObject) {
        Engine::Log::Error("The edit panel is not there; the building stays where it is");
        return;
    }
    const Engine::Vec2Int start = building->MatrixPosition();
    building->TemporaryHide();

    const SO_BuildingGeneralData* general =
        _refs.buildingStaticData && building->BuildingVariantID()
            ? _refs.buildingStaticData->GetBuildingDataByID(building->BuildingVariantID()->ID)
            : nullptr;
    Drag::SetEditingBuilding(CellScreenPosition(start), general, building->LevelBuilding());
    Drag::SetModifyObject(
        [this, building](GridObject* ghost) {
            if (!ghost || !ghost->PlacingObject()) {
                return;
            }
            building->ModifiedPositions(ghost->MatrixPos());
            Events::OnBuildingEdited.Invoke(building->BuildingUniqueID(), building->MatrixPosition(), false,
                                            IMapObject::MapObjectId::Building);
            PlaySound(_refs.sfxOnBuildingPlaced);
            if (Drag::ClosePanel) {
                Drag::ClosePanel();
            }
        },
        [this, building, start] {
            building->ModifiedPositions(start);
            PlaySound(_refs.sfxOnBuildingPlaced);
            if (Drag::ClosePanel) {
                Drag::ClosePanel();
            }
        });
    Events::OnEditingModeStateChanged.Invoke(true);
}

void MapObjectBuilder::ShowUpgradePrompt(MapBuilding* building) {
    if (!building) {
        return;
    }
    PlaySound(_refs.sfxOnShowPromptBuildingUpgrade);
    Events::OnUpgradeBuildingPrompt.Invoke(building, [this, building] { ConfirmUpgrade(building); });
}

void MapObjectBuilder::ConfirmUpgrade(MapBuilding* building) {
    if (!building || !building->BuildingVariantID() || !_refs.buildingStaticData) {
        return;
    }
    const std::string variantID = building->BuildingVariantID()->ID;
    const SO_BuildingGeneralData* general = _refs.buildingStaticData->GetBuildingDataByID(variantID);
    const SO_BuildingDataPerLevel* next =
        _refs.buildingStaticData->GetBuildingLevelDataByID(variantID, building->LevelBuilding() + 1);
    if (!general || !next) {
        // Already at its last level (the lookup logged it): there is nothing to build.
        return;
    }
    if (!PlayerWallet::IsPurchasePayment(next->Prices)) {
        Events::ShowingFloatingText.Invoke(INVALID_PURCHASE_PAYMENT_MSG, PointerScreenPosition(),
                                           FloatingTextObj::Position_State::Screen,
                                           FloatingTextObj::Text_State::Invalid);
        return;
    }

    const Engine::DateTime now = Now();
    const std::optional<PlayerItemTransmissionData> crafting = building->GetCurrentCrafting();
    const std::string craftingItem =
        crafting && crafting->ItemData ? crafting->ItemData->Item_ID : std::string();
    const std::int32_t craftingAmount = crafting ? crafting->Amount : 0;
    auto record = std::make_shared<PlayerBuildingData>(
        variantID, next->Level, building->MatrixPosition(), now.Ticks(),
        now.AddSeconds(next->ConstructionTime).Ticks(), building->GetIncomeNotClaimedYet(), craftingItem,
        craftingAmount, building->GetFinishCraftingTime(), false);
    record->BuildingUniqueID = building->BuildingUniqueID();

    building->SetBuildingData(next);
    if (general->UniqueEffect) {
        general->UniqueEffect->SetConstructionBuilding(*building);
    }
    building->DeactiveSceneObject();
    SetUnderConstructionBuilding(*record, building->GetGridsPosition());

    Events::OnInitializeUpgradeBuilding.Invoke(record);
    PlaySound(_refs.sfxOnConfirmBuildingUpgrade);
}

void MapObjectBuilder::DestroyBuilding(MapBuilding* building) {
    if (!building) {
        return;
    }
    const Engine::Vec2Int pivot = building->MatrixPosition();
    const std::string uniqueID = building->BuildingUniqueID();
    building->DeactiveSceneObject();

    const SO_BuildingGeneralData* general =
        _refs.buildingStaticData && building->BuildingVariantID()
            ? _refs.buildingStaticData->GetBuildingDataByID(building->BuildingVariantID()->ID)
            : nullptr;
    if (general && general->UniqueEffect) {
        general->UniqueEffect->DestroyBuilding(*building);
    }

    Events::OnBuildingEdited.Invoke(uniqueID, pivot, true, IMapObject::MapObjectId::Building);
    Events::SpawnParticleEffect.Invoke(CellWorldPosition(pivot).value_or(Engine::Vec2{}),
                                       ParticleEffectObj::Particle_Effect_ID::DestroyBuilding);
    PlaySound(_refs.sfxOnBuildingDestroyed);
}

void MapObjectBuilder::ModifyDecoration(MapDecoration* decoration) {
    if (!decoration || !decoration->GetGridObject()) {
        return;
    }
    if (!Drag::SetGridObject || !Drag::SetModifyObject) {
        Engine::Log::Error("The edit panel is not there; the decoration stays where it is");
        return;
    }
    const Engine::Vec2Int start = decoration->MatrixPosition();
    decoration->GetGridObject()->CancelPlacement();

    Drag::SetGridObject(CellScreenPosition(start), decoration->GetGridObject());
    Drag::SetModifyObject(
        [this, decoration](GridObject* ghost) {
            if (!ghost || !ghost->PlacingObject()) {
                return;
            }
            // Closing hides the grid object, which is the decoration itself; placing shows it.
            if (Drag::ClosePanel) {
                Drag::ClosePanel();
            }
            decoration->SetupObject(ghost->MatrixPos());
            Events::OnBuildingEdited.Invoke(decoration->WorldUniqueID(), decoration->MatrixPosition(), false,
                                            IMapObject::MapObjectId::Decoration);
            PlaySound(_refs.sfxOnBuildingPlaced);
        },
        [this, decoration, start] {
            if (Drag::ClosePanel) {
                Drag::ClosePanel();
            }
            decoration->SetupObject(start);
            PlaySound(_refs.sfxOnBuildingPlaced);
        });
    Events::OnEditingModeStateChanged.Invoke(true);
}

void MapObjectBuilder::DestroyDecoration(MapDecoration* decoration) {
    if (!decoration) {
        return;
    }
    const std::string uniqueID = decoration->WorldUniqueID();
    const Engine::Vec2Int pivot = decoration->MatrixPosition();
    decoration->SetDeleted();
    Events::OnBuildingEdited.Invoke(uniqueID, pivot, true, IMapObject::MapObjectId::Decoration);
    Events::SpawnParticleEffect.Invoke(CellWorldPosition(pivot).value_or(Engine::Vec2{}),
                                       ParticleEffectObj::Particle_Effect_ID::DestroyBuilding);
    PlaySound(_refs.sfxOnBuildingDestroyed);
}

}  // namespace Mirewick::World
