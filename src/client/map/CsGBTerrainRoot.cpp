#include "client/map/CsGBTerrainRoot.h"

CsGBTerrainRoot* g_pTerrainRoot = nullptr;

CsGBTerrainRoot::CsGBTerrainRoot()
{
    g_pTerrainRoot = this;
}

CsGBTerrainRoot::~CsGBTerrainRoot()
{
    if (g_pTerrainRoot == this)
        g_pTerrainRoot = nullptr;
}
