#pragma once
// The name under which a geometry carries its shader-constant-map extra data (NiSCMExtraData::NAME,
// "__KVR_SCMData"), interned at start-up and released at shut-down.

#include "engine/main/object/NiSharedString.h"

extern NiSharedString g_SCMDataName;

class NiD3D10SCMDataName {
public:
    static void Set();
    static void Release();
    static const NiSharedString* Get() { return &g_SCMDataName; }
};
