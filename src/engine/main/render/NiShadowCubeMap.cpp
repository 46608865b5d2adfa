/*
 * Defines the run-time type record that marks a cube map as a kind of NiShadowMap.
 */
#include "engine/main/render/NiShadowCubeMap.h"

NI_IMPLEMENT_RTTI(NiShadowCubeMap, NiShadowMap);
