#pragma once
// The node class of map NIF roots and of the terrain quadtree's scene nodes: a NiNode with a pointer
// back to the terrain node that owns it. It streams, copies and compares as a NiNode, and clones and
// loads as a CsNiNode. RegisterCsNiNode puts it in the NIF stream's class registry.

#include "engine/main/scene/NiNode.h"

class CsNiNode : public NiNode
{
    NI_DECLARE_STREAMABLE(CsNiNode)

public:
    CsNiNode() = default;

    void* GetTerrainNode() const { return m_pTerrainNode; }
    void SetTerrainNode(void* pTerrainNode) { m_pTerrainNode = pTerrainNode; }

    NiObject* CreateClone(NiCloneContext& context) override;

private:
    void* m_pTerrainNode = nullptr; // not owned; set by the terrain quadtree
};

// Registers "CsNiNode" with the NIF stream's class registry (the world engine's start-up calls it).
void RegisterCsNiNode();
