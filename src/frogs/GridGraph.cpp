/*
 * Turns walkability into a fresh snapshot on every publish, replacing the held pointer and leaving
 * earlier snapshots untouched.
 */
#include "frogs/GridGraph.h"

#include <algorithm>

GridGraph::GridGraph(std::string name) : _name(std::move(name)) {
    _snapshot = GridGraphSnapshot::Build(_name, GridGeometry(), {}, 0);
}

void GridGraph::Scan() {
    std::vector<std::uint8_t> walkable(std::size_t(_geometry.NodeCount()), 0);
    if (_rule) {
        _rule(_geometry, walkable);
    } else {
        std::fill(walkable.begin(), walkable.end(), std::uint8_t(1));
    }
    Publish(walkable);
}

void GridGraph::Publish(const std::vector<std::uint8_t>& walkable) {
    // Counting first gives the first publish version 1; 0 stays with the constructor's empty
    // snapshot.
    ++_scanCount;
    _snapshot = GridGraphSnapshot::Build(_name, _geometry, walkable, std::uint64_t(_scanCount));
}
