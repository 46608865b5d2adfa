#pragma once
// A convex outline made by the root. Agents keep the outline itself, so a shape may be destroyed while
// agents of it live on; meshes keep their per-shape data under the outline's serial.

#include "platform/pathfinding/PathFinding.h"
#include "platform/pathfinding/PathGeometry.h"

#include <memory>

namespace pathfinding {

struct ShapeOutline
{
    uint64_t serial = 0;
    Polygon outline;   // counter-clockwise, around the agent's position
    Polygon reflected; // -outline: what an obstacle is grown by for this shape
};

class Shape final : public iPathShape
{
public:
    // Null when the coordinates are not a convex outline of kMinVertices..kMaxVertices within
    // +-kMaxShapeCoordinate.
    static Shape* Create(int32_t vertexCount, const int32_t* coordinates);
    ~Shape();

    void Destroy() override;

    const std::shared_ptr<const ShapeOutline>& GetOutline() const { return m_outline; }

    static constexpr int32_t kMinVertices = 3;
    static constexpr int32_t kMaxVertices = 64;

private:
    explicit Shape(std::shared_ptr<const ShapeOutline> outline);

    std::shared_ptr<const ShapeOutline> m_outline;
};

} // namespace pathfinding
