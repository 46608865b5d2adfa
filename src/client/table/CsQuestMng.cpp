/*
 * Reads the quest table from its binary file into a map keyed by quest id, then answers lookups on
 * that map and offers the list operations for completion conditions. _ReadFile takes each quest in
 * file order (head, texts, four lists, trailing values) through the helpers below, and a failure
 * in one of them ends the load. Conditions enter a list through AddCondition, whether read from
 * the file or copied from another list, so their progress starts at 0.
 */
#include "client/table/CsQuestMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <algorithm>
#include <memory>

CsQuestMng* g_pQuestMng = nullptr;

namespace {

// The eight texts of a quest as stored, at their full widths.
constexpr size_t kTextBytes = sizeof(CsQuestMng::sINFO::szTabTitle) + sizeof(CsQuestMng::sINFO::szTitle) +
                              sizeof(CsQuestMng::sINFO::szBody) + sizeof(CsQuestMng::sINFO::szShort) +
                              sizeof(CsQuestMng::sINFO::szHelper) + sizeof(CsQuestMng::sINFO::szProgress) +
                              sizeof(CsQuestMng::sINFO::szCompletion) + sizeof(CsQuestMng::sINFO::szExpert);
// 80 + 80 + 2048 + 128 + 512 + 320 + 700 + 320 is 4188 units of two bytes, 8376 bytes in all. A
// changed field width, or a wchar_t that is not two bytes wide, stops the build here, because the
// texts are read straight into these arrays.
static_assert(kTextBytes == 4188 * 2);

// The smallest quest in the file: head, texts, four empty lists and no trailing value.
constexpr size_t kSmallestQuest = sizeof(CsQuestMng::sFILE_HEAD) + kTextBytes + 5 * sizeof(int32_t);

// One entry list: int32 count, then its records appended in file order.
template <typename TRecord> bool ReadEntryList(CsTableReader& kReader, std::vector<TRecord>& kList)
{
    return ReadPlainSection<TRecord>(kReader, [&](const TRecord& kEntry) {
        kList.push_back(kEntry);
        return true;
    });
}

// The stored entry has 24 bytes and the one in memory 28, since the progress sits in its middle.
// The list therefore can't be read as plain images and is built value by value.
bool ReadConditionList(CsTableReader& kReader, CsQuestMng::ConditionList& kList)
{
    return ReadPlainSection<CsQuestMng::sCONDITION_RECORD>(kReader, [&](const CsQuestMng::sCONDITION_RECORD& e) {
        CsQuestMng::AddCondition(kList, e.nA, e.nB, e.nTarget, e.nD, e.nE, e.nF);
        return true;
    });
}

bool ReadTexts(CsTableReader& kReader, CsQuestMng::sINFO& kQuest)
{
    kReader.Read(kQuest.szTabTitle);
    kReader.Read(kQuest.szTitle);
    kReader.Read(kQuest.szBody);
    kReader.Read(kQuest.szShort);
    kReader.Read(kQuest.szHelper);
    kReader.Read(kQuest.szProgress);
    kReader.Read(kQuest.szCompletion);
    // Of the eight reads only this last one is tested, so the function relies on a reader that
    // goes on failing once a read has failed.
    if (!kReader.Read(kQuest.szExpert))
        return false;
    // A stored text may fill its field to the last unit, so each one is terminated before anything
    // treats it as a string.
    TerminateFixedText(kQuest.szTabTitle);
    TerminateFixedText(kQuest.szTitle);
    TerminateFixedText(kQuest.szBody);
    TerminateFixedText(kQuest.szShort);
    TerminateFixedText(kQuest.szHelper);
    TerminateFixedText(kQuest.szProgress);
    TerminateFixedText(kQuest.szCompletion);
    TerminateFixedText(kQuest.szExpert);
    return true;
}

// int32 n, then n values; more than the record holds makes the file malformed.
bool ReadTrailingValues(CsTableReader& kReader, CsQuestMng::sINFO& kQuest)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, sizeof(int32_t)))
        return false;
    // This must come before the read, which writes straight into the four-element array: a count
    // of 5 would ask for 20 bytes where 16 fit. With a count of 2, the last two values keep their
    // default 0.
    if (nCount > CsQuestMng::kMaxTrailingValues) {
        kReader.Fail();
        return false;
    }
    return kReader.ReadBytes(kQuest.aTrailing, static_cast<size_t>(nCount) * sizeof(int32_t));
}

