#pragma once

namespace Mirewick {

class AssemblyContext;

/// Persistence's part of the scene: the save store's read at creation and its delayed write
/// driven by the frame loop, the player data manager (whose start-up step loads the town, last
/// of all), the backpack panel opened from the main interface, and the prompt of a failed save.
///
/// Provides `PlayerDataManager`.
class PersistenceAssembly {
public:
    PersistenceAssembly() = delete;

    static void BuildSaveStore(AssemblyContext& ctx);
    /// Needs the world's builder (`World::IMapObjectBuilderLoader`) to rebuild the saved town.
    static void BuildPlayerData(AssemblyContext& ctx);
    /// Needs the main interface's buttons (`MainInterfaceView::Widgets`).
    static void BuildBackpack(AssemblyContext& ctx);
    /// The prompt that tells the player a save failed, over the exit prompt.
    static void BuildSaveProblemPrompt(AssemblyContext& ctx);
};

}  // namespace Mirewick
