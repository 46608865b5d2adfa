#pragma once
// "Quest.bin" as the quest tests write it: per quest its head record, its eight fixed-width texts and its
// sections of start items, preconditions, conditions and rewards, then an empty last section.

#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"
#include "support/TableFileWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct sQUEST_FILE_ROW
{
    uint32_t nID = 0;
    int32_t nKind = 0;
    int32_t nLevel = 1;
    bool bDropAtLogin = false;
    int32_t nGiverKind = 0;  // 0 an NPC, 1 the device
    int32_t nGiverNpc = 0;
    int32_t nTurnIn = 0;     // 0 at the giver, 1 at the second NPC, 2 at the device
    int32_t nSecondNpc = 0;
    // In file order: group, title, body, simple, helper, progress, completion, talk.
    std::array<std::wstring, 8> aTexts;
    std::vector<CsQuestMng::sGIVE_ITEM> kSupply;
    std::vector<CsQuestMng::sPRECONDITION> kPre;
    std::vector<CsQuestMng::sCONDITION_RECORD> kConditions;  // {kind, target, needed, extra, 0, 0}
    std::vector<CsQuestMng::sREWARD> kRewards;               // {0, kind, value, count}
};

inline std::string QuestTableFile(const std::vector<sQUEST_FILE_ROW>& kRows)
{
    constexpr size_t kTextWidths[8] = { 80, 80, 2048, 128, 512, 320, 700, 320 };
    TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kRows.size()));
    for (const sQUEST_FILE_ROW& kRow : kRows) {
        CsQuestMng::sFILE_HEAD kHead{};
        kHead.nQuestID = kRow.nID;
        kHead.nValue3 = static_cast<int16_t>(kRow.nLevel);
        kHead.nKeep = 1;
        kHead.nFlag8 = kRow.bDropAtLogin ? 1 : 0;
        kHead.nKind = kRow.nKind;
        kHead.nValue11 = kRow.nGiverKind;
        kHead.nFirstNpc = kRow.nGiverNpc;
        kHead.nTargetNpcChoice = kRow.nTurnIn;
        kHead.nSecondNpc = kRow.nSecondNpc;
        kFile.Record(kHead);
        for (size_t i = 0; i < kRow.aTexts.size(); ++i)
            kFile.Bytes().FixedWide(kRow.aTexts[i], kTextWidths[i]);
        kFile.PlainSection(kRow.kSupply).PlainSection(kRow.kPre).PlainSection(kRow.kConditions);
        kFile.PlainSection(kRow.kRewards);
        kFile.Count(0);
    }
    return kFile.Str();
}

} // namespace test
