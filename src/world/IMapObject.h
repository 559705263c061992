#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace Mirewick::World {

class PanelObjectInfo;

/// Anything that stands on grid cells: buildings, decorations, ponds, construction sites and the
/// covers of locked regions. Every cell it covers points back at it.
class IMapObject {
public:
    enum class MapObjectId : std::int32_t {
        Under_Construction = 0,
        Pond = 1,
        Building = 2,
        Decoration = 3,
        ExpandMap = 4,
    };

    virtual ~IMapObject() = default;
    virtual MapObjectId GetObjectId() = 0;
    virtual std::vector<Engine::Vec2Int> GetGridsPosition() = 0;
    /// The player tapped one of its cells.
    virtual void OnPlayerClick() = 0;
    /// Fills the object info panel.
    virtual void SetPanelInfo(PanelObjectInfo* panel) = 0;
    /// True when frogs may visit it for income.
    virtual bool IsFasilityBuilding() = 0;
    /// Takes it off the map (hidden; its cells freed as its kind decides).
    virtual void DeactiveSceneObject() = 0;
};

/// The display text of a kind, as the info panel shows it.
const char* MapObjectIdName(IMapObject::MapObjectId id);

}  // namespace Mirewick::World
