#pragma once

#include <cstdint>

namespace Mirewick::World {

/// When a pond's frogs come, worked out from its saved state alone, so that a restart (or a
/// purchase) picks the schedule up where the clock says it stands.
///
/// A pond of n tiles supports n frogs. After tiles are bought the missing ones come one every
/// T seconds, the last one at E = anchor + T × (n − produced). At any moment every summon due at
/// or before now has happened and the rest wait for their own due times: with d = E − now
/// seconds, k = ⌈d / T⌉ summons (at most n − produced) are still to come, the first of them in
/// d − (k − 1) × T seconds, and the pond has produced n − k frogs. Once E has passed, all n
/// frogs are there, however long ago that was. A date in the future counts as now.
///
/// The anchor is the date of the last tile purchase, moved on by T for every frog summoned
/// since, so that (anchor, produced) always describe the same E.
struct PondSummonSchedule {
    /// Frogs to place in the town at once.
    std::int32_t spawnNow = 0;
    /// Summons still to come, one every `timePerSpawn` seconds.
    std::int32_t toSchedule = 0;
    /// Seconds from now to the first of them.
    std::int32_t firstTimeDiff = 0;
    std::int32_t timePerSpawn = 0;
    /// Frogs the pond has produced once the ones placed at once are counted.
    std::int32_t frogSpawnedCount = 0;
    /// Seconds from now to the new anchor (0 or less).
    double anchorFromNow = 0.0;

    /// `tiles` and `frogSpawned` are the pond's n and produced count, `secondsPerFrog` its T,
    /// `secondsSinceAnchor` how long ago the anchor was, and `frogsAlreadyInWorld` how many of
    /// the produced frogs still walk the town (none at start-up, when every frog is made anew).
    static PondSummonSchedule Plan(std::int32_t tiles, std::int32_t frogSpawned, double secondsPerFrog,
                                   double secondsSinceAnchor, std::int32_t frogsAlreadyInWorld);
};

}  // namespace Mirewick::World
