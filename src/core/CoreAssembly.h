#pragma once

namespace Mirewick {

class AssemblyContext;

/// Core's part of the game scene: the start-up component and the managers' object with the
/// physics, the prompt queue and the scene's one object pool (provided as `ObjPoolingManager`,
/// which the subsystems give their pooled templates), then the loading screen and the two system prompts (exit and
/// connection).
class CoreAssembly {
public:
    CoreAssembly() = delete;

    /// The very first objects of the scene. The start-up component (provided as
    /// `World::SceneSetup`) must be added before any other, so that its creation steps run first.
    static void BuildStartUp(AssemblyContext& ctx);
    /// The loading screen, the exit prompt on the back key and the connection prompt, over
    /// every other panel.
    static void BuildPrompts(AssemblyContext& ctx);
    /// Last: every button the assemblies named with `CloseOnBackKey` answers the back key.
    static void JoinBackKey(AssemblyContext& ctx);
};

}  // namespace Mirewick
