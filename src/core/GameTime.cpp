/*
 * Answers from the registered clock, looked up again on each call, so a clock registered later
 * takes over from the device time at once.
 */
#include "core/GameTime.h"

#include "core/StaticInterface.h"
#include "engine/Log.h"
#include "time/IRuntimeTimerController.h"

namespace Mirewick {

Engine::DateTime GameTime::Now() {
    if (IRuntimeTimerController* clock = StaticInterface::RuntimeTimerController) {
        return clock->CurrentTime_DateTime();
    }
    Engine::Log::Error("No game clock registered; using the device time");
    return Engine::DateTime::SystemNow();
}

}  // namespace Mirewick
