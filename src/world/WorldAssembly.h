#pragma once

namespace Mirewick {

class AssemblyContext;

/// The world's part of the scene: the camera and the player's pointer on the town, the grid and
/// its tile layer, the builder of everything that stands on it with its construction sites, and
/// edit mode's drag panel; later, over the interface, the construction panel of a tapped site.
///
/// Provides `World::MapInGridSystem`, its `Engine::TileLayer`, and the builder as
/// `World::MapObjectBuilder`, `World::IMapObjectBuilderLoader` (the save's rebuild) and
/// `World::IPurchaseBatchBuilder` (the shop's purchases).
class WorldAssembly {
public:
    WorldAssembly() = delete;

    static void BuildTown(AssemblyContext& ctx);
    static void BuildConstructionPanel(AssemblyContext& ctx);
};

}  // namespace Mirewick
