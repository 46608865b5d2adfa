#pragma once
// A collision context: the obstacle agents of one mesh, in the order they were added (queries see them in
// that order, so results do not depend on addresses). Agents are held by plain pointers: an agent that is
// destroyed takes itself out of every context first, and a context destroyed first lets go of its agents.

#include "platform/pathfinding/PathFinding.h"

#include <vector>

namespace pathfinding {

class Agent;
class Mesh;

class Context final : public iPathContext
{
public:
    explicit Context(Mesh* mesh); // holds the mesh
    ~Context();

    bool AddAgent(iPathAgent* agent) override;
    bool RemoveAgent(iPathAgent* agent) override;
    int32_t GetAgentCount() const override;
    void Destroy() override;

    const Mesh* GetMesh() const { return m_mesh; }
    const std::vector<Agent*>& GetAgents() const { return m_agents; }
    // Called by an agent being destroyed.
    void Forget(Agent* agent);

private:
    Mesh* m_mesh;
    std::vector<Agent*> m_agents;
};

} // namespace pathfinding
