#include "ponds/PondSummonSchedule.h"

#include <algorithm>
#include <cmath>

namespace Mirewick::World {

namespace {

// Due times that coincide with now up to rounding count as past: a pond bought this very
// second must not gain a summon from T × m / T landing a hair above m.
constexpr double DUE_SLACK = 1e-6;

}  // namespace

PondSummonSchedule PondSummonSchedule::Plan(std::int32_t tiles, std::int32_t frogSpawned,
                                            double secondsPerFrog, double secondsSinceAnchor,
                                            std::int32_t frogsAlreadyInWorld) {
    PondSummonSchedule plan;
    const std::int32_t n = std::max(tiles, 0);
    const std::int32_t produced = std::clamp(frogSpawned, 0, n);
    const std::int32_t inWorld = std::max(frogsAlreadyInWorld, 0);
    const double elapsed = std::isfinite(secondsSinceAnchor) ? std::max(secondsSinceAnchor, 0.0) : 0.0;
    const bool timed = std::isfinite(secondsPerFrog) && secondsPerFrog >= 1.0;
    plan.timePerSpawn = timed ? std::int32_t(std::min(secondsPerFrog, double(INT32_MAX))) : 0;

    std::int32_t pending = 0;
    double untilLast = 0.0;  // d = E − now
    if (timed) {
        untilLast = secondsPerFrog * double(n - produced) - elapsed;
        if (untilLast > 0.0) {
            pending = std::int32_t(std::ceil(untilLast / secondsPerFrog - DUE_SLACK));
            pending = std::clamp(pending, 0, n - produced);
        }
    }

    plan.toSchedule = pending;
    plan.frogSpawnedCount = n - pending;
    plan.spawnNow = std::max(n - pending - inWorld, 0);
    if (pending > 0) {
        const double first = untilLast - double(pending - 1) * secondsPerFrog;
        plan.firstTimeDiff = std::int32_t(std::clamp(first, 0.0, secondsPerFrog));
        plan.anchorFromNow = first - secondsPerFrog;
    } else {
        plan.anchorFromNow = std::min(untilLast, 0.0);
    }
    return plan;
}

}  // namespace Mirewick::World
