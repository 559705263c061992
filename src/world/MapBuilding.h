#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/IUniqueFunctionBuilding.h"
#include "core/Tr.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "persistence/PlayerItemTransmissionData.h"
#include "world/IMapObject.h"

namespace Engine {
class SpriteRenderer;
}

namespace Mirewick {
class SO_BuildingID;
class SO_BuildingUniqueFunctionData;
class SO_ID;
struct SO_BuildingDataPerLevel;
}  // namespace Mirewick

namespace Mirewick::World {

class CraftingController;
class GridObject;
class IdleIncomeIndicator;
class PlayerBuildingData;
class VisitorTemplates;

/// Base of every building on the map: a component on a pooled scene object that stands on its
/// footprint's cells, shows the picture of its level, may earn visit income and may craft.
///
/// A building is pooled (hidden, no unique ID), then a copy in a placement batch, then only a
/// construction site while it is built, then loaded and operating (unique ID set, in the world),
/// and may be moved, upgraded (a construction site again) or removed (back to the pool). It is
/// operating once construction is strictly over and it stands in the world.
///
/// The variant's object template decides the class; the class adds its own features on top of
/// this base. The template hands over the picture renderer (on a child object, so the level's
/// offset and scale move only the picture), the grid object and the footprint size.
class MapBuilding : public Engine::Component, public IMapObject, public IUniqueFunctionBuilding {
public:
    static constexpr const char* LEVEL_BUILDING_INFO_STR = TrMark("Lv.");
    /// Building pictures rise this many pixels above their footprint (roofs, flags, smoke).
    static constexpr int PICTURE_HEADROOM_PIXELS = 96;

    ~MapBuilding() override;

    /// Called once by the object template.
    void Assemble(const SO_BuildingID* buildingVariantID, Engine::SpriteRenderer* spriteRender,
                  GridObject* grid, Engine::Vec2Int footprint, const SO_ID* sfxOnShowObjectInfo = nullptr);

    // Read-only properties.
    int LevelBuilding() const override;
    Engine::Vec2Int MatrixPosition() const override;
    /// The current level's picture at the footprint's size.
    Engine::Sprite IconSprite() const;
    /// Visiting frogs as the info panel shows them, one per visitor slot.
    std::vector<std::string> FrogSprites() const;
    World::GridObject* GetGridObject() const { return _grid; }
    virtual const SO_BuildingID* BuildingVariantID() const { return _buildingVariantID; }
    /// The variant's special effect (none for most), which tells the info panel what it gives.
    const SO_BuildingUniqueFunctionData* UniqueEffect() const { return _uniqueEffect; }
    void SetUniqueEffect(const SO_BuildingUniqueFunctionData* effect) { _uniqueEffect = effect; }
    /// Empty while pooled or removed.
    const std::string& BuildingUniqueID() const override { return _uniqueID; }
    std::optional<Engine::Vec2> CellWorldPosition(Engine::Vec2Int cell) const override;

    Engine::SpriteRenderer* SpriteRender() const { return _spriteRender; }
    const SO_BuildingDataPerLevel* BuildingData() const { return _buildingData; }
    std::int64_t FinishConstructionDate() const { return _finishConstructionDate; }
    bool IsBuildingInWorld() const { return isBuildingInWorld; }
    /// Hidden for a move and not put down yet: in use, although its object is inactive.
    bool IsOnModify() const { return isOnModify; }
    IdleIncomeIndicator* IdleIncome() const { return _idleIncome; }
    CraftingController* Crafting() const { return _craftingController.get(); }
    const std::vector<VisitorTemplates*>& VisitorsTemplates() const { return visitorsTemplates; }

