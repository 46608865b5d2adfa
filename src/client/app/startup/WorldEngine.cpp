/*
 * Clears the global sort list, then destroys the geometry pools.
 */
#include "client/app/startup/WorldEngine.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBSortList.h"

void ReleaseWorldEngine()
{
    g_SortList.Clear();
    DestroyGeometryPools();
}
