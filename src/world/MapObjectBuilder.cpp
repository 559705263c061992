/*
 * Turns shop placements and saved records into pooled map objects, and moves, upgrades and removes
 * them. New placements collect in a pond, a building or a decoration batch; the three current
 * variant IDs say which batch is active, and undo, total and purchase follow them in that order.
 * Buying turns the batch into records sent out by events and raises a construction site for each
 * building, while loading fits a pooled object with level data, crafting and income. Initialize
 * has to run first, as it fills the pools and subscribes to the edit requests. Picking pond tiles
 * for removal reuses the pond batch and encodes each pick in the cell's availability.
 */
#include "world/MapObjectBuilder.h"

#include "buildings/CraftingBuildingData.h"
#include "buildings/CraftingController.h"
#include "buildings/CraftingIndicator.h"
#include "buildings/FasilityIncome.h"
#include "buildings/IdleIncomeData.h"
#include "buildings/IdleIncomeIndicator.h"
#include "buildings/SO_BuildingDataPerLevel.h"
#include "buildings/SO_BuildingGeneralData.h"
#include "buildings/SO_BuildingStaticDatas.h"
#include "buildings/SO_BuildingUniqueFunctionData.h"
#include "buildings/SO_DecorationGeneralData.h"
#include "buildings/SO_DecorationStaticData.h"
#include "core/DragGridObjectEvents.h"
#include "core/GameTime.h"
#include "core/LandscapingBuilderEvents.h"
#include "core/PlayerDataEvents.h"
#include "core/StaticEventsManager.h"
#include "core/StaticInterface.h"
#include "core/Tr.h"
#include "engine/Camera2D.h"
#include "engine/ComponentRef.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "persistence/PlayerBuildingData.h"
#include "persistence/PlayerDecorationData.h"
#include "persistence/PlayerPondData.h"
#include "persistence/PlayerWallet.h"
#include "persistence/SO_PlayerItemData.h"
#include "ponds/PondSummonSchedule.h"
#include "ponds/SO_PondID.h"
#include "ponds/SO_PondsTilesStaticDatas.h"
#include "shop/SO_GridShopItem.h"
#include "shop/SO_ShopData.h"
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

// Order matters here: the templates are registered before the pools are filled, because the pool
// fillers look templates up by name and silently skip a variant that has none. The batches start
// empty, so nothing placed before this call can be bought afterwards.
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

    pondBuilder = PondBuilder(_refs.mapGridSystem);
    buildingBuilder.ResetBuilder();
    decorationBuilder.ResetBuilder();

    if (_refs.buildingStaticData && _refs.decorationStaticData) {
        MapObjectTemplates::Register(GetScene().Templates(), *_refs.buildingStaticData,
                                     *_refs.decorationStaticData, _refs.objectSounds);
    } else {
        Engine::Log::Error("The map object builder has no building or decoration catalogue");
    }

    // The pools hold plain pointers to scene objects, so clearing the lists destroys none of those
    // objects; it only makes the pools forget them.
    mapBuildingPool.clear();
    mapDecorationPool.clear();
    deleteTileSelectorPool.clear();
    AddingBuildingPool(INITIAL_POOL_SIZE);
    AddingTileSelectedPool(INITIAL_POOL_SIZE);
    AddingDecorationPool(INITIAL_POOL_SIZE);
}

// ---------------------------------------------------------------------------------------------
// Helpers

Engine::DateTime MapObjectBuilder::Now() const {
    // The controller found in Initialize comes first, then whatever the static interface offers at
    // the moment of the call, then the plain game clock. Every record date and construction check
    // in this class goes through here, so they share one source of time.
    IRuntimeTimerController* clock =
        _runtimeController ? _runtimeController : StaticInterface::RuntimeTimerController;
    return clock ? clock->CurrentTime_DateTime() : GameTime::Now();
}

void MapObjectBuilder::PlaySound(const SO_ID* sound) const {
    if (sound) {
        Events::PlaySoundEffect.Invoke(sound);
    }
}

// An empty result means there is no grid or no cell at this position. Callers pick their own
// fallback: undo reports NULL_POSITION, the particle effects use a default vector, and the screen
// conversion takes the matrix coordinates as they are.
std::optional<Engine::Vec2> MapObjectBuilder::CellWorldPosition(Engine::Vec2Int pos) const {
    IMapInGridSystem* grid = _refs.mapGridSystem ? _refs.mapGridSystem : StaticInterface::MapInGridSystem;
    if (IBaseGround* cell = grid ? grid->GetGridBaseByMatrix(pos) : nullptr) {
        return cell->GetWorldPosition();
    }
    return std::nullopt;
}

// With no cell, the matrix position itself is taken as the world position, so {3, 4} becomes (3.0,
// 4.0). With no camera, the world position is returned unconverted.
Engine::Vec2 MapObjectBuilder::CellScreenPosition(Engine::Vec2Int pos) {
    const Engine::Vec2 world = CellWorldPosition(pos).value_or(Engine::Vec2{float(pos.x), float(pos.y)});
    // OnFirstFrame may have run before a camera controller was there, so the lookup is repeated
    // until one is found.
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

// A valid template from the references wins over the one registered by name. The result can be
// null, which SetUnderConstructionBuilding checks before it builds a site.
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
    // The amount counts per variant, not in total: with 3 variants that have templates, an amount
    // of 2 makes 6 buildings. A variant without a template gets no pooled object, so
    // GetBuildingFromPool later reports its ID as missing.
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
                // Further copies of the same template would lack the component too, so this
                // variant is given up and the loop goes on to the next one.
                break;
            }
            // A pooled object counts as free only while it is inactive, so a new one has to be
            // hidden before the pool can hand it out.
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
    // As with buildings, the amount is made for each decoration variant that has a registered
    // template.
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
    // The flag separates a full pool from an unknown variant. If both "A" objects are shown, a
    // search for "A" gives null with known true, and the caller can grow the pool; a search for a
    // "B" that was never pooled gives null with known false, and growing is pointless.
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

