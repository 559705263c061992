#pragma once

#include "engine/ObjectTemplate.h"

namespace Mirewick::World {

/// The town's standard cell templates for `MapInGridSystem`.
///
/// A playable cell ("BaseGround") is a one-unit grass square on the "Ground" sorting layer with a
/// one-unit collider and a `BaseGround`; its child "GridOverlay" draws the edit-mode grid lines on
/// the "Objects" layer. A border cell ("BoundBaseGround") is a bush square with a collider and a
/// `BaseGround` that the grid initialises as a border cell at its position (blocked, never
/// looked up), so a ghost dragged onto it shows Danger. The grass cycles through its four variants so that
/// neighbouring cells differ.
class GridCellTemplates {
public:
    static Engine::ObjectTemplate BaseGroundTemplate();
    static Engine::ObjectTemplate BoundBaseGroundTemplate();
};

}  // namespace Mirewick::World
