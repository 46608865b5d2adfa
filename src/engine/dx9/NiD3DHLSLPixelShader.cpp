/*
 * Ties the HLSL pixel program's run-time type to its NiD3DPixelShader parent.
 */
#include "engine/dx9/NiD3DHLSLPixelShader.h"

NI_IMPLEMENT_RTTI(NiD3DHLSLPixelShader, NiD3DPixelShader);
