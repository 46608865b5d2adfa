/*
 * Turns a caller's coordinates into a constant outline with its mirror image and serial, and
 * registers the shape while it lives.
 */
#include "platform/pathfinding/PathShape.h"

#include "platform/pathfinding/PathRegistry.h"

namespace pathfinding {

Shape* Shape::Create(int32_t vertexCount, const int32_t* coordinates)
{
    if (!coordinates || vertexCount < kMinVertices || vertexCount > kMaxVertices)
        return nullptr;
    auto outline = std::make_shared<ShapeOutline>();
    for (int32_t i = 0; i < vertexCount; ++i) {
        // The array holds x, y pairs: six values for a triangle.
        const Point p{coordinates[2 * i], coordinates[2 * i + 1]};
        if (p.x < -kMaxShapeCoordinate || p.x > kMaxShapeCoordinate || p.y < -kMaxShapeCoordinate ||
            p.y > kMaxShapeCoordinate)
            return nullptr;
        outline->outline.push_back(p);
    }
    if (!MakeConvexPolygon(outline->outline))
        return nullptr;
    // (3, -2) becomes (-3, 2): a half turn, so the winding stays the same.
    for (const Point& p : outline->outline)
        outline->reflected.push_back({-p.x, -p.y});
    // Counts from 1 and never goes back, so a new shape cannot pick up a destroyed one's mesh
    // data.
    static uint64_t serials = 0;
    outline->serial = ++serials;
    return new Shape(std::move(outline));
}

Shape::Shape(std::shared_ptr<const ShapeOutline> outline) : m_outline(std::move(outline))
{
    GetRegistry().shapes[static_cast<const iPathShape*>(this)] = this;
}

Shape::~Shape()
{
    GetRegistry().shapes.erase(static_cast<const iPathShape*>(this));
}

void Shape::Destroy()
{
    delete this;
}

} // namespace pathfinding
