#pragma once

#include <string>
#include <vector>

#include "core/Tr.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "world/IMapObject.h"

namespace Engine {
class SpriteRenderer;
}

namespace Mirewick {
class SO_DecorationGeneralData;
class SO_DecorationID;
class SO_ID;
}  // namespace Mirewick

namespace Mirewick::World {

class GridObject;
class IdleIncomeIndicator;
class VisitorTemplates;

/// A decoration on the map: a component on a pooled scene object that stands on its footprint's
/// cells and may earn visit income. Unlike a building it is never under construction: it stands
/// in the town as soon as it is loaded.
///
/// A removed decoration keeps its deleted mark while it waits in the pool, until it is loaded
/// again. Its visitor figures are part of its object template.
class MapDecoration : public Engine::Component, public IMapObject {
public:
    /// Decoration pictures rise this many pixels above their footprint.
    static constexpr int PICTURE_HEADROOM_PIXELS = 64;
    static constexpr const char* OBJECTS_SORTING_LAYER = "Objects";
    /// The information tab's account of a decoration: what the number under its name means.
    static constexpr const char* DECORATION_DESCRIPTION =
        TrMark("Frogs love a pretty town: the number under the name is the charm this decoration adds.");

    MapDecoration() = default;

    /// Called once by the object template.
    void Assemble(const SO_DecorationID* variantID, Engine::SpriteRenderer* spriteRender, GridObject* grid,
                  Engine::Vec2Int footprint, std::vector<VisitorTemplates*> visitors,
                  const SO_ID* sfxOnShowObjectInfo = nullptr);

    // Read-only properties.
    const std::string& WorldUniqueID() const { return worldUniqueID; }
    const SO_DecorationID* VariantID() const { return _variantID; }
    World::GridObject* GetGridObject() const { return _grid; }
    Engine::SpriteRenderer* SpriteRender() const { return _spriteRender; }
    Engine::Vec2Int MatrixPosition() const;
    const SO_DecorationGeneralData* DecorationGeneralData() const { return decorationGeneralData; }
    IdleIncomeIndicator* IdleIncome() const { return idleIncome; }
    bool IsActiveInMap() const { return isActiveInMap; }
    const std::vector<VisitorTemplates*>& VisitorsTemplates() const { return visitorsTemplates; }
    /// The picture at the footprint's size, for panels.
    Engine::Sprite IconSprite() const;

    /// Placed at `matrixPos`: reserved, recorded on its cells, shown.
    void SetupObject(Engine::Vec2Int matrixPos);
    void SetDecorationData(const SO_DecorationGeneralData* data);
    /// The indicator floats at the decoration's own position; `enumerator` (the income's
    /// start-up) runs as this decoration's routine.
    void SetFasilityIncome(IdleIncomeIndicator* indicator, Engine::Routine enumerator);
    void SetUniqueID(const std::string& uniqueID);
    /// Loaded from its record: known by `uniqueID`, in the map, not deleted.
    void SetLoadedIdentity(const std::string& uniqueID);

    MapObjectId GetObjectId() override { return MapObjectId::Decoration; }
    std::vector<Engine::Vec2Int> GetGridsPosition() override;
    bool IsFasilityBuilding() override;
    void OnFrogVisit(int count, bool isActive);
    std::vector<Engine::Sprite> GetFrogsSprites() const;
    /// A tap always asks for the info panel.
    void OnPlayerClick() override;
    void SetPanelInfo(PanelObjectInfo* panel) override;
    /// Off the map: hidden, cells freed, visits stopped.
    void DeactiveSceneObject() override;
    void SetDeleted();
    bool IsDeleted() const { return isDeleted; }

private:
    std::string worldUniqueID;
    const SO_DecorationID* _variantID = nullptr;
    Engine::SpriteRenderer* _spriteRender = nullptr;
    GridObject* _grid = nullptr;
    std::vector<VisitorTemplates*> visitorsTemplates;
    const SO_ID* _sfxOnShowObjectInfo = nullptr;
    const SO_DecorationGeneralData* decorationGeneralData = nullptr;
    IdleIncomeIndicator* idleIncome = nullptr;
    bool _isFasilityBuilding = false;
    bool isActiveInMap = false;
    bool isDeleted = false;

    Engine::Vec2Int _footprint{1, 1};
};

}  // namespace Mirewick::World
