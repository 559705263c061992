#pragma once

#include <cstdint>

#include "engine/DateTime.h"

namespace Mirewick {

/// The game clock as every timer sees it through `StaticInterface::RuntimeTimerController`:
/// server-based current time, whole seconds of running time, and what the player data handed
/// over about the previous visit.
class IRuntimeTimerController {
public:
    virtual ~IRuntimeTimerController() = default;

    /// True once the player data manager has handed over the last visit and the idle limit.
    virtual bool IsInitializeData() const = 0;
    /// True while the clock is in step with the server (false in the background and while it
    /// asks the server again).
    virtual bool IsTimeSyncron() const = 0;
    /// Server time at the start of the run plus the runtime seconds counted since.
    virtual Engine::DateTime CurrentTime_DateTime() const = 0;
    virtual std::int32_t CurrentRuntime_Second() const = 0;
    /// The longest time away that earns idle income.
    virtual std::int32_t MaxIdleTimeInSecond() const = 0;
    /// When the previous visit last saved.
    virtual Engine::DateTime LastPlayerLoginBefore() const = 0;
};

}  // namespace Mirewick
