/*
 * Publishes the current map root through a global pointer and rebuilds its quadtree from the
 * header's depth.
 */
#include "client/map/CsGBTerrainRoot.h"

CsGBTerrainRoot* g_pTerrainRoot = nullptr;

CsGBTerrainRoot::CsGBTerrainRoot()
{
    g_pTerrainRoot = this;
}

CsGBTerrainRoot::~CsGBTerrainRoot()
{
    m_RootNode.Release();
    // A root created later may own the pointer by now; it is then kept.
    if (g_pTerrainRoot == this)
        g_pTerrainRoot = nullptr;
}

bool CsGBTerrainRoot::CreateTree()
{
    ReleaseTree();
    const int32_t nDepth = m_Info.nTreeDepth;
    const int32_t nRootDepth = 0;
    return m_RootNode.Create(CsGBTerrainNode::QUADRANT_ROOT, &m_RootNode, nullptr, nDepth, nRootDepth) != nullptr;
}
