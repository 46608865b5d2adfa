/*
 * Moves a shape over a mesh and answers collision and path questions from where it stands. Queries
 * resolve the caller's context handle through the mesh, hand the geometry to it, and wrap the
 * answer in a new object that the caller ends with Destroy. Advancing consumes a route's points in
 * place, so the route and the agent's position change together. The agent holds a reference on its
 * mesh and is linked both ways with its contexts; construction and destruction keep the registry,
 * the contexts and the mesh count in step.
 */
#include "platform/pathfinding/PathAgent.h"

#include "platform/pathfinding/PathCollision.h"
#include "platform/pathfinding/PathContext.h"
#include "platform/pathfinding/PathMesh.h"
#include "platform/pathfinding/PathRegistry.h"
#include "platform/pathfinding/PathRoute.h"

#include <algorithm>
#include <cmath>

namespace pathfinding {

namespace {

sPathPosition ToPosition(const Point& p)
{
    return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), 0};
}

// round(numerator / denominator), halves away from zero (denominator > 0).
int64_t RoundedQuotient(int64_t numerator, int64_t denominator)
{
    // Doubling first keeps the half exact in integers: for -5 / 2, twice is -10 and the result is
    // -((10 + 2) / 4) = -3, while 5 / 2 gives 3. The negative branch negates first because integer
    // division truncates toward zero.
    const int64_t twice = 2 * numerator;
    return twice >= 0 ? (twice + denominator) / (2 * denominator) : -((-twice + denominator) / (2 * denominator));
}

} // namespace

Agent::Agent(Mesh* mesh, std::shared_ptr<const ShapeOutline> shape, const Point& position)
    : m_mesh(mesh), m_shape(std::move(shape)), m_position(position)
{
    m_mesh->AddRef();
    // The key is the interface pointer, the same address callers pass back as a handle, so Find
    // can match it without dereferencing it.
    GetRegistry().agents[static_cast<const iPathAgent*>(this)] = this;
}

Agent::~Agent()
{
    GetRegistry().agents.erase(static_cast<const iPathAgent*>(this));
    // Forget edits only the context's list and does not call LeftContext, so m_contexts stays
    // unchanged during this loop.
    for (Context* context : m_contexts)
        context->Forget(this);
    // Comes last because this may be the final reference, and the mesh then deletes itself.
    m_mesh->Release();
}

iPathMesh* Agent::GetMesh() const
{
    return m_mesh;
}

sPathPosition Agent::GetPosition() const
{
    return ToPosition(m_position);
}

bool Agent::TestCollisionTo(const iPathContext* context, const sPathPosition& target) const
{
    RecordAsked(target);
    return m_mesh->MoveCollides(*m_shape, m_mesh->ResolveContext(context), this, m_position, {target.x, target.y});
}

iPathCollision* Agent::FirstCollisionTo(const iPathContext* context, int32_t x, int32_t y) const
{
    RecordAsked({x, y, 0});
    Point start, end;
    if (!m_mesh->FirstCollision(*m_shape, m_mesh->ResolveContext(context), this, m_position, {x, y}, start, end))
        return nullptr;
    return new Collision(static_cast<int32_t>(start.x), static_cast<int32_t>(start.y), static_cast<int32_t>(end.x),
                         static_cast<int32_t>(end.y));
}

iPathRoute* Agent::FindShortestPathTo(const iPathContext* context, const sPathPosition& target) const
{
    RecordAsked(target);
    const std::vector<Point> points =
        m_mesh->ShortestPath(*m_shape, m_mesh->ResolveContext(context), this, m_position, {target.x, target.y});
    if (points.empty())
        return nullptr;
    std::vector<sPathPosition> positions;
    for (const Point& p : points)
        positions.push_back(ToPosition(p));
    return new Route(std::move(positions));
}

void Agent::AdvanceAlongPath(iPathRoute* handle, double distance, const iPathContext* handleContext)
{
    Route* route = Find(GetRegistry().routes, handle);
    // The negated comparison also turns away NaN, which would pass a plain distance <= 0 test and
    // reach llround.
    if (!route || !(distance > 0.0) || route->GetPoints().empty())
        return;
    const Context* context = m_mesh->ResolveContext(handleContext);
    std::vector<sPathPosition>& points = route->GetPoints();
    // Whole units of 1/kLengthScale; a distance beyond any ground is as good as the whole path.
    int64_t remaining = std::llround(std::min(distance, 1e12) * static_cast<double>(kLengthScale));
    // The walk is measured from where the agent stands now, which need not be where the route was
    // computed from.
    points[0] = ToPosition(m_position);
    while (points.size() >= 2 && remaining > 0) {
        const Point next{points[1].x, points[1].y};
        const int64_t length = ScaledLengthFloor(m_position, next);
        // For distance 10 (640 scaled) from (0,0) via (6,0) to (6,8), the first leg costs 384 and
        // leaves 256 of the 512 needed for the second, so the step ends at (6,4). A repeated point
        // has length 0 and is dropped here, which keeps StepToward from dividing by zero.
        if (remaining >= length) { // reaches the next point exactly
            remaining -= length;
            m_position = next;
            // The reached point becomes point 0, so the route still starts at the agent. At the
            // last point the loop ends and leftover distance is discarded.
            points.erase(points.begin());
            continue;
        }
        m_position = StepToward(m_position, next, remaining, length, context);
        points[0] = ToPosition(m_position);
        break;
    }
}

Point Agent::StepToward(const Point& from, const Point& to, int64_t remaining, int64_t length,
                        const Context* context) const
{
    const int64_t dx = to.x - from.x, dy = to.y - from.y;
    const Point nearest{from.x + RoundedQuotient(dx * remaining, length),
                        from.y + RoundedQuotient(dy * remaining, length)};
    if (m_mesh->CanStand(*m_shape, context, this, nearest))
        return nearest;
    // The path runs along grown outlines: rounding may fall just inside one, so take the nearby integer
    // point that stands, if any, in a fixed order.
    for (const int64_t ox : {int64_t(0), int64_t(-1), int64_t(1)})
        for (const int64_t oy : {int64_t(0), int64_t(-1), int64_t(1)}) {
            // Around (6,4) the order is (6,4) again, (6,3), (6,5), then the same three y values
            // for x = 5 and x = 7. The fixed order makes equal inputs give equal positions.
            const Point candidate{nearest.x + ox, nearest.y + oy};
            if (m_mesh->CanStand(*m_shape, context, this, candidate))
                return candidate;
        }
    return nearest;
}

void Agent::Destroy()
{
    delete this;
}

Polygon Agent::GetPlacedOutline() const
{
    Polygon placed;
    // Shifting every vertex by the same amount keeps the turning order, so the result can go
    // straight into the polygon functions.
    for (const Point& v : m_shape->outline)
        placed.push_back({m_position.x + v.x, m_position.y + v.y});
    return placed;
}

void Agent::JoinedContext(Context* context)
{
    // Does not look for duplicates; Context::AddAgent has already refused an agent it holds.
    m_contexts.push_back(context);
}

void Agent::LeftContext(Context* context)
{
    m_contexts.erase(std::remove(m_contexts.begin(), m_contexts.end(), context), m_contexts.end());
}

} // namespace pathfinding
