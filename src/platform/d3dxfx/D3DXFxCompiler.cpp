#include "platform/d3dxfx/D3DXFxCompiler.h"

#include "platform/d3dxfx/FxCompile.h"
#include "platform/d3dxfx/FxEffect.h"

namespace {

// Compiles the text; on failure hands the messages out and returns the failure code.
HRESULT Compile(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include, DWORD flags,
                std::unique_ptr<fx::FxEffectData>& data, ID3DXBuffer** errors)
{
    if (errors)
        *errors = nullptr;
    if (!source)
        return D3DERR_INVALIDCALL;
    data = std::make_unique<fx::FxEffectData>();
    std::string messages;
    bool ok = fx::CompileEffectText(source, length, defines, include, flags, *data, messages);
    if (errors)
        *errors = fx::MakeMessageBuffer(messages);
    return ok ? S_OK : E_FAIL;
}

}  // namespace

HRESULT FxCreateEffect(IDirect3DDevice9* device, const void* source, UINT length, const D3DXMACRO* defines,
                       ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                       ID3DXBuffer** errors)
{
    if (!effect)
        return D3DERR_INVALIDCALL;
    *effect = nullptr;
    std::unique_ptr<fx::FxEffectData> data;
    HRESULT result = Compile(static_cast<const char*>(source), length, defines, include, flags, data, errors);
    if (SUCCEEDED(result))
        *effect = new fx::FxEffect(std::move(data), device, pool);
    return result;
}

HRESULT FxCreateEffectCompiler(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                               DWORD flags, ID3DXEffectCompiler** compiler, ID3DXBuffer** errors)
{
    if (!compiler)
        return D3DERR_INVALIDCALL;
    *compiler = nullptr;
    std::unique_ptr<fx::FxEffectData> data;
    HRESULT result = Compile(source, length, defines, include, flags, data, errors);
    if (SUCCEEDED(result))
        *compiler = new fx::FxEffectCompiler(std::move(data));
    return result;
}
