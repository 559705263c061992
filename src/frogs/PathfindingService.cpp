/*
 * Holds the grid graphs and runs searches against frozen snapshots of them. Submit pairs a piece
 * of work, which fills a shared result, with a completion that delivers it, and passes both to the
 * executor, the worker pool or the next-frame queue. ComputePath does the search in three steps:
 * choose a graph and start node, settle a reachable goal node, then turn the found nodes into
 * points and a length.
 */
#include "frogs/PathfindingService.h"

#include <cmath>
#include <limits>

#include "engine/Scene.h"
#include "engine/WorkerPool.h"
#include "frogs/GridAStar.h"

GridGraph& PathfindingService::AddGraph(std::string name) {
    _graphs.push_back(std::make_unique<GridGraph>(std::move(name)));
    return *_graphs.back();
}

GridGraph* PathfindingService::Graph(int index) const {
    return index >= 0 && index < int(_graphs.size()) ? _graphs[std::size_t(index)].get() : nullptr;
}

int PathfindingService::GraphIndex(const std::string& name) const {
    for (std::size_t i = 0; i < _graphs.size(); ++i) {
        if (_graphs[i]->Name() == name) {
            return int(i);
        }
    }
    return -1;
}

GraphMask PathfindingService::MaskFromGraphName(const std::string& name) const {
    const int index = GraphIndex(name);
    return index < 0 ? GraphMask::Nothing() : GraphMask::FromGraphIndex(index);
}

PathfindingService::Snapshots PathfindingService::CurrentSnapshots() const {
    Snapshots snapshots;
    snapshots.reserve(_graphs.size());
    for (const auto& graph : _graphs) {
        snapshots.push_back(graph->Snapshot());
    }
    return snapshots;
}

void PathfindingService::Submit(Engine::Vec3 start, Engine::Vec3 end, GraphMask mask, Delivery deliver) {
    auto result = std::make_shared<Path>();
    // The snapshots are taken here, while the request is being made, so later graph changes do not
    // reach this search. Work writes the shared result and the completion reads it without a lock,
    // so the completion must not start before work has ended.
    Work work = [result, graphs = CurrentSnapshots(), mask, start, end] {
        *result = ComputePath(graphs, mask, start, end);
    };
    Work done = [result, deliver = std::move(deliver)] {
        if (deliver) {
            deliver(result);
        }
    };
    if (_executor) {
        _executor(std::move(work), std::move(done));
    } else if (Engine::WorkerPool* pool = GetScene().Service<Engine::WorkerPool>()) {
        // Results of a service that is gone are not handed over.
        pool->Submit(*this, std::move(work), std::move(done));
    } else {
        _nextFrame.push_back({std::move(work), std::move(done)});
    }
}

void PathfindingService::OnUpdate(float /*dt*/) {
    if (_nextFrame.empty()) {
        return;
    }
    // Requests made by the completions below wait for the next frame.
    std::vector<Job> jobs;
    // Swapping also keeps the loop valid: a completion that calls Submit would otherwise push into
    // the vector being walked and could reallocate it.
    jobs.swap(_nextFrame);
    for (Job& job : jobs) {
        job.work();
        job.done();
    }
}

namespace {

// Measured in the x-y plane; points that differ only in z are at distance 0.
float Distance(Engine::Vec3 a, Engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// The point lies inside the node's cell.
bool OnNode(const GridGraphSnapshot& graph, int node, Engine::Vec3 point) {
    const Engine::Vec2 p = graph.Geometry().ToNodeSpace(point);
    const Engine::Vec2Int c = graph.NodeCoords(node);
    // A cell reaches half a unit to each side of its node, edges included: the node at x = 3
    // covers 2.5 to 3.5.
    return std::fabs(p.x - float(c.x)) <= 0.5f && std::fabs(p.y - float(c.y)) <= 0.5f;
}

}  // namespace

Path PathfindingService::ComputePath(const Snapshots& graphs, GraphMask mask, Engine::Vec3 start,
                                     Engine::Vec3 end) {
    Path path;
    path.startPoint = start;
    path.endPoint = end;

    int graphIndex = -1;
    int startNode = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        if (!mask.Contains(int(i)) || !graphs[i]) {
            continue;
        }
        const std::optional<int> node = graphs[i]->NearestWalkable(start);
        if (!node) {
            continue;
        }
        const float d = Distance(graphs[i]->NodePosition(*node), start);
        if (d < bestDistance) {
            bestDistance = d;
            graphIndex = int(i);
            startNode = *node;
        }
    }
    if (graphIndex < 0) {
        path.errorLog = "No walkable node to start from";
        return path;
    }
    const GridGraphSnapshot& graph = *graphs[std::size_t(graphIndex)];
    path.graphIndex = graphIndex;

    const std::int32_t area = graph.Area(startNode);
    int goalNode = graph.NodeAt(end);
    // The area test comes first, so the cell test only runs for a node in the start's area. An end
    // point outside that node's cell also counts as moved.
    if (graph.Area(goalNode) != area || !OnNode(graph, goalNode, end)) {
        goalNode = graph.NearestWalkable(end, area).value_or(startNode);
        path.endMoved = true;
    }

    GridAStar::Result search;
    GridAStar::FindPath(graph, startNode, goalNode, search);
    path.nodesExpanded = search.nodesExpanded;
    if (!search.found) {
        // Same area by construction; kept as a guard against a damaged snapshot.
        path.errorLog = "No path between nodes of one area";
        return path;
    }

    path.nodes = std::move(search.nodes);
    // A start outside its node's cell becomes an extra first point, so vectorPath can be one
    // longer than nodes. The length below leaves that lead-in out: nodes at (0,0), (1,0) and (1,1)
    // give 2 either way.
    if (!OnNode(graph, startNode, start)) {
        path.vectorPath.push_back(start);
    }
    for (int node : path.nodes) {
        path.vectorPath.push_back(graph.NodePosition(node));
    }
    for (std::size_t i = 1; i < path.nodes.size(); ++i) {
        path.length += Distance(graph.NodePosition(path.nodes[i - 1]), graph.NodePosition(path.nodes[i]));
    }
    // Reached only after a successful search; the early returns leave the flag at its initial
    // value.
    path.error = false;
    return path;
}
