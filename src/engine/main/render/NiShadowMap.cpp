/*
 * Defines the root type record where run-time type checks on shadow maps end.
 */
#include "engine/main/render/NiShadowMap.h"

NI_IMPLEMENT_ROOT_RTTI(NiShadowMap);
