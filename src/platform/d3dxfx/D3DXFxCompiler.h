#pragma once
// Our effect compiler's entry points, with D3DX's argument lists: effect source text in, an effect or
// an effect compiler out. `errors` (optional) receives the messages, "file(line): text" for effect
// syntax this compiler does not read.

#include <d3dx9effect.h>

HRESULT FxCreateEffect(IDirect3DDevice9* device, const void* source, UINT length, const D3DXMACRO* defines,
                       ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                       ID3DXBuffer** errors);

HRESULT FxCreateEffectCompiler(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                               DWORD flags, ID3DXEffectCompiler** compiler, ID3DXBuffer** errors);
