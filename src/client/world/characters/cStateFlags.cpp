/*
 * Turns a change of an object's 32-bit state word into calls on its owner, the owner's buff list
 * and ICharacters. Set stores the word, then walks a fixed table of bits; Examine compares each
 * with the previous word and passes a changed one through SwitchOn or SwitchOff to Switch. The
 * previous word is kept until the walk ends, because the shop code reads it too. Riding and the
 * shop also act on the character paired with the owner.
 */
#include "client/world/characters/cStateFlags.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/ICharacters.h"

#include <iterator>

namespace {

// The bits Set examines, in its fixed order; a bit paired with another is examined only when its
// partner did not change.
struct sEXAMINE
{
    uint32_t nBit;
    uint32_t nUnlessChanged; // 0: always examined
};
// COSTUME and SHOP_OPEN must stand before the bit paired with them, since their actions already
// deal with it. Going from 0x8 to 0x4 shows the open sign; without the skip, RemovePrepareSign
// would then take that sign down and unlock the tamer. VARIANT has no row, so its change alone
// switches nothing.
constexpr sEXAMINE kExamineOrder[] = {
    { cStateFlags::COSTUME, 0 },
    { cStateFlags::SPECIAL_BUFF, cStateFlags::COSTUME },
    { cStateFlags::DEAD, 0 },
    { cStateFlags::BATTLE, 0 },
    { cStateFlags::FATIGUE, 0 },
    { cStateFlags::RIDE, 0 },
    { cStateFlags::AWAY, 0 },
    { cStateFlags::LABEL_REFRESH, 0 },
    { cStateFlags::SHOP_OPEN, 0 },
    { cStateFlags::SHOP_PREPARE, cStateFlags::SHOP_OPEN },
};
static_assert(std::size(kExamineOrder) == 10);

} // namespace

void cStateFlags::Reset()
{
    m_nFlags = 0;
    m_nPrevFlags = 0;
    m_pOwner = nullptr;
}

void cStateFlags::Set(uint32_t nNew)
{
    if (nNew == m_nFlags)
        return;
    m_nPrevFlags = m_nFlags;
    m_nFlags = nNew;
    // The word is already stored here, so bits that change while the owner is missing or dead are
    // not acted on later: the next call compares with this word.
    if (m_pOwner == nullptr || m_pOwner->m_bDie != 0)
        return;

    uint32_t nChanged = 0;
    for (const sEXAMINE& kStep : kExamineOrder) {
        if ((nChanged & kStep.nUnlessChanged) != 0)
            continue;
        if (Examine(nNew, kStep.nBit))
            nChanged |= kStep.nBit;
    }
    // The old word may go only now: Examine and RemoveOpenSign read it during the walk.
    m_nPrevFlags = m_nFlags;
    m_pOwner->SetDefaultAni();
}

bool cStateFlags::Examine(uint32_t nNew, uint32_t nBit)
{
    if (((m_nPrevFlags ^ nNew) & nBit) == 0)
        return false;
    if ((m_nPrevFlags & nBit) != 0)
        SwitchOff(nNew, nBit);
    else
        SwitchOn(nNew, nBit);
    return true;
}

bool cStateFlags::IsTamer() const
{
    return m_pOwner != nullptr && m_pOwner->IsKindOf(CHAR_CLASS_TAMER);
}

void cStateFlags::SwitchOn(uint32_t nNew, uint32_t nBit)
{
    Switch(nNew, nBit, true);
}

void cStateFlags::SwitchOff(uint32_t nNew, uint32_t nBit)
{
    Switch(nNew, nBit, false);
}

