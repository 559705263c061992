/*
 * Gives the walking graph and the pond graph the town grid's size and the tile layer's alignment,
 * then scans them whenever the map-scan channel fires between OnCreate and OnDestroy.
 */
#include "frogs/AStarManager.h"

#include "core/StaticFrogManager.h"
#include "engine/TileLayer.h"
#include "frogs/GraphsType.h"
#include "frogs/PathfindingService.h"
#include "world/MapInGridSystem.h"

void AStarManager::OnCreate() {
    currentGraph = _service ? _service->FirstGridGraph() : nullptr;
    _onMapScan = StaticAStar::OnMapScan.Subscribe([this] { AStarScan(); });
}

void AStarManager::OnDestroy() {
    _onMapScan.Leave();
}

void AStarManager::AStarScan() {
    if (!currentGraph || !_tileMap) {
        return;
    }
    const int width = _gridSystem ? _gridSystem->Width() : 0;
    const int height = _gridSystem ? _gridSystem->Height() : 0;
    const GridGeometry geometry = GridGeometry::AlignedTo(*_tileMap, {0, 0}, width, height);
    currentGraph->SetGeometry(geometry);
    currentGraph->Scan();
    // A non-null currentGraph implies a non-null _service, and the comparison keeps one graph from
    // being scanned twice.
    if (GridGraph* pond = _service->Graph(GraphsType::Grid_Pool); pond && pond != currentGraph) {
        pond->SetGeometry(geometry);
        pond->Scan();
    }
    ++_scanCount;
}
