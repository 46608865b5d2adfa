#pragma once
// The answer to "where does this straight move first hit something": the blocking edge.

#include "platform/pathfinding/PathFinding.h"

namespace pathfinding {

class Collision final : public iPathCollision
{
public:
    Collision(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    ~Collision();

    void GetBlockingEdge(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const override;
    void Destroy() override;

private:
    int32_t m_edge[4];
};

} // namespace pathfinding
