/*
 * Fills the achievement map and the category tree from either the binary file or the workbook, and
 * answers lookups from them. The binary path reads the tree first and the records after it, and
 * fails as a whole on bad data; the workbook path loads the two sheets independently and skips one
 * that does not open. Both copy a value from the quest table into each record as it loads, so the
 * quest table has to be filled earlier.
 */
#include "client/table/CsAchieveMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsTableMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableMessage.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <windows.h>

CsAchieveMng* g_pAchieveMng = nullptr;

namespace {

// Levels below the root: main categories, then their sub-categories.
constexpr int kCategoryLevels = 2;
// The smallest node in the file: its data area and a zero child count.
constexpr size_t kSmallestNode = sizeof(CsAchieveMng::sCATEGORY::szName) + sizeof(int32_t);

// Icon sheets: 16 × 16 cells each.
constexpr int32_t kIconGrid = 16;
constexpr uint32_t kIconCells = kIconGrid * kIconGrid;
constexpr uint32_t kSecondSheetBase = 300;

} // namespace

CsAchieveMng::sCATEGORY* CsAchieveMng::sCATEGORY::GetChild(int32_t nIndex)
{
    // Without this test, -1 cast to size_t would be a huge number and the loop below would append
    // until memory ran out.
    if (nIndex < 0)
        return nullptr;
    while (vecChild.size() <= static_cast<size_t>(nIndex))
        AddChild();
    return vecChild[static_cast<size_t>(nIndex)].get();
}

CsAchieveMng::sCATEGORY* CsAchieveMng::sCATEGORY::AddChild()
{
    // Each node is allocated on its own, so pointers to children stay valid when the vector grows.
    vecChild.push_back(std::make_unique<sCATEGORY>());
    return vecChild.back().get();
}

// The outputs are written only when the answer is true.
bool CsAchieveMng::GetTitleIconCell(uint32_t nTitleIcon, int32_t& nSheet, int32_t& nRow, int32_t& nColumn)
{
    uint32_t nCell = 0;
    if (nTitleIcon == 0)
        return false;
    if (nTitleIcon < kIconCells) {
        nSheet = 201;
        nCell = nTitleIcon;
    } else if (nTitleIcon >= kSecondSheetBase && nTitleIcon - kSecondSheetBase < kIconCells) {
        // The first comparison keeps the subtraction from wrapping below 300. The last valid index
        // is 555, cell 255.
        nSheet = 202;
        nCell = nTitleIcon - kSecondSheetBase;
    } else {
        return false;
    }
    // Icon 317 is cell 17 of sheet 202: row 17 / 16 = 1, column 17 % 16 = 1.
    nRow = static_cast<int32_t>(nCell) / kIconGrid;
    nColumn = static_cast<int32_t>(nCell) % kIconGrid;
    return true;
}

const CsAchieveMng::sINFO* CsAchieveMng::FindAchieve(uint32_t nID) const
{
    return FindRecord(m_mapAchieve, nID);
}

bool CsAchieveMng::HasAchieve(uint32_t nID) const
{
    return MapHasKey(m_mapAchieve, nID);
}

void CsAchieveMng::Delete()
{
    ClearRecordMap(m_mapAchieve);
    // The root is a member, so it is emptied rather than freed; clearing its children frees the
    // whole tree below.
    m_kRoot.vecChild.clear();
    std::fill(std::begin(m_kRoot.szName), std::end(m_kRoot.szName), L'\0');
}

bool CsAchieveMng::_ReadCategory(CsTableReader& kReader, sCATEGORY& kNode, int nDepth)
{
    int32_t nChildren = 0;
    // The smallest node takes 64 + 4 = 68 bytes, the least that each announced child must still
    // occupy in the file.
    if (!kReader.Read(kNode.szName) || !kReader.ReadCount(nChildren, kSmallestNode))
        return false;
    TerminateFixedText(kNode.szName);
    // The root has depth 0, main categories 1 and sub-categories 2, so a node at depth 2 may only
    // have a count of 0. This also bounds the recursion.
    if (nChildren > 0 && nDepth >= kCategoryLevels) {
        kReader.Fail(); // deeper than the window's two levels
        return false;
    }
    for (int32_t i = 0; i < nChildren; ++i)
        if (!_ReadCategory(kReader, *kNode.AddChild(), nDepth + 1))
            return false;
    return true;
}

