#pragma once

#include "engine/DateTime.h"

namespace Mirewick {

/// The current time as the game counts it: the registered clock's server-based time. Records
/// and IDs made before the clock exists (tools, tests, a broken start-up order) fall back to the
/// device time, with an error in the log, instead of failing.
class GameTime {
public:
    GameTime() = delete;
    static Engine::DateTime Now();
};

}  // namespace Mirewick
