/*
 * Ties the content parsed from one effect file to whichever D3DX effect is attached at the moment.
 * Attaching releases the previous effect, parses the new one if nothing was parsed yet and, given
 * a device, links the handles. Parsing runs parameters first, then techniques, which mark the
 * parameters they use, then drops the unmarked ones. The shader-info walk and the technique walk
 * share one map cursor, so starting or advancing one disturbs the other.
 */
#include "engine/shaderlib/NiD3DXEffectFile.h"

#include "engine/shaderlib/NiD3DXEffectFactory.h"
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"
#include "engine/shaderlib/NiD3DXEffectParser.h"

NiD3DXEffectFile::NiD3DXEffectFile() = default;

NiD3DXEffectFile::~NiD3DXEffectFile()
{
    // The factory entry is taken out while the name it is listed under still exists. The effect is
    // then released before the parameters are deleted, because ReleaseD3DXEffect still calls
    // ReleaseTexture on each of them.
    if (m_pcName) {
        NiD3DXEffectFactory::RemoveEffectFile(m_pcName, this);
    }
    ReleaseD3DXEffect();
    NiShaderDescriptionBase::ReplaceText(m_pcName, nullptr);
    for (NiD3DXEffectParamBinding* parameter : m_kParameters) {
        delete parameter;
    }
    m_kParameters.clear();
    m_kAttributes.RemoveAll();
    m_kTechniqueSets.RemoveAll();
}

void NiD3DXEffectFile::SetName(const char* name)
{
    NiShaderDescriptionBase::ReplaceText(m_pcName, name);
}

bool NiD3DXEffectFile::SetD3DXEffect(ID3DXBaseEffect* effect, IDirect3DDevice9* device)
{
    // Nothing changes here, neither the effect nor the parsed content. A null effect on a file
    // that holds none takes this exit too, since the two pointers are equal.
    if (effect == m_pkEffect) {
        return false;
    }
    // Must precede the assignment: it releases whatever m_pkEffect points at, which would
    // otherwise be the new effect. A failed parse below still leaves the new effect held, to be
    // released by the next swap or by the destructor.
    ReleaseD3DXEffect();
    m_pkEffect = effect;
    if (!Parse(device)) {
        return false;
    }
    if (!device) {
        return true;
    }
    // Set before linking, because LinkHandles refuses to work unless HasDeviceEffect is true.
    m_bDeviceEffect = true;
    return LinkHandles();
}

bool NiD3DXEffectFile::Parse(IDirect3DDevice9*)
{
    // Having nothing to parse counts as success. A second effect for the same file is not parsed
    // again, so its parameters and techniques are expected to match those found the first time.
    if (!m_pkEffect || m_bParsed) {
        return true;
    }
    D3DXEFFECT_DESC desc;
    if (FAILED(m_pkEffect->GetDesc(&desc))) {
        return false;
    }
    NiD3DXEffectParser::ResetCounters();
    // Parameters come before techniques because AddTechnique walks m_kParameters to find those
    // each technique uses.
    for (uint32_t i = 0; i < desc.Parameters; ++i) {
        NiD3DXEffectParamRecord* record = NiD3DXEffectParser::ParseParameter(m_pkEffect, i);
        if (!record) {
            continue;
        }
        auto* parameter = new NiD3DXEffectParamBinding();
        // Initialize refuses a record it can make nothing of, such as a texture without map, file
        // or function name. That parameter is dropped and the parse goes on.
        if (parameter->Initialize(*record, &m_kAttributes)) {
            m_kParameters.push_back(parameter);
        } else {
            delete parameter;
        }
    }
    for (uint32_t i = 0; i < desc.Techniques; ++i) {
        NiD3DXEffectTechniqueRecord* record = NiD3DXEffectParser::ParseTechnique(m_pkEffect, i);
        if (!record) {
            continue;
        }
        NiD3DXEffectTechniquePtr technique = new NiD3DXEffectTechnique();
        technique->InitFromDescription(*record);
        technique->SetFile(this);
        AddTechnique(technique);
    }
    // Runs only after the last technique, since any of them may have marked a parameter as used.
    // Deleting a global parameter also releases its constant in the shader registry. A file
    // without techniques keeps no parameters at all.
    for (auto it = m_kParameters.begin(); it != m_kParameters.end();) {
        if ((*it)->IsUsed()) {
            ++it;
        } else {
            delete *it;
            it = m_kParameters.erase(it);
        }
    }
    m_bParsed = true;
    return true;
}

void NiD3DXEffectFile::AddTechnique(NiD3DXEffectTechnique* technique)
{
    ID3DXEffect* effect = nullptr;
    // Usage can be asked only of a full ID3DXEffect. An effect compiler does not offer that
    // interface, so the pointer stays null and each parameter counts as used by the technique.
    if (FAILED(m_pkEffect->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&effect)))) {
        effect = nullptr;
    }
    // The shader name stands in for a missing technique name. With neither, no technique handle is
    // found below and a full effect reports no parameter as used.
    const char* techniqueName = technique->GetName() ? technique->GetName() : technique->GetShaderName();
    for (NiD3DXEffectParamBinding* parameter : m_kParameters) {
        bool used = true;
        if (effect) {
            D3DXHANDLE handle = effect->GetParameterByName(nullptr, parameter->GetName().CStr());
            D3DXHANDLE techniqueHandle = techniqueName ? effect->GetTechniqueByName(techniqueName) : nullptr;
            used = handle && techniqueHandle && effect->IsParameterUsed(handle, techniqueHandle);
        }
        if (used) {
            parameter->SetUsed(true);
            technique->AddParameter(parameter);
        }
    }
    if (effect) {
        effect->Release();
    }
    const char* shaderName = technique->GetShaderName() ? technique->GetShaderName() : "";
    NiD3DXEffectTechniqueSet* set = nullptr;
    // Techniques that give the same shader name share one set, and the first of them creates it.
    // The map takes its own reference when the set is stored.
    if (!m_kTechniqueSets.Lookup(shaderName, set) || !set) {
        set = new NiD3DXEffectTechniqueSet(shaderName);
        m_kTechniqueSets.SetAt(shaderName, set);
    }
    set->AddTechnique(technique);
    // The map may just have gained an entry, so an old position is not stepped on from; a
    // shader-info walk under way ends with null.
    m_kSetCursor = nullptr;
}

