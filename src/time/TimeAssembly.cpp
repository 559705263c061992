#include "time/TimeAssembly.h"

#include "core/AssemblyContext.h"
#include "core/AssemblyRegistry.h"
#include "core/StartupSequence.h"
#include "engine/SceneObject.h"
#include "engine/Settings.h"
#include "time/RuntimeTimerController.h"

namespace Mirewick {

void TimeAssembly::Build(AssemblyContext& ctx) {
    auto& timerObject = ctx.Managers().CreateChild("RuntimeTimerController");
    auto& timer = timerObject.AddComponent<World::RuntimeTimerController>(ctx.settings.timeUrl);
    ctx.registry.Provide(timer);
    ctx.startup.RegisterInitialize("_timerControl", timer);
    // No manager starts before the first server time: every timer works from it.
    ctx.startup.AwaitAfter("_timerControl", [&timer] { return timer.IsSetupReady(); });
}

}  // namespace Mirewick
