// CPelkoUser's evolution slots and their states, the level up that opens them, and the attribute and
// element values of the start data.
#include "client/world/characters/CPelkoUser.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kEventPartnerCheck = 311;
constexpr int32_t kEventJointOpened = 152;
constexpr uint32_t kCheckLevelUp = 200;
constexpr uint32_t kCheckRide = 201;
constexpr uint32_t kCheckSlot = 205;
constexpr int32_t kMsgSlotAvailable = 30010;
constexpr int32_t kMsgLevelUp = 19003;
constexpr int32_t kItemEntryKind = 3;
constexpr int32_t kEquipSlotChecked = 11;
constexpr uint32_t kRideFlag = 0x8;
constexpr int32_t kQuickEvolButtons = 9;

// Handlers receive a pointer to this local array, so a value needed after the call has to be
// copied by them.
void FirePartnerCheck(uint32_t nKind, uint32_t nValue1, uint32_t nValue2)
{
    uint32_t aValues[3] = { nKind, nValue1, nValue2 };
    FireGameEvent(kEventPartnerCheck, aValues);
}

const CsPelkoMng::sINFO* Creature(uint32_t nID)
{
    return g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<int32_t>(nID)) : nullptr;
}

// Falls back to an empty string instead of null, so the result can go straight into a message.
const wchar_t* CreatureName(uint32_t nID)
{
    const CsPelkoMng::sINFO* pCreature = Creature(nID);
    return pCreature != nullptr ? pCreature->szName : L"";
}

// Slot 0 passes this test although it is the empty slot; the loops over real slots begin at 1 for
// that reason.
bool IsSlot(int32_t nSlot)
{
    return nSlot >= 0 && nSlot < CPelkoUser::kSlotCount;
}

} // namespace

// --- slots ---

bool CPelkoUser::IsSlotOpened(int32_t nSlot) const
{
    return IsSlot(nSlot) && m_aSlot[nSlot].IsOpened();
}

const sEVOLUTION_SLOT* CPelkoUser::GetEvolSlot(int32_t nSlot) const
{
    return IsSlot(nSlot) ? &m_aSlot[nSlot] : nullptr;
}

sEVOLUTION_SLOT* CPelkoUser::GetEvolSlot(int32_t nSlot)
{
    return IsSlot(nSlot) ? &m_aSlot[nSlot] : nullptr;
}

// Returns the masked bits themselves, not a truth value; a slot outside the table has none set.
uint32_t CPelkoUser::GetSlotState(int32_t nSlot, uint32_t nMask) const
{
    return IsSlot(nSlot) ? m_anSlotState[nSlot] & nMask : 0;
}

// Looked up by the model shown now, so the result changes with each evolution, unlike anything
// based on m_nBaseID.
const CsEvolutionMng::sEVO_SLOT* CPelkoUser::GetCurEvolEntry() const
{
    return m_pEvolTree != nullptr ? m_pEvolTree->FindSlot(static_cast<int32_t>(m_nModelID)) : nullptr;
}

const sEVOLUTION_SLOT* CPelkoUser::GetCurEvolSlot() const
{
    return GetEvolSlot(GetCurEvolSlotNumber());  // -1, no entry, is no slot
}

sEVOLUTION_SLOT* CPelkoUser::GetCurEvolSlot()
{
    return GetEvolSlot(GetCurEvolSlotNumber());  // -1, no entry, is no slot
}

int32_t CPelkoUser::GetCurEvolSlotNumber() const
{
    return FindSlotOfCreature(m_nModelID);
}

int32_t CPelkoUser::GetSkillLevel(int32_t nSlot, int32_t nIndex) const
{
    const sEVOLUTION_SLOT* pSlot = GetEvolSlot(nSlot);
    if (pSlot == nullptr || nIndex < 0 || nIndex >= kSkillLevels)
        return 0;
    // Skill levels are stored in two places. The first ones lie in the slot record from aBytes[1]
    // on, so index 2 is aBytes[3]; the one beyond the record is kept in m_anSixthSkillLevel.
    // SetSlots copies only records and leaves that array untouched.
    if (nIndex < sEVOLUTION_SLOT::kRecordSkillLevels)
        return pSlot->aBytes[1 + nIndex];
    return m_anSixthSkillLevel[nSlot];
}

