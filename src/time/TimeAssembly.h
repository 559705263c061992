#pragma once

namespace Mirewick {

class AssemblyContext;

/// The game clock's part of the scene: the clock among the managers, provided as
/// `World::RuntimeTimerController`. Its start-up step waits for the first server time.
class TimeAssembly {
public:
    TimeAssembly() = delete;

    static void Build(AssemblyContext& ctx);
};

}  // namespace Mirewick
