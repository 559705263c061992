#pragma once

namespace Mirewick {

class AssemblyContext;

/// The buildings' part of the scene: the save hooks of bank deposits and food-cart trades, and
/// the info panel of a tapped building or decoration (its tabs, its move, upgrade and remove
/// buttons, the removal's confirmation) with the building upgrade prompt.
class BuildingsAssembly {
public:
    BuildingsAssembly() = delete;

    /// The bank and food-cart save records install their handlers when the scene is created.
    static void BuildSaveRecords(AssemblyContext& ctx);
    static void BuildObjectInfoPanel(AssemblyContext& ctx);
};

}  // namespace Mirewick