void CPelkoUser::SetSkillLevel(int32_t nSlot, int32_t nIndex, uint8_t nLevel)
{
    sEVOLUTION_SLOT* pSlot = GetEvolSlot(nSlot);
    if (pSlot == nullptr || nIndex < 0 || nIndex >= kSkillLevels)
        return;
    // Has to split the index exactly as GetSkillLevel does, or a level would be read from a
    // different place than it was written to.
    if (nIndex < sEVOLUTION_SLOT::kRecordSkillLevels)
        pSlot->aBytes[1 + nIndex] = nLevel;
    else
        m_anSixthSkillLevel[nSlot] = nLevel;
}

bool CPelkoUser::IsJointModel() const
{
    const CsEvolutionMng::sEVO_SLOT* pEntry = GetCurEvolEntry();
    return pEntry != nullptr && pEntry->IsJoint() && (pEntry->GetJointPartnerId() != 0 || pEntry->GetEvolutionKind() == 2);
}

// Works out the states of slots nFirst up to, but not including, nEnd. States are stored either
// way; bQuiet only suppresses the messages and events for slots that have newly become available
// or rideable.
void CPelkoUser::ComputeSlotStates(bool bQuiet, int32_t nFirst, int32_t nEnd)
{
    nFirst = std::max(nFirst, 0);
    nEnd = std::min(nEnd, kSlotCount);
    for (int32_t n = nFirst; n < nEnd; ++n) {
        const CsEvolutionMng::sEVO_SLOT* pEntry = m_pEvolTree != nullptr ? m_pEvolTree->FindSlotByTarget(n) : nullptr;
        // A slot without an entry in the tree, or any slot while there is no tree, keeps its
        // earlier state.
        if (pEntry == nullptr)
            continue;
        const uint32_t nOld = m_anSlotState[n];
        uint32_t nState = SLOT_LOCKED;
        const bool bOpened = m_aSlot[n].IsOpened();
        // A disabled entry, or one that must be opened first and is not, stays SLOT_LOCKED
        // whatever the level, quest or item.
        if (pEntry->IsEnabled() && !(pEntry->NeedsOpening() && !bOpened)) {
            // The field has two meanings: a quest id for an ordinary entry, a creature id for a
            // joint one, which is how OpenJointSlots compares it. That is why the quest result is
            // ignored for joint entries below.
            const uint16_t nQuest = pEntry->GetJointPartnerId();
            const bool bQuest = nQuest == 0 || IsQuestCompleted(nQuest);
            const int32_t nLevel = m_pBaseStat != nullptr ? m_pBaseStat->m_nLevel : 0;
            const bool bLevel = nLevel >= pEntry->GetRequiredLevel();
            // Only entries of kind 3 ask for an item in equipment slot 11. Without a data manager
            // the item counts as missing.
            const bool bItem = pEntry->GetEvolutionKind() != kItemEntryKind ||
                               (g_pDataMng != nullptr && g_pDataMng->GetEquip().HasItem(kEquipSlotChecked));
            // An opened slot that requires level 21 is blocked at level 20 and available at 21,
            // provided quest and item are met. An unopened joint slot stays locked even when its
            // entry does not ask for opening.
            if (bOpened)
                nState = (!pEntry->IsJoint() && !bQuest) || !bLevel || !bItem ? SLOT_BLOCKED : SLOT_AVAILABLE;
            else if (pEntry->IsJoint())
                nState = SLOT_LOCKED;
            else
                nState = bQuest && bLevel && bItem ? SLOT_AVAILABLE : SLOT_BLOCKED;
        }
        // The ride bit is added on top of the other state, so a locked slot can carry it too.
        if ((m_aSlot[n].nFlags & kRideFlag) != 0)
            nState |= SLOT_RIDE;
        const uint16_t nKind = pEntry->GetEvolutionKind();
        // Locked slots do not count, and if several slots qualify the last one visited wins. The
        // value is only ever set here; SetSlots resets it to 0.
        if ((nKind == 1 || nKind == 2) && (nState & (SLOT_AVAILABLE | SLOT_BLOCKED)) != 0)
            m_nOpenedSlotKind = nKind;
        // Stored before anything is announced, so a handler called from below already reads the
        // new state.
        m_anSlotState[n] = nState;
        if (bQuiet)
            continue;
        // Only the change to available is announced. Blocked to available prints the message;
        // computing an available slot again prints nothing.
        if ((nState & SLOT_AVAILABLE) != 0 && (nOld & SLOT_AVAILABLE) == 0) {
            const wchar_t* pBase = CreatureName(m_nBaseID);
            const wchar_t* pTarget = CreatureName(static_cast<uint32_t>(pEntry->nCreatureID));
            PrintMessageByCode(kMsgSlotAvailable, const_cast<wchar_t*>(pBase), const_cast<wchar_t*>(pTarget));
            // For a reserved base creature only target types 6 and 7 fire an event, as kinds 206
            // and 207. For any other base the event carries the base creature and the slot number.
            if (CsPelkoMng::IsReservedPartnerId(m_nBaseID)) {
                const CsPelkoMng::sINFO* pCreature = Creature(static_cast<uint32_t>(pEntry->nCreatureID));
                const int32_t nType = pCreature != nullptr ? pCreature->GetCreatureType() : 0;
                if (nType == 6 || nType == 7)
                    FirePartnerCheck(nType == 6 ? 206 : 207, 0, 0);
            } else {
                FirePartnerCheck(kCheckSlot, m_nBaseID, static_cast<uint32_t>(n));
            }
        }
        if ((nState & SLOT_RIDE) != 0 && (nOld & SLOT_RIDE) == 0)
            FirePartnerCheck(kCheckRide, 0, 0);
    }
}

