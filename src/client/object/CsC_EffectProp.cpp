// CsC_EffectProp: the add variants, the table effects and the numbered slots.
#include "client/object/CsC_EffectProp.h"

#include "client/object/CsC_EffectTable.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/sTCUnit.h"

#include <cstdio>

namespace {

constexpr const char* kEffectFolder = "Data\\Effect\\";
constexpr const char* kSystemFolder = "Data\\Effect\\system\\";
// Multiplied by the owner's height: an owner 300 high gets a buff effect at a scale of about 1.
// The slot factor is ten times as large and reaches 1 at a height of about 30.
constexpr float kBuffScale = 0.00334f;
constexpr float kSlotScale = 0.0334f;
constexpr float kTableOwnerScale = 0.027f;
constexpr uint32_t kSlotFlagsLow = 0x231;   // slots 0 to 2 (and 8 from the table)
constexpr uint32_t kSlotFlagsAura = 0x141;  // slot 6
constexpr uint32_t kSlotFlagsOther = 0x111;
constexpr int32_t kAuraSlot = 6;
constexpr int32_t kTopSlot = 8;

// The creation record of every effect: an animation property, nothing else.
const CsC_AvObject::sCREATE_INFO& EffectCreate()
{
    static const CsC_AvObject::sCREATE_INFO s_kCreate{ CsC_AvObject::PF_ANIMATION, 0, 0 };
    return s_kCreate;
}

uint32_t PlainSlotFlags(int32_t nSlot)
{
    if (nSlot <= 2)
        return kSlotFlagsLow;
    return nSlot == kAuraSlot ? kSlotFlagsAura : kSlotFlagsOther;
}

} // namespace

CsC_EffectProp::CsC_EffectProp() : CsC_Property(EFFECT) {}

// Destroys the containers, which hold plain pointers; handing the effects back is the work of
// Reset.
CsC_EffectProp::~CsC_EffectProp() = default;

// Without an owner the size is 0, and so is the scale of an effect sized by it.
float CsC_EffectProp::OwnerSize() const
{
    return m_pOwner != nullptr ? m_pOwner->GetToolHeight() : 0.0f;
}

// The new effect is in no list yet. The caller has to put it into the free or the table list,
// since updating, drawing and removal go through those two.
CsC_EffectObject* CsC_EffectProp::NewOnOwner(uint32_t dwAttach)
{
    CsC_EffectObject* pEffect = CsC_AllocEffectObject();
    pEffect->InitOnOwner(m_pOwner, &EffectCreate(), dwAttach);
    return pEffect;
}

void CsC_EffectProp::PushLoad(CsC_EffectObject* pEffect, const char* szFolder, const char* szFile, bool bUrgent)
{
    sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_NIF, pEffect->GetModelID());
    pUnit->pOwner = pEffect;
    pUnit->dwPropFlags = EffectCreate().dwPropFlags;
    pUnit->dwLoadOption = EffectCreate().dwLoadOption;
    pUnit->dwNodeOption = EffectCreate().dwNodeOption;
    pUnit->nPriority = bUrgent ? sTCUnit::PRIORITY_URGENT : sTCUnit::PRIORITY_NORMAL;
    char szPath[sTCUnit::kPathChars];
    const int nLength = std::snprintf(szPath, sizeof(szPath), "%s%s", szFolder, szFile != nullptr ? szFile : "");
    // snprintf returns the length it wanted to write, so a result of the buffer size or more means
    // a cut path. It is emptied, because a cut name could name a different file.
    if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof(szPath))
        szPath[0] = '\0';
    pUnit->SetPath(szPath);
    // The request passes to the loader here; without a loader it has to be released on the spot,
    // and the effect stays in its list without a model.
    if (g_pCsCLoadMng != nullptr)
        g_pCsCLoadMng->PushLoad(pUnit);
    else
        sTCUnit::Release(pUnit);
}

CsC_EffectObject* CsC_EffectProp::AddEffect(const char* szFile, float fScale, uint32_t dwAttach, bool bUrgent)
{
    CsC_EffectObject* pEffect = NewOnOwner(dwAttach);
    pEffect->SetScale(fScale, true);
    m_kFreeEffects.push_back(pEffect);
    PushLoad(pEffect, kEffectFolder, szFile, bUrgent);
    return pEffect;
}

CsC_EffectObject* CsC_EffectProp::AddEffectEx(const char* szFile, float fScale, uint32_t dwAttach, int32_t nValue,
                                              bool bUrgent)
{
    CsC_EffectObject* pEffect = NewOnOwner(dwAttach);
    pEffect->SetScale(fScale, true);
    // Set before the load is queued. HoldsEvents looks for exactly 1, so another value does not
    // count as holding the events.
    pEffect->m_bHoldEvents = nValue;
    m_kFreeEffects.push_back(pEffect);
    PushLoad(pEffect, kEffectFolder, szFile, bUrgent);
    return pEffect;
}

