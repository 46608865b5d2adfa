/*
 * Lets code that knows only net::IGameCharacter act on the client's scene objects. Of finds or
 * makes the adapter for an object and ObjectOf leads back from it. General calls go straight to
 * the object, while conditions, skills, buffs and partner looks depend on its concrete class,
 * which is found anew at each call because an address can later hold another object. A call whose
 * part is missing does nothing or answers null or false. The object pointer itself is not tested,
 * so use an adapter only while an object lives at its address.
 */
#include "client/world/cGameCharacter.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/world/CMonster.h"
#include "client/world/CPelko.h"
#include "client/world/CTamer.h"
#include "client/world/CTamerUser.h"
#include "client/world/cBuffList.h"
#include "client/world/cSkillList.h"
#include "client/world/cStateFlags.h"

#include <memory>
#include <unordered_map>

namespace {

// One adapter per object address, kept for the program's life: pooled objects come back at the same
// addresses, and an adapter only forwards to whatever object lives there.
std::unordered_map<CsC_AvObject*, std::unique_ptr<cGameCharacter>>& Adapters()
{
    // Created on first use, so it does not depend on the start-up order of other statics. The
    // adapters are held by pointer and keep their addresses when the map grows.
    static std::unordered_map<CsC_AvObject*, std::unique_ptr<cGameCharacter>> s_kAdapters;
    return s_kAdapters;
}

} // namespace

cGameCharacter* cGameCharacter::Of(CsC_AvObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    // The index operator adds an empty entry for a new address, and the reference lets the next
    // step fill it without a second search.
    std::unique_ptr<cGameCharacter>& pAdapter = Adapters()[pObject];
    if (!pAdapter)
        pAdapter = std::make_unique<cGameCharacter>(pObject);
    return pAdapter.get();
}

CsC_AvObject* cGameCharacter::ObjectOf(net::IGameCharacter* pCharacter)
{
    // The cast yields null both for a null pointer and for another implementation of the
    // interface, so either case answers null.
    auto* pAdapter = dynamic_cast<cGameCharacter*>(pCharacter);
    return pAdapter != nullptr ? pAdapter->m_pObject : nullptr;
}

// --- identity and place ---

int32_t cGameCharacter::GetKind() { return m_pObject->GetClassID(); }
uint32_t cGameCharacter::GetModelID() { return m_pObject->GetModelID(); }

const wchar_t* cGameCharacter::GetName()
{
    const wchar_t* szName = m_pObject->GetName();
    // Callers get an empty string instead of null and can use the name without a test.
    return szName != nullptr ? szName : L"";
}

// Keeps the low 16 bits of the object's ID: 65537 would read as 1.
uint16_t cGameCharacter::GetUID() { return static_cast<uint16_t>(m_pObject->GetID()); }

// The answer is true for every object, since each one has a position to give.
bool cGameCharacter::GetPosition(float& fX, float& fY)
{
    fX = m_pObject->GetPos().x;
    fY = m_pObject->GetPos().y;
    return true;
}

bool cGameCharacter::GetWorldPosition(float& fX, float& fY, float& fZ)
{
    const NiPoint3& kPos = m_pObject->GetPos();
    fX = kPos.x;
    fY = kPos.y;
    fZ = kPos.z;
    return true;
}

float cGameCharacter::GetHeading() { return m_pObject->GetRotation(); }
float cGameCharacter::GetHeight() { return m_pObject->GetToolHeight(); }

// --- stats ---

bool cGameCharacter::HasStatBlock() { return m_pObject->GetBaseStat() != nullptr; }

void cGameCharacter::SetHP(int32_t nHP)
{
    // Objects without a stat block ignore the value; HasStatBlock tells a caller beforehand.
    if (CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat())
        pStat->SetHP(nHP);
}

void cGameCharacter::SetMoveSpeed(float fSpeed)
{
    if (CsC_AvObject::sBASE_STAT* pStat = m_pObject->GetBaseStat())
        pStat->SetMoveSpeed(fSpeed);
}

// Goes to the object itself and not through the stat block, unlike hit points and move speed.
void cGameCharacter::SetLevel(int32_t nLevel) { m_pObject->SetLevel(nLevel); }
float cGameCharacter::GetAttackInterval() { return m_pObject->GetAttackSpeedSec(); }
float cGameCharacter::GetAttackRange() { return m_pObject->GetAttackRange(); }
uint32_t cGameCharacter::GetAttribute() { return m_pObject->GetAttribute(); }

// --- look and place ---

void cGameCharacter::SetPos(float fX, float fY) { m_pObject->SetPosOnTerrain(fX, fY); }
void cGameCharacter::SetScale(float fScale) { m_pObject->SetScale(fScale, true); }
// Differs from SetScale only in the flag handed to the object.
void cGameCharacter::SetCurrentScale(float fScale) { m_pObject->SetScale(fScale, false); }
float cGameCharacter::GetScale() { return m_pObject->GetScale(); }
float cGameCharacter::GetModelSize() { return m_pObject->m_fModelSize; }

void cGameCharacter::SetAnimation(uint32_t nAniID, float fSpeed)
{
    m_pObject->SetAnimation(static_cast<int32_t>(nAniID), fSpeed);
}

void cGameCharacter::PlaySound(const char* szFile) { m_pObject->PlaySound(szFile); }
bool cGameCharacter::IsLoaded() { return m_pObject->IsLoaded(); }