void cStateFlags::Switch(uint32_t nNew, uint32_t nBit, bool bOn)
{
    // SwitchOn and SwitchOff are public, and the helpers below use the owner unchecked.
    if (m_pOwner == nullptr)
        return;
    ICharacters& kSeam = GetCharacters();
    switch (nBit) {
    case RIDE:
        SwitchRide(bOn);
        break;
    case AWAY:
        if (IsTamer())
            kSeam.SetLabelAway(m_pOwner, bOn);
        break;
    case SHOP_OPEN:
        if (IsTamer())
            bOn ? ShowOpenSign() : RemoveOpenSign(nNew);
        break;
    case SHOP_PREPARE:
        if (IsTamer())
            bOn ? ShowPrepareSign() : RemovePrepareSign();
        break;
    case LABEL_REFRESH: // the same either way
        if (IsTamer())
            kSeam.RefreshLabelName(m_pOwner);
        break;
    case COSTUME:
        if (!IsTamer())
            break;
        // Set passes over SPECIAL_BUFF once COSTUME has changed, so the buff is handled here. From
        // 0 to 0xE00, buff 50107 is added and the part is changed with 2; without 0x800 it would
        // be 50106 and 1.
        if (bOn) {
            if ((nNew & SPECIAL_BUFF) != 0)
                AddSpecialBuff(nNew);
            kSeam.ChangeCostumePart(m_pOwner, (nNew & VARIANT) != 0 ? 2u : 1u, kCostumePart, 0);
        } else {
            kSeam.RemoveCostumePart(m_pOwner, kCostumePart);
            RemoveSpecialBuffs();
        }
        break;
    case SPECIAL_BUFF:
        bOn ? AddSpecialBuff(nNew) : RemoveSpecialBuffs();
        break;
    case FATIGUE:
        SetFatigue(bOn ? 1 : 0);
        break;
    case DEAD: // going off changes nothing
        if (bOn)
            m_pOwner->SetDieStat();
        break;
    case BATTLE:
        if (bOn) {
            m_pOwner->SetBattle();
            break;
        }
        m_pOwner->SetBattleEnd();
        if (m_pOwner->IsKindOf(CHAR_CLASS_MONSTER) && g_nPlayMode == kPlayModeRaid)
            ClearRaidMarks();
        break;
    default:
        break;
    }
}

// The changed bit may sit in the word of either rider; both are looked up first, and if one is
// missing neither is switched.
void cStateFlags::SwitchRide(bool bOn)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = nullptr;
    CsC_AvObject* pPartner = nullptr;
    if (IsTamer()) {
        pTamer = m_pOwner;
        pPartner = kSeam.GetPartnerOfTamer(m_pOwner);
    } else if (m_pOwner->IsKindOf(CHAR_CLASS_PELKO)) {
        pPartner = m_pOwner;
        pTamer = kSeam.GetTamerOfPartner(m_pOwner);
    }
    if (pTamer == nullptr || pPartner == nullptr)
        return;
    if (bOn) {
        kSeam.StartRide(pPartner);
        kSeam.StartRide(pTamer);
    } else {
        kSeam.EndRide(pPartner);
        kSeam.EndRide(pTamer);
    }
}

void cStateFlags::AddSpecialBuff(uint32_t nNew)
{
    cBuffList* pBuffs = GetCharacters().GetBuffList(m_pOwner);
    if (pBuffs == nullptr)
        return;
    const uint32_t nBuff = (nNew & VARIANT) != 0 ? kSpecialBuffVariant : kSpecialBuff;
    pBuffs->AddBuff(nBuff, 0, cBuffList::kPermanent, 0, 0);
}

// Both ids go, because the word at removal need not carry the VARIANT bit that chose between them.
void cStateFlags::RemoveSpecialBuffs()
{
    cBuffList* pBuffs = GetCharacters().GetBuffList(m_pOwner);
    if (pBuffs == nullptr)
        return;
    pBuffs->RemoveBuff(kSpecialBuff);
    pBuffs->RemoveBuff(kSpecialBuffVariant);
}

void cStateFlags::SetFatigue(uint8_t bFatigue)
{
    if (m_pOwner->GetBaseStat() != nullptr)
        m_pOwner->GetBaseStat()->m_bFatigue = bFatigue;
    m_pOwner->SetDefaultAni();
}

void cStateFlags::ClearRaidMarks()
{
    for (CsC_AvObject* pPartner : GetCharacters().GetPartners()) {
        if (CsC_EffectProp* pEffects = pPartner->GetEffectProp())
            pEffects->RemoveKeyedEffects();
    }
}
