/*
 * Gives grid tests a ready scene: a MapInGridSystem wired to its tile layer and templates, which
 * learns its regions from the static event channel. A test constructs GridScene, passes regions
 * made by Region to Load, then reads single cells through Cell. The constructor does the wiring,
 * so Load can be called straight afterwards.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/StaticEventsManager.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/TileLayer.h"
#include "persistence/ExpandMapData.h"
#include "world/GridCellTemplates.h"
#include "world/IBaseGround.h"
#include "world/MapInGridSystem.h"

namespace GridTest {

using Engine::Vec2Int;
using Mirewick::World::ExpandMapData;

inline std::shared_ptr<ExpandMapData> Region(Vec2Int start, Vec2Int end, bool isDefault = true,
                                             bool unlocked = false) {
    auto region = std::make_shared<ExpandMapData>();
    region->IsDefaultExpand = isDefault;
    region->IsUnlocked = unlocked;
    region->StartMatrixIndex = start;
    region->EndMatrixIndex = end;
    return region;
}

/// A scene with the town grid in its standard arrangement: the system at the origin, its tile
/// layer a child with one-unit cells, the standard cell templates, channels joined.
struct GridScene {
    Engine::Scene scene;
    Engine::SceneObject& gridObject = scene.CreateObject("Grid");
    // Members initialise in declaration order, so scene, gridObject and tiles must keep this
    // order: each one is created from the one before it.
    Engine::TileLayer& tiles = gridObject.CreateChild("Tiles").AddComponent<Engine::TileLayer>();
    Mirewick::World::MapInGridSystem* grid = nullptr;

    GridScene() {
        Mirewick::StaticEventsManager::Initialize();
        grid = &gridObject.AddComponent<Mirewick::World::MapInGridSystem>();
        grid->SetTileLayer(&tiles);
        grid->SetBaseGroundTemplate(Mirewick::World::GridCellTemplates::BaseGroundTemplate());
        grid->SetBoundBaseGroundTemplate(Mirewick::World::GridCellTemplates::BoundBaseGroundTemplate());
        grid->Initialize();
    }

    void Load(const std::vector<std::shared_ptr<ExpandMapData>>& regions) {
        Mirewick::StaticEventsManager::OnExpandMapDataLoaded.Invoke(regions);
    }

    // The lookup result is returned unchecked, and callers dereference it directly, so pass a
    // position inside a region that has been loaded.
    Mirewick::World::IBaseGround* Cell(Vec2Int pos) { return grid->GetGridBaseByMatrix(pos); }
};

}  // namespace GridTest