void CPelkoUser::RecomputeSlotStates()
{
    // The end is exclusive, hence the + 1: with 5 slots this covers 1 to 5.
    ComputeSlotStates(true, 1, m_nSlotCount + 1);
}

void CPelkoUser::OnQuestCompleted(uint32_t nQuestID)
{
    // The slots waiting for this quest are told aloud; the rest follow quietly.
    for (int32_t n = 1; n <= m_nSlotCount && m_pEvolTree != nullptr; ++n) {
        const CsEvolutionMng::sEVO_SLOT* pEntry = m_pEvolTree->FindSlotByTarget(n);
        // Joint entries are left out because their field holds a creature id, which could happen
        // to equal the quest's number.
        if (pEntry != nullptr && !pEntry->IsJoint() && pEntry->GetJointPartnerId() == nQuestID)
            ComputeSlotStates(false, n, n + 1);
    }
    // The quiet pass has to come second. Run first, it would already store the slots as available,
    // and the loop above would find no change to announce.
    RecomputeSlotStates();
    GetWorldHost().SetQuickEvolPartner(this);
    GetWorldHost().RefreshPartnerStatus();
}

void CPelkoUser::SetSlots(int32_t nCount, const sEVOLUTION_SLOT* pRecords)
{
    // The count comes from the server: the 16 slots after the empty slot 0 are all there is.
    nCount = pRecords != nullptr ? std::clamp(nCount, 0, kSlotCount - 1) : 0;
    // Record 0 is skipped, so pRecords must hold one more element than the count. A count of 20 is
    // cut to 16 and reads records 1 to 16; a null pointer gives no slots.
    for (int32_t i = 1; i <= nCount; ++i)
        m_aSlot[i] = pRecords[i];
    m_nSlotCount = nCount;
    // Cleared before the states are computed, because ComputeSlotStates sets this value but does
    // not reset it.
    m_nOpenedSlotKind = 0;
    RecomputeSlotStates();
    if (m_nSlotIndex == 0)
        GetWorldHost().SetQuickEvolPartner(this);
}