CsC_EffectObject* CsC_EffectProp::AddEffectAt(const char* szFile, float fX, float fY, float fZ, float fScale)
{
    CsC_EffectObject* pEffect = CsC_AllocEffectObject();
    pEffect->InitAt(m_pOwner, fX, fY, fZ, &EffectCreate());
    pEffect->SetScale(fScale, true);
    m_kFreeEffects.push_back(pEffect);
    PushLoad(pEffect, kEffectFolder, szFile, false);
    return pEffect;
}

CsC_EffectObject* CsC_EffectProp::AddAttackEffect(const char* szFile, const CsC_EffectObject::sEVENT* pEvent,
                                                  const CsC_EffectObject::sFLIGHT& kFlight, float fScale)
{
    CsC_EffectObject* pEffect = CsC_AllocEffectObject();
    pEffect->InitFromTable(m_pOwner, &EffectCreate(), pEvent, &kFlight);
    // The given scale is also the fallback when there is no event or no owner to take a scale
    // from.
    const bool bOwnerScale = pEvent != nullptr && pEvent->nScaleMode == 1 && m_pOwner != nullptr;
    pEffect->SetScale(bOwnerScale ? m_pOwner->GetScale() : fScale, true);
    pEffect->SetAniSpeed(kFlight.fRate);
    m_kFreeEffects.push_back(pEffect);
    PushLoad(pEffect, kEffectFolder, szFile, false);
    return pEffect;
}

CsC_EffectObject* CsC_EffectProp::AddLinkedEffect(CsC_AvObject* pOther, const char* szFile)
{
    CsC_EffectObject* pEffect = CsC_AllocEffectObject();
    const NiPoint3 kPos = m_pOwner != nullptr ? m_pOwner->GetPos() : NiPoint3(0.0f, 0.0f, 0.0f);
    // No scale is set here, because LinkStep gives the model its own fixed scale and stretches it
    // to the distance between the two ends.
    pEffect->InitLink(m_pOwner, &EffectCreate(), kPos);
    pEffect->SetLink(m_pOwner, pOther);
    pEffect->SetAniSpeed(1.0f);
    m_kFreeEffects.push_back(pEffect);
    PushLoad(pEffect, kEffectFolder, szFile, false);
    return pEffect;
}

CsC_EffectObject* CsC_EffectProp::AddSystemEffect(const char* szFile, float fScale, uint32_t dwAttach, bool bUrgent)
{
    CsC_EffectObject* pEffect = NewOnOwner(dwAttach);
    pEffect->SetScale(fScale, true);
    m_kFreeEffects.push_back(pEffect);
    PushLoad(pEffect, kSystemFolder, szFile, bUrgent);
    return pEffect;
}

CsC_EffectObject* CsC_EffectProp::AddBuffEffect(const char* szFile, int32_t nID, uint32_t dwAttach, bool bUrgent)
{
    // The old effect goes first. If the map entry were simply overwritten, that effect would live
    // on in the free list with no id left to remove it by.
    RemoveBuffEffect(nID);
    CsC_EffectObject* pEffect = NewOnOwner(dwAttach);
    pEffect->SetScale(OwnerSize() * kBuffScale, true);
    m_kFreeEffects.push_back(pEffect);
    m_kBuffEffects[nID] = pEffect;
    PushLoad(pEffect, kEffectFolder, szFile, bUrgent);
    return pEffect;
}

CsC_EffectObject* CsC_EffectProp::AddKeyedEffect(const char* szFile, int32_t nID, uint32_t dwAttach, bool bUrgent,
                                                 float fScale, float fValue)
{
    RemoveKeyedEffect(nID);
    CsC_EffectObject* pEffect = NewOnOwner(dwAttach);
    pEffect->SetScale(fScale, false);
    // CsC_EffectObject::Update counts a value above 0 down and then finishes the effect; this
    // property's Update removes it, and its key goes with it. With 0 the delay sets no end.
    pEffect->SetDelay(fValue);
    m_kFreeEffects.push_back(pEffect);
    m_kKeyedEffects[nID] = pEffect;
    PushLoad(pEffect, kEffectFolder, szFile, bUrgent);
    return pEffect;
}

float CsC_EffectProp::TableScale(const sEFFECT_INFO* pInfo) const
{
    // An owner 100 high and a record scale of 1 give 100 * 1 * 0.027 = 2.7.
    if (pInfo->nScaleMode == sEFFECT_INFO::kScaleOwner)
        return OwnerSize() * pInfo->fScale * kTableOwnerScale;
    return pInfo->fScale;
}

