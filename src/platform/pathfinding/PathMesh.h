#pragma once
// A navigation mesh: the ground's convex polygons and its border (the polygon edges no other polygon
// shares). For a shape, the border and each obstacle are grown by the shape (convex outlines in the space
// of the agent's position): an agent stands where its outline lies on the ground and its position is
// inside no grown outline; a straight move is free when its segment crosses no grown outline's interior;
// a shortest path is the shortest polyline through that free space, found on the visibility graph of the
// grown outlines' corners with A* in integer lengths.
//
// Files: PathMesh.cpp (making, the interface, lifetime), PathMesh_queries.cpp (standing, moves, first
// collisions), PathMesh_search.cpp (shortest paths).

#include "platform/pathfinding/GroundFormat.h"
#include "platform/pathfinding/PathFinding.h"
#include "platform/pathfinding/PathGeometry.h"
#include "platform/pathfinding/PathShape.h"

#include <map>
#include <utility>
#include <vector>

namespace pathfinding {

class Agent;
class Context;

class Mesh final : public iPathMesh
{
public:
    // From a ground the reader accepted.
    explicit Mesh(const GroundData& ground);

    iPathContext* NewContext() override;
    void GenerateCollisionPreprocess(const iPathShape* shape) override;
    void GeneratePathfindPreprocess(const iPathShape* shape) override;
    iPathAgent* PlaceAgent(const iPathShape* shape, const sPathPosition& position) override;
    bool TestPointCollision(const iPathShape* shape, const iPathContext* context,
                            const sPathPosition& position) const override;
    bool PositionIsValid(const sPathPosition& position) const override;
    void Destroy() override;

    // Agents and contexts hold the mesh; the last release after Destroy deletes it.
    void AddRef();
    void Release();
    // Deletes the mesh whatever holds it (the root's DeleteAllObjects, after its agents and contexts).
    void ForceDelete();

    // The caller's context if it is a live context of this mesh, else null (no obstacles).
    const Context* ResolveContext(const iPathContext* handle) const;

    // Queries for `shape`, against the obstacles of `context` other than `self`.
    bool CanStand(const ShapeOutline& shape, const Context* context, const Agent* self, const Point& p) const;
    bool MoveCollides(const ShapeOutline& shape, const Context* context, const Agent* self, const Point& from,
                      const Point& to) const;
    // The grown edge a straight move enters first; false when the move is free.
    bool FirstCollision(const ShapeOutline& shape, const Context* context, const Agent* self, const Point& from,
                        const Point& to, Point& edgeStart, Point& edgeEnd) const;
    // The points of a shortest path from `from` to `to`, both included; empty when there is none.
    std::vector<Point> ShortestPath(const ShapeOutline& shape, const Context* context, const Agent* self,
                                    const Point& from, const Point& to) const;

private:
    ~Mesh();

    struct Outline
    {
        Polygon points;
        Point low, high; // bounding box
    };

    // The grown border for one shape, and the grown obstacles of one query, seen in a fixed order.
    class Blockers
    {
    public:
        const std::vector<Outline>* border = nullptr;
        std::vector<Outline> obstacles;

        // Calls `visit` on each until it returns true; true when one did.
        template <class Visit> bool Any(Visit visit) const
        {
            for (const Outline& outline : *border)
                if (visit(outline))
                    return true;
            for (const Outline& outline : obstacles)
                if (visit(outline))
                    return true;
            return false;
        }
    };

    static Outline MakeOutline(Polygon points);
    const std::vector<Outline>& GrownBorder(const ShapeOutline& shape) const;
    Blockers GetBlockers(const ShapeOutline& shape, const Context* context, const Agent* self) const;
    bool PointOnMesh(const Point& p) const;
    bool ShapeOnMesh(const ShapeOutline& shape, const Point& p) const;
    bool Stands(const ShapeOutline& shape, const Blockers& blockers, const Point& p) const;
    static bool SegmentFree(const Blockers& blockers, const Point& a, const Point& b);

    int m_references = 1; // the owner's, until Destroy
    std::vector<Outline> m_polygons;
    std::vector<std::pair<Point, Point>> m_border;
    mutable std::map<uint64_t, std::vector<Outline>> m_grownBorders; // by shape serial
};

} // namespace pathfinding
