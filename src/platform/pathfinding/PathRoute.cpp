/*
 * Keeps a route registered under its interface pointer while it lives and hands out its points by
 * index.
 */
#include "platform/pathfinding/PathRoute.h"

#include "platform/pathfinding/PathRegistry.h"

namespace pathfinding {

Route::Route(std::vector<sPathPosition> points) : m_points(std::move(points))
{
    GetRegistry().routes[static_cast<const iPathRoute*>(this)] = this;
}

Route::~Route()
{
    GetRegistry().routes.erase(static_cast<const iPathRoute*>(this));
}

int32_t Route::GetPointCount() const
{
    return static_cast<int32_t>(m_points.size());
}

bool Route::GetPoint(int32_t index, sPathPosition& out) const
{
    // A refused index leaves `out` untouched.
    if (index < 0 || static_cast<size_t>(index) >= m_points.size())
        return false;
    out = m_points[static_cast<size_t>(index)];
    return true;
}

void Route::Destroy()
{
    // The destructor unregisters the route, so later lookups of its handle fail.
    delete this;
}

} // namespace pathfinding