CsC_EffectObject* CsC_EffectProp::AddTableRecord(const sEFFECT_INFO* pInfo, float fScale, uint32_t dwAttach)
{
    CsC_EffectObject* pEffect = NewOnOwner(dwAttach);
    pEffect->SetScale(fScale, true);
    PushLoad(pEffect, kEffectFolder, pInfo->szFile, true);
    // The record's own flags are tested, not dwAttach, so an effect in slot 8 still gets the
    // record's offset although its flags are replaced.
    if ((pInfo->dwAttach & CsC_EffectObject::AT_OFFSET_MASK) == CsC_EffectObject::AT_OFFSET)
        pEffect->SetOffset(pInfo->fOffsetX, pInfo->fOffsetY, pInfo->fOffsetZ);
    sTABLE_EFFECT kEntry;
    kEntry.pEffect = pEffect;
    // The record is kept by pointer and Update reads its sounds every frame, so it must outlive
    // the effect.
    kEntry.pInfo = pInfo;
    m_kTableEffects.push_back(kEntry);
    return pEffect;
}

CsC_EffectObject* CsC_EffectProp::AddTableEffect(const char* szName)
{
    const sEFFECT_INFO* pInfo = g_pEffectTable != nullptr ? g_pEffectTable->Find(szName) : nullptr;
    if (pInfo == nullptr)
        return nullptr;
    // With the ends-with-animation bit cleared, RemoveAniEffects passes the effect over, and it
    // survives the owner's change of animation.
    return AddTableRecord(pInfo, TableScale(pInfo), pInfo->dwAttach & ~CsC_EffectObject::AT_ENDS_WITH_ANI);
}

CsC_EffectObject* CsC_EffectProp::AddTableEffectScaled(const char* szName, float fScale)
{
    const sEFFECT_INFO* pInfo = g_pEffectTable != nullptr ? g_pEffectTable->Find(szName) : nullptr;
    if (pInfo == nullptr)
        return nullptr;
    return AddTableRecord(pInfo, fScale, pInfo->dwAttach & ~CsC_EffectObject::AT_ENDS_WITH_ANI);
}

CsC_EffectObject* CsC_EffectProp::AddTableEffectSized(const char* szName, float fSize)
{
    const sEFFECT_INFO* pInfo = g_pEffectTable != nullptr ? g_pEffectTable->Find(szName) : nullptr;
    if (pInfo == nullptr)
        return nullptr;
    // The size stands in for the owner's height times its factor: a record scale of 2 and a size
    // of 1.5 give 3. Records with a fixed scale ignore it.
    const float fScale = pInfo->nScaleMode == sEFFECT_INFO::kScaleOwner ? pInfo->fScale * fSize : pInfo->fScale;
    return AddTableRecord(pInfo, fScale, pInfo->dwAttach & ~CsC_EffectObject::AT_ENDS_WITH_ANI);
}

CsC_EffectObject* CsC_EffectProp::SetSlotEffect(int32_t nSlot, const char* szName)
{
    if (nSlot < 0 || nSlot >= kSlotCount)
        return nullptr;
    // The old effect is removed before the name is looked up, so it is gone whatever the new name
    // turns out to be.
    if (m_pSlots[nSlot] != nullptr)
        RemoveEffect(m_pSlots[nSlot]);

    const sEFFECT_INFO* pInfo = g_pEffectTable != nullptr ? g_pEffectTable->Find(szName) : nullptr;
    CsC_EffectObject* pEffect = nullptr;
    // A name that is not in the table is taken as a file name, so a valid slot gets an effect
    // either way.
    if (pInfo == nullptr) {
        pEffect = NewOnOwner(PlainSlotFlags(nSlot));
        pEffect->SetScale(OwnerSize() * kSlotScale, true);
        m_kFreeEffects.push_back(pEffect);
        PushLoad(pEffect, kEffectFolder, szName, false);
    } else if (nSlot == kAuraSlot) {
        // This slot takes just the file from the record. The effect joins the free list, so the
        // record's scale, offset and sounds do not apply.
        pEffect = NewOnOwner(kSlotFlagsAura);
        pEffect->SetScale(OwnerSize() * kSlotScale, true);
        m_kFreeEffects.push_back(pEffect);
        PushLoad(pEffect, kEffectFolder, pInfo->szFile, true);
    } else {
        const uint32_t dwAttach =
            nSlot == kTopSlot ? kSlotFlagsLow : pInfo->dwAttach & ~CsC_EffectObject::AT_ENDS_WITH_ANI;
        pEffect = AddTableRecord(pInfo, TableScale(pInfo), dwAttach);
    }
    // The slot is a second reference; the effect still belongs to its list. ForgetInSlotsAndMaps
    // clears the slot when the effect finishes by itself.
    m_pSlots[nSlot] = pEffect;
    return pEffect;
}
