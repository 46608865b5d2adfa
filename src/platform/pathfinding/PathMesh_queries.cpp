// Standing, straight moves and first collisions of a shape on the mesh.

#include "platform/pathfinding/PathMesh.h"

#include <algorithm>

namespace pathfinding {

namespace {

// The open box around `low`..`high` contains p (only then can the open outline contain it).
bool InsideBox(const Point& low, const Point& high, const Point& p)
{
    return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y;
}

bool BoxesMeet(const Point& low, const Point& high, const Point& a, const Point& b)
{
    return std::max(a.x, b.x) > low.x && std::min(a.x, b.x) < high.x && std::max(a.y, b.y) > low.y &&
           std::min(a.y, b.y) < high.y;
}

} // namespace

bool Mesh::PointOnMesh(const Point& p) const
{
    if (!InWorld(p.x, p.y))
        return false;
    for (const Outline& polygon : m_polygons)
        if (p.x >= polygon.low.x && p.x <= polygon.high.x && p.y >= polygon.low.y && p.y <= polygon.high.y &&
            ContainsPoint(polygon.points, p))
            return true;
    return false;
}

bool Mesh::ShapeOnMesh(const ShapeOutline& shape, const Point& p) const
{
    if (!InWorld(p.x, p.y))
        return false;
    for (const Point& v : shape.outline)
        if (!PointOnMesh({p.x + v.x, p.y + v.y}))
            return false;
    return true;
}

bool Mesh::Stands(const ShapeOutline& shape, const Blockers& blockers, const Point& p) const
{
    if (!ShapeOnMesh(shape, p))
        return false;
    const Polygon point{p};
    return !blockers.Any([&](const Outline& blocker) {
        return InsideBox(blocker.low, blocker.high, p) && InteriorsOverlap(point, blocker.points);
    });
}

bool Mesh::SegmentFree(const Blockers& blockers, const Point& a, const Point& b)
{
    const Polygon segment = a == b ? Polygon{a} : Polygon{a, b};
    return !blockers.Any([&](const Outline& blocker) {
        return BoxesMeet(blocker.low, blocker.high, a, b) && InteriorsOverlap(segment, blocker.points);
    });
}

bool Mesh::CanStand(const ShapeOutline& shape, const Context* context, const Agent* self, const Point& p) const
{
    return Stands(shape, GetBlockers(shape, context, self), p);
}

bool Mesh::MoveCollides(const ShapeOutline& shape, const Context* context, const Agent* self, const Point& from,
                        const Point& to) const
{
    // The grown border keeps a shape around its position inside the ground; the end is asked as well for
    // shapes that do not surround their position.
    return !ShapeOnMesh(shape, to) || !SegmentFree(GetBlockers(shape, context, self), from, to);
}

bool Mesh::FirstCollision(const ShapeOutline& shape, const Context* context, const Agent* self, const Point& from,
                          const Point& to, Point& edgeStart, Point& edgeEnd) const
{
    // Entry tests stay within 64 bits for any int32 target: the outlines themselves are bounded.
    bool found = false;
    Entry first;
    const Polygon* firstOutline = nullptr;
    const Blockers blockers = GetBlockers(shape, context, self);
    blockers.Any([&](const Outline& blocker) {
        Entry entry;
        if (!BoxesMeet(blocker.low, blocker.high, from, to) || !FirstEntry(blocker.points, from, to, entry))
            return false;
        // The earliest entry wins; on a tie the outline met first in the fixed order.
        if (!found || CompareFractions(entry.numerator, entry.denominator, first.numerator, first.denominator) < 0) {
            first = entry;
            firstOutline = &blocker.points;
            found = true;
        }
        return false;
    });
    if (!found)
        return false;
    edgeStart = (*firstOutline)[first.edge];
    edgeEnd = (*firstOutline)[(first.edge + 1) % firstOutline->size()];
    return true;
}

} // namespace pathfinding
