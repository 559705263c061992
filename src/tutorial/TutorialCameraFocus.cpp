/*
 * Averages the world positions of the grid cells an object covers and moves the camera there,
 * reporting false with a warning when the object, the grid, its cells or the camera are missing.
 */
#include "tutorial/TutorialCameraFocus.h"

#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "world/IBaseGround.h"
#include "world/ICameraController.h"
#include "world/IMapInGridSystem.h"
#include "world/IMapObject.h"

namespace Mirewick {

bool TutorialCameraFocus::MoveToObject(World::IMapObject* object) {
    if (!object) {
        Engine::Log::Warning("The tutorial has nothing on the map to point the camera at");
        return false;
    }
    World::IMapInGridSystem* grid = StaticInterface::MapInGridSystem;
    ICameraController* camera = StaticInterface::WorldCameraController;
    Engine::Vec2 sum{};
    int found = 0;
    for (Engine::Vec2Int matrixPos : object->GetGridsPosition()) {
        if (World::IBaseGround* cell = grid ? grid->GetGridBaseByMatrix(matrixPos) : nullptr) {
            sum = sum + cell->GetWorldPosition();
            ++found;
        }
    }
    if (found == 0 || !camera) {
        Engine::Log::Warning("The tutorial finds no cell to point the camera at");
        return false;
    }
    // Cells the grid doesn't know are left out of the divisor: known cells at x 0, 2 and 4 give 6
    // / 3 = 2.
    camera->MoveCamera(sum * (1.0f / float(found)));
    return true;
}

}  // namespace Mirewick