void cGameCharacter::AddTableEffect(const char* szFile)
{
    if (CsC_EffectProp* pEffects = m_pObject->GetEffectProp())
        pEffects->AddTableEffect(szFile);
}

void cGameCharacter::SetControlLock(int32_t nSlot, bool bLock) { m_pObject->SetControlLock(nSlot, bLock ? 1 : 0); }

void cGameCharacter::ClearPickupTarget()
{
    // Anything but the player's own tamer has no pick target to clear and is passed over.
    if (CTamerUser* pTamer = AsTamerUser(m_pObject))
        pTamer->SetPickTarget(nullptr);
}

void cGameCharacter::ResetPath()
{
    if (CsC_PathProp* pPath = CsC_GetPathProp(m_pObject))
        pPath->ResetPath();
}

void cGameCharacter::WalkTo(float fX, float fY)
{
    // An object without a path part stays where it is, and the caller is not told.
    if (CsC_PathProp* pPath = CsC_GetPathProp(m_pObject))
        pPath->SetPath(fX, fY);
}

void cGameCharacter::AddEffect(const char* szFile, float fScale, uint32_t nFlags, float fRaise)
{
    CsC_EffectProp* pEffects = m_pObject->GetEffectProp();
    if (pEffects == nullptr)
        return;
    // An unraised effect is added with the caller's flags as they are. Any other raise, negative
    // ones included, takes the offset way below.
    if (fRaise == 0.0f) {
        pEffects->AddEffect(szFile, fScale, nFlags, false);
        return;
    }
    // The offset flag joins the caller's flags, and the offset is set on the effect just made: a
    // raise of 50 gives (0, 0, 50). If no effect was made there is nothing to raise.
    if (CsC_EffectObject* pEffect = pEffects->AddEffect(szFile, fScale, nFlags | CsC_EffectObject::AT_OFFSET, false))
        pEffect->SetOffset(0.0f, 0.0f, fRaise);
}

// --- condition and skills ---

void cGameCharacter::ApplyConditionValue(uint32_t nValue)
{
    // Tamers and partners keep their condition in different members, so the class decides where
    // the value goes. Other objects, monsters among them, ignore it.
    if (auto* pTamer = dynamic_cast<CTamer*>(m_pObject))
        pTamer->GetStateFlags()->Set(nValue);
    else if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject))
        pPelko->GetCondition()->Set(nValue);
}

void cGameCharacter::EndSkillCooldowns()
{
    if (cSkillList* pSkills = SkillList())
        EndRunningCooldowns(*pSkills);
}

// --- a partner's look ---

void cGameCharacter::RefreshLevelEffects()
{
    // All three effects are refreshed together for a partner; RefreshScaleEffect does the size
    // effect alone.
    if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject)) {
        pPelko->ShowLevelEffect();
        pPelko->ShowEnchantEffect();
        pPelko->ShowSizeEffect();
    }
}

void cGameCharacter::RefreshScaleEffect()
{
    if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject))
        pPelko->ShowSizeEffect();
}

// The creature's model shows while the partner keeps its own table binding; the server never hears of it.
void cGameCharacter::ChangeLook(uint32_t nCreatureID)
{
    if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject))
        pPelko->ChangeDisplayModel(nCreatureID, false);
}

// --- buffs ---

cSkillList* cGameCharacter::SkillList() const
{
    // Tries the three classes that carry a skill list; anything else answers null, which callers
    // must test. A new class with skills needs a branch here, and one in BuffList if it carries
    // buffs.
    if (auto* pTamer = dynamic_cast<CTamer*>(m_pObject))
        return pTamer->GetSkillList();
    if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject))
        return pPelko->GetSkillList();
    if (auto* pMonster = dynamic_cast<CMonster*>(m_pObject))
        return pMonster->GetSkillList();
    return nullptr;
}

cBuffList* cGameCharacter::BuffList() const
{
    // The same search as in SkillList, for the list that AddBuff, RemoveBuff and HasBuff work on.
    if (auto* pTamer = dynamic_cast<CTamer*>(m_pObject))
        return pTamer->GetBuffList();
    if (auto* pPelko = dynamic_cast<CPelko*>(m_pObject))
        return pPelko->GetBuffList();
    if (auto* pMonster = dynamic_cast<CMonster*>(m_pObject))
        return pMonster->GetBuffList();
    return nullptr;
}

void cGameCharacter::AddBuff(uint32_t nBuffID, uint16_t nOwnerUID, uint32_t nEndTime, uint16_t nLevel,
                             uint32_t nExtra)
{
    // On an object without a buff list the buff is dropped silently.
    if (cBuffList* pBuffs = BuffList())
        pBuffs->AddBuff(nBuffID, nOwnerUID, nEndTime, nLevel, nExtra);
}

void cGameCharacter::RemoveBuff(uint32_t nBuffID)
{
    if (cBuffList* pBuffs = BuffList())
        pBuffs->RemoveBuff(nBuffID);
}

bool cGameCharacter::HasBuff(uint32_t nBuffID)
{
    const cBuffList* pBuffs = BuffList();
    // An object that cannot carry buffs answers false, just like one that lacks this buff.
    return pBuffs != nullptr && pBuffs->HasBuff(nBuffID);
}
