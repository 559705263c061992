#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

/// A finished path request, as the requester's callback receives it.
///
/// `vectorPath` starts where the walker is: when the start point lies on its own start node it
/// is the chain of node centres from there; when the start point had to be moved to the nearest
/// walkable node (a frog standing on a blocked cell), the exact start point comes first and the
/// node chain follows, so a walker that skips point 0 still reaches the graph first.
struct Path {
    /// No path could be made: no graph in the mask, or no walkable node to start from.
    bool error = true;
    std::string errorLog;
    /// Index of the graph searched, -1 when none was.
    int graphIndex = -1;
    Engine::Vec3 startPoint{};
    Engine::Vec3 endPoint{};
    std::vector<Engine::Vec3> vectorPath;
    /// Node indices of the graph, start first.
    std::vector<int> nodes;
    /// The requested end lay on a blocked node or out of reach: the path ends at the reachable
    /// node nearest to it.
    bool endMoved = false;
    /// Length through the nodes, world units.
    float length = 0.0f;
    /// Nodes the search closed.
    int nodesExpanded = 0;

    bool IsDone() const { return !error; }
};
