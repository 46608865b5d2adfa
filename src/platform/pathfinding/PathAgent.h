#pragma once
// An agent: a shape standing at an integer position of a mesh. It may serve as an obstacle in any number
// of the mesh's contexts; it remembers them so that destroying it takes it out of each.

#include "platform/pathfinding/PathFinding.h"
#include "platform/pathfinding/PathGeometry.h"
#include "platform/pathfinding/PathShape.h"

#include <memory>
#include <vector>

namespace pathfinding {

class Context;
class Mesh;

class Agent final : public iPathAgent
{
public:
    Agent(Mesh* mesh, std::shared_ptr<const ShapeOutline> shape, const Point& position); // holds the mesh
    ~Agent();

    iPathMesh* GetMesh() const override;
    sPathPosition GetPosition() const override;
    bool TestCollisionTo(const iPathContext* context, const sPathPosition& target) const override;
    iPathCollision* FirstCollisionTo(const iPathContext* context, int32_t x, int32_t y) const override;
    iPathRoute* FindShortestPathTo(const iPathContext* context, const sPathPosition& target) const override;
    void AdvanceAlongPath(iPathRoute* route, double distance, const iPathContext* context) override;
    void Destroy() override;

    const Mesh* GetMeshObject() const { return m_mesh; }
    const ShapeOutline& GetShape() const { return *m_shape; }
    const Point& GetPoint() const { return m_position; }
    // The shape's outline where the agent stands.
    Polygon GetPlacedOutline() const;

    void JoinedContext(Context* context);
    void LeftContext(Context* context);

private:
    // Where the agent ends after moving `remaining` (1/kLengthScale units) from `from` toward `to`,
    // which lie `length` apart: the nearest integer point it can stand on.
    Point StepToward(const Point& from, const Point& to, int64_t remaining, int64_t length,
                     const Context* context) const;

    Mesh* m_mesh;
    std::shared_ptr<const ShapeOutline> m_shape;
    Point m_position;
    std::vector<Context*> m_contexts;
};

} // namespace pathfinding