bool NiD3DXEffectFile::LinkHandles()
{
    if (!HasDeviceEffect()) {
        return false;
    }
    ID3DXEffect* effect = nullptr;
    // A successful query adds a reference, which the Release at the end gives back. The file's own
    // reference in m_pkEffect is untouched.
    if (FAILED(m_pkEffect->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&effect))) || !effect) {
        return false;
    }
    for (NiD3DXEffectParamBinding* parameter : m_kParameters) {
        parameter->LinkHandle(effect);
    }
    for (NiTMapIterator pos = m_kTechniqueSets.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NiD3DXEffectTechniqueSet* set = nullptr;
        m_kTechniqueSets.GetNext(pos, name, set);
        for (uint32_t i = 0; i < set->GetSize(); ++i) {
            if (NiD3DXEffectTechnique* technique = set->GetTechnique(i)) {
                technique->LinkEffect(effect);
            }
        }
    }
    effect->Release();
    return true;
}

void NiD3DXEffectFile::ReleaseD3DXEffect()
{
    if (!m_pkEffect) {
        return;
    }
    // Forgotten first: the shaders come back here while they let their resources go.
    ID3DXBaseEffect* effect = m_pkEffect;
    const bool deviceEffect = m_bDeviceEffect;
    m_pkEffect = nullptr;
    m_bDeviceEffect = false;
    // The local copy of the flag is needed because the member was cleared above. Only the full
    // effect has a state manager, and it is detached before the file's reference goes.
    if (deviceEffect) {
        ID3DXEffect* full = nullptr;
        if (SUCCEEDED(effect->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&full))) && full) {
            full->SetStateManager(nullptr);
            full->Release();
        }
    }
    effect->Release();
    // The sets and parameters themselves stay, and m_bParsed stays true, so the next effect only
    // has to be linked.
    for (NiTMapIterator pos = m_kTechniqueSets.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NiD3DXEffectTechniqueSet* set = nullptr;
        m_kTechniqueSets.GetNext(pos, name, set);
        set->ResetHandles();
    }
    for (NiD3DXEffectParamBinding* parameter : m_kParameters) {
        parameter->ReleaseTexture();
    }
}

bool NiD3DXEffectFile::Reload(NiRenderer* renderer)
{
    NiD3DXEffectFactory::GetInstance(true);
    NiD3DXEffectFactory::SetRenderer(renderer);
    // The load goes by file name, so SetName must have run before. The result is that of
    // LinkHandles: true only if a device effect is attached afterwards.
    NiD3DXEffectFactory::LoadEffectFile(m_pcName);
    return LinkHandles();
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::GetTechniqueSet(const char* name) const
{
    if (!name) {
        return nullptr;
    }
    NiD3DXEffectTechniqueSet* set = nullptr;
    return m_kTechniqueSets.Lookup(name, set) ? set : nullptr;
}

NiShaderInfo* NiD3DXEffectFile::GetFirstShaderInfo()
{
    m_kSetCursor = m_kTechniqueSets.GetFirstPos();
    return GetNextShaderInfo();
}

NiShaderInfo* NiD3DXEffectFile::GetNextShaderInfo()
{
    if (!m_kSetCursor) {
        return nullptr;
    }
    const char* name = nullptr;
    NiD3DXEffectTechniqueSet* set = nullptr;
    // GetNext returns the entry at the cursor and moves the cursor on; after the last entry it is
    // null and the next call ends the walk.
    m_kTechniqueSets.GetNext(m_kSetCursor, name, set);
    return set->GetShaderInfo(m_kAttributes);
}

NiD3DXEffectTechnique* NiD3DXEffectFile::GetFirstTechnique()
{
    m_kSetCursor = m_kTechniqueSets.GetFirstPos();
    m_pkCurrentSet = nullptr;
    m_uiTechniqueCursor = 0;
    return GetNextTechnique();
}

NiD3DXEffectTechnique* NiD3DXEffectFile::GetNextTechnique()
{
    // Finishes the current set before fetching another, passing over empty slots and empty sets.
    // With sets of 2, 0 and 1 techniques it returns two from the first, passes the second, returns
    // one from the third and then null. Further calls keep returning null until GetFirstTechnique
    // starts again.
    for (;;) {
        if (m_pkCurrentSet) {
            while (m_uiTechniqueCursor < m_pkCurrentSet->GetSize()) {
                if (NiD3DXEffectTechnique* technique = m_pkCurrentSet->GetTechnique(m_uiTechniqueCursor++)) {
                    return technique;
                }
            }
        }
        if (!m_kSetCursor) {
            m_pkCurrentSet = nullptr;
            return nullptr;
        }
        const char* name = nullptr;
        m_kTechniqueSets.GetNext(m_kSetCursor, name, m_pkCurrentSet);
        m_uiTechniqueCursor = 0;
    }
}

NiD3DXEffectParamBinding* NiD3DXEffectFile::GetParameter(uint32_t index) const
{
    // Positions count only the parameters kept after parsing, so they can differ from the effect's
    // own parameter indices.
    return index < m_kParameters.size() ? m_kParameters[index] : nullptr;
}
