#include "frogs/GridGraphSnapshot.h"

#include <cmath>
#include <limits>

std::shared_ptr<const GridGraphSnapshot> GridGraphSnapshot::Build(std::string name, GridGeometry geometry,
                                                                  const std::vector<std::uint8_t>& walkable,
                                                                  std::uint64_t version) {
    std::shared_ptr<GridGraphSnapshot> snapshot(new GridGraphSnapshot());
    snapshot->_name = std::move(name);
    snapshot->_geometry = geometry;
    snapshot->_version = version;
    const int pw = snapshot->PaddedWidth();
    for (int d = 0; d < DIRECTIONS; ++d) {
        snapshot->_offsets[d] = DY[d] * pw + DX[d];
    }
    snapshot->BuildMoves(walkable.size() == std::size_t(geometry.NodeCount()) ? walkable
                                                                              : std::vector<std::uint8_t>{});
    snapshot->LabelAreas();
    return snapshot;
}

void GridGraphSnapshot::BuildMoves(const std::vector<std::uint8_t>& walkable) {
    const int w = Width();
    const int h = Height();
    std::vector<std::uint8_t> open(std::size_t(PaddedCount()), 0);
    if (!walkable.empty()) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                open[std::size_t(Padded(x, y))] = walkable[std::size_t(NodeIndex(x, y))] != 0 ? 1 : 0;
            }
        }
    }
    _moves.assign(open.size(), 0);
    const int pw = PaddedWidth();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int p = Padded(x, y);
            if (!open[std::size_t(p)]) {
                continue;
            }
            const bool e = open[std::size_t(p + 1)];
            const bool wst = open[std::size_t(p - 1)];
            const bool n = open[std::size_t(p + pw)];
            const bool s = open[std::size_t(p - pw)];
            std::uint8_t m = 0;
            m |= e ? 1u : 0u;
            m |= wst ? 2u : 0u;
            m |= n ? 4u : 0u;
            m |= s ? 8u : 0u;
            // A diagonal step needs both orthogonal neighbours: frogs never squeeze past a corner.
            m |= (n && e && open[std::size_t(p + pw + 1)]) ? 16u : 0u;
            m |= (n && wst && open[std::size_t(p + pw - 1)]) ? 32u : 0u;
            m |= (s && e && open[std::size_t(p - pw + 1)]) ? 64u : 0u;
            m |= (s && wst && open[std::size_t(p - pw - 1)]) ? 128u : 0u;
            _moves[std::size_t(p)] = m;
            // Walkable nodes get area -1 until labelled; the move mask alone cannot tell an
            // isolated walkable node (no moves) from a blocked one.
        }
    }
    _area.assign(open.size(), 0);
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (open[i]) {
            _area[i] = -1;
        }
    }
}

void GridGraphSnapshot::LabelAreas() {
    // Moves are symmetric (a diagonal needs the same two orthogonal neighbours from either
    // end), so a flood fill over them gives the connected areas.
    std::vector<int> stack;
    _walkableNodes.clear();
    _areaCount = 0;
    const int w = Width();
    const int h = Height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int p = Padded(x, y);
            if (_area[std::size_t(p)] == 0) {
                continue;
            }
            _walkableNodes.push_back(NodeIndex(x, y));
            if (_area[std::size_t(p)] != -1) {
                continue;
            }
            const std::int32_t label = ++_areaCount;
            _area[std::size_t(p)] = label;
            stack.push_back(p);
            while (!stack.empty()) {
                const int cur = stack.back();
                stack.pop_back();
                std::uint8_t m = _moves[std::size_t(cur)];
                for (int d = 0; m != 0; ++d, m >>= 1) {
                    if ((m & 1u) == 0) {
                        continue;
                    }
                    const int nb = cur + _offsets[d];
                    if (_area[std::size_t(nb)] == -1) {
                        _area[std::size_t(nb)] = label;
                        stack.push_back(nb);
                    }
                }
            }
        }
    }
}

Engine::Vec3 GridGraphSnapshot::NodePosition(int node) const {
    const Engine::Vec2Int c = NodeCoords(node);
    return _geometry.NodePosition(c.x, c.y);
}

int GridGraphSnapshot::NodeAt(Engine::Vec3 world) const {
    const Engine::Vec2Int c = _geometry.NearestNode(world);
    return NodeIndex(c.x, c.y);
}

std::optional<int> GridGraphSnapshot::NearestWalkable(Engine::Vec3 world, std::int32_t area) const {
    if (NodeCount() == 0 || _walkableNodes.empty()) {
        return std::nullopt;
    }
    const Engine::Vec2 p = _geometry.ToNodeSpace(world);
    const Engine::Vec2Int centre = _geometry.NearestNode(world);
    // Rings grow around the node nearest the point (clamped into the grid, so a point outside
    // starts at the edge); distances are measured from the point itself.
    auto accepts = [&](int x, int y) {
        const std::int32_t a = _area[std::size_t(Padded(x, y))];
        return a != 0 && (area == 0 || a == area);
    };
    double best = std::numeric_limits<double>::infinity();
    int bestNode = -1;
    const int maxRadius = std::max(Width(), Height());
    const double offset = std::hypot(double(p.x) - centre.x, double(p.y) - centre.y);
    for (int r = 0; r <= maxRadius; ++r) {
        // A node on ring r is at least r away from the centre node, so at least r - offset
        // from the point: once that exceeds the best distance no farther ring can win.
        if (bestNode >= 0 && double(r) - offset > best) {
            break;
        }
        const int x0 = centre.x - r;
        const int x1 = centre.x + r;
        const int y0 = centre.y - r;
        const int y1 = centre.y + r;
        auto consider = [&](int x, int y) {
            if (!_geometry.Contains(x, y) || !accepts(x, y)) {
                return;
            }
            const double d = std::hypot(double(p.x) - x, double(p.y) - y);
            const int node = NodeIndex(x, y);
            if (d < best || (d == best && node < bestNode)) {
                best = d;
                bestNode = node;
            }
        };
        if (r == 0) {
            consider(centre.x, centre.y);
            continue;
        }
        for (int x = x0; x <= x1; ++x) {
            consider(x, y0);
            consider(x, y1);
        }
        for (int y = y0 + 1; y < y1; ++y) {
            consider(x0, y);
            consider(x1, y);
        }
    }
    if (bestNode < 0) {
        return std::nullopt;
    }
    return bestNode;
}
