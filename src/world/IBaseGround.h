#pragma once

#include "engine/Math.h"

namespace Mirewick::World {

class IMapObject;

/// One cell of the town grid: where it is, whether something may be placed on it, and which map
/// object stands on it.
class IBaseGround {
public:
    virtual ~IBaseGround() = default;
    virtual Engine::Vec2Int GetMatrixPosition() = 0;
    /// x, y of the cell's scene object.
    virtual Engine::Vec2 GetWorldPosition() = 0;
    virtual IMapObject* GetMapObject() = 0;
    virtual bool IsAvailable() = 0;
    virtual void SetAvailableState(bool state) = 0;
    /// Null clears the cell.
    virtual void SetMapObject(IMapObject* obj) = 0;
};

}  // namespace Mirewick::World
