#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "frogs/GraphMask.h"
#include "frogs/GraphsType.h"
#include "frogs/GridGraph.h"
#include "frogs/Path.h"

/// The scene's path-finding: its grid graphs, in index order (see `GraphsType`), and the
/// dispatch of searches.
///
/// A request captures the graphs' current snapshots on the main thread and hands the search to
/// the executor; the search reads only those snapshots (and its thread's own search arrays), so
/// it may run on any thread. The executor calls the completion on the main thread, where the
/// requester checks that the result is still wanted (see `PathSeeker`).
///
/// Searches go to the executor when one is set, else to the scene's worker pool (the
/// `Engine::WorkerPool` service, which hands results back when the frame drains its main-thread
/// queue), else they run on the main thread during the service's next frame step.
class PathfindingService : public Engine::Component {
public:
    using Work = std::function<void()>;
    /// Runs `work` (anywhere), then `onDoneOnMainThread` on the main thread, exactly once each.
    using Executor = std::function<void(Work work, Work onDoneOnMainThread)>;
    using Snapshots = std::vector<std::shared_ptr<const GridGraphSnapshot>>;
    using Delivery = std::function<void(std::shared_ptr<const Path>)>;

    PathfindingService() = default;

    /// Appends a graph; its index is the number of graphs before it.
    GridGraph& AddGraph(std::string name);
    int GraphCount() const { return int(_graphs.size()); }
    GridGraph* Graph(int index) const;
    GridGraph* Graph(GraphsType type) const { return Graph(int(type)); }
    /// Index of the graph with that name, -1 when there is none.
    int GraphIndex(const std::string& name) const;
    /// A mask selecting the named graph only (selecting nothing for an unknown name).
    GraphMask MaskFromGraphName(const std::string& name) const;
    /// The first graph of the list, the walking graph; null when there is none.
    GridGraph* FirstGridGraph() const { return Graph(0); }

    /// Null restores the default (the scene's worker pool, or the next frame on the main thread).
    void SetExecutor(Executor executor) { _executor = std::move(executor); }

    /// Searches from `start` to `end` on the graphs of `mask` as they are now; `deliver` gets
    /// the result on the main thread, once.
    void Submit(Engine::Vec3 start, Engine::Vec3 end, GraphMask mask, Delivery deliver);

    /// Every graph's latest snapshot, in index order.
    Snapshots CurrentSnapshots() const;

    /// The search itself: thread-safe, reads nothing but its arguments.
    ///
    /// The graph is the one in the mask whose nearest walkable node is nearest the start point
    /// (the lower index on a tie); the walk starts on that node. When the end point's node is
    /// blocked or in another area, the path ends at the node of the start's area nearest the
    /// end point.
    static Path ComputePath(const Snapshots& graphs, GraphMask mask, Engine::Vec3 start, Engine::Vec3 end);

    /// Searches queued for the next frame (without an executor or a worker pool).
    std::size_t QueuedCount() const { return _nextFrame.size(); }

protected:
    void OnUpdate(float dt) override;

private:
    struct Job {
        Work work;
        Work done;
    };
    std::vector<std::unique_ptr<GridGraph>> _graphs;
    Executor _executor;
    std::vector<Job> _nextFrame;
};
