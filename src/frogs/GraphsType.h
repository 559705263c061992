#pragma once

#include <cstdint>

/// Index of a graph in the path-finding service's graph list.
enum class GraphsType : std::int32_t {
    /// The walking graph: one node per town cell, rescanned whenever the layout may have changed.
    Grid_Map = 0,
    /// The swimming graph ("Pond Graph"): walkable on pond cells only.
    Grid_Pool = 1,
};
