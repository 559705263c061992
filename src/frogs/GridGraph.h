#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frogs/GridGeometry.h"
#include "frogs/GridGraphSnapshot.h"

/// A grid graph as the scene configures it: a name, where its nodes lie and the rule that says
/// which are walkable. Scanning applies the rule and publishes a new immutable snapshot; path
/// requests made afterwards search that snapshot, those already made keep theirs.
///
/// Main thread only (the rule usually asks the scene). Searches never touch this object.
class GridGraph {
public:
    /// Fills `walkable` (already sized to the node count, all zero) for the given geometry.
    using WalkabilityRule =
        std::function<void(const GridGeometry& geometry, std::vector<std::uint8_t>& walkable)>;

    explicit GridGraph(std::string name);

    const std::string& Name() const { return _name; }
    const GridGeometry& Geometry() const { return _geometry; }
    void SetGeometry(const GridGeometry& geometry) { _geometry = geometry; }
    void SetWalkabilityRule(WalkabilityRule rule) { _rule = std::move(rule); }

    /// Recomputes every node's walkability and publishes the result. Without a rule every node
    /// is walkable.
    void Scan();
    /// Publishes given walkability (one byte per node, row by row), for tools and tests.
    void Publish(const std::vector<std::uint8_t>& walkable);
    /// The latest scan (an empty graph before the first).
    const std::shared_ptr<const GridGraphSnapshot>& Snapshot() const { return _snapshot; }
    int ScanCount() const { return _scanCount; }

    // Nodes of the latest scan, walkable or not.
    int NodeCount() const { return _snapshot->NodeCount(); }
    Engine::Vec3 NodePosition(int node) const { return _snapshot->NodePosition(node); }

private:
    std::string _name;
    GridGeometry _geometry;
    WalkabilityRule _rule;
    std::shared_ptr<const GridGraphSnapshot> _snapshot;
    int _scanCount = 0;
};
