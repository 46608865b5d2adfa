// CDataMng's item use, the server's confirmation: the cooldown, the use sound, and what a used item of
// each type leaves behind.
#include "client/world/playerdata/CDataMng.h"

#include "net/NetLog.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/ICharacters.h"
#include "client/world/skills/cSkillList.h"

#include <cstdint>
#include <iterator>

namespace {

constexpr int kMsgNoMoreUses = 10032;
constexpr int kMsgPartnerSkillsReset = 30301; // with the partner's name
constexpr int kMsgTamerFlagDone = 30677;
constexpr int kEventMoneyItem = 333;    // the count of the stack used
constexpr int kEventMercenarySlot = 386; // the new open mercenary slot count

constexpr uint32_t kAchievePartnerItem = 700;
constexpr uint64_t kMoneyPerBagUnit = 1000;
constexpr int32_t kMercenarySlotLimit = 3;
constexpr int32_t kAniPartnerCheer = 901321;

// The partner whose skills an item of type 62 sub 2 reset shows it.
constexpr const char* kSkillResetEffect = "System\\SkillResetEffect.nif";
constexpr float kSkillResetScale = 0.3f; // times the partner's size
constexpr uint32_t kSkillResetFlags = 66064;

// Use sounds 1 to 5.
const char* const kUseSounds[] = {
    "System\\Item_drink_01.wav", "System\\Item_swallow_01.wav", "System\\Item_food.wav",
    "System\\Item_Disc_01.wav",  "System\\Item_portal_01.wav",
};

// The look an item's skill gives its user, by the skill's effect kind.
constexpr int32_t kEffectFood = 1;
constexpr int32_t kEffectRecovery = 2;
constexpr int32_t kEffectLevelUp = 15;
constexpr const char* kFoodEffect = "System/Food.nif";
constexpr const char* kRecoveryEffect = "System/DG.nif";
constexpr const char* kLevelUpEffect = "System/levelup.nif";
constexpr const char* kLevelUpSound = "Game\\Character_levelup_01.wav";
constexpr float kLevelUpScale = 0.02f; // times the user's model size and scale
constexpr uint32_t kEffectAttached = 16;
constexpr uint16_t kTypeTamerSkillItem = 180;

// The skill an item applies: a tamer skill item names its tamer skill, whose skill record is looked up.
const CsSkillMng::sINFO* ItemSkill(const CsItemMng::sINFO& kItem)
{
    // A skill code of 0 means that the item applies no skill, so its use shows no look.
    if (g_pSkillMng == nullptr || kItem.nSkillCode == 0)
        return nullptr;
    // For a type 180 item the code is a key of the tamer skill table, not of the skill table, so
    // it is swapped for that entry's own skill code before the last lookup. Any other type uses
    // its code as it stands.
    int32_t nCode = kItem.nSkillCode;
    if (ItemUse::Type(kItem) == kTypeTamerSkillItem) {
        const CsSkillMng::sTAMER_SKILL* pTamerSkill = g_pSkillMng->FindTamerSkill(-1, nCode);
        if (pTamerSkill == nullptr)
            return nullptr;
        nCode = pTamerSkill->nSkillCode;
    }
    return FindRecord(g_pSkillMng->GetSkillMap(), nCode);
}

void ShowSkillLook(CsC_AvObject& kUser, const CsSkillMng::sINFO& kSkill)
{
    // Effect kinds other than 1, 2 and 15 add nothing to the user.
    switch (ItemUse::SkillEffectKind(kSkill)) {
    case kEffectFood:
        kUser.AddEffect(kFoodEffect, 1.0f, kEffectAttached, false);
        break;
    case kEffectRecovery:
        kUser.AddEffect(kRecoveryEffect, 1.0f, kEffectAttached, false);
        break;
    case kEffectLevelUp:
        kUser.PlaySound(kLevelUpSound);
        // The effect follows the size of the user: a model size of 2 and a scale of 1.5 give 0.02
        // * 2 * 1.5 = 0.06.
        kUser.AddEffect(kLevelUpEffect, kLevelUpScale * kUser.m_fModelSize * kUser.GetScale(), kEffectAttached, false);
        break;
    default:
        break;
    }
}

// The pending request an expansion item's answer completes, by type.
int32_t ExpansionKind(uint16_t nType)
{
    switch (nType) {
    case 155: return 5;
    case 156: return 6;
    case 160: return 7;
    // OnItemUsed asks only for types 155, 156 and 160, so this value is not reached from there.
    default: return -1;
    }
}

} // namespace

