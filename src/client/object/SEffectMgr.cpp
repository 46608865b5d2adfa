/*
 * Owns the shader effects of objects in two maps, one per kind, each keyed by the object.
 * AddShaderEffect creates an effect and Update ages it; Render draws the object through its colour
 * effect or plainly, and RenderOutlines draws the outlines in a separate pass. Every way of ending
 * an effect erases its map entry first and then calls EndEffect, which deletes it. The lock is
 * recursive because Render calls GetEffect while already holding it.
 */
#include "client/object/SEffectMgr.h"

#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"

SEffectMgr* g_pSEffectMgr = nullptr;

namespace {

// Every geometry entry of a loaded object takes the value; the holder then picks the shaders again.
void ApplyShaderValue(CsC_AvObject* pObject, int32_t nValue)
{
    CsC_NodeHolder* pHolder = pObject->GetNodeHolder();
    if (pHolder == nullptr)
        return;
    for (int32_t i = 0; i < pHolder->GetEntryCount(); ++i)
        if (CsC_GeomEntry* pEntry = pHolder->GetEntry(i))
            pEntry->SetShaderValue(nValue);
    pHolder->ApplyShaders();
}

} // namespace

bool SEffectMgr::GetPresetColor(int32_t nPreset, NiPoint3& kOut)
{
    // An unknown preset leaves kOut as it was, so the caller must give it a value first, as Init
    // does with zero. Preset 6 is also all zero but counts as known.
    switch (nPreset) {
    case 1: kOut = NiPoint3(0.7f, -0.6f, -0.6f); return true;
    case 2: kOut = NiPoint3(-0.8f, -0.8f, 0.8f); return true;
    case 3: kOut = NiPoint3(0.8f, 0.8f, -1.0f); return true;
    case 4: kOut = NiPoint3(1.0f, 1.0f, 1.0f); return true;
    case 5: kOut = NiPoint3(-0.8f, 0.8f, -0.8f); return true;
    case 6: kOut = NiPoint3(0.0f, 0.0f, 0.0f); return true;
    default: return false;
    }
}

SEffectMgr::~SEffectMgr()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    for (EffectMap& kMap : m_kMaps) {
        // The effects are deleted without EndEffect, so the owner objects are not touched here.
        for (auto& kEntry : kMap)
            delete kEntry.second;
        kMap.clear();
    }
}

SEffectMgr::CShaderEffect_Base* SEffectMgr::GetEffect(int32_t nKind, CsC_AvObject* pObject) const
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (nKind < 0 || nKind > 1)
        return nullptr;
    const auto it = m_kMaps[static_cast<size_t>(nKind)].find(pObject);
    // The pointer is good only until the effect ends, because EndEffect deletes it.
    return it != m_kMaps[static_cast<size_t>(nKind)].end() ? it->second : nullptr;
}

void SEffectMgr::EndEffect(CShaderEffect_Base* pEffect)
{
    CsC_AvObject* pObject = pEffect->m_pOwner;
    pObject->m_bShaderEffect = 0;
    pEffect->m_kDesc.nShaderValue = 0;
    pEffect->ResetShader();
    // Only a loaded object has its entries set back to 0; the flag and the constants are reset
    // either way.
    if (pObject->IsLoaded())
        ApplyShaderValue(pObject, 0);
    delete pEffect;
}

bool SEffectMgr::AddShaderEffect(float fDuration, CsC_AvObject* pObject, const sDESC& kDesc, float fPeriod)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (pObject == nullptr)
        return false;
    if (kDesc.eKind == KIND_COLOR || kDesc.eKind == KIND_OUTLINE) {
        EffectMap& kMap = m_kMaps[static_cast<size_t>(kDesc.eKind)];
        const auto it = kMap.find(pObject);
        if (it != kMap.end()) {
            // Without bit 0 the running effect wins and the new one is refused. With it, the old
            // effect ends completely before the new one starts, because EndEffect clears the
            // owner's flag that Init then sets again.
            if ((kDesc.dwFlags & 1) == 0)
                return false;
            CShaderEffect_Base* pOld = it->second;
            kMap.erase(it);
            EndEffect(pOld);
        }
    }

    CShaderEffect_Base* pEffect = nullptr;
    if (kDesc.eKind == KIND_COLOR)
        pEffect = new CShaderEffect_Color();
    else if (kDesc.eKind == KIND_OUTLINE)
        pEffect = new CShaderEffect_OutLine();
    else
        return false;
    pEffect->Init(kDesc, pObject, fDuration, fPeriod);
    m_kMaps[static_cast<size_t>(kDesc.eKind)][pObject] = pEffect;
    return true;
}

