/*
 * Keeps the quests one NPC offers or takes back, each with a mark, and boils them down to one mark
 * for the NPC. The smallest value wins, so the order of the MARK values is their priority. Offered
 * quests get their mark from preconditions and type, running ones from the done flag of their
 * process. Adding updates the NPC's mark, while removing and refreshing do not, so RecomputeMark
 * has to follow those.
 */
#include "client/world/quest/cNpcQuestList.h"

#include "client/table/CsQuestMng_records.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

#include <algorithm>

namespace {

// Precondition kinds.
enum ePRECONDITION : int32_t {
    PRE_QUEST = 0,
    PRE_TAMER_LEVEL = 1,
    PRE_ITEM = 2,
    PRE_PARTNER_LEVEL = 3,
    PRE_PARTNER_TYPE = 4,
    PRE_SLOT_OPENED = 6,
    PRE_SLOT_CLOSED = 7,
};

// Reached only when no precondition fails or is narrowly missed; an unlisted type gives no mark.
int32_t MarkOfType(int32_t nType)
{
    switch (nType) {
    case 1:
    case 7: return cNpcQuestList::MARK_TYPE_1_7;
    case 0: return cNpcQuestList::MARK_TYPE_0;
    case 4: return cNpcQuestList::MARK_TYPE_4;
    case 2:
    case 3:
    case 6:
    case 8: return cNpcQuestList::MARK_REPEATABLE;
    default: return cNpcQuestList::MARK_NONE;
    }
}

} // namespace

// The first failing precondition decides. A narrow level gap is only remembered, because a later
// precondition may still fail: level 20 needed at 17 gives soon, at 14 not available.
int32_t cNpcQuestList::ComputeMark(const cData_Quest& kProgress, const CsQuestMng::sINFO& kQuest)
{
    bool bSoon = false;
    // A level short by 1-5 makes the quest soon available; by more, not available.
    const auto bLevelShort = [&bSoon](int32_t nNeeded, int32_t nHave) {
        const int32_t nShort = nNeeded - nHave;
        if (nShort > kSoonLevels)
            return true;
        if (nShort > 0)
            bSoon = true;
        return false;
    };
    for (const CsQuestMng::sPRECONDITION& kPre : kQuest.listPrecondition) {
        bool bFails = false;
        switch (kPre.nType) {
        case PRE_QUEST: bFails = !kProgress.IsCompleted(kPre.nA); break;
        case PRE_TAMER_LEVEL: bFails = bLevelShort(kPre.nA, cData_Quest::TamerLevel()); break;
        case PRE_PARTNER_LEVEL: bFails = bLevelShort(kPre.nA, cData_Quest::PartnerLevel()); break;
        // A negative item count is treated as 0, which any inventory meets; cast directly it would
        // become a huge number.
        case PRE_ITEM: bFails = kProgress.CountItem(static_cast<uint32_t>(kPre.nA)) < static_cast<uint32_t>(std::max(kPre.nB, 0)); break;
        case PRE_PARTNER_TYPE: bFails = cData_Quest::PartnerType() != static_cast<uint32_t>(kPre.nA); break;
        case PRE_SLOT_OPENED: bFails = cData_Quest::EvolutionSlotState(kPre.nA) != 1; break;
        case PRE_SLOT_CLOSED: bFails = cData_Quest::EvolutionSlotState(kPre.nA) != 0; break;
        default: break; // region openings and other kinds do not count for the mark
        }
        if (bFails)
            return MARK_NOT_AVAILABLE;
    }
    return bSoon ? MARK_SOON : MarkOfType(nQuestField::Type(kQuest));
}

void cNpcQuestList::AddAvailable(const cData_Quest& kProgress, const CsQuestMng::sINFO& kQuest)
{
    sENTRY& kEntry = m_mapEntry[kQuest.nQuestID];
    kEntry = sENTRY{ ComputeMark(kProgress, kQuest), &kQuest, nullptr };
    // This can only lower the NPC's mark. If the call replaces an entry that had a smaller mark,
    // the old value stays until RecomputeMark.
    m_nMark = std::min(m_nMark, kEntry.nMark);
}

void cNpcQuestList::AddProcessing(const CsQuestMng::sINFO& kQuest, cQuestProcess* pProcess)
{
    const bool bDone = pProcess != nullptr && pProcess->bAllDone != 0;
    // Replaces any entry the quest had here. The process pointer is kept, so the entry must be
    // removed when the process is released.
    m_mapEntry[kQuest.nQuestID] = sENTRY{ bDone ? MARK_DONE : MARK_RUNNING, &kQuest, pProcess };
    RecomputeMark();
}

bool cNpcQuestList::RemoveQuest(uint32_t nQuestID) { return m_mapEntry.erase(nQuestID) != 0; }

void cNpcQuestList::RecomputeMark()
{
    m_nMark = MARK_NONE;
    for (auto& [nQuestID, kEntry] : m_mapEntry) {
        // Entries without a process keep the mark they were given; only RefreshMarks tests their
        // preconditions again.
        if (kEntry.pProcess != nullptr)
            kEntry.nMark = kEntry.pProcess->bAllDone != 0 ? MARK_DONE : MARK_RUNNING;
        m_nMark = std::min(m_nMark, kEntry.nMark);
    }
}

bool cNpcQuestList::RefreshMarks(const cData_Quest& kProgress)
{
    bool bChanged = false;
    for (auto& [nQuestID, kEntry] : m_mapEntry) {
        // Running quests are skipped, or their preconditions would overwrite the running or done
        // mark.
        if (kEntry.pQuest == nullptr || kProgress.GetInfo().Check(static_cast<int32_t>(nQuestID)) == nQuest::STATE_PROGRESS)
            continue;
        const int32_t nMark = ComputeMark(kProgress, *kEntry.pQuest);
        bChanged = bChanged || nMark != kEntry.nMark;
        kEntry.nMark = nMark;
    }
    return bChanged;
}

bool cNpcQuestList::HasMark(int32_t nMask) const
{
    // Marks are tested as bits, so one mask can ask for several of them at once.
    return std::any_of(m_mapEntry.begin(), m_mapEntry.end(),
                       [nMask](const auto& kPair) { return (kPair.second.nMark & nMask) != 0; });
}

// Appends to kOut without clearing it. The pointers lead into the map and hold only while their
// entries stay in it.
void cNpcQuestList::CollectByMark(int32_t nMask, std::vector<const sENTRY*>& kOut) const
{
    for (const auto& [nQuestID, kEntry] : m_mapEntry)
        if ((kEntry.nMark & nMask) != 0)
            kOut.push_back(&kEntry);
}
