/*
 * Keeps a blocking edge as four integers fixed at construction, and registers itself for its whole
 * lifetime so that DeleteAllObjects can still end a collision the caller has not destroyed.
 */
#include "platform/pathfinding/PathCollision.h"

#include "platform/pathfinding/PathRegistry.h"

namespace pathfinding {

Collision::Collision(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : m_edge{x1, y1, x2, y2}
{
    GetRegistry().collisions[static_cast<const iPathCollision*>(this)] = this;
}

Collision::~Collision()
{
    GetRegistry().collisions.erase(static_cast<const iPathCollision*>(this));
}

void Collision::GetBlockingEdge(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    x1 = m_edge[0];
    y1 = m_edge[1];
    x2 = m_edge[2];
    y2 = m_edge[3];
}

void Collision::Destroy()
{
    delete this;
}

} // namespace pathfinding
