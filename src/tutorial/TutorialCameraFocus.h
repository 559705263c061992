#pragma once

#include "engine/Math.h"

namespace Mirewick {

namespace World {
class IMapObject;
}

/// Points the world camera at something on the town grid for a tutorial: at the middle of the
/// grid cells it covers (the cells' world positions averaged), so that a highlight in the middle
/// of the screen frames all of it, and not only its anchor cell.
class TutorialCameraFocus {
public:
    TutorialCameraFocus() = delete;

    /// The middle of the cells the object covers; false (nothing moves) when it covers none
    /// that the grid knows.
    static bool MoveToObject(World::IMapObject* object);
};

}  // namespace Mirewick
