/*
 * Keeps three tables that map a signed key to a list of entries: base sets, rewards and enterable
 * values. The binary route reads them in that order from one file, and the workbook route takes
 * one sheet for each. Several rows with the same key add to one list, in row order.
 */
#include "client/table/CsBattleTableMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/WorkbookPath.h"
#include "client/table/TableSection.h"

CsBattleTableMng* g_pBattleTableMng = nullptr;

namespace {

// The least a record can occupy, counting the four bytes an empty text still takes; a longer text
// makes the record larger.
constexpr size_t kBaseSetBytes = 1 + 4 + 4 + 4 + CsBattleTableMng::kNumberCount * 4; // with an empty text
constexpr size_t kRewardBytes = sizeof(uint32_t) + sizeof(int32_t);

} // namespace

void CsBattleTableMng::Delete()
{
    m_mapReward.clear();
    m_mapEnterable.clear();
    m_mapBaseSet.clear();
}

bool CsBattleTableMng::_ReadFile(CsTableReader& kReader)
{
    // The order is that of the file, and a failure stops the later sections from being read at a
    // wrong position.
    return ReadBaseSet(kReader) && ReadReward(kReader) && ReadEnterable(kReader);
}

bool CsBattleTableMng::ReadBaseSet(CsTableReader& kReader)
{
    return ReadGroupedLists(kReader, m_mapBaseSet, kBaseSetBytes, [&](sBASE_SET& kSet) {
        // Read field by field because the text varies in length, which moves the numbers after it.
        return kReader.Read(kSet.nFlag) && kReader.Read(kSet.nGroup) && kReader.Read(kSet.nValue) &&
               ReadBinText(kReader, kSet.kText) && kReader.Read(kSet.aNumber);
    });
}

bool CsBattleTableMng::ReadReward(CsTableReader& kReader)
{
    return ReadGroupedLists(kReader, m_mapReward, kRewardBytes, [&](sREWARD& kReward) {
        return kReader.Read(kReward.nFirst) && kReader.Read(kReward.nSecond);
    });
}

bool CsBattleTableMng::ReadEnterable(CsTableReader& kReader)
{
    return ReadGroupedLists(kReader, m_mapEnterable, sizeof(uint32_t),
                        [&](uint32_t& nValue) { return kReader.Read(nValue); });
}

bool CsBattleTableMng::_LoadExcel()
{
    // A sheet that does not open just adds nothing, and the other two are still tried.
    _LoadBaseSetExcel();
    _LoadRewardExcel();
    _LoadEnterableExcel();
    return true;
}

void CsBattleTableMng::_LoadBaseSetExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetBattleWorkbookPath(), "Base_Set") || !kReader.SetRow(2))
        return;
    // The wanted columns have gaps, and the position here is the index in aNumber: column 12 goes
    // to aNumber[3].
    constexpr int kNumberColumns[kNumberCount] = { 8, 9, 10, 12, 13, 17, 18 };
    while (kReader.MoveNext()) {
        int32_t nKey = 0;
        kReader.GetSignedInt(1, nKey);
        sBASE_SET kSet;
        kReader.GetBool(0, kSet.nFlag);
        kReader.GetSignedInt(3, kSet.nGroup);
        kReader.GetInt(5, kSet.nValue);
        kReader.GetText(7, kSet.kText);
        for (int i = 0; i < kNumberCount; ++i)
            kReader.GetSignedInt(kNumberColumns[i], kSet.aNumber[i]);
        // Indexing creates the list at the first row of a key.
        m_mapBaseSet[nKey].push_back(std::move(kSet));
    }
}

void CsBattleTableMng::_LoadRewardExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetBattleWorkbookPath(), "Reward") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        int32_t nKey = 0;
        sREWARD kReward;
        kReader.GetSignedInt(0, nKey);
        kReader.GetInt(2, kReward.nFirst);
        kReader.GetSignedInt(4, kReward.nSecond);
        m_mapReward[nKey].push_back(kReward);
    }
}

void CsBattleTableMng::_LoadEnterableExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetBattleWorkbookPath(), "Enterable") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        int32_t nKey = 0;
        uint32_t nValue = 0;
        kReader.GetSignedInt(0, nKey);
        // GetInt also returns the value it reads, which is what gets appended.
        m_mapEnterable[nKey].push_back(kReader.GetInt(2, nValue));
    }
}