void CPelkoUser::OpenJointSlots(uint32_t nCreatureID)
{
    if (m_pEvolTree == nullptr)
        return;
    // Runs over the whole table, not just up to m_nSlotCount.
    for (int32_t n = 1; n < kSlotCount; ++n) {
        const CsEvolutionMng::sEVO_SLOT* pEntry = m_pEvolTree->FindSlotByTarget(n);
        if (pEntry == nullptr || !pEntry->IsJoint() || pEntry->GetJointPartnerId() != nCreatureID)
            continue;
        // Replaces flag bits 0x2, 0x4 and 0x8 and keeps the others; 0x8 is the bit
        // ComputeSlotStates reads as rideable. The stored slot state is not changed here and
        // follows with the next ComputeSlotStates.
        m_aSlot[n].nFlags = (m_aSlot[n].nFlags & ~0xEu) | sEVOLUTION_SLOT::FLAG_OPENED;
        uint32_t aValues[2] = { m_nBaseID, static_cast<uint32_t>(n) };
        FireGameEvent(kEventJointOpened, aValues);
    }
}

int32_t CPelkoUser::FindSlotOfCreature(uint32_t nCreatureID) const
{
    const CsEvolutionMng::sEVO_SLOT* pEntry =
        m_pEvolTree != nullptr ? m_pEvolTree->FindSlot(static_cast<int32_t>(nCreatureID)) : nullptr;
    // Going through uint16_t keeps a real slot number from being negative, so -1 can only mean
    // that no entry was found.
    return pEntry != nullptr ? static_cast<uint16_t>(pEntry->nSlotNumber) : -1;
}

// --- level up ---

void CPelkoUser::SetLevel(int32_t nLevel)
{
    CPelko::SetLevel(nLevel);
    PrintMessageByCode(kMsgLevelUp, &nLevel);
    // Announces the skills that the new level unlocks in forms already available. It reads the
    // stored states and so has to run before the second loop changes them.
    for (int32_t n = 1; n <= m_nSlotCount; ++n) {
        if ((m_anSlotState[n] & SLOT_AVAILABLE) == 0 || m_pEvolTree == nullptr)
            continue;
        const CsEvolutionMng::sEVO_SLOT* pEntry = m_pEvolTree->FindSlotByTarget(n);
        const CsPelkoMng::sINFO* pCreature = pEntry != nullptr ? Creature(static_cast<uint32_t>(pEntry->nCreatureID)) : nullptr;
        if (pCreature == nullptr)
            continue;
        for (int j = 0; j < CsPelkoMng::sINFO::kSkillSlots; ++j) {
            const CsSkillMng::sINFO* pSkill = GetCreatureSkill(static_cast<uint32_t>(pEntry->nCreatureID), j);
            // Only an exact match counts: reaching level 20 announces the skills that require 20,
            // not those that require 19.
            if (pSkill == nullptr || pSkill->nUseRequire1 != nLevel)
                continue;
            PrintMessageByCode(30003, const_cast<wchar_t*>(pCreature->szName), const_cast<wchar_t*>(pSkill->szName));
            // The partner speaks only about a skill of the form it has now; skills of its other
            // forms are just printed.
            if (static_cast<uint32_t>(pEntry->nCreatureID) == m_nModelID)
                Talk(30003, net::sPELKO_TALK_CONTEXT::Skill(static_cast<int32_t>(pSkill->nCode)));
        }
    }
    // Slots the new level opens: their states, and the first one's quick-evolution button.
    const CsEvolutionMng::sEVO_SLOT* pCurrent = GetCurEvolEntry();
    int32_t nButton = -1;
    bool bType7 = false;
    for (int32_t n = 1; n <= m_nSlotCount; ++n) {
        // Leaves the slots that are neither available nor locked, in practice the blocked ones.
        // Locked slots need opening or enabling, which a level does not give.
        if ((m_anSlotState[n] & (SLOT_AVAILABLE | SLOT_LOCKED)) != 0 || m_pEvolTree == nullptr)
            continue;
        const CsEvolutionMng::sEVO_SLOT* pEntry = m_pEvolTree->FindSlotByTarget(n);
        if (pEntry == nullptr || !pEntry->IsEnabled() || nLevel < pEntry->GetRequiredLevel())
            continue;
        ComputeSlotStates(false, n, n + 1);
        // Only the first slot with a matching link gets the button, but the loop goes on so that
        // the remaining slots are computed as well.
        if (nButton >= 0 || pCurrent == nullptr)
            continue;
        for (int32_t j = 0; j < kQuickEvolButtons; ++j)
            if (pCurrent->aLink[j].nSlotNumber == n) {
                nButton = j;
                const CsPelkoMng::sINFO* pTarget = Creature(static_cast<uint32_t>(pEntry->nCreatureID));
                bType7 = pTarget != nullptr && pTarget->GetCreatureType() == 7;
                break;
            }
    }
    if (nButton >= 0) {
        GetWorldHost().SetQuickEvolPartner(this);
        // For a target of creature type 7 the quick-evolution display is updated but no button is
        // highlighted.
        if (!bType7)
            GetWorldHost().HighlightQuickEvol(nButton);
    }
    if (g_pDataMng != nullptr)
        g_pDataMng->GetQuest().RecheckPreconditions();
    GetWorldHost().SetPartnerStatusLevel(nLevel);
    FirePartnerCheck(kCheckLevelUp, static_cast<uint32_t>(nLevel), 0);
}