// Carries out a confirmed use on the client's own data. It finds the item at the position, starts
// the cooldown, plays the sound and the skill's look on the user, then changes the stack by item
// type. Both ways out unlock the position, which RequestItemUse may have locked. Without a
// connection RequestItemUse calls this directly, so it must not count on a server answer.
void CDataMng::OnItemUsed(int32_t nUserUID, int32_t nPos)
{
    // The position packs a container and an index. Only an inventory index below the open slot
    // count gives a slot; an item in any other container ends in the error branch.
    const int32_t nIndex = IndexOf(nPos);
    cItemData* pSlot = ContainerOf(nPos) == kPosInven && nIndex < static_cast<int32_t>(m_kInven.GetOpenSlotCount())
                           ? m_kInven.GetSlot(nIndex)
                           : nullptr;
    const CsItemMng::sINFO* pItem = pSlot != nullptr && pSlot->GetId() != 0 && g_pItemMng != nullptr
                                        ? FindRecord(g_pItemMng->GetItemMap(), pSlot->GetId())
                                        : nullptr;
    // The server names the position; one the inventory cannot use, or an empty one, changes nothing.
    if (pItem == nullptr) {
        NET_LOG_ERROR("CDataMng::OnItemUsed", "nothing to use at position %d", nPos);
        // The position is unlocked even though nothing was used. If it stayed locked, UseItemByPos
        // would answer each later try with the busy message.
        UnlockPos(nPos);
        return;
    }

    // This comes before the search for the user, so the cooldown starts even when the user's
    // object is not found.
    cData_Inven::StartCooldown(pItem);
    // RequestItemUse narrows the id to a signed 16-bit value, so a large one arrives negative. The
    // cast brings it back: 40000 arrives as -25536 and becomes 40000 again.
    CsC_AvObject* pUser = FindObjectByUID16(static_cast<uint16_t>(nUserUID));
    if (pUser != nullptr) {
        const uint8_t nSound = ItemUse::UseSound(*pItem);
        // Sound numbers count from 1 and the array from 0, so sound 3 plays entry 2. Zero and
        // numbers above 5 play nothing.
        if (nSound >= 1 && static_cast<size_t>(nSound) <= std::size(kUseSounds))
            pUser->PlaySound(kUseSounds[nSound - 1]);
        if (const CsSkillMng::sINFO* pSkill = ItemSkill(*pItem))
            ShowSkillLook(*pUser, *pSkill);
    }

    // Call this after the stack has changed, so that the quest conditions and the quick-slot bars
    // are worked out from the new counts.
    const auto fRefresh = [this] {
        m_kQuest.CheckConditions(cData_Quest::kAllKinds);
        RefreshQuickSlotCounts();
    };
    const uint16_t nType = ItemUse::Type(*pItem);
    // The full count matters to types 88, 172 and 90, which use up the whole stack at once. The
    // other cases that consume take one item.
    const uint32_t nCount = pSlot->GetCount();
    switch (nType) {
    case 60: case 61: case 65: case 71: case 72: case 78: case 85: case 89: case 181: case 197: case 198:
    case 201: case 67: case 68: case 69: case 170: case 180: case 186:
        pSlot->DecreaseCount(1);
        fRefresh();
        break;
    case 63:
    case 64:
        pSlot->DecreaseCount(1);
        fRefresh();
        // A buff the tamer took: its partner cheers.
        if (pUser != nullptr && pUser == GetCharacters().GetPlayerTamer()) {
            if (CsC_AvObject* pPartner = GetCharacters().GetPartnerOfTamer(pUser))
                pPartner->SetAnimation(kAniPartnerCheer, 1.0f);
        }
        break;
    case 199:
        PrintMessageByCode(kMsgNoMoreUses);
        pSlot->DecreaseCount(1);
        fRefresh();
        break;
    case 62:
        // Sub types 2 and 30 only add something of their own. Whatever the sub type, one item is
        // taken below.
        if (ItemUse::SubType(*pItem) == 2) {
            if (CsC_AvObject* pPartner = GetCharacters().GetPlayerPartner()) {
                pPartner->AddEffect(kSkillResetEffect, kSkillResetScale * pPartner->GetScale(), kSkillResetFlags, false);
                const wchar_t* szName = pPartner->GetName();
                // The message call takes a pointer to non-const data, hence the cast. A partner
                // without a name gives an empty text.
                PrintMessageByCode(kMsgPartnerSkillsReset, const_cast<wchar_t*>(szName != nullptr ? szName : L""));
            }
        }
        if (ItemUse::SubType(*pItem) == 30) {
            uint32_t aAchieve[3] = { kAchievePartnerItem, static_cast<uint32_t>(pItem->nID), 0 };
            FireGameEvent(GE_ACHIEVE_CHECK, aAchieve);
        }
        pSlot->DecreaseCount(1);
        fRefresh();
        break;
    case 88:
    case 172: {
        // The value of one unit is held in 64 bits so that the product with the count is too:
        // 5,000,000 units of type 88 make 5,000,000,000, which would wrap in 32 bits. A stack of 3
        // adds 3000.
        const uint64_t nEach = nType == 88 ? kMoneyPerBagUnit : static_cast<uint64_t>(ItemUse::MoneyValue(*pItem));
        m_kInven.AddMoney(nCount * nEach, false);
        *pSlot = cItemData{};
        fRefresh();
        break;
    }
    case 90: {
        // The event gets the address of this local copy, which is valid only while the call runs.
        auto nUsed = static_cast<int32_t>(nCount);
        FireGameEvent(kEventMoneyItem, &nUsed);
        *pSlot = cItemData{};
        fRefresh();
        break;
    }
    case 155:
    case 156:
    case 160:
        // Type 155 completes request kind 5, 156 kind 6 and 160 kind 7. These items refresh only
        // the bars and leave the quest conditions unchecked.
        m_kServerSync.RecvServer(ExpansionKind(nType), 0);
        pSlot->DecreaseCount(1);
        RefreshQuickSlotCounts();
        break;
    case 159:
        // With 2 slots open, one item is taken and the count becomes 3. With 3 open, the item
        // stays in its slot and no event is fired.
        if (m_kTactics.GetOpenSlotCount() < kMercenarySlotLimit) {
            pSlot->DecreaseCount(1);
            RefreshQuickSlotCounts();
            int32_t nOpen = m_kTactics.GetOpenSlotCount() + 1;
            // The new count is stored before the event goes out, so a handler that reads it from
            // m_kTactics finds the same number as in the event.
            m_kTactics.SetOpenSlotCount(nOpen);
            if (cSkillList* pSkills = GetCharacters().GetSkillList(GetCharacters().GetPlayerTamer()))
                pSkills->AddThirdMercenaryAction();
            FireGameEvent(kEventMercenarySlot, &nOpen);
        }
        break;
    case 194:
        pSlot->DecreaseCount(1);
        fRefresh();
        GetCharacters().SetTamerFlag(GetCharacters().GetPlayerTamer(), 1);
        PrintMessageByCode(kMsgTamerFlagDone);
        break;
    // A type without a case keeps its stack here, though its cooldown, sound and look have already
    // been started above.
    default:
        break;
    }
    // Each case must leave by break to get here; a return inside the switch would leave the
    // position locked.
    UnlockPos(nPos);
}
