// Shortest paths: A* over the visibility graph of the grown outlines' corners. Edge costs are lengths
// rounded up and the estimate is the straight length rounded down (both in 1/kLengthScale units), so the
// estimate never overstates and the search stays exact; ties go to the lower node number, and nodes are
// numbered in the fixed order of the outlines, so equal alternatives resolve the same way everywhere.

#include "platform/pathfinding/PathMesh.h"

#include <limits>
#include <set>

namespace pathfinding {

std::vector<Point> Mesh::ShortestPath(const ShapeOutline& shape, const Context* context, const Agent* self,
                                      const Point& from, const Point& to) const
{
    const Blockers blockers = GetBlockers(shape, context, self);
    if (!Stands(shape, blockers, from) || !Stands(shape, blockers, to))
        return {};
    if (SegmentFree(blockers, from, to))
        return {from, to};

    // Nodes: the start (0), the goal (1) and every corner an agent can stand on.
    std::vector<Point> nodes{from, to};
    std::set<std::pair<int64_t, int64_t>> seen{{from.x, from.y}, {to.x, to.y}};
    blockers.Any([&](const Outline& blocker) {
        for (const Point& corner : blocker.points)
            if (seen.insert({corner.x, corner.y}).second && Stands(shape, blockers, corner))
                nodes.push_back(corner);
        return false;
    });

    constexpr int64_t kUnreached = std::numeric_limits<int64_t>::max();
    const size_t count = nodes.size();
    std::vector<int64_t> cost(count, kUnreached);
    std::vector<size_t> previous(count, count);
    std::vector<bool> done(count, false);
    std::set<std::pair<int64_t, size_t>> open; // (cost + estimate, node)
    cost[0] = 0;
    open.insert({ScaledLengthFloor(from, to), 0});
    while (!open.empty()) {
        const size_t node = open.begin()->second;
        open.erase(open.begin());
        if (done[node])
            continue;
        done[node] = true;
        if (node == 1)
            break;
        for (size_t next = 0; next < count; ++next) {
            if (done[next])
                continue;
            const int64_t through = cost[node] + ScaledLengthCeil(nodes[node], nodes[next]);
            if (through >= cost[next] || !SegmentFree(blockers, nodes[node], nodes[next]))
                continue;
            if (cost[next] != kUnreached)
                open.erase({cost[next] + ScaledLengthFloor(nodes[next], to), next});
            cost[next] = through;
            previous[next] = node;
            open.insert({through + ScaledLengthFloor(nodes[next], to), next});
        }
    }
    if (!done[1])
        return {};
    std::vector<Point> path;
    for (size_t node = 1; node != count; node = previous[node])
        path.insert(path.begin(), nodes[node]);
    return path;
}

} // namespace pathfinding