bool SEffectMgr::RemoveShaderEffect(CsC_AvObject* pObject)
{
    return RemoveEffects(pObject, [](const CShaderEffect_Base&) { return true; });
}

bool SEffectMgr::RemoveShaderEffect(CsC_AvObject* pObject, int32_t nID)
{
    return RemoveEffects(pObject, [nID](const CShaderEffect_Base& kEffect) { return kEffect.m_kDesc.nID == nID; });
}

bool SEffectMgr::RemoveEffects(CsC_AvObject* pObject, const std::function<bool(const CShaderEffect_Base&)>& fnWhich)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    bool bRemoved = false;
    for (EffectMap& kMap : m_kMaps) {
        const auto it = kMap.find(pObject);
        // Each map holds at most one effect per object, so one lookup per kind is enough.
        if (it == kMap.end() || !fnWhich(*it->second))
            continue;
        CShaderEffect_Base* pEffect = it->second;
        kMap.erase(it);
        EndEffect(pEffect);
        bRemoved = true;
    }
    return bRemoved;
}

bool SEffectMgr::RemoveEffectsOf(CsC_AvObject* pObject)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    bool bRemoved = false;
    for (EffectMap& kMap : m_kMaps) {
        for (auto it = kMap.begin(); it != kMap.end();) {
            // This compares owners over whole maps instead of looking up the key. Both come from
            // the same pointer in AddShaderEffect, so they agree. Erasing invalidates the
            // iterator, hence the step to the one erase returns.
            if (it->second->m_pOwner == pObject) {
                CShaderEffect_Base* pEffect = it->second;
                it = kMap.erase(it);
                EndEffect(pEffect);
                bRemoved = true;
            } else {
                ++it;
            }
        }
    }
    return bRemoved;
}

void SEffectMgr::Update(float fDeltaTime)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    for (EffectMap& kMap : m_kMaps) {
        for (auto it = kMap.begin(); it != kMap.end();) {
            // Ended effects go before the others advance, so one that runs out in this call stays
            // until the next. With a duration of 1 second and updates of 0.5, the second update
            // sets the mode to 0 and the third removes the effect.
            if (it->second->m_kDesc.eTimeMode == 0) {
                CShaderEffect_Base* pEffect = it->second;
                it = kMap.erase(it);
                EndEffect(pEffect);
            } else {
                ++it;
            }
        }
    }
    for (EffectMap& kMap : m_kMaps)
        for (auto& kEntry : kMap)
            kEntry.second->Update(fDeltaTime);
}

int32_t SEffectMgr::Render(CsC_AvObject* pObject)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (CShaderEffect_Base* pEffect = GetEffect(KIND_COLOR, pObject)) {
        // The value is set again on each draw, because ending the object's outline effect puts all
        // its entries back to 0.
        ApplyShaderValue(pObject, pEffect->m_kDesc.nShaderValue);
        // In the dark phase of a blink this answers 0 and does not fall through to the plain draw,
        // so the object is not drawn by this call.
        return pEffect->Render();
    }
    if (!pObject->IsLoaded() || pObject->GetNodeHolder() == nullptr)
        return 0;
    pObject->GetNodeHolder()->Render();
    return 1;
}

void SEffectMgr::RenderOutlines()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    EffectMap& kOutlines = m_kMaps[KIND_OUTLINE];
    // The switch stops only the drawing; Update goes on ageing the outlines meanwhile.
    if (kOutlines.empty() || !CsC_GetWorld().GetOutLine())
        return;
    for (auto& kEntry : kOutlines) {
        CsC_AvObject* pObject = kEntry.first;
        if (pObject->m_bEnableRender != 0 && pObject->m_bVisible != 0 && pObject->IsLoaded())
            kEntry.second->Render();
    }
}