// The object handed out is not marked as taken. It stays free until it is shown or held for a
// move, so asking twice for one variant without setting up the first result returns the same
// building.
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
    // Growing adds one object for every variant in the catalogue, not just for the one that ran
    // out. The second search then finds the new object, or gives null if it could not be made.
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

// This hands out a free pooled decoration without placing it or adding it to the batch; that is
// left to the caller.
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
    // Each branch sets its own current variant ID and leaves the other two alone. Since the batch
    // methods test the pond first and the decoration last, ResetBuilder should run before the
    // player switches to another kind of item.
    switch (item.ItemType()) {
        case SO_GridShopItem::GridItemType::Building:
            CreatingMapBuilding(matrixPos, item.GetItemID());
            break;
        case SO_GridShopItem::GridItemType::Decoration:
            CreatingMapDecoration(matrixPos, item.GetItemID());
            break;
        case SO_GridShopItem::GridItemType::Pond:
            CreatingPond(matrixPos, item.GetItemID());
            break;
    }
}

void MapObjectBuilder::CreatingMapBuilding(Engine::Vec2Int matrixPos, const std::string& variantID) {
    PlaySound(_refs.sfxOnBuildingPlaced);
    // Setting the ID makes the building batch the active one for undo, total and purchase,
    // provided no pond ID is set. It is set before the lookups below, so it changes even when
    // nothing can be placed.
    currentBuildingVariantID = variantID;
    MapBuilding* building = GetBuildingFromPool(variantID);
    const SO_BuildingDataPerLevel* level =
        _refs.buildingStaticData
            ? _refs.buildingStaticData->GetBuildingLevelDataByID(variantID, INITIAL_BUILDING_LEVEL)
            : nullptr;
    // Nothing has been shown yet, so a building found without level data is still free in the pool
    // and needs no clean-up.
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

// The first ID that is not empty decides which batch is asked, in the order pond, building,
// decoration. Without an active batch the amount is 0.
int MapObjectBuilder::GetPurchaseAmount() {
    if (!currentPondVariantID.empty()) {
        return pondBuilder.CurrentTotal();
    }
    if (!currentBuildingVariantID.empty()) {
        return buildingBuilder.CurrentTotal();
    }
    if (!currentDecorationVariantID.empty()) {
        return decorationBuilder.CurrentTotal();
    }
    return 0;
}

Engine::Vec3 MapObjectBuilder::UndoPlacement() {
    // This value stands for "nothing removed". It stays when no batch is active, and the check
    // below turns it into NULL_POSITION without playing a sound.
    Engine::Vec2Int pos{-1, -1};
    if (!currentPondVariantID.empty()) {
        pos = pondBuilder.RemoveLatestGrid();
        // CreatingPond blocked this cell when the tile was placed, so undoing the tile has to free
        // it again. For buildings and decorations this method leaves the cells to their builders.
        if (IBaseGround* cell = pos == Engine::Vec2Int{-1, -1} ? nullptr : GridCell(pos)) {
            cell->SetAvailableState(true);
        }
    } else if (!currentBuildingVariantID.empty()) {
        pos = buildingBuilder.RemoveLatest();
    } else if (!currentDecorationVariantID.empty()) {
        pos = decorationBuilder.RemoveLatest();
    }
    if (pos == Engine::Vec2Int{-1, -1}) {
        return NULL_POSITION;
    }
    PlaySound(_refs.sfxOnCancelPlaced);
    // A removed object whose cell cannot be found also ends in NULL_POSITION, so callers cannot
    // take that value as proof that nothing was undone.
    const std::optional<Engine::Vec2> world = CellWorldPosition(pos);
    return world ? Engine::Vec3{world->x, world->y, 0.0f} : NULL_POSITION;
}

// Drops all three batches, whichever is active, and plays no sound. It is the way to abandon a
// placement: no record is made and no purchase event goes out.
void MapObjectBuilder::ResetBuilder() {
    currentPondVariantID.clear();
    if (pondBuilder.CurrentTotal() > 0) {
        // The loop runs on the number of tiles, not on the total, and each round takes one tile
        // out of the batch. Every cell found is freed on the way, since resetting the builder
        // alone would leave this class's blocks on the cells.
        while (pondBuilder.TilesInBatch() > 0) {
            if (IBaseGround* cell = GridCell(pondBuilder.RemoveLatestGrid())) {
                cell->SetAvailableState(true);
            }
        }
        pondBuilder.ResetBuilder();
    }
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
    // The time is read once, so all records of one purchase carry the same start date, however
    // many objects the batch holds.
    const Engine::DateTime now = Now();
    if (!currentPondVariantID.empty()) {
        std::vector<std::int32_t> xs;
        std::vector<std::int32_t> ys;
        // A pond record keeps its tiles as two parallel lists, so both must grow together. The
        // tiles (2, 5) and (2, 6) become xs {2, 2} and ys {5, 6}.
        for (Engine::Vec2Int tile : pondBuilder.ApplyPond()) {
            xs.push_back(tile.x);
            ys.push_back(tile.y);
        }
        // The whole batch becomes one pond record, whereas buildings and decorations get a record
        // per object. It starts with a frog count of 0, and its date is the moment from which
        // SummonFrogBasedPond counts.
        auto record = std::make_shared<PlayerPondData>(currentPondVariantID, std::move(xs), std::move(ys), 0,
                                                       now.Ticks());
        PlaySound(_refs.sfxOnCancelPlaced);
        Events::OnPondPurchased.Invoke(record);
        pondBuilder.ResetBuilder();
        currentPondVariantID.clear();
    } else if (!currentBuildingVariantID.empty()) {
        const SO_BuildingDataPerLevel* level = _refs.buildingStaticData
                                                   ? _refs.buildingStaticData->GetBuildingLevelDataByID(
                                                         currentBuildingVariantID, INITIAL_BUILDING_LEVEL)
                                                   : nullptr;
        // Without level data the construction time is 0 and the finish date equals the start date.
        // With 90 seconds, the finish date lies 90 seconds after the shared start.
        const double constructionTime = level ? level->ConstructionTime : 0.0;
        for (MapBuilding* building : buildingBuilder.ApplyBuild()) {
            // The placed building served as a preview. Its cells are copied before it returns to
            // the pool, and the construction site then stands on those cells in its place.
            const std::vector<Engine::Vec2Int> gridsPos = building->GetGridsPosition();
            building->DeactiveSceneObject();
            // A building without cells has no pivot, and calling front on an empty list would be
            // undefined, so it is dropped without a record.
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
            // The pivot is copied before the decoration goes back to the pool. Hiding it before
            // the event also means that a listener loading the new record can be given this same
            // object. Decorations skip the construction site.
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
    // Ends in one of three ways: null for a deleted record, an unknown variant or an unknown
    // level; a hidden building plus a construction site while the work is still going on; or a
    // shown building with its effect, crafting and income attached.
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
    // The level is looked up only when the general data was found, so a level that is not null
    // proves that both the general data and the catalogue are there. The code after the check
    // below relies on this.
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
    building->SetUniqueEffect(general->UniqueEffect);

    // The comparison includes equality: a building that finishes at tick 1000 is still a site when
    // the clock reads 1000 and counts as finished from 1001 on.
    if (d.FinishConstructionDate >= Now().Ticks()) {
        if (general->UniqueEffect) {
            general->UniqueEffect->SetConstructionBuilding(*building);
        }
        // Hiding the building frees it in the pool, so the pointer returned below names an object
        // that the next request for the same variant may reuse. The site carries the building's
        // identity from here on.
        building->DeactiveSceneObject();
        SetUnderConstructionBuilding(d, building->GetGridsPosition());
        return building;
    }

    // The ID is set before the unique effect runs, so the effect receives a building that already
    // has its identity.
    building->SetUniqueID(d.BuildingUniqueID);
    if (general->UniqueEffect) {
        general->UniqueEffect->SetBuilding(*building);
    }
    // Only levels with recipes get a controller. Unfinished work comes from the record, so
    // crafting carries on from the saved item and remaining time.
    if (!level->CraftingDatas.empty()) {
        building->SetCraftingController(MakeCraftingController(*general, *level, d, *building));
    }
    if (level->IdleIncomeData.IsIdleIncomeActive) {
        const IdleIncomeData& data = level->IdleIncomeData;
        // The saved unclaimed amount and the finish date are passed in so that income earned while
        // the game was closed can be counted. Decorations pass 0 and the current time for the same
        // two values.
        auto income = std::make_shared<FasilityIncome>(
            general->VariantID, data.TimePerIncome, data.IncomeAmount, data.MinIncomeCollect,
            data.MaxCapacity, d.IncomeNotClaimedYet, d.FinishConstructionDate);
        std::vector<Engine::Sprite> frogs;
        for (const std::string& sprite : level->FrogSprites) {
            frogs.emplace_back(sprite, Engine::Vec2Int{96, 96});
        }
        income->SetFrogSprites(std::move(frogs));
        // The callbacks below hold a reference that they test on each call instead of a bare
        // pointer, because the income object is shared and may outlive the building. If the
        // building is gone, the position falls back to a default vector and frog visits are
        // ignored.
        Engine::ComponentRef<MapBuilding> owner(building);
        income->SetObjectPositionSource([owner] {
            MapBuilding* b = owner.Get();
            const Engine::Vec2 at = b && b->GetGridObject() ? b->GetGridObject()->WorldPos() : Engine::Vec2{};
            return Engine::Vec3{at.x, at.y, 0.0f};
        });
        income->SetFrogVisitAction([owner](int slot, bool entering) {
            if (MapBuilding* b = owner.Get()) {
                b->OnFrogVisit(slot, entering);
            }
        });
        // Every change of the store is saved, as is the store after the time away.
        auto saveIncome = [owner] {
            // A building that is hidden or not in operation must not write its income, so a late
            // change on a pooled object sends no event.
            if (MapBuilding* b = owner.Get(); b && b->IsActiveAndOperation()) {
                Events::OnBuildingIncome.Invoke(b);
            }
        };
        // The save callback is registered for later changes and also passed to Initialize, which
        // covers the first calculation after the time away.
        income->SetOnIncomeChanged(saveIncome);
        IdleIncomeIndicator* indicator = MakeIncomeIndicator(building->Object());
        Engine::Routine start = income->Initialize(saveIncome);
        // The indicator and the start routine go to the building together. Without an indicator
        // neither is handed over.
        if (indicator) {
            indicator->Initialize(income);
            building->SetIdleIncome(indicator, std::move(start));
        }
    } else {
        // A pooled building may have served a level with idle income earlier, so a level without
        // it passes empty values explicitly instead of leaving the old ones in place.
        building->SetIdleIncome(nullptr, {});
    }
    return building;
}

// Makes the indicator as a child of the given object, from the configured template or else the
// built-in one. Both the building and the decoration loader use it, and both have to expect null.
IdleIncomeIndicator* MapObjectBuilder::MakeIncomeIndicator(Engine::SceneObject& owner) {
    const Engine::ObjectTemplate indicatorTemplate = _refs.incomeIndicatorTemplate.IsValid()
                                                         ? _refs.incomeIndicatorTemplate
                                                         : IdleIncomeIndicator::Template();
    Engine::SceneObject& object = GetScene().Instantiate(indicatorTemplate, &owner);
    auto* indicator = object.GetComponentInChildren<IdleIncomeIndicator>(true);
    if (!indicator) {
        Engine::Log::Error("The income indicator template has no income indicator");
        // The instance is of no use without the component, so it is destroyed here and does not
        // linger under the owner.
        object.Destroy();
        return nullptr;
    }
    indicator->SetClaimSound(_refs.sfxClaimIncome);
    return indicator;
}

// Builds the controller from the level's recipes and the crafting state in the record. The caller
// owns the result and passes it on to the building.
std::unique_ptr<CraftingController> MapObjectBuilder::MakeCraftingController(
    const SO_BuildingGeneralData& general, const SO_BuildingDataPerLevel& level,
    const PlayerBuildingData& record, MapBuilding& building) {
    const Engine::ObjectTemplate indicatorTemplate = _refs.craftingFinishIndicatorTemplate.IsValid()
                                                         ? _refs.craftingFinishIndicatorTemplate
                                                         : CraftingIndicator::Template();
    Engine::SceneObject& indicatorObject = GetScene().Instantiate(indicatorTemplate, &building.Object());
    auto* indicator = indicatorObject.GetComponentInChildren<CraftingIndicator>(true);
    // Unlike with idle income, a missing indicator does not end the work: its object is destroyed,
    // and the controller is still made with a null indicator, so crafting does not depend on the
    // display.
    if (!indicator) {
        Engine::Log::Error("The crafting indicator template has no crafting indicator");
        indicatorObject.Destroy();
    }
    auto controller = std::make_unique<CraftingController>(record.BuildingUniqueID, level.CraftingDatas,
                                                           LastCraftingItem(general, record),
                                                           record.LastCraftingFinishTimeLeft, indicator);
    const SO_ID* tutorial = _refs.craftingFinishTutorialID;
    // IsTutorialSaved is a callback that may not be bound, so it is tested before it is called.
    // The tutorial is attached only when someone can answer and the answer is that it has not been
    // saved yet.
    if (tutorial && PlayerDataEvents::IsTutorialSaved && !PlayerDataEvents::IsTutorialSaved(tutorial)) {
        controller->SetCraftingTutorialID(tutorial);
    }
    return controller;
}

// The record stores only the ID of the item being crafted, so the item data has to be found again
// among the recipes. An empty ID means that nothing was being crafted and gives no value at all.
std::optional<PlayerItemTransmissionData> MapObjectBuilder::LastCraftingItem(
    const SO_BuildingGeneralData& general, const PlayerBuildingData& record) {
    if (record.LastCraftingItem.empty()) {
        return std::nullopt;
    }
    PlayerItemTransmissionData item;
    item.Amount = record.LastCraftingItemAmount;
    // Lower levels are searched too, because ConfirmUpgrade carries running work over into the
    // record of the next level. For a level 3 record whose item comes from a level 1 recipe, the
    // match is found at lvl 1 and the loop condition then stops the search.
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
            // The entry for this level has been searched, so the remaining entries are skipped and
            // the next level is tried.
            break;
        }
    }
    // If no recipe produces the item, the result still holds the saved amount but its item data is
    // null. Users of the result must check the item data and not only whether there is a value.
    return item;
}

MapDecoration* MapObjectBuilder::LoadObject(const PlayerDecorationData& d) {
    // Works like loading a building but without construction, crafting or a level check: the
    // decoration is shown at once, even when its general data is missing.
    if (d.IsDeleted) {
        return nullptr;
    }
    MapDecoration* decoration = GetDecorationFromPool(d.DecorationVariantID);
    if (!decoration) {
        return nullptr;
    }
    // The grid object may come out of an earlier placement with editing switched on, so the mode
    // is turned off before the decoration is set up as a standing object.
    if (GridObject* grid = decoration->GetGridObject()) {
        grid->SetEditingModeState(false);
    }
    decoration->SetupObject(d.MatrixPosition());
    decoration->SetDecorationData(_refs.decorationStaticData
                                      ? _refs.decorationStaticData->GetBuildingDataByID(d.DecorationVariantID)
                                      : nullptr);
    decoration->SetLoadedIdentity(d.DecorationUniqueID);
    const SO_DecorationGeneralData* decorationData =
        _refs.decorationStaticData ? _refs.decorationStaticData->GetBuildingDataByID(d.DecorationVariantID)
                                   : nullptr;
    if (decorationData && decorationData->IncomeData.IsIdleIncomeActive) {
        const IdleIncomeData& data = decorationData->IncomeData;
        // Decorations earn no time away (their store is not saved): their income starts now.
        auto income = std::make_shared<FasilityIncome>(
            _refs.decorationStaticData->Get_SO_Destination(), data.TimePerIncome, data.IncomeAmount,
            data.MinIncomeCollect, data.MaxCapacity, 0.0f, Now().Ticks());
        Engine::ComponentRef<MapDecoration> owner(decoration);
        income->SetObjectPositionSource([owner] {
            MapDecoration* o = owner.Get();
            const Engine::Vec2 at = o && o->GetGridObject() ? o->GetGridObject()->WorldPos() : Engine::Vec2{};
            return Engine::Vec3{at.x, at.y, 0.0f};
        });
        income->SetFrogVisitAction([owner](int slot, bool entering) {
            if (MapDecoration* o = owner.Get()) {
                o->OnFrogVisit(slot, entering);
            }
        });
        // The indicator is also what collects the income, so without one the decoration earns
        // nothing and no routine is started for it.
        if (IdleIncomeIndicator* indicator = MakeIncomeIndicator(decoration->Object())) {
            // A decoration cannot be tapped to collect: what its visitors pay goes straight into
            // the wallet, with the same floating amount over it.
            IdleIncomeIndicator* collector = indicator;
            indicator->Initialize(income);
            income->SetOnIncomeTime([collector] { collector->CollectIdleIncome(); });
            // No save callback is passed, in line with the store of a decoration not being saved.
            decoration->SetFasilityIncome(indicator, income->Initialize(nullptr));
        }
    }
    return decoration;
}

// Purchase, loading and upgrade all end here. Each of them hides the building first, so the site
// and the blocked state are written to cells that the building has already left.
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
    // Missing catalogue data does not stop the site: it then gets no variant, an empty icon and a
    // duration of 0. The finish date comes from the record and does not depend on the catalogue.
    site->Initialize(building.BuildingUniqueID, general ? general->VariantID : nullptr,
                     level ? level->BuildingIcon : std::string(), building.LevelBuilding,
                     level ? level->ConstructionTime : 0.0, building.FinishConstructionDate,
                     building.MatrixPosition(), gridsPos);

    IMapInGridSystem* grid = _refs.mapGridSystem ? _refs.mapGridSystem : StaticInterface::MapInGridSystem;
    // Blocking the cells keeps the ground taken while the building itself is hidden, and recording
    // the site makes it the object found on them. Positions without a cell are passed over.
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
    // Both callbacks are checked before anything is hidden. Otherwise the building would disappear
    // with no panel through which the player could bring it back.
    if (!Drag::SetEditingBuilding || !Drag::SetModifyObject) {
        Engine::Log::Error("The edit panel is not there; the building stays where it is");
        return;
    }
    // The cancel callback captures this copy, so it can put the building back exactly where the
    // move began.
    const Engine::Vec2Int start = building->MatrixPosition();
    // While hidden this way the building still counts as in use, so the pool does not give it away
    // during the move.
    building->TemporaryHide();

    const SO_BuildingGeneralData* general =
        _refs.buildingStaticData && building->BuildingVariantID()
            ? _refs.buildingStaticData->GetBuildingDataByID(building->BuildingVariantID()->ID)
            : nullptr;
    Drag::SetEditingBuilding(CellScreenPosition(start), general, building->LevelBuilding());
    Drag::SetModifyObject(
        [this, building](GridObject* ghost) {
            // When the spot is refused the method returns before closing the panel, so the player
            // can try another position with the building still held.
            if (!ghost || !ghost->PlacingObject()) {
                return;
            }
            building->ModifiedPositions(ghost->MatrixPos());
            // The position is read back after the move, so listeners get the place where the
            // building now stands. The false says it was moved, not deleted; DestroyBuilding sends
            // the same event with true.
            Events::OnBuildingEdited.Invoke(building->BuildingUniqueID(), building->MatrixPosition(), false,
                                            IMapObject::MapObjectId::Building);
            PlaySound(_refs.sfxOnBuildingPlaced);
            if (Drag::ClosePanel) {
                Drag::ClosePanel();
            }
        },
        [this, building, start] {
            // Cancelling sends no edit event, since the position already recorded is still right.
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
    // Nothing is paid or changed at this point. The prompt receives ConfirmUpgrade as its
    // callback, and the upgrade happens only if that is called.
    PlaySound(_refs.sfxOnShowPromptBuildingUpgrade);
    Events::OnUpgradeBuildingPrompt.Invoke(building, [this, building] { ConfirmUpgrade(building); });
}

void MapObjectBuilder::ConfirmUpgrade(MapBuilding* building) {
    // This runs later than the prompt, from its callback, so the building and the catalogue are
    // checked again here.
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
    // The wallet is asked only once the next level is known to exist, so no payment is requested
    // for an upgrade that cannot be built. On refusal the building is left untouched and a message
    // appears at the pointer.
    if (!PlayerWallet::IsPurchasePayment(next->Prices)) {
        Events::ShowingFloatingText.Invoke(Tr(INVALID_PURCHASE_PAYMENT_MSG), PointerScreenPosition(),
                                           FloatingTextObj::Position_State::Screen,
                                           FloatingTextObj::Text_State::Invalid);
        return;
    }

    const Engine::DateTime now = Now();
    // Running crafting, remaining time and unclaimed income are read while the building still has
    // its old level, before the new data is set and the object is hidden. They travel in the
    // record and are restored when the building is loaded after construction.
    const std::optional<PlayerItemTransmissionData> crafting = building->GetCurrentCrafting();
    const std::string craftingItem =
        crafting && crafting->ItemData ? crafting->ItemData->Item_ID : std::string();
    const std::int32_t craftingAmount = crafting ? crafting->Amount : 0;
    // The record describes the next level from now on. With a construction time of 120 seconds, an
    // upgrade confirmed at 12:00:00 finishes at 12:02:00.
    auto record = std::make_shared<PlayerBuildingData>(
        variantID, next->Level, building->MatrixPosition(), now.Ticks(),
        now.AddSeconds(next->ConstructionTime).Ticks(), building->GetIncomeNotClaimedYet(), craftingItem,
        craftingAmount, building->GetFinishCraftingTime(), false);
    // An upgrade keeps the existing ID, so the record still stands for the same building. A fresh
    // purchase leaves this field to the save layer.
    record->BuildingUniqueID = building->BuildingUniqueID();

    building->SetBuildingData(next);
    if (general->UniqueEffect) {
        general->UniqueEffect->SetConstructionBuilding(*building);
    }
    building->DeactiveSceneObject();
    // The site can be made before the event here, because the record already carries its ID. In
    // PurchasingObject the order has to be the other way round.
    SetUnderConstructionBuilding(*record, building->GetGridsPosition());

    Events::OnInitializeUpgradeBuilding.Invoke(record);
    PlaySound(_refs.sfxOnConfirmBuildingUpgrade);
}

void MapObjectBuilder::DestroyBuilding(MapBuilding* building) {
    if (!building) {
        return;
    }
    // Position and ID are copied before the building goes back to the pool, so the event and the
    // particle effect below do not depend on the state of a released object.
    const Engine::Vec2Int pivot = building->MatrixPosition();
    const std::string uniqueID = building->BuildingUniqueID();
    building->DeactiveSceneObject();

    const SO_BuildingGeneralData* general =
        _refs.buildingStaticData && building->BuildingVariantID()
            ? _refs.buildingStaticData->GetBuildingDataByID(building->BuildingVariantID()->ID)
            : nullptr;
    // The effect is told about the removal after the building has been hidden, and it still
    // receives the object itself.
    if (general && general->UniqueEffect) {
        general->UniqueEffect->DestroyBuilding(*building);
    }

    // The true marks the record as removed, whereas the same event with false reports a move.
    Events::OnBuildingEdited.Invoke(uniqueID, pivot, true, IMapObject::MapObjectId::Building);
    Events::SpawnParticleEffect.Invoke(CellWorldPosition(pivot).value_or(Engine::Vec2{}),
                                       ParticleEffectObj::Particle_Effect_ID::DestroyBuilding);
    PlaySound(_refs.sfxOnBuildingDestroyed);
}

void MapObjectBuilder::ModifyDecoration(MapDecoration* decoration) {
    // Unlike a building, a decoration is dragged as itself: its own grid object goes into the edit
    // panel. That is why a decoration without a grid object cannot be edited.
    if (!decoration || !decoration->GetGridObject()) {
        return;
    }
    // Checked before CancelPlacement, so that the decoration is not taken off its place when no
    // panel can put it back.
    if (!Drag::SetGridObject || !Drag::SetModifyObject) {
        Engine::Log::Error("The edit panel is not there; the decoration stays where it is");
        return;
    }
    const Engine::Vec2Int start = decoration->MatrixPosition();
    decoration->GetGridObject()->CancelPlacement();

    Drag::SetGridObject(CellScreenPosition(start), decoration->GetGridObject());
    Drag::SetModifyObject(
        [this, decoration](GridObject* ghost) {
            // A refused spot leaves the panel open and the decoration in the player's hand, just
            // as for buildings.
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
            // Cancel uses the same order as confirm, closing first and placing second, because the
            // closing panel would otherwise hide the decoration that was just put back.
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
    // Both values are read before SetDeleted, since the event and the particle effect still need
    // the old identity and place.
    const std::string uniqueID = decoration->WorldUniqueID();
    const Engine::Vec2Int pivot = decoration->MatrixPosition();
    decoration->SetDeleted();
    Events::OnBuildingEdited.Invoke(uniqueID, pivot, true, IMapObject::MapObjectId::Decoration);
    Events::SpawnParticleEffect.Invoke(CellWorldPosition(pivot).value_or(Engine::Vec2{}),
                                       ParticleEffectObj::Particle_Effect_ID::DestroyBuilding);
    PlaySound(_refs.sfxOnBuildingDestroyed);
}

// ---------------------------------------------------------------------------------------------
// Ponds

IBaseGround* MapObjectBuilder::GridCell(Engine::Vec2Int pos) const {
    // The grid from the references is preferred over the one in the static interface. Null means
    // that there is no grid or no such cell, and callers have to check for it.
    IMapInGridSystem* grid = _refs.mapGridSystem ? _refs.mapGridSystem : StaticInterface::MapInGridSystem;
    return grid ? grid->GetGridBaseByMatrix(pos) : nullptr;
}

const Engine::RuleTile* MapObjectBuilder::PondTile(const std::string& variantID) const {
    // Null covers a missing catalogue as well as an unknown variant. CreatingPond passes the
    // result on to the pond batch without checking it.
    if (!_refs.pondsTilesStaticData) {
        return nullptr;
    }
    const SO_PondID* id = _refs.pondsTilesStaticData->Get_SO_PondID(variantID);
    return id ? _refs.pondsTilesStaticData->GetTileRuleByID(*id) : nullptr;
}

// Works from the object recorded on the cell and not from its availability, so a tile picked for
// removal still gives its pond's tile. Putting such a tile back depends on this.
const Engine::RuleTile* MapObjectBuilder::PondTileOnCell(IBaseGround* cell) const {
    IMapObject* object = cell ? cell->GetMapObject() : nullptr;
    if (!object || object->GetObjectId() != IMapObject::MapObjectId::Pond) {
        return nullptr;
    }
    // The cast is checked as well, so an object that reports itself as a pond without being a
    // MapPond gives null.
    const auto* pond = dynamic_cast<MapPond*>(object);
    return pond && pond->PondVariantID() ? PondTile(pond->PondVariantID()->VariantID) : nullptr;
}

// Looks up what a pond of this many tiles costs in the shop. The first shop item with a matching
// ID decides, and only the first currency of its price is used; a variant that is not for sale is
// worth 0.
std::int32_t MapObjectBuilder::PondValue(const std::string& variantID, int tileCount) const {
    if (!_refs.pondsShopData) {
        return 0;
    }
    for (const SO_GridShopItem* item : _refs.pondsShopData->GridShopItems) {
        if (item && item->GetItemID() == variantID) {
            const std::vector<PaymentCurrency> price = item->GetPurchasingPrice(tileCount);
            return price.empty() ? 0 : price.front().Price;
        }
    }
    return 0;
}

void MapObjectBuilder::CreatingPond(Engine::Vec2Int matrixPos, const std::string& variantID) {
    IBaseGround* cell = GridCell(matrixPos);
    // Outside the grid nothing happens at all: no sound, no tile, and the active batch stays the
    // same.
    if (!cell) {
        return;
    }
    PlaySound(_refs.sfxOnBuildingPlaced);
    currentPondVariantID = variantID;
    // The cell is blocked as soon as the tile joins the batch. Undo, reset and single removal each
    // have to free it again.
    cell->SetAvailableState(false);
    // The number of tiles of this variant already owned is refreshed before the new tile is added,
    // so the batch works from the current count. With no callback bound it is 0.
    pondBuilder.SetTileCountInWorld(PlayerDataEvents::GetDataPlayerPondTileCountInData
                                        ? PlayerDataEvents::GetDataPlayerPondTileCountInData(variantID)
                                        : 0);
    pondBuilder.AddGrid(matrixPos, PondTile(variantID));
}

// Despite the question in its name this removes the tile from the batch, frees its cell and plays
// a sound. The result tells whether there was a tile to remove.
bool MapObjectBuilder::IsRemoveAtPos(Engine::Vec2Int matrixPos) {
    // The ID is tested first. Tiles picked for removal use the same batch without setting a pond
    // ID, so while the ID is empty this method leaves them alone.
    if (currentPondVariantID.empty() || !pondBuilder.RemoveTileAtGrid(matrixPos)) {
        return false;
    }
    if (IBaseGround* cell = GridCell(matrixPos)) {
        cell->SetAvailableState(true);
    }
    PlaySound(_refs.sfxOnCancelPlaced);
    return true;
}

void MapObjectBuilder::AddingTileSelectedPool(int amount) {
    const Engine::ObjectTemplate& selector = _refs.tileDeletSelectedTemplate;
    if (!selector.IsValid()) {
        return;
    }
    Engine::SceneObject* parent = _refs.poolParent ? _refs.poolParent : &Object();
    for (int i = 0; i < amount; ++i) {
        Engine::SceneObject& made = GetScene().Instantiate(selector, parent);
        auto* grid = made.GetComponentInChildren<GridObject>(true);
        if (!grid) {
            Engine::Log::Error("The pond-tile selector template has no GridObject");
            made.Destroy();
            // All selectors come from one template, so after one failure the rest would fail as
            // well and the method ends.
            return;
        }
        // Selectors are only ever used for picking, so they enter editing mode once here and are
        // then hidden, which is what marks them as free.
        grid->SetEditingModeState(true);
        grid->SetActive(false);
        deleteTileSelectorPool.push_back(grid);
    }
}

// Gives a hidden selector without showing it; the caller has to activate it before asking for
// another one, or it will get the same one again.
GridObject* MapObjectBuilder::GetFreeTileSelector() {
    for (GridObject* selector : deleteTileSelectorPool) {
        if (!selector->Object().IsActiveSelf()) {
            return selector;
        }
    }
    AddingTileSelectedPool(1);
    GridObject* made = deleteTileSelectorPool.empty() ? nullptr : deleteTileSelectorPool.back();
    // If no selector could be made, the last one in the pool is an old one that is already in use.
    // The test for being hidden tells the two cases apart and gives null instead of stealing it.
    return made && !made->Object().IsActiveSelf() ? made : nullptr;
}

void MapObjectBuilder::CancelTileSelector(Engine::Vec2Int pos) {
    for (GridObject* selector : deleteTileSelectorPool) {
        IBaseGround* at = selector->CurrentBaseGround();
        // Only shown selectors are compared, so a hidden one does not count as a match whatever
        // cell it reports. The search stops at the first hit.
        if (selector->Object().IsActiveSelf() && at && at->GetMatrixPosition() == pos) {
            selector->SetActive(false);
            return;
        }
    }
}

void MapObjectBuilder::HideTileSelectors() {
    for (GridObject* selector : deleteTileSelectorPool) {
        selector->SetActive(false);
    }
}

// Availability and the recorded object together hold the state of a tile. A pond cell that is not
// available is a standing tile, and a pond cell that is available is a picked one. Drawing moves a
// tile from the first state to the second, CancelSelected moves it back, and other combinations
// are ignored.
void MapObjectBuilder::SelectPondTileToDeleted(IBaseGround* cell, LandscapingDrawBuilder::DrawMode mode) {
    using Mode = LandscapingDrawBuilder::DrawMode;
    if (!cell) {
        return;
    }
    const Engine::Vec2Int pos = cell->GetMatrixPosition();
    const Engine::RuleTile* pondTile = PondTileOnCell(cell);
    const bool isPondCell =
        cell->GetMapObject() && cell->GetMapObject()->GetObjectId() == IMapObject::MapObjectId::Pond;
    if (!cell->IsAvailable()) {
        // A standing pond tile: picked. Its pond stays recorded on the cell until confirmed.
        if (mode != Mode::Drawing || !isPondCell) {
            return;
        }
        // The selector is only the visible mark. If none can be had, the tile is still picked and
        // will be removed on confirmation.
        if (GridObject* selector = GetFreeTileSelector()) {
            selector->SetActive(true);
            selector->SetGridPosition(cell);
        }
        cell->SetAvailableState(true);
        // The batch serves here as the list of picks, so no tile rule is passed with the position.
        pondBuilder.AddGrid(pos, nullptr);
        PlaySound(_refs.sfxOnBuildingPlaced);
    } else {
        // A picked tile (free, yet still recorded as the pond's): put back.
        if (mode != Mode::CancelSelected || !isPondCell) {
            return;
        }
        // Undoes each step of the pick: the cell is blocked again, the position leaves the batch,
        // the mark is hidden and the pond's own tile is drawn once more.
        cell->SetAvailableState(false);
        pondBuilder.RemoveTileAtGrid(pos);
        CancelTileSelector(pos);
        if (_refs.mapGridSystem) {
            _refs.mapGridSystem->SetTemporaryTile(pos, pondTile);
        }
        PlaySound(_refs.sfxOnCancelPlaced);
    }
}

void MapObjectBuilder::ConfirmDeletSelectedTile() {
    // The list is copied out first, because it is needed for the event after the loop, while the
    // batch itself is reset only at the end.
    const std::vector<Engine::Vec2Int> tiles = pondBuilder.ApplyPond();
    HideTileSelectors();
    for (Engine::Vec2Int pos : tiles) {
        if (_refs.mapGridSystem) {
            _refs.mapGridSystem->RemovePondTile(pos);
        }
        if (IBaseGround* cell = GridCell(pos)) {
            cell->SetAvailableState(true);
            // Taking the pond off the cell is what makes the removal final. An available cell that
            // still named its pond would be read as a picked tile.
            cell->SetMapObject(nullptr);
            Events::SpawnParticleEffect.Invoke(cell->GetWorldPosition(),
                                               ParticleEffectObj::Particle_Effect_ID::DestroyPond);
        }
    }
    // All tiles go out in a single event, and none is sent for an empty selection. The panel
    // closes and the sound plays in both cases.
    if (!tiles.empty()) {
        Events::OnDeletedPond.Invoke(tiles);
    }
    if (LandscapingBuilderEvents::ClosePanel) {
        LandscapingBuilderEvents::ClosePanel();
    }
    PlaySound(_refs.sfxOnBuildingDestroyed);
    pondBuilder.ResetBuilder();
}

void MapObjectBuilder::CloseSelectToDeletTile() {
    // Each round takes the latest pick out of the batch and restores its cell, so the loop ends
    // when every pick has been put back.
    while (pondBuilder.TilesInBatch() > 0) {
        const Engine::Vec2Int pos = pondBuilder.RemoveLatestGrid();
        IBaseGround* cell = GridCell(pos);
        if (cell) {
            // The pond still stands, so its cell becomes unavailable again. This is the opposite
            // of ResetBuilder, where a removed tile leaves free ground behind.
            cell->SetAvailableState(false);
        }
        if (_refs.mapGridSystem) {
            // The tile to draw can be found because picking left the pond recorded on the cell.
            // For a missing cell the lookup gives null.
            _refs.mapGridSystem->SetTemporaryTile(pos, PondTileOnCell(cell));
        }
        CancelTileSelector(pos);
    }
    HideTileSelectors();
    if (LandscapingBuilderEvents::ClosePanel) {
        LandscapingBuilderEvents::ClosePanel();
    }
    pondBuilder.ResetBuilder();
}

// Builds the pond from its record, puts it on the grid and makes its frogs. The pond list owns the
// result and the caller gets a plain pointer, or null if the variant is unknown.
MapPond* MapObjectBuilder::LoadObject(const PlayerPondData& d) {
    const SO_PondID* id =
        _refs.pondsTilesStaticData ? _refs.pondsTilesStaticData->Get_SO_PondID(d.VariantsID) : nullptr;
    const SO_PondTilesData* data =
        id ? _refs.pondsTilesStaticData->GetPondGeneralDataByID(d.VariantsID) : nullptr;
    if (!id || !data) {
        return nullptr;
    }
    auto pond = std::make_unique<MapPond>(id, PondValue(d.VariantsID, d.PondSize), d.Tiles(),
                                          Engine::DateTime(d.LastModifyDate), data->SFXOnShowObjectInfo,
                                          Engine::Sprite(data->FrogSprite, {96, 96}));
    pond->SetDestinationSO(_refs.pondsTilesStaticData->Get_SO_Destination());
    pond->SetIcon(data->TilesRules.defaultSprite);
    pond->SetFrogCalls(_refs.pondFrogCalls);
    // Has to come before the frogs are summoned, since the schedule is planned from this count.
    pond->SetFrogSpawnedCount(d.FrogSpawnedCount);
    if (_refs.mapGridSystem) {
        // The grid receives the address before the pond moves into the list. Moving a unique_ptr
        // leaves the object where it is, so the address stays valid, also when the list grows
        // later.
        _refs.mapGridSystem->SetPondTile(pond.get());
    }
    // At start-up no frog walks the town yet: every frog the pond has produced is made again.
    SummonFrogBasedPond(*pond, 0);
    _ponds.push_back(std::move(pond));
    return _ponds.back().get();
}

void MapObjectBuilder::UpdatePlayerPond(MapPond* pond, const PlayerPondData& d, bool spawnNewFrog) {
    if (!pond) {
        return;
    }
    // A purchase restarts the schedule at its own date; a removal keeps the pond's own schedule,
    // which has moved on with every frog since the record was last written.
    const Engine::DateTime date =
        spawnNewFrog ? Engine::DateTime(d.LastModifyDate) : pond->LastModifiedDate();
    // The new tiles, date and value are set before the grid is updated and the schedule is
    // planned, because the plan reads the size and date from the pond itself.
    pond->ModifiedTilePositions(d.Tiles(), date, PondValue(d.VariantsID, d.PondSize));
    if (_refs.mapGridSystem) {
        _refs.mapGridSystem->SetPondTile(pond);
    }
    if (spawnNewFrog) {
        // The recorded count is passed as frogs already in the world, so that only those still
        // missing are made. Loading passes 0 for the same value.
        SummonFrogBasedPond(*pond, d.FrogSpawnedCount);
    }
}

void MapObjectBuilder::SummonFrogBasedPond(MapPond& pond, int frogAlreadyInWorld) {
    // Without a catalogue or a variant the time per frog is 0, and this value is passed to the
    // plan unchanged.
    const double secondsPerFrog =
        _refs.pondsTilesStaticData && pond.PondVariantID()
            ? _refs.pondsTilesStaticData->GetTimePerFrogSummonByID(*pond.PondVariantID())
            : 0.0;
    const Engine::DateTime now = Now();
    // A date from before the calendar or after now (a damaged save) counts as now.
    const std::int64_t anchor = std::clamp<std::int64_t>(pond.LastModifiedDate().Ticks(), 0, now.Ticks());
    const double sinceAnchor = now.SecondsSince(Engine::DateTime(anchor));
    // The plan splits the frogs in two: spawnNow is used up in the loop below, and the pond
    // receives the whole plan for those that come later.
    const PondSummonSchedule plan = PondSummonSchedule::Plan(pond.GetPondSize(), pond.FrogSpawnedCount(),
                                                             secondsPerFrog, sinceAnchor, frogAlreadyInWorld);
    // Frogs due already start in the town; before game-ready the frog layer places them itself.
    for (int i = 0; i < plan.spawnNow; ++i) {
        SpawningFrogFromPond({0.0f, 0.0f});
    }
    // Later frogs use the same event as the immediate ones, but at a position that the pond
    // supplies.
    pond.ApplySchedule(plan, now, [this](Engine::Vec2 worldPos) { SpawningFrogFromPond(worldPos); });
}

void MapObjectBuilder::SpawningFrogFromPond(Engine::Vec2 worldPos) {
    Events::OnPondSpawnFrog.Invoke(worldPos);
}

}  // namespace Mirewick::World