// The head is packed and sINFO orders its fields differently, so the values are copied one by one;
// a new head field needs its line here.
void CopyHead(const CsQuestMng::sFILE_HEAD& kHead, CsQuestMng::sINFO& kQuest)
{
    kQuest.nQuestID = kHead.nQuestID;
    kQuest.nValue1 = kHead.nValue1;
    kQuest.nValue2 = kHead.nValue2;
    kQuest.nValue3 = kHead.nValue3;
    kQuest.nValue4 = kHead.nValue4;
    kQuest.nValue5 = kHead.nValue5;
    kQuest.nValue6 = kHead.nValue6;
    // Any value other than 0 sets a flag here, whereas the workbook loader accepts exactly 1.
    kQuest.bKeep = kHead.nKeep != 0;
    kQuest.bFlag8 = kHead.nFlag8 != 0;
    kQuest.bFlag9 = kHead.nFlag9 != 0;
    kQuest.nKind = kHead.nKind;
    kQuest.nValue11 = kHead.nValue11;
    kQuest.nFirstNpc = kHead.nFirstNpc;
    kQuest.nTargetNpcChoice = kHead.nTargetNpcChoice;
    kQuest.nSecondNpc = kHead.nSecondNpc;
}

} // namespace

const CsQuestMng::sINFO* CsQuestMng::FindQuest(uint32_t nQuestID) const
{
    return FindRecord(m_mapQuest, nQuestID);
}

void CsQuestMng::ListQuestsOfKind(int32_t nKind, std::vector<uint32_t>& vecOut) const
{
    // The output vector is not cleared, so ids the caller already had in it stay in front.
    for (const auto& [nID, pQuest] : m_mapQuest)
        if (pQuest != nullptr && pQuest->IsKind(nKind))
            vecOut.push_back(nID);
}

bool CsQuestMng::IsConditionListDone(const ConditionList& kList)
{
    // The test is equality: progress 6 against target 5 is not done, so whoever raises the
    // progress must stop at the target. An entry with target 0 is done as soon as it is added.
    return std::all_of(kList.begin(), kList.end(),
                       [](const sCONDITION& kEntry) { return kEntry.nProgress == kEntry.nTarget; });
}

void CsQuestMng::AddCondition(ConditionList& kList, int32_t nA, int32_t nB, int32_t nTarget, int32_t nD, int32_t nE,
                              int32_t nF)
{
    // The initialiser follows the member order of sCONDITION, in which the progress (the 0) stands
    // between the target and nD.
    kList.push_back(sCONDITION{ nA, nB, nTarget, 0, nD, nE, nF });
}

void CsQuestMng::CopyConditions(ConditionList& kList, const ConditionList& kSource)
{
    // Appending to the list being walked could reallocate it and invalidate the loop's iterators,
    // so a list added to itself goes through a temporary copy. The inner call sees two different
    // lists and recurses no further. A list of two entries ends with four, the last two at
    // progress 0.
    if (&kList == &kSource) {
        const ConditionList kCopy = kSource;
        CopyConditions(kList, kCopy);
        return;
    }
    for (const sCONDITION& kEntry : kSource)
        AddCondition(kList, kEntry.nA, kEntry.nB, kEntry.nTarget, kEntry.nD, kEntry.nE, kEntry.nF);
}

void CsQuestMng::Delete()
{
    ClearRecordMap(m_mapQuest);
}

bool CsQuestMng::_ReadFile(CsTableReader& kReader)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, kSmallestQuest))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        sFILE_HEAD kHead;
        auto pQuest = std::make_unique<sINFO>();
        // The operands run left to right and stop at the first failure, so their order is the
        // file's order and must not change. On failure the unfinished quest is freed, while those
        // stored before it stay in the map.
        if (!kReader.Read(kHead) || !ReadTexts(kReader, *pQuest) ||
            !ReadEntryList(kReader, pQuest->listGiveItem) || !ReadEntryList(kReader, pQuest->listPrecondition) ||
            !ReadConditionList(kReader, pQuest->listCondition) || !ReadEntryList(kReader, pQuest->listReward) ||
            !ReadTrailingValues(kReader, *pQuest))
            return false;
        CopyHead(kHead, *pQuest);
        // A quest without its keep flag is read past and dropped.
        if (pQuest->bKeep)
            m_mapQuest[pQuest->nQuestID] = std::move(pQuest);
    }
    return true;
}
