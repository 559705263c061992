#pragma once

#include "engine/ObjectTemplate.h"
#include "world/PointerDragController.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Mirewick::World {

/// The edit panel as the game ships it, and the building ghost it drags.
///
/// The panel is a full-screen layer that lets presses through to the map, with one button group
/// that follows the edited object: close, cancel, add or place, and apply in a row, the two price
/// tags under it. Widgets carry the controller's field names (`_applyButton`, `pebblesPriceTag`…)
/// so that input scripts can find them. The ghost is a picture over a 2 × 2 footprint of the
/// placement markers; the controller refits the footprint to each building it shows.
class PointerDragPanel {
public:
    static constexpr const char* PANEL_NAME = "PointerDragPanel";
    static constexpr const char* GHOST_TEMPLATE_NAME = "BuildingOnEditing";
    /// Draws over the main interface, so its buttons win the presses there.
    static constexpr int SORT_ORDER = 10;
    /// Reference pixels from the bottom of the object down to the top of the button group.
    static constexpr Engine::Vec3 BUTTON_GROUP_OFFSET{0.0f, 24.0f, 0.0f};

    PointerDragPanel() = delete;

    /// Builds the panel hidden, under `parent` (the scene root when null), and returns the
    /// pieces for the controller with the ghost template and button offset filled in.
    static PointerDragController::Authored Build(Engine::Scene& scene, Engine::SceneObject* parent = nullptr);

    static Engine::ObjectTemplate BuildingGhostTemplate();
};

}  // namespace Mirewick::World
