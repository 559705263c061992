#include "frogs/GridAStar.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "frogs/GridGraphSnapshot.h"

namespace {

// Costs in fixed point, 2^32 to a straight step: integer sums are exact and compare fast, and
// the diagonal's rounding (about 1e-10 of a step) cannot make a path found by the search longer
// than the optimal one by a measurable amount even after millions of steps.
constexpr std::uint64_t STRAIGHT = std::uint64_t(1) << 32;
constexpr std::uint64_t DIAGONAL = 6074001000ull;  // √2 × 2^32, rounded
constexpr std::uint64_t COST[GridGraphSnapshot::DIRECTIONS] = {STRAIGHT, STRAIGHT, STRAIGHT, STRAIGHT,
                                                               DIAGONAL, DIAGONAL, DIAGONAL, DIAGONAL};

struct NodeState {
    std::uint64_t g;
    std::int32_t parent;  // padded index
    std::uint32_t stamp;  // 2 × generation while open, 2 × generation + 1 once closed
};

/// A heap entry's order is one integer: f quantised to 2^-20 of a step in the high 48 bits, and
/// the low 16 bits of the inverted depth (whole steps of g) below, so equal f puts deeper nodes
/// first. f is always a + b·√2 for whole a and b, and two such values closer than 2^-20 need b
/// to differ by more than about 370,000 diagonal steps, so the quantisation never reorders
/// distinct costs of any path shorter than that; only the tie-break wraps, which costs at most
/// a few extra expansions. An f beyond 2^28 steps saturates (no grid we load comes near).
struct HeapEntry {
    std::uint64_t key;
    std::int64_t node;
};

inline std::uint64_t Key(std::uint64_t f, std::uint64_t g) {
    constexpr std::uint64_t MAX_F = std::uint64_t(1) << 60;
    const std::uint64_t high = f >= MAX_F ? ((std::uint64_t(1) << 48) - 1) : (f >> 12);
    return (high << 16) | (~(g >> 32) & 0xFFFFu);
}

/// True when `a` should leave the heap after `b`.
inline bool After(const HeapEntry& a, const HeapEntry& b) {
    return a.key > b.key;
}

/// One thread's reusable search arrays.
struct Scratch {
    std::vector<NodeState> states;
    std::vector<HeapEntry> heap;
    std::uint32_t generation = 0;

    void Grow(std::size_t count) {
        if (states.size() < count) {
            states.resize(count, NodeState{0, -1, 0});
        }
    }

    /// Starts a search over `count` padded nodes; returns the generation to stamp with.
    std::uint32_t Begin(std::size_t count) {
        Grow(count);
        if (generation >= 0x7FFFFFFEu) {
            // Stamps would wrap: forget every old entry once.
            for (auto& s : states) {
                s.stamp = 0;
            }
            generation = 0;
        }
        heap.clear();
        return ++generation;
    }

    void Push(HeapEntry e) {
        heap.push_back(e);
        std::size_t i = heap.size() - 1;
        while (i > 0) {
            const std::size_t parent = (i - 1) / 2;
            if (!After(heap[parent], e)) {
                break;
            }
            heap[i] = heap[parent];
            i = parent;
        }
        heap[i] = e;
    }

    HeapEntry Pop() {
        const HeapEntry top = heap.front();
        const HeapEntry last = heap.back();
        heap.pop_back();
        const std::size_t n = heap.size();
        if (n > 0) {
            std::size_t i = 0;
            for (;;) {
                std::size_t child = 2 * i + 1;
                if (child >= n) {
                    break;
                }
                child += (child + 1 < n && After(heap[child], heap[child + 1])) ? 1 : 0;
                if (!After(last, heap[child])) {
                    break;
                }
                heap[i] = heap[child];
                i = child;
            }
            heap[i] = last;
        }
        return top;
    }
};

thread_local Scratch t_scratch;

inline std::uint64_t Octile(int dx, int dy) {
    dx = std::abs(dx);
    dy = std::abs(dy);
    const int lo = std::min(dx, dy);
    const int hi = std::max(dx, dy);
    return std::uint64_t(hi) * STRAIGHT + std::uint64_t(lo) * (DIAGONAL - STRAIGHT);
}

}  // namespace

void GridAStar::Reserve(const GridGraphSnapshot& graph) {
    Scratch& s = t_scratch;
    s.Grow(std::size_t(graph.PaddedCount()));
    s.heap.reserve(std::size_t(graph.PaddedWidth()) * 16);
}

GridAStar::Result GridAStar::FindPath(const GridGraphSnapshot& graph, int startNode, int goalNode) {
    Result result;
    FindPath(graph, startNode, goalNode, result);
    return result;
}

void GridAStar::FindPath(const GridGraphSnapshot& graph, int startNode, int goalNode, Result& result) {
    result.found = false;
    result.nodes.clear();
    result.length = 0.0;
    result.nodesExpanded = 0;
    const std::int32_t area = graph.Area(startNode);
    if (area == 0 || area != graph.Area(goalNode)) {
        return;
    }

    Scratch& s = t_scratch;
    const std::uint32_t generation = s.Begin(std::size_t(graph.PaddedCount()));
    const std::uint32_t openStamp = generation * 2;
    const std::uint32_t closedStamp = openStamp + 1;
    const int pw = graph.PaddedWidth();
    const std::uint8_t* moves = graph.PaddedMoves();
    const int* offsets = graph.PaddedOffsets();
    NodeState* states = s.states.data();

    const int start = graph.PaddedOf(startNode);
    const int goal = graph.PaddedOf(goalNode);
    const int gx = goal % pw;
    const int gy = goal / pw;

    states[start] = {0, -1, openStamp};
    s.Push({Key(Octile(start % pw - gx, start / pw - gy), 0), start});
    int expanded = 0;
    bool found = false;
    while (!s.heap.empty()) {
        const HeapEntry top = s.Pop();
        NodeState& current = states[top.node];
        if (current.stamp == closedStamp) {
            // A stale entry: the node came back cheaper later, was popped first and is done.
            continue;
        }
        current.stamp = closedStamp;
        ++expanded;
        if (top.node == std::int64_t(goal)) {
            found = true;
            break;
        }
        const int node = int(top.node);
        const int cx = node % pw;
        const int cy = node / pw;
        unsigned m = moves[node];
        while (m != 0) {
            const int d = std::countr_zero(m);
            m &= m - 1;
            const int nb = node + offsets[d];
            const std::uint64_t g = current.g + COST[d];
            NodeState& next = states[nb];
            if (next.stamp == closedStamp) {
                continue;  // the octile heuristic is consistent: closed nodes are final
            }
            if (next.stamp != openStamp || g < next.g) {
                next = {g, node, openStamp};
                const int nx = cx + GridGraphSnapshot::DX[d];
                const int ny = cy + GridGraphSnapshot::DY[d];
                s.Push({Key(g + Octile(nx - gx, ny - gy), g), nb});
            }
        }
    }
    result.nodesExpanded = expanded;
    if (!found) {
        return;
    }

    // Walk back from the goal; count straight and diagonal steps so the length is exact.
    int straight = 0;
    int diagonal = 0;
    for (int p = goal; p != -1; p = states[p].parent) {
        const int parent = states[p].parent;
        if (parent != -1) {
            const int step = std::abs(p - parent);
            (step == 1 || step == pw ? straight : diagonal) += 1;
        }
        result.nodes.push_back(graph.NodeOfPadded(p));
    }
    std::reverse(result.nodes.begin(), result.nodes.end());
    result.found = true;
    result.length = double(straight) + GridGraphSnapshot::SQRT2 * double(diagonal);
}
