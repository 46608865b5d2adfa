#include "engine/main/NiShadowMap.h"

NI_IMPLEMENT_ROOT_RTTI(NiShadowMap);
