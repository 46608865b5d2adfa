// The quest table's workbook mode: one quest per row of sheet "Quest", its texts checked against their
// fields, then its four lists and trailing values in consecutive columns from column 23.

#include "client/table/CsQuestMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableMessage.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"
#include "client/table/WorkbookRowCursor.h"

#include <cwchar>
#include <memory>
#include <string>
#include <windows.h>

namespace {

// Versions above this one are read; version kSixColumnVersion has six columns per condition entry.
constexpr uint32_t kOldestRejectedVersion = 7;
constexpr uint32_t kSixColumnVersion = 9;
// Columns 0 to 14 hold the numbers and flags and 15 to 22 the eight texts, so the lists can start
// here.
constexpr int kFirstListColumn = 23;
// The body's limit for the countries whose cells are code-page-949 text.
constexpr int kNarrowBodyLimit = 1024;

// A text of the quest into its field when it is shorter than the limit; otherwise the box, and the field
// stays empty.
template <size_t N>
void ReadQuestText(CsExcelReader& kReader, int nColumn, const wchar_t* szName, uint32_t nQuestID, int nLimit,
                   wchar_t (&szField)[N])
{
    // The cell is first read into a work buffer rather than the field, so that its length can be
    // measured and reported when it is too long.
    wchar_t szWork[CsExcelReader::kCellBufferSize];
    if (ReadsWideCells())
        kReader.GetDataW(nColumn, szWork);
    else
        kReader.GetNarrowWText(nColumn, szWork);
    const int nLength = static_cast<int>(std::wcslen(szWork));
    // The limit may be smaller than the field: a narrow body is held to 1024 although szBody has
    // 2048 units, so 1023 units pass and 1024 do not. The second test keeps the copy inside the
    // field if a caller gives a limit above N. Both use >= to leave room for the terminator.
    if (nLength >= nLimit || nLength >= static_cast<int>(N)) {
        TableMessageW(MB_OK, L"QuestID = %d, 의 %s의 문자열이 너무 깁니다. %d / %d\n저장하지 말아주세요.",
                   static_cast<int>(nQuestID), szName, nLength, nLimit);
        return;
    }
    std::wcscpy(szField, szWork);
}

template <size_t N> void ReadQuestText(CsExcelReader& kReader, int nColumn, const wchar_t* szName, uint32_t nQuestID,
                                       wchar_t (&szField)[N])
{
    // The field's own size is the limit, terminator included: an 80-unit title takes at most 79.
    ReadQuestText(kReader, nColumn, szName, nQuestID, static_cast<int>(N), szField);
}

bool IsOne(CsExcelReader& kReader, int nColumn)
{
    uint32_t nValue = 0;
    // The cell must hold exactly 1; a 2 reads as not set.
    return kReader.GetInt(nColumn, nValue) == 1;
}

} // namespace

