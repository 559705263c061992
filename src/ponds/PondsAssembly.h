#pragma once

namespace Mirewick {

class AssemblyContext;

/// The ponds' part of the scene: the water rings on the town's pond tiles and what the world's
/// builder needs to build ponds, then the pond panel opened from the main interface with the
/// surface ponds are drawn on.
class PondsAssembly {
public:
    PondsAssembly() = delete;

    /// Needs the world's tile layer (`Engine::TileLayer`).
    static void BuildWater(AssemblyContext& ctx);
    /// Needs the world's builder (`World::MapObjectBuilder`); ponds call frogs to swim through
    /// `World::MapPond::FrogCalls` when the frogs provide them.
    static void BuildPondBuilding(AssemblyContext& ctx);
    /// Needs the main interface's buttons (`MainInterfaceView::Widgets`) and the builder.
    static void BuildLandscapingPanel(AssemblyContext& ctx);
};

}  // namespace Mirewick
