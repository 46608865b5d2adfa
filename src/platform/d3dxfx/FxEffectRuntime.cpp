// The effect's runtime: validation, the use of parameters and the passes run on the device.
#include "platform/d3dxfx/FxEffect.h"

namespace fx {

// The returned function captures this effect, so it must not outlive it. It hands out the live
// parameter records, so callers see current values, and null for an unknown name. If names repeat,
// the first declared wins.
FxParameterLookup FxEffect::Lookup()
{
    return [this](const char* name) -> FxParameter* {
        for (const auto& parameter : Data().parameters)
            if (parameter->name == name)
                return parameter.get();
        return nullptr;
    };
}

// Keyed by the pass's address, which stays fixed because each pass is held by its own unique_ptr.
// The entry is kept even when Create or Prepare fails, so a later call tries again on the same
// object.
FxPassObjects* FxEffect::GetPassObjects(const FxPass& pass, bool create)
{
    std::unique_ptr<FxPassObjects>& objects = m_kPassObjects[&pass];
    if (!objects)
        objects = std::make_unique<FxPassObjects>();
    // Only Create is given the device. That is why IsParameterUsed, which asks for Prepare, also
    // answers on an effect without one.
    const bool ok = create ? objects->Create(m_pkDevice, pass, Lookup()) : objects->Prepare(pass, Lookup());
    return ok ? objects.get() : nullptr;
}

// Stops at the first pass whose objects cannot be made. A technique with no passes validates.
HRESULT FxEffect::ValidateTechnique(D3DXHANDLE handle)
{
    const FxTechnique* technique = FindTechnique(handle);
    if (!technique || !m_pkDevice)
        return D3DERR_INVALIDCALL;
    for (const auto& pass : technique->passes)
        if (!GetPassObjects(*pass, true))
            return E_FAIL;
    return S_OK;
}

WINBOOL FxEffect::IsParameterUsed(D3DXHANDLE handle, D3DXHANDLE techniqueHandle)
{
    const FxParameter* parameter = FindParameter(handle);
    const FxTechnique* technique = FindTechnique(techniqueHandle);
    if (!parameter || !technique)
        return FALSE;
    for (const auto& pass : technique->passes) {
        // A pass that cannot be prepared is skipped, so it counts as not reading the parameter.
        const FxPassObjects* objects = GetPassObjects(*pass, false);
        if (objects && objects->Reads(*parameter))
            return TRUE;
    }
    return FALSE;
}

HRESULT FxEffect::Begin(UINT* passes, DWORD)
{
    const FxTechnique* technique = FindTechnique(m_hTechnique);
    if (!technique || !m_pkDevice)
        return D3DERR_INVALIDCALL;
    // A second Begin without End simply starts over, with no pass open.
    m_pkActiveTechnique = technique;
    m_pkActivePass = nullptr;
    if (passes)
        *passes = static_cast<UINT>(technique->passes.size());
    return S_OK;
}

HRESULT FxEffect::BeginPass(UINT index)
{
    // Passes do not nest and need an open Begin. With two passes, only indexes 0 and 1 are
    // accepted.
    if (!m_pkActiveTechnique || m_pkActivePass || index >= m_pkActiveTechnique->passes.size())
        return D3DERR_INVALIDCALL;
    const FxPass& pass = *m_pkActiveTechnique->passes[index];
    FxPassObjects* objects = GetPassObjects(pass, true);
    if (!objects)
        return E_FAIL;
    // Set only once the objects exist, so after a failed BeginPass no pass is open.
    m_pkActivePass = &pass;
    objects->ApplyStates(m_pkDevice, m_pkStateManager, Lookup());
    objects->ApplyConstants(m_pkDevice, m_pkStateManager, Lookup());
    return S_OK;
}

// Applies both states and constants again, so parameter values changed since BeginPass reach the
// device.
HRESULT FxEffect::CommitChanges()
{
    if (!m_pkActivePass)
        return D3DERR_INVALIDCALL;
    FxPassObjects* objects = GetPassObjects(*m_pkActivePass, true);
    if (!objects)
        return E_FAIL;
    objects->ApplyStates(m_pkDevice, m_pkStateManager, Lookup());
    objects->ApplyConstants(m_pkDevice, m_pkStateManager, Lookup());
    return S_OK;
}

HRESULT FxEffect::EndPass()
{
    if (!m_pkActivePass)
        return D3DERR_INVALIDCALL;
    // Nothing is restored here: the device keeps what the pass set.
    m_pkActivePass = nullptr;
    return S_OK;
}

HRESULT FxEffect::End()
{
    if (!m_pkActiveTechnique)
        return D3DERR_INVALIDCALL;
    m_pkActiveTechnique = nullptr;
    // Also closes a pass that was left open without EndPass.
    m_pkActivePass = nullptr;
    return S_OK;
}

}  // namespace fx
