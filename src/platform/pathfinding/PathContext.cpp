/*
 * Keeps the list of obstacle agents for one mesh and mirrors each membership in the agent's own
 * list. Adding and removing update both sides; when either object is destroyed, it tells the other
 * to drop the link, so neither is left with a dangling pointer. The context also holds a reference
 * that keeps its mesh alive.
 */
#include "platform/pathfinding/PathContext.h"

#include "platform/pathfinding/PathAgent.h"
#include "platform/pathfinding/PathMesh.h"
#include "platform/pathfinding/PathRegistry.h"

#include <algorithm>

namespace pathfinding {

Context::Context(Mesh* mesh) : m_mesh(mesh)
{
    m_mesh->AddRef();
    GetRegistry().contexts[static_cast<const iPathContext*>(this)] = this;
}

Context::~Context()
{
    GetRegistry().contexts.erase(static_cast<const iPathContext*>(this));
    // LeftContext changes only the agent's list, so m_agents is stable while it is walked.
    for (Agent* agent : m_agents)
        agent->LeftContext(this);
    m_mesh->Release();
}

bool Context::AddAgent(iPathAgent* handle)
{
    Agent* agent = Find(GetRegistry().agents, handle);
    // An agent held twice would be counted and grown twice as an obstacle.
    if (!agent || agent->GetMeshObject() != m_mesh ||
        std::find(m_agents.begin(), m_agents.end(), agent) != m_agents.end())
        return false;
    m_agents.push_back(agent);
    agent->JoinedContext(this);
    return true;
}

bool Context::RemoveAgent(iPathAgent* handle)
{
    Agent* agent = Find(GetRegistry().agents, handle);
    const auto found = std::find(m_agents.begin(), m_agents.end(), agent);
    if (!agent || found == m_agents.end())
        return false;
    m_agents.erase(found);
    agent->LeftContext(this);
    return true;
}

int32_t Context::GetAgentCount() const
{
    return static_cast<int32_t>(m_agents.size());
}

void Context::Destroy()
{
    delete this;
}

void Context::Forget(Agent* agent)
{
    m_agents.erase(std::remove(m_agents.begin(), m_agents.end(), agent), m_agents.end());
}

} // namespace pathfinding
