/*
 * Holds one global interned name, filled by Set and emptied by Release.
 */
#include "engine/d3d10/NiD3D10SCMDataName.h"

#include "engine/dx9/NiSCMExtraData.h"

NiSharedString g_SCMDataName;

void NiD3D10SCMDataName::Set()
{
    g_SCMDataName = NiSCMExtraData::NAME;
}

void NiD3D10SCMDataName::Release()
{
    g_SCMDataName.Release();
}