    // Operations, in slot order (the first two are protected below).
    /// Stops income and crafting, forgets the unique ID, frees the cells and hides: back to the
    /// pool.
    void DeactiveSceneObject() override;
    /// Frees the cells and hides; income, crafting and unique ID stay (a move, until
    /// `ModifiedPositions` puts it down again).
    virtual void TemporaryHide();
    /// A batch copy: the level's picture, the footprint reserved at `matrixPos`, markers shown.
    virtual void SetupPurchase(Engine::Vec2Int matrixPos, const SO_BuildingDataPerLevel* buildingData);
    /// Placed from its record: finish date, footprint reserved at the stored cell, markers
    /// hidden, in the world, shown.
    virtual void SetupObject(const PlayerBuildingData& buildingData);
    /// The level shown: picture, its offset and scale.
    virtual void SetBuildingData(const SO_BuildingDataPerLevel* buildingData);
    virtual void SetUniqueID(const std::string& uniqueID);
    /// Frees the footprint's cells and clears their map objects.
    virtual void CancelPlacement();
    MapObjectId GetObjectId() override { return MapObjectId::Building; }
    /// None (null) switches visit income off. Otherwise the indicator floats at the level's
    /// offset, one hidden visitor figure is made per visitor slot and `enumerator` (the income's
    /// start-up) runs as this building's routine.
    virtual void SetIdleIncome(IdleIncomeIndicator* idleIncome, Engine::Routine enumerator);
    /// Takes the controller, has its changes saved and starts it as this building's routine.
    virtual void SetCraftingController(std::unique_ptr<CraftingController> craftingController);
    void SetPanelInfo(PanelObjectInfo* panel) override;
    /// Seconds to build the current level.
    virtual double GetConstructionTime();
    std::vector<Engine::Vec2Int> GetGridsPosition() override;
    virtual bool IsActiveAndOperation();
    /// A tap collects income when there is some, and otherwise asks for the info panel.
    void OnPlayerClick() override;
    /// Shows or hides the figure of visitor slot `count`; slots beyond the capacity are ignored.
    virtual void OnFrogVisit(int count, bool isActive);
    /// Put back on the map at `matrixPos` (the end of a move): reserved, recorded on its cells,
    /// shown.
    virtual void ModifiedPositions(Engine::Vec2Int matrixPos);
    virtual float GetIncomeNotClaimedYet();
    /// The item of the batch being crafted (or finished and not collected).
    virtual std::optional<PlayerItemTransmissionData> GetCurrentCrafting();
    /// Ticks of the date-time at which that batch finishes; 0 without one.
    virtual std::int64_t GetFinishCraftingTime();
    bool IsFasilityBuilding() override;
    virtual bool IsCraftingBuilding();

protected:
    MapBuilding();

    /// The sound of this building's info panel opening, if it has one.
    void PlayShowInfoSound() const;
    /// The information tab's account of the building: what the variant is for and what its
    /// special effect gives at the current level.
    void SetPanelDescription(PanelObjectInfo* panel) const;

    void OnFirstFrame() override;
    /// Restores the visitor figures from the income's slots when an editing mode ends.
    virtual void SetEditMode(bool state);

private:
    const SO_BuildingID* _buildingVariantID = nullptr;
    Engine::SpriteRenderer* _spriteRender = nullptr;
    GridObject* _grid = nullptr;
    const SO_ID* _sfxOnShowObjectInfo = nullptr;
    const SO_BuildingUniqueFunctionData* _uniqueEffect = nullptr;
    std::string _uniqueID;
    const SO_BuildingDataPerLevel* _buildingData = nullptr;
    std::int64_t _finishConstructionDate = 0;
    IdleIncomeIndicator* _idleIncome = nullptr;
    std::unique_ptr<CraftingController> _craftingController;
    Engine::RoutineHandle _craftingStart;
    std::vector<VisitorTemplates*> visitorsTemplates;
    bool isFasilityIncomeActive = false;
    bool isBuildingInWorld = false;
    bool isOnModify = false;

    Engine::Vec2Int _footprint{1, 1};
    Engine::Subscription _editingModeSubscription;
};

}  // namespace Mirewick::World
