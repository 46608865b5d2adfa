#include "engine/main/NiShadowCubeMap.h"

NI_IMPLEMENT_RTTI(NiShadowCubeMap, NiShadowMap);