int32_t CsAchieveMng::_GetQuestValue(const CsQuestMng* pQuestMng, uint32_t nID)
{
    const CsQuestMng::sINFO* pQuest = pQuestMng ? pQuestMng->FindQuest(nID) : nullptr;
    // The list is tested for being empty because front() on an empty list is undefined.
    if (pQuest == nullptr || pQuest->listCondition.empty())
        return 0;
    return pQuest->listCondition.front().nB;
}

bool CsAchieveMng::_ReadFile(CsTableReader& kReader)
{
    if (!_ReadCategory(kReader, m_kRoot, 0))
        return false;
    return ReadPlainSection(
        kReader, m_mapAchieve, [](const sINFO& r) { return r.nID; },
        [this](sINFO& kAchieve) {
            TerminateFixedText(kAchieve.szName);
            TerminateFixedText(kAchieve.szDesc);
            TerminateFixedText(kAchieve.szText3);
            // Replaces whatever the file record held in this field.
            kAchieve.nQuestValue = _GetQuestValue(g_pQuestMng, kAchieve.nID);
        });
}

bool CsAchieveMng::_LoadExcel()
{
    const std::string kPath = GetWorkbookPath("QV_Achieve");
    _LoadCategoryExcel(kPath.c_str());
    _LoadAchieveExcel(kPath.c_str());
    return true;
}

void CsAchieveMng::_LoadCategoryExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Data")) {
        ShowMissingWorkbookSheet(szPath, L"Data");
        return;
    }
    int32_t nMain = 0;
    // Rows are read from below the headers until the first id of 0. The id only marks the end; a
    // category's place comes from its row order.
    for (bool bRow = kReader.SetRow(2) && kReader.MoveNext(); bRow; bRow = kReader.MoveNext()) {
        int32_t nID = 0;
        if (kReader.GetSignedInt(0, nID) == 0)
            break;
        kReader.GetColumnWText(1, m_kRoot.GetChild(nMain++)->szName);
    }
    // Each main category has its own column group and starts again at the top row: j = 0 reads ids
    // from column 3 and names from 4, j = 1 from 6 and 7.
    for (int32_t j = 0; j < nMain; ++j) {
        sCATEGORY* pMain = m_kRoot.GetChild(j);
        int32_t nSub = 0;
        for (bool bRow = kReader.SetRow(2) && kReader.MoveNext(); bRow; bRow = kReader.MoveNext()) {
            int32_t nID = 0;
            if (kReader.GetSignedInt(3 + 3 * j, nID) == 0)
                break;
            kReader.GetColumnWText(4 + 3 * j, pMain->GetChild(nSub++)->szName);
        }
    }
}

void CsAchieveMng::_LoadAchieveExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "QV_Achieve")) {
        ShowMissingWorkbookSheet(szPath, L"QV_Achieve");
        return;
    }
    if (!kReader.SetRow(2))
        return;
    const bool bKorean = IsKoreanCountry();
    while (kReader.MoveNext()) {
        // make_unique zeroes the record, so the padding and any field not read stay 0.
        auto pAchieve = std::make_unique<sINFO>();
        // Here an id of 0 skips just that row, unlike in the category sheet, where it ends the
        // list.
        if (kReader.GetInt(0, pAchieve->nID) == 0)
            continue;
        // Each text has two neighbouring columns, and the Korean setting picks the first of the
        // pair.
        kReader.GetColumnWText(bKorean ? 1 : 2, pAchieve->szName);
        kReader.GetColumnWText(bKorean ? 4 : 5, pAchieve->szDesc);
        kReader.GetColumnWText(bKorean ? 6 : 7, pAchieve->szText3);
        int32_t nValue = 0;
        kReader.GetInt(9, pAchieve->nTitleIcon);
        // The returned value is the one kept, cut to 16 bits; nValue only fills the output
        // argument.
        pAchieve->nCol10 = static_cast<int16_t>(kReader.GetSignedInt(10, nValue));
        pAchieve->nCol11Flag = kReader.GetSignedInt(11, nValue) != 0 ? 1 : 0;
        kReader.GetSignedInt(12, pAchieve->nCol12);
        kReader.GetSignedInt(14, pAchieve->nCol14);
        kReader.GetSignedInt(22, pAchieve->nCol22);
        pAchieve->nQuestValue = _GetQuestValue(g_pQuestMng, pAchieve->nID);
        const uint32_t nKey = pAchieve->nID;
        // A later row with the same id replaces the earlier record.
        m_mapAchieve[nKey] = std::move(pAchieve);
    }
}
