#pragma once
// From effect source text to effect data: preprocessing with the caller's defines and include
// handler, our reading of the effect level, and the HLSL compile of every pass's shaders.

#include "platform/d3dxfx/FxEffectData.h"

#include <d3dx9.h>

#include <string>

namespace fx {

// False with the messages in `errors` when preprocessing, reading or any shader compile fails. A
// shader compile that answers success but leaves messages counts as failed: D3DX's compiler reports
// constructs it has not implemented that way, with incomplete code.
bool CompileEffectText(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                       DWORD flags, FxEffectData& data, std::string& errors);

// Whether a shader compile counts as clean: a success code, code, and no messages.
bool IsCleanCompile(HRESULT result, bool haveCode, const std::string& messages);

// The messages as a D3DX buffer (null-terminated text), or null when there are none or it cannot be made.
ID3DXBuffer* MakeMessageBuffer(const std::string& messages);

}  // namespace fx
