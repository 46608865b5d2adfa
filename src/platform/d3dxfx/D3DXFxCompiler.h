#pragma once
// The effect entry points, with D3DX's argument lists: effect data in, an effect or an effect
// compiler out. `errors` (optional) receives the messages.
//
// Which compiler does the work:
//   - effect binaries (first word 0xFEFF0901) always go to D3DX;
//   - effect text goes to D3DX when a one-time probe finds that D3DX compiles a minimal technique,
//     else to our own compiler (messages "file(line): text" for effect syntax it does not read);
//   - FxForceOwnCompiler sends effect text to our compiler without probing.
// The choice for text is logged once, through the log function.

#include <d3dx9effect.h>

HRESULT FxCreateEffect(IDirect3DDevice9* device, const void* source, UINT length, const D3DXMACRO* defines,
                       ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                       ID3DXBuffer** errors);

HRESULT FxCreateEffectCompiler(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                               DWORD flags, ID3DXEffectCompiler** compiler, ID3DXBuffer** errors);

enum class FxTextCompiler { D3DX, Own };

constexpr DWORD FX_BINARY_TAG = 0xFEFF0901;

// The compiler effect text goes to: decided (and logged) on the first call.
FxTextCompiler FxGetTextCompiler();
// On: effect text always goes to our compiler. Takes effect for the next decision (at once when
// nothing has been decided yet).
void FxForceOwnCompiler(bool force);
// Forgets the decision and that it was logged, so the next use decides again.
void FxResetTextCompilerChoice();

// Where the choice is logged; null restores the default (the debugger output).
using FxLogFunction = void (*)(const char* text);
void FxSetLogFunction(FxLogFunction function);
