#pragma once
// The quest table: every quest's numbers and flags, its kind, eight texts, four entry lists (items
// handed out on acceptance, preconditions, completion conditions with a progress counter, rewards) and
// four trailing values.
//
// File "Quest.bin" in the bin folder: int32 quest count, then per quest a record of variable length,
//   1. the fixed head sFILE_HEAD (49 bytes, packed);
//   2. the eight texts at their full widths (80, 80, 2048, 128, 512, 320, 700, 320 UTF-16 units);
//   3. four lists, each an int32 count and its entries: acceptance items (sGIVE_ITEM), preconditions
//      (sPRECONDITION), conditions (sCONDITION_RECORD, six values without the progress) and rewards
//      (sREWARD);
//   4. int32 count n (at most 4), then n int32 trailing values.
// Only quests whose keep flag is set are stored; a quest met again replaces the earlier one.
//
// Workbook mode (CsQuestMng_workbook.cpp): sheet "Quest" of "QV_Quest", whose version cell must be above
// 7 (version 9 gives six columns per condition entry, the others four). Unlike the other tables a
// missing sheet, a sheet without a second row or a wrong version fails the load.
//
// The condition list is also the pattern of the player's own quest progress: the list operations below
// serve those copies too. The records are declared in CsQuestMng_records.h.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstdint>
#include <vector>

class CsQuestMng : public CsTableBase {
public:
    struct sFILE_HEAD;         // the fixed head of a quest as stored (49 bytes)
    struct sGIVE_ITEM;         // an item handed out when the quest is taken (12 bytes)
    struct sPRECONDITION;      // a condition for taking the quest (12 bytes)
    struct sCONDITION_RECORD;  // a completion condition as stored (24 bytes)
    struct sCONDITION;         // a completion condition with its progress (28 bytes)
    struct sREWARD;            // a reward (16 bytes)
    struct sINFO;              // a quest

    using GiveItemList = std::vector<sGIVE_ITEM>;
    using PreconditionList = std::vector<sPRECONDITION>;
    using ConditionList = std::vector<sCONDITION>;
    using RewardList = std::vector<sREWARD>;

    // The most trailing values a quest holds.
    static constexpr int32_t kMaxTrailingValues = 4;

    // The quest of an id, or null (also for a quest whose keep flag was off).
    const sINFO* FindQuest(uint32_t nQuestID) const;
    // Quest id to quest.
    const CsRecordMap<sINFO>& GetQuestMap() const { return m_mapQuest; }
    // Appends, in ascending quest id, the id of every quest of the kind.
    void ListQuestsOfKind(int32_t nKind, std::vector<uint32_t>& vecOut) const;

    // True when every entry's progress has reached its target exactly; an empty list is done.
    static bool IsConditionListDone(const ConditionList& kList);
    // Appends an entry with progress 0.
    static void AddCondition(ConditionList& kList, int32_t nA, int32_t nB, int32_t nTarget, int32_t nD, int32_t nE,
                             int32_t nF);
    // Appends a copy of every source entry with its progress back at 0.
    static void CopyConditions(ConditionList& kList, const ConditionList& kSource);
    // The entry at a position of any entry list, or null beyond either end.
    template <typename T> static const T* GetEntry(const std::vector<T>& kList, int32_t nIndex)
    {
        return nIndex >= 0 && static_cast<size_t>(nIndex) < kList.size() ? &kList[static_cast<size_t>(nIndex)]
                                                                          : nullptr;
    }

    // Frees every quest with its lists.
    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Quest.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    CsRecordMap<sINFO> m_mapQuest;
};

extern CsQuestMng* g_pQuestMng;

#include "client/table/CsQuestMng_records.h"
