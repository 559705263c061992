#pragma once

namespace Mirewick {

class AssemblyContext;

/// The world's part of the scene: the camera and the player's pointer on the town, the grid and
/// its tile layer; then the builder of everything that stands on the grid with its construction
/// sites, and edit mode's drag panel; later, over the interface, the construction panel of a
/// tapped site and the prompt that sells land.
class WorldAssembly {
public:
    WorldAssembly() = delete;

    /// Provides `World::CameraController`, `World::MapInGridSystem` and its `Engine::TileLayer`.
    static void BuildTown(AssemblyContext& ctx);
    /// The camera's start view, which keeps what is built clear of the main interface's controls
    /// (so it comes after the main interface).
    static void BuildStartView(AssemblyContext& ctx);
    /// Provides the builder as `World::MapObjectBuilder`, `World::IMapObjectBuilderLoader` (the
    /// save's rebuild) and `World::IPurchaseBatchBuilder` (the shop's purchases).
    static void BuildBuilder(AssemblyContext& ctx);
    static void BuildConstructionPanel(AssemblyContext& ctx);
    /// The prompt that sells the next land region.
    static void BuildExpandMapPrompt(AssemblyContext& ctx);
};

}  // namespace Mirewick
