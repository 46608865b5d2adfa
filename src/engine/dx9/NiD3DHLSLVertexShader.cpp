/*
 * Defines the run-time type that GetType returns, parented directly to NiD3DVertexShader.
 */
#include "engine/dx9/NiD3DHLSLVertexShader.h"

NI_IMPLEMENT_RTTI(NiD3DHLSLVertexShader, NiD3DVertexShader);
