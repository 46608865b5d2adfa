/*
 * Keeps quest progress in two tables, the completed bits and the active slots, and works out a
 * quest's state from them instead of storing it. Begin, Complete, MarkCompleted and Clear ask
 * Check for the state first, then change the bit, the slot or both. A completed bit outranks a
 * slot, so a quest found in both reads as completed. Slots are emptied by zeroing them, because
 * quest id 0 marks a free one.
 */
#include "client/world/quest/nQuest.h"

#include "net/NetLog.h"

#include <cstring>

namespace nQuest {

namespace {

// "퀘스트 오류, 이미 수행할 수 있는 퀘스트 수 를 모두 채웠습니다." in code page 949.
constexpr char kSlotsFullTrace[] = "\xC4\xF9\xBD\xBA\xC6\xAE \xBF\xC0\xB7\xF9, \xC0\xCC\xB9\xCC \xBC\xF6\xC7\xE0\xC7\xD2 "
                                   "\xBC\xF6 \xC0\xD6\xB4\xC2 \xC4\xF9\xBD\xBA\xC6\xAE \xBC\xF6 \xB8\xA6 \xB8\xF0\xB5\xCE "
                                   "\xC3\xA4\xBF\xFC\xBD\xC0\xB4\xCF\xB4\xD9.";

// Ids whose completed bit lies inside the record.
bool HasBit(int32_t nID)
{
    // Accepts one id more than IsQuest: 6144 lands in word 191, bit 31, the last bit of the
    // record, although Check calls that id invalid.
    return nID >= 1 && nID <= kQuestLimit;
}

// Ids the state-changing operations may touch: the quests Check knows (states 1 and 2 imply it).
bool IsQuest(int32_t nID)
{
    return nID >= 1 && nID < kQuestLimit;
}

uint32_t BitOf(int32_t nID)
{
    // Id 33 gives bit 0, since 32 & 31 is 0; its word is 32 >> 5 = 1.
    return 1u << ((nID - 1) & 31);
}

} // namespace

cInfo::cInfo()
{
    std::memset(m_auCompleted, 0, sizeof(m_auCompleted));
    std::memset(m_akActive, 0, sizeof(m_akActive));
}

int32_t cInfo::Check(int32_t nID) const
{
    if (nID == 0)
        return STATE_COMPLETED;
    if (nID < 0)
        return STATE_INVALID;
    if (nID >= kQuestLimit) {
        LogTraceBegin(__FILE__, "nQuest::cInfo::Check");
        LogTraceEnd("nQuestIDX:%d < %d\n", nID, kQuestLimit);
        return STATE_INVALID;
    }
    if (TestCompletedBit(*this, nID) == STATE_COMPLETED)
        return STATE_COMPLETED;
    return FindActive(nID) != nullptr ? STATE_PROGRESS : STATE_AVAILABLE;
}

bool cInfo::Begin(int32_t nID)
{
    if (Check(nID) != STATE_AVAILABLE)
        return false;
    // Free slots carry id 0, so searching for 0 finds the first of them. Nothing has been changed
    // yet when there is none.
    sACTIVE* pFree = FindActive(0);
    if (pFree == nullptr) {
        LogTraceBegin(__FILE__, "nQuest::cInfo::Begin");
        LogTraceEnd("%s", kSlotsFullTrace);
        return false;
    }
    std::memset(pFree, 0, sizeof(*pFree));
    // Check lets only ids 1 to 6143 get this far, so the cast to 16 bits loses nothing.
    pFree->nQuestID = static_cast<uint16_t>(nID);
    return true;
}

bool cInfo::Complete(int32_t nID)
{
    if (Check(nID) != STATE_PROGRESS)
        return false;
    SetCompletedBit(nID);
    // The search cannot fail here: state 2 means a slot holds the id, and setting the bit moves no
    // slot.
    std::memset(FindActive(nID), 0, sizeof(sACTIVE));
    return true;
}

bool cInfo::MarkCompleted(int32_t nID)
{
    if (Check(nID) != STATE_AVAILABLE)
        return false;
    SetCompletedBit(nID);
    return true;
}

bool cInfo::Clear(int32_t nID)
{
    const int32_t nState = Check(nID);
    // Id 0 reads as completed but has no bit of its own.
    if (!IsQuest(nID))
        return false;
    switch (nState) {
    case STATE_PROGRESS:
        std::memset(FindActive(nID), 0, sizeof(sACTIVE));
        return true;
    case STATE_COMPLETED:
        ClearCompletedBit(nID);
        return true;
    default:
        return false;
    }
}

bool cInfo::RemoveProgress(int32_t nID)
{
    // Works without Check, so it also empties a slot whose quest already has its completed bit,
    // where Clear would drop the bit and leave the slot. The IsQuest test keeps id 0 from matching
    // a free slot.
    sACTIVE* pSlot = IsQuest(nID) ? FindActive(nID) : nullptr;
    if (pSlot == nullptr)
        return false;
    std::memset(pSlot, 0, sizeof(*pSlot));
    return true;
}

void cInfo::SetCompletedBit(int32_t nID)
{
    if (HasBit(nID))
        m_auCompleted[(nID - 1) >> 5] |= BitOf(nID);
}

void cInfo::ClearCompletedBit(int32_t nID)
{
    if (HasBit(nID))
        m_auCompleted[(nID - 1) >> 5] &= ~BitOf(nID);
}

sACTIVE* cInfo::FindActive(int32_t nID)
{
    for (sACTIVE& kSlot : m_akActive) {
        if (kSlot.nQuestID == nID)
            return &kSlot;
    }
    return nullptr;
}

const sACTIVE* cInfo::FindActive(int32_t nID) const
{
    // The non-const search only reads, so casting const away here changes nothing in the record.
    return const_cast<cInfo*>(this)->FindActive(nID);
}

int32_t TestCompletedBit(const cInfo& kInfo, int32_t nID)
{
    if (!HasBit(nID))
        return STATE_AVAILABLE;
    return (kInfo.GetCompletedWords()[(nID - 1) >> 5] & BitOf(nID)) != 0 ? STATE_COMPLETED : STATE_AVAILABLE;
}

int32_t cInfo::CountActive() const
{
    int32_t nCount = 0;
    for (const sACTIVE& kSlot : m_akActive)
        if (kSlot.nQuestID != 0)
            ++nCount;
    return nCount;
}

} // namespace nQuest
