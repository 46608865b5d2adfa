/*
 * Implements the parts of the effect and effect compiler objects that need no drawing: holding the
 * device, pool and state manager, choosing the technique, and keeping the list of literal
 * parameters. The effect takes a reference on each COM object it stores and gives it back on
 * replacement or destruction, and its getters add one for the caller. Calls that are not
 * implemented set the output pointers they are given to null before answering E_NOTIMPL.
 */
#include "platform/d3dxfx/FxEffect.h"

#include <algorithm>

namespace fx {

// Device and pool may both be null. The first technique becomes the current one, and with no
// techniques the handle stays null until SetTechnique succeeds.
FxEffect::FxEffect(std::unique_ptr<FxEffectData> data, IDirect3DDevice9* device, ID3DXEffectPool* pool)
    : FxBaseEffect(std::move(data)), m_pkDevice(device), m_pkPool(pool)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
    if (m_pkPool)
        m_pkPool->AddRef();
    if (!Data().techniques.empty())
        m_hTechnique = Handle(Data().techniques.front().get());
}

FxEffect::~FxEffect()
{
    if (m_pkStateManager)
        m_pkStateManager->Release();
    if (m_pkPool)
        m_pkPool->Release();
    if (m_pkDevice)
        m_pkDevice->Release();
}

// An effect without a pool answers S_OK with a null pointer, unlike GetDevice, which fails when
// there is no device.
HRESULT FxEffect::GetPool(ID3DXEffectPool** pool)
{
    if (!pool)
        return D3DERR_INVALIDCALL;
    *pool = m_pkPool;
    if (m_pkPool)
        m_pkPool->AddRef();
    return S_OK;
}

// An unknown handle leaves the current technique as it was. Begin keeps its own pointer to the
// technique it started, so a change made before End takes effect at the next Begin.
HRESULT FxEffect::SetTechnique(D3DXHANDLE technique)
{
    FxTechnique* found = FindTechnique(technique);
    if (!found)
        return D3DERR_INVALIDCALL;
    m_hTechnique = Handle(found);
    return S_OK;
}

HRESULT FxEffect::FindNextValidTechnique(D3DXHANDLE, D3DXHANDLE* next)
{
    if (next)
        *next = nullptr;
    return E_NOTIMPL;
}


HRESULT FxEffect::GetDevice(IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    *device = m_pkDevice;
    if (!m_pkDevice)
        return D3DERR_INVALIDCALL;
    m_pkDevice->AddRef();
    return S_OK;
}

HRESULT FxEffect::SetStateManager(ID3DXEffectStateManager* manager)
{
    // The new manager is referenced before the old one is released: if both are the same object,
    // releasing first could destroy it. Passing null just clears the manager.
    if (manager)
        manager->AddRef();
    if (m_pkStateManager)
        m_pkStateManager->Release();
    m_pkStateManager = manager;
    return S_OK;
}

HRESULT FxEffect::GetStateManager(ID3DXEffectStateManager** manager)
{
    if (!manager)
        return D3DERR_INVALIDCALL;
    *manager = m_pkStateManager;
    if (m_pkStateManager)
        m_pkStateManager->AddRef();
    return S_OK;
}

HRESULT FxEffect::CloneEffect(IDirect3DDevice9*, ID3DXEffect** effect)
{
    if (effect)
        *effect = nullptr;
    return E_NOTIMPL;
}

HRESULT FxEffectCompiler::SetLiteral(D3DXHANDLE parameter, WINBOOL literal)
{
    const FxParameter* found = FindParameter(parameter);
    if (!found)
        return D3DERR_INVALIDCALL;
    // Each parameter is listed at most once, so setting or clearing it twice changes nothing the
    // second time.
    auto at = std::find(m_kLiterals.begin(), m_kLiterals.end(), found);
    if (literal && at == m_kLiterals.end())
        m_kLiterals.push_back(found);
    else if (!literal && at != m_kLiterals.end())
        m_kLiterals.erase(at);
    return S_OK;
}

HRESULT FxEffectCompiler::GetLiteral(D3DXHANDLE parameter, WINBOOL* literal)
{
    const FxParameter* found = FindParameter(parameter);
    if (!found || !literal)
        return D3DERR_INVALIDCALL;
    *literal = std::find(m_kLiterals.begin(), m_kLiterals.end(), found) != m_kLiterals.end() ? TRUE : FALSE;
    return S_OK;
}

HRESULT FxEffectCompiler::CompileEffect(DWORD, ID3DXBuffer** effect, ID3DXBuffer** errors)
{
    if (effect)
        *effect = nullptr;
    if (errors)
        *errors = nullptr;
    return E_NOTIMPL;
}

HRESULT FxEffectCompiler::CompileShader(D3DXHANDLE, const char*, DWORD, ID3DXBuffer** shader, ID3DXBuffer** errors,
                                        ID3DXConstantTable** constants)
{
    if (shader)
        *shader = nullptr;
    if (errors)
        *errors = nullptr;
    if (constants)
        *constants = nullptr;
    return E_NOTIMPL;
}

}  // namespace fx