bool CsQuestMng::_LoadExcel()
{
    const std::string kPath = GetWorkbookPath("QV_Quest");
    CsExcelReader kReader;
    if (!kReader.Open(kPath.c_str(), "Quest") || !kReader.MoveFirst())
        return false;
    uint32_t nVersion = 0;
    // GetInt both returns the value and stores it; the stored version picks the condition width
    // further down.
    if (kReader.GetInt(0, nVersion) <= kOldestRejectedVersion) {
        ShowWrongSheetVersion(L"Quest.xls");
        return false;
    }
    if (!kReader.SetRow(2))
        return false;
    // Versions such as 8 or 10 also read four columns, as only an exact 9 gives six.
    const int nConditionColumns = nVersion == kSixColumnVersion ? 6 : 4;
    const int nBodyLimit = ReadsWideCells() ? static_cast<int>(sizeof(sINFO::szBody) / sizeof(wchar_t)) : kNarrowBodyLimit;

    while (kReader.MoveNext()) {
        auto pQuest = std::make_unique<sINFO>();  // value [3] 1, values [4] and [5] -1, the rest empty
        sINFO& q = *pQuest;
        // A row with id 0 is passed over without ending the loop, so quests below it still load.
        if (kReader.GetInt(0, q.nQuestID) == 0)
            continue;
        kReader.GetInt(1, q.nValue1);
        kReader.GetInt(2, q.nValue2);
        kReader.GetInt(3, q.nValue3);
        kReader.GetInt(4, q.nValue4);
        kReader.GetInt(5, q.nValue5);
        kReader.GetInt(6, q.nValue6);
        q.bKeep = IsOne(kReader, 7);
        q.bFlag8 = IsOne(kReader, 8);
        q.bFlag9 = IsOne(kReader, 9);
        kReader.GetInt(10, q.nKind);
        kReader.GetInt(11, q.nValue11);
        kReader.GetInt(12, q.nFirstNpc);
        kReader.GetInt(13, q.nTargetNpcChoice);
        kReader.GetInt(14, q.nSecondNpc);

        ReadQuestText(kReader, 15, L"TitleTab", q.nQuestID, q.szTabTitle);
        ReadQuestText(kReader, 16, L"Title", q.nQuestID, q.szTitle);
        ReadQuestText(kReader, 17, L"Body", q.nQuestID, nBodyLimit, q.szBody);
        ReadQuestText(kReader, 18, L"Simple", q.nQuestID, q.szShort);
        ReadQuestText(kReader, 19, L"Helper", q.nQuestID, q.szHelper);
        ReadQuestText(kReader, 20, L"Process", q.nQuestID, q.szProgress);
        ReadQuestText(kReader, 21, L"Compleate", q.nQuestID, q.szCompletion);
        ReadQuestText(kReader, 22, L"Expert", q.nQuestID, q.szExpert);

        // The cursor moves on with each call, so where a list starts depends on the counts before
        // it, and the Next calls must keep the column order. If column 23 holds 2, the two items
        // fill columns 24 to 29 and the precondition count is in column 30.
        WorkbookRowCursor kCursor(kReader, kFirstListColumn);
        for (int32_t n = kCursor.NextCount(3), i = 0; i < n; ++i) {
            // The new entry starts zeroed, and the reference is used only until the next
            // emplace_back, which may move the entries.
            sGIVE_ITEM& e = q.listGiveItem.emplace_back();
            e.nType = kCursor.Next();
            e.nItemID = kCursor.Next();
            e.nCount = kCursor.Next();
        }
        for (int32_t n = kCursor.NextCount(3), i = 0; i < n; ++i) {
            sPRECONDITION& e = q.listPrecondition.emplace_back();
            e.nType = kCursor.Next();
            e.nA = kCursor.Next();
            e.nB = kCursor.Next();
        }
        for (int32_t n = kCursor.NextCount(nConditionColumns), i = 0; i < n; ++i) {
            // With four columns per entry the last two values stay 0, so nE and nF are 0 for those
            // versions.
            int32_t aValue[6] = {};
            for (int k = 0; k < nConditionColumns; ++k)
                aValue[k] = kCursor.Next();
            AddCondition(q.listCondition, aValue[0], aValue[1], aValue[2], aValue[3], aValue[4], aValue[5]);
        }
        for (int32_t n = kCursor.NextCount(4), i = 0; i < n; ++i) {
            sREWARD& e = q.listReward.emplace_back();
            e.nA = kCursor.Next();
            e.nKind = kCursor.Next();
            e.nValue = kCursor.Next();
            e.nCount = kCursor.Next();
        }
        // Four values are taken with no count in front of them, unlike in the binary file. The
        // scene table's workbook load later sets them to 0 and writes its own links into them.
        for (int32_t& nTrailing : q.aTrailing)
            nTrailing = kCursor.Next();

        // The keep flag is tested after the whole row has been read, so over-long texts of a
        // dropped quest are still reported. A later kept row with the same id replaces the earlier
        // quest.
        if (q.bKeep)
            m_mapQuest[q.nQuestID] = std::move(pQuest);
    }
    return true;
}
