#pragma once
// A shortest path as its points, from where the agent stood to the goal. Advancing an agent along it
// rewrites its first point and drops the points passed.

#include "platform/pathfinding/PathFinding.h"

#include <vector>

namespace pathfinding {

class Route final : public iPathRoute
{
public:
    explicit Route(std::vector<sPathPosition> points);
    ~Route();

    int32_t GetPointCount() const override;
    bool GetPoint(int32_t index, sPathPosition& out) const override;
    void Destroy() override;

    std::vector<sPathPosition>& GetPoints() { return m_points; }

private:
    std::vector<sPathPosition> m_points;
};

} // namespace pathfinding
