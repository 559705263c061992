#pragma once

namespace Mirewick {

class AssemblyContext;

/// The shop's part of the scene: the shop panel opened from the main interface, and the
/// skip-time prompt that construction sites and timers open to finish a wait now.
class ShopAssembly {
public:
    ShopAssembly() = delete;

    /// Needs the main interface's buttons (`MainInterfaceView::Widgets`) and the world's builder
    /// (`World::IPurchaseBatchBuilder`), which places what was bought.
    static void BuildShop(AssemblyContext& ctx);
    static void BuildSkipTimePrompt(AssemblyContext& ctx);
};

}  // namespace Mirewick