// --- attribute and element values ---

void CPelkoUser::SetStartValues(const uint8_t (&abValues)[6])
{
    for (int i = 0; i < 3; ++i)
        std::memcpy(&m_anAttribute[i], &abValues[i * 2], sizeof(uint16_t));
}

void CPelkoUser::SetElementValues(const uint16_t (&anValues)[10])
{
    std::copy(std::begin(anValues), std::end(anValues), m_anElement);
}

int32_t CPelkoUser::GetElementValue(int32_t nIndex) const
{
    return nIndex >= 0 && nIndex < 10 ? m_anElement[nIndex] : 0;
}

int32_t CPelkoUser::GetAttributeValue(int32_t nKind) const
{
    // Kinds 2 to 4 map to the three stored values, so kind 3 reads m_anAttribute[1]. Kind 5 has no
    // stored value: it gives the cap of the creature type, and only if the creature's own
    // attribute is 5. Anything else is 0.
    if (nKind >= 2 && nKind <= 4)
        return m_anAttribute[nKind - 2];
    if (nKind == 5 && m_pTableInfo != nullptr && m_pTableInfo->nAttribute == 5)
        return GetAttributeCap(m_pTableInfo->GetCreatureType());
    return 0;
}

int32_t CPelkoUser::GetAttributeCap(int32_t nType)
{
    // The types from 11 on share the caps of lower ones; type 12, for instance, has the 4500 of
    // type 4. An unlisted type gives 0.
    switch (nType) {
    case 1: return 1500;
    case 2: return 2500;
    case 3: case 11: return 3500;
    case 4: case 12: return 4500;
    case 5: case 13: return 5500;
    case 6: case 14: return 6500;
    case 7: case 15: case 17: return 7500;
    case 8: case 16: return 10000;
    default: return 0;
    }
}

bool CPelkoUser::HasSkillOfSlot(int32_t nSlot) const
{
    if (m_pTableInfo == nullptr)
        return false;
    for (int i = 0; i < 3; ++i)
        if (static_cast<int64_t>(m_pTableInfo->GetSkillCode(i)) == static_cast<int64_t>(nSlot) + 16)
            return true;
    return false;
}
