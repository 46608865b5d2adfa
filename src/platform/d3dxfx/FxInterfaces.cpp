// What the effect interfaces need from whoever implements them: their identifiers (D3DX's import
// library has none), and bodies for the two function queries the headers declare without `= 0`,
// whose definition is where the compiler puts each interface's table of virtual functions.
#include <initguid.h>

#include <d3dx9effect.h>

D3DXHANDLE STDMETHODCALLTYPE ID3DXBaseEffect::GetFunction(UINT)
{
    return nullptr;
}

D3DXHANDLE STDMETHODCALLTYPE ID3DXBaseEffect::GetFunctionByName(const char*)
{
    return nullptr;
}

D3DXHANDLE STDMETHODCALLTYPE ID3DXEffect::GetFunction(UINT)
{
    return nullptr;
}

D3DXHANDLE STDMETHODCALLTYPE ID3DXEffect::GetFunctionByName(const char*)
{
    return nullptr;
}

D3DXHANDLE STDMETHODCALLTYPE ID3DXEffectCompiler::GetFunction(UINT)
{
    return nullptr;
}

D3DXHANDLE STDMETHODCALLTYPE ID3DXEffectCompiler::GetFunctionByName(const char*)
{
    return nullptr;
}
