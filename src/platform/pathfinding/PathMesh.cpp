/*
 * Turns ground data into convex polygons plus the border edges around them, and prepares the
 * outlines that block a given shape. Border edges grown by a shape are cached per shape, while
 * obstacles are grown afresh from the context's agents. Handles from callers are looked up in the
 * registry before use. The mesh counts references, so agents and contexts can outlast the caller's
 * Destroy.
 */
#include "platform/pathfinding/PathMesh.h"

#include "platform/pathfinding/PathAgent.h"
#include "platform/pathfinding/PathContext.h"
#include "platform/pathfinding/PathRegistry.h"

#include <algorithm>

namespace pathfinding {

Mesh::Mesh(const GroundData& ground)
{
    // An edge named by one polygon only is part of the border; order of first appearance keeps it stable.
    std::map<std::pair<int32_t, int32_t>, int> uses;
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (const std::vector<int32_t>& polygon : ground.polygons) {
        Polygon points;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const GroundVertex& v = ground.vertices[static_cast<size_t>(polygon[i])];
            points.push_back({v.x, v.y});
            const int32_t a = polygon[i];
            const int32_t b = polygon[(i + 1) % polygon.size()];
            // Ordering the two indices makes an edge match whichever way a polygon runs along it:
            // triangles 0,1,2 and 2,1,3 both count {1,2}, which is therefore interior.
            const std::pair<int32_t, int32_t> key{std::min(a, b), std::max(a, b)};
            if (uses[key]++ == 0)
                edges.push_back(key);
        }
        MakeConvexPolygon(points); // counter-clockwise (the reader has checked it is convex)
        m_polygons.push_back(MakeOutline(std::move(points)));
    }
    for (const std::pair<int32_t, int32_t>& edge : edges) {
        if (uses[edge] != 1)
            continue;
        const GroundVertex& a = ground.vertices[static_cast<size_t>(edge.first)];
        const GroundVertex& b = ground.vertices[static_cast<size_t>(edge.second)];
        m_border.push_back({{a.x, a.y}, {b.x, b.y}});
    }
    GetRegistry().meshes[static_cast<const iPathMesh*>(this)] = this;
}

Mesh::~Mesh()
{
    GetRegistry().meshes.erase(static_cast<const iPathMesh*>(this));
}

iPathContext* Mesh::NewContext()
{
    return new Context(this);
}

void Mesh::GenerateCollisionPreprocess(const iPathShape* handle)
{
    // Called for its side effect of filling the cache; the returned outlines are not needed here.
    if (const Shape* shape = Find(GetRegistry().shapes, handle))
        GrownBorder(*shape->GetOutline());
}

void Mesh::GeneratePathfindPreprocess(const iPathShape* handle)
{
    GenerateCollisionPreprocess(handle); // paths search the same grown outlines
}

iPathAgent* Mesh::PlaceAgent(const iPathShape* handle, const sPathPosition& position)
{
    RecordAsked(position);
    const Shape* shape = Find(GetRegistry().shapes, handle);
    const Point p{position.x, position.y};
    // Null for the context and the agent means that only the mesh decides, so an agent may be
    // placed overlapping others.
    if (!shape || !CanStand(*shape->GetOutline(), nullptr, nullptr, p))
        return nullptr;
    return new Agent(this, shape->GetOutline(), p);
}

bool Mesh::TestPointCollision(const iPathShape* handle, const iPathContext* context,
                              const sPathPosition& position) const
{
    RecordAsked(position);
    const Shape* shape = Find(GetRegistry().shapes, handle);
    // An unknown shape counts as colliding.
    return !shape || !CanStand(*shape->GetOutline(), ResolveContext(context), nullptr, {position.x, position.y});
}

bool Mesh::PositionIsValid(const sPathPosition& position) const
{
    RecordAsked(position);
    return PointOnMesh({position.x, position.y});
}

void Mesh::Destroy()
{
    // Gives up one reference rather than deleting, since agents and contexts may still point here.
    Release();
}

void Mesh::AddRef()
{
    ++m_references;
}

void Mesh::Release()
{
    // No member may be touched after this, and callers must treat their pointer as gone.
    if (--m_references == 0)
        delete this;
}

void Mesh::ForceDelete()
{
    // Ignores the count, so it is meant for teardown, after agents and contexts have released the
    // mesh.
    delete this;
}

const Context* Mesh::ResolveContext(const iPathContext* handle) const
{
    const Context* context = Find(GetRegistry().contexts, handle);
    // An unknown context or one of another mesh becomes null, which queries treat as having no
    // obstacles.
    return context && context->GetMesh() == this ? context : nullptr;
}

Mesh::Outline Mesh::MakeOutline(Polygon points)
{
    Outline outline;
    // Starting from a real vertex keeps the origin out of the bounding box unless the outline
    // reaches it.
    outline.low = outline.high = points.empty() ? Point{} : points[0];
    for (const Point& p : points) {
        outline.low = {std::min(outline.low.x, p.x), std::min(outline.low.y, p.y)};
        outline.high = {std::max(outline.high.x, p.x), std::max(outline.high.y, p.y)};
    }
    outline.points = std::move(points);
    return outline;
}

const std::vector<Mesh::Outline>& Mesh::GrownBorder(const ShapeOutline& shape) const
{
    // The border never changes after construction, so the result for a shape's serial stays valid
    // for the mesh's lifetime.
    const auto found = m_grownBorders.find(shape.serial);
    if (found != m_grownBorders.end())
        return found->second;
    std::vector<Outline>& grown = m_grownBorders[shape.serial];
    // Growing an edge by the reflected outline reduces the question of whether the shape overlaps
    // the edge to whether its position lies inside the grown polygon.
    for (const std::pair<Point, Point>& edge : m_border)
        grown.push_back(MakeOutline(MinkowskiSum({edge.first, edge.second}, shape.reflected)));
    return grown;
}

Mesh::Blockers Mesh::GetBlockers(const ShapeOutline& shape, const Context* context, const Agent* self) const
{
    Blockers blockers;
    // Points into the cache instead of copying, so Blockers must not outlive the mesh.
    blockers.border = &GrownBorder(shape);
    if (!context)
        return blockers;
    for (const Agent* obstacle : context->GetAgents())
        if (obstacle != self)
            blockers.obstacles.push_back(MakeOutline(MinkowskiSum(obstacle->GetPlacedOutline(), shape.reflected)));
    return blockers;
}

} // namespace pathfinding
