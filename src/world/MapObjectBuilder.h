#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/ObjectTemplate.h"
#include "persistence/PlayerItemTransmissionData.h"
#include "ponds/LandscapingDrawBuilder.h"
#include "ponds/MapPond.h"
#include "ponds/PondBuilder.h"
#include "shop/IPurchaseBatchBuilder.h"
#include "world/BuildingBuilder.h"
#include "world/IMapObjectBuilderLoader.h"
#include "world/MapObjectTemplates.h"

namespace Mirewick {
class ICameraController;
class IRuntimeTimerController;
class SO_BuildingGeneralData;
struct SO_BuildingDataPerLevel;
class SO_BuildingStaticDatas;
class SO_DecorationID;
class SO_DecorationStaticData;
class SO_ID;
class SO_PondsTilesStaticDatas;
class SO_ShopData;
}  // namespace Mirewick

namespace Mirewick::World {

class CraftingController;
class IdleIncomeIndicator;
class IBaseGround;
class IMapBuilderConstructor;
class MapInGridSystem;

/// The one component that creates, places and removes the buildings and decorations standing on
/// the town grid.
///
/// Objects come from pools that are never destroyed: one instance of every variant exists from
/// start-up, and whenever every instance of a wanted variant is in use the pools grow by one
/// instance of every variant. A pooled object is free when its scene object is inactive, so a
/// building hidden behind its construction site counts as free (the site finishing takes a
/// free one); a building hidden while it is moved does not, since the player still holds it.
///
/// Placement batch: the shop places copies of one variant (each reserving its cells, decorations
/// also recording themselves on them), may undo them from the last, and then buys them all
/// (`PurchasingData`, after the caller took the payment) or abandons them (`ResetBuilder`). No
/// save record exists for a copy before the purchase; buying reports each to the save layer,
/// which assigns unique IDs, and only then hands a building's cells to a construction site.
///
/// Editing: it loads saved records back onto the map (through `IMapObjectBuilderLoader`), hands
/// buildings still being built to construction sites, and carries out moves, upgrades and
/// removals asked for on the edit channels, reporting every change to the save layer on the
/// channels, never by writing records.
///
/// Ponds: the landscaping panel draws a pond batch cell by cell (each drawn cell is reserved and
/// shows the variant's water at once) and picks existing pond tiles for removal. Buying reports
/// one pond record for the drawn tiles; the save layer merges it into the variant's pond and has
/// the builder load or refit the `MapPond`, which the builder owns and whose frog summons it
/// schedules from the record.
class MapObjectBuilder : public Engine::Component,
                         public IMapObjectBuilderLoader,
                         public IPurchaseBatchBuilder {
public:
    static constexpr const char* INVALID_PURCHASE_PAYMENT_MSG = TrMark("Not Enough Pebbles");
    static constexpr int INITIAL_POOL_SIZE = 1;
    static constexpr int INITIAL_BUILDING_LEVEL = 1;
    /// The answer of `UndoPlacement` when nothing was undone.
    static constexpr Engine::Vec3 NULL_POSITION = IPurchaseBatchBuilder::NULL_POSITION;
    static constexpr const char* MISSING_ID_IN_POOL_MSG = "Missing ID In Pool (ID): ";

    /// Content and scene parts, set by the scene assembly before `Initialize`.
    struct References {
        MapInGridSystem* mapGridSystem = nullptr;
        const SO_BuildingStaticDatas* buildingStaticData = nullptr;
        const SO_DecorationStaticData* decorationStaticData = nullptr;
        /// A construction site; when invalid, the scene's template named
        /// `IMapBuilderConstructor::TEMPLATE_NAME` is used.
        Engine::ObjectTemplate mapConstructorTemplate;
        /// The bubble over a facility with income to collect; the game's own when invalid.
        Engine::ObjectTemplate incomeIndicatorTemplate;
        /// Played when income is collected.
        const SO_ID* sfxClaimIncome = nullptr;
        Engine::ObjectTemplate craftingFinishIndicatorTemplate;
        /// Played by the buildings and decorations when their info panel opens.
        MapObjectTemplates::Sounds objectSounds;
        const SO_ID* sfxOnBuildingPlaced = nullptr;
        const SO_ID* sfxOnCancelPlaced = nullptr;
        const SO_ID* sfxOnShowPromptBuildingUpgrade = nullptr;
        const SO_ID* sfxOnConfirmBuildingUpgrade = nullptr;
        const SO_ID* sfxOnBuilding = nullptr;
        const SO_ID* sfxOnBuildingDestroyed = nullptr;
        const SO_ID* craftingFinishTutorialID = nullptr;
        /// The pond variants, and the pond panel's goods, which value the ponds.
        const SO_PondsTilesStaticDatas* pondsTilesStaticData = nullptr;
        const SO_ShopData* pondsShopData = nullptr;
        /// A pond-tile selector: an object carrying a `GridObject` with a one-cell footprint.
        Engine::ObjectTemplate tileDeletSelectedTemplate;
        /// Where selectors are made; the builder's own object when null.
        Engine::SceneObject* poolParent = nullptr;
        /// How ponds move the frogs they call to swim.
        MapPond::FrogCalls pondFrogCalls;
    };

    MapObjectBuilder() = default;
    References& Refs() { return _refs; }

    /// Joins the edit channels, takes the clock and makes the pools (one instance of every
    /// variant, each registered as a template first). Called once by start-up, after the grid's
    /// initialisation and before the player data is loaded.
    void Initialize();

    // Pools.
    /// `amount` new hidden instances of every building variant, in catalogue order.
    void AddingBuildingPool(int amount);
    void AddingDecorationPool(int amount);
    /// The first free instance of the variant; grows the pools when every instance is in use.
    /// Null (and an error in the log) for a variant the pool does not know.
    MapBuilding* GetBuildingFromPool(const std::string& buildID);
    MapDecoration* GetDecorationFromPool(const std::string& decorationID);
    MapDecoration* GetDecoration(const SO_DecorationID& id);

    // Placement batch.
    /// One more copy of the shop item at `matrixPos`; for a pond, one more drawn tile (the caller
    /// checked that the cell is free).
    void InstantiateByPurchasedItem(const SO_GridShopItem& item, Engine::Vec2Int matrixPos) override;
    /// One more pond tile of the variant at `matrixPos`: the cell is reserved and shows the water.
    void CreatingPond(Engine::Vec2Int matrixPos, const std::string& variantID);
    /// One more copy of the building at `matrixPos` (the caller committed the footprint there).
    void CreatingMapBuilding(Engine::Vec2Int matrixPos, const std::string& variantID);
    /// One more copy of the decoration at `matrixPos`.
    void CreatingMapDecoration(Engine::Vec2Int matrixPos, const std::string& variantID);
    /// Copies in the batch.
    int GetPurchaseAmount() override;
    /// Takes the last copy off; answers the world position of its first cell, or `NULL_POSITION`.
    Engine::Vec3 UndoPlacement() override;
    /// Abandons the batch: every copy leaves the map.
    void ResetBuilder() override;
    /// Buys the batch; the caller has taken the payment.
    void PurchasingData() override;
    /// A free pooled decoration's grid object, dragged as the ghost of a decoration being bought.
    GridObject* GetDecorationGridObject(const SO_DecorationID& id) override;
    /// Pond batches only: erases the tile drawn at `matrixPos` in this batch and frees its cell;
    /// false for any other cell.
    bool IsRemoveAtPos(Engine::Vec2Int matrixPos);

    // Removing pond tiles (the landscaping panel's delete mode).
    /// Drawing mode picks a pond cell for removal (its water is hidden, a selector marks it);
    /// erase mode puts a picked cell back. Other cells are ignored.
    void SelectPondTileToDeleted(IBaseGround* cell, LandscapingDrawBuilder::DrawMode mode);
    /// Removes the picked tiles from the map and reports them (`OnDeletedPond`), then closes the
    /// drawing surface.
    void ConfirmDeletSelectedTile();
    /// Puts every picked tile back as it was and closes the drawing surface.
    void CloseSelectToDeletTile();
    /// `amount` more hidden selectors.
    void AddingTileSelectedPool(int amount);

    // Loading (the save layer).
    MapBuilding* LoadObject(const PlayerBuildingData& buildingData) override;
    MapDecoration* LoadObject(const PlayerDecorationData& decorationData) override;
    /// The variant's pond, its tiles painted and occupied and its frog summons scheduled; null
    /// (logged) for a variant the content does not know.
    MapPond* LoadObject(const PlayerPondData& pondData) override;
    /// Refits the pond to its merged (`spawnNewFrog`: the new frogs are scheduled) or trimmed
    /// record.
    void UpdatePlayerPond(MapPond* pond, const PlayerPondData& pondData, bool spawnNewFrog) override;
    /// Reschedules the pond's frogs from its tiles, produced count and schedule date, counting
    /// `frogAlreadyInWorld` of its frogs as already walking the town; the frogs due now are
    /// spawned at once.
    void SummonFrogBasedPond(MapPond& pond, int frogAlreadyInWorld);
    /// Asks the frog layer for one frog at `worldPos`.
    void SpawningFrogFromPond(Engine::Vec2 worldPos);
    /// What a pond of `tileCount` tiles of the variant costs in the pond panel (its first price
    /// entry); 0 when the panel does not sell the variant.
    std::int32_t PondValue(const std::string& variantID, int tileCount) const;

    /// Makes a construction site for the record on `gridsPos` and records it on those cells.
    void SetUnderConstructionBuilding(const PlayerBuildingData& building,
                                      const std::vector<Engine::Vec2Int>& gridsPos);

    /// The item a saved crafting batch was making: the first recipe, searching levels 1 up to the
    /// record's level, whose product has the saved item ID, with the saved amount. None when the
    /// record crafts nothing; no item when no recipe makes it any more.
    static std::optional<PlayerItemTransmissionData> LastCraftingItem(const SO_BuildingGeneralData& general,
                                                                      const PlayerBuildingData& record);

    // Introspection.
    const std::vector<MapBuilding*>& MapBuildingPool() const { return mapBuildingPool; }
    const std::vector<MapDecoration*>& MapDecorationPool() const { return mapDecorationPool; }
    const std::string& CurrentBuildingVariantID() const { return currentBuildingVariantID; }
    const std::string& CurrentDecorationVariantID() const { return currentDecorationVariantID; }
    const std::string& CurrentPondVariantID() const { return currentPondVariantID; }
    const PondBuilder& GetPondBuilder() const { return pondBuilder; }
    const std::vector<GridObject*>& DeleteTileSelectorPool() const { return deleteTileSelectorPool; }
    /// Every pond loaded or bought since start-up, one per variant.
    const std::vector<std::unique_ptr<MapPond>>& Ponds() const { return _ponds; }
    const BuildingBuilder<MapBuilding>& GetBuildingBuilder() const { return buildingBuilder; }
    const BuildingBuilder<MapDecoration>& GetDecorationBuilder() const { return decorationBuilder; }

protected:
    void OnFirstFrame() override;

private:
    Engine::DateTime Now() const;
    void PlaySound(const SO_ID* sound) const;
    /// The world centre of a cell, or none where there is no playable cell.
    std::optional<Engine::Vec2> CellWorldPosition(Engine::Vec2Int pos) const;
    Engine::Vec2 CellScreenPosition(Engine::Vec2Int pos);
    Engine::Vec2 PointerScreenPosition() const;
    const Engine::ObjectTemplate* ConstructorTemplate();
    IBaseGround* GridCell(Engine::Vec2Int pos) const;
    const Engine::RuleTile* PondTile(const std::string& variantID) const;
    /// The rule tile of the pond recorded on a cell, or null.
    const Engine::RuleTile* PondTileOnCell(IBaseGround* cell) const;
    GridObject* GetFreeTileSelector();
    /// Hides the first shown selector on `pos`.
    void CancelTileSelector(Engine::Vec2Int pos);
    void HideTileSelectors();

    /// A fresh income bubble under `owner`, or null (logged) when the template makes none.
    IdleIncomeIndicator* MakeIncomeIndicator(Engine::SceneObject& owner);
    /// The crafting of a loaded building whose level has recipes, resuming the record's batch,
    /// with its finish indicator made under the building.
    std::unique_ptr<CraftingController> MakeCraftingController(const SO_BuildingGeneralData& general,
                                                               const SO_BuildingDataPerLevel& level,
                                                               const PlayerBuildingData& record,
                                                               MapBuilding& building);

    void PurchasingObject(const std::shared_ptr<PlayerBuildingData>& record,
                          const std::vector<Engine::Vec2Int>& gridsPos);

    // Edit channel handlers.
    void ModifyBuilding(MapBuilding* building);
    void ShowUpgradePrompt(MapBuilding* building);
    void ConfirmUpgrade(MapBuilding* building);
    void DestroyBuilding(MapBuilding* building);
    void ModifyDecoration(MapDecoration* decoration);
    void DestroyDecoration(MapDecoration* decoration);

    References _refs;
    std::vector<MapBuilding*> mapBuildingPool;
    std::vector<MapDecoration*> mapDecorationPool;
    IRuntimeTimerController* _runtimeController = nullptr;
    ICameraController* _cam = nullptr;
    std::string currentPondVariantID;
    std::string currentBuildingVariantID;
    std::string currentDecorationVariantID;
    PondBuilder pondBuilder;
    BuildingBuilder<MapBuilding> buildingBuilder;
    BuildingBuilder<MapDecoration> decorationBuilder;
    std::vector<GridObject*> deleteTileSelectorPool;
    std::vector<std::unique_ptr<MapPond>> _ponds;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Mirewick::World
