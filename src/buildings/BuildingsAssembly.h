#pragma once

namespace Mirewick {

class AssemblyContext;

/// The buildings' part of the scene: the info panel of a tapped building or decoration, with
/// its tabs and its move, upgrade and remove buttons.
class BuildingsAssembly {
public:
    BuildingsAssembly() = delete;

    static void BuildObjectInfoPanel(AssemblyContext& ctx);
};

}  // namespace Mirewick
