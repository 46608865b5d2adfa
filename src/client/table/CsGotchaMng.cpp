/*
 * Fills three containers, from the binary file or from two workbook sheets, and answers searches
 * over them. Machines and prizes lie in flat vectors in load order and are tied together by NPC id
 * alone, so the searches are linear scans that yield an index or a pointer. A server update first
 * gets an index from FindMachineItemIndex and then passes it to UpdateMachineItem, which refuses
 * the not-found value. Pointers into the vectors end with Delete or with a load that adds records.
 */
#include "client/table/CsGotchaMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"
#include "client/table/WorkbookPath.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

CsGotchaMng* g_pGotchaMng = nullptr;

const CsGotchaMng::sMACHINE* CsGotchaMng::FindMachineItem(int32_t nNpcID, int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetMachineCount())
        return nullptr;
    const sMACHINE& kMachine = m_vecMachine[static_cast<size_t>(nIndex)];
    return kMachine.nNpcID == nNpcID ? &kMachine : nullptr;
}

int CsGotchaMng::FindNextMachineIndex(int32_t nNpcID, int nFrom) const
{
    // A negative start counts as 0, and a start past the end gives kNotFound at once. To walk one
    // NPC's machines, pass the last index found plus one, and stop at kNotFound before adding to
    // it.
    for (int i = nFrom < 0 ? 0 : nFrom; i < GetMachineCount(); ++i)
        if (m_vecMachine[static_cast<size_t>(i)].nNpcID == nNpcID)
            return i;
    return kNotFound;
}

const CsGotchaMng::sMACHINE_ITEM* CsGotchaMng::GetMachineItem(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetMachineItemCount())
        return nullptr;
    return &m_vecMachineItem[static_cast<size_t>(nIndex)];
}

int CsGotchaMng::FindMachineItemIndex(int32_t nNpcID, int32_t nValue) const
{
    // Compares the current values, so once UpdateMachineItem has changed an item's nValue, the old
    // value no longer finds it. When several prizes share both values, the lowest index wins.
    for (int i = 0; i < GetMachineItemCount(); ++i) {
        const sMACHINE_ITEM& kItem = m_vecMachineItem[static_cast<size_t>(i)];
        if (kItem.nNpcID == nNpcID && kItem.nValue == nValue)
            return i;
    }
    return kNotFound;
}

bool CsGotchaMng::UpdateMachineItem(const sMACHINE_ITEM& kItem, int nIndex)
{
    if (nIndex < 0 || nIndex >= GetMachineItemCount())
        return false;
    sMACHINE_ITEM& kStored = m_vecMachineItem[static_cast<size_t>(nIndex)];
    // Copied field by field because assigning the whole record would also replace the loaded
    // szName and nCode.
    kStored.nNpcID = kItem.nNpcID;
    kStored.nValue = kItem.nValue;
    kStored.nCount = kItem.nCount;
    return true;
}

const CsGotchaMng::sITEM_GROUP* CsGotchaMng::FindItemGroup(uint16_t nGroupID) const
{
    return FindRecord(m_mapItemGroup, nGroupID);
}

void CsGotchaMng::Delete()
{
    m_vecMachine.clear();
    ClearRecordMap(m_mapItemGroup);
    m_vecMachineItem.clear();
}

bool CsGotchaMng::_ReadFile(CsTableReader& kReader)
{
    // The && chain reads the sections in file order and stops at the first that fails; records
    // already stored by then are not removed here.
    return ReadPlainSection<sMACHINE>(kReader,
                                      [this](const sMACHINE& kMachine) {
                                          m_vecMachine.push_back(kMachine);
                                          return true;
                                      }) &&
           ReadPlainSection(kReader, m_mapItemGroup, [](const sITEM_GROUP& kGroup) { return kGroup.nGroupID; }) &&
           ReadPlainSection<sMACHINE_ITEM>(kReader, [this](const sMACHINE_ITEM& kItem) {
               m_vecMachineItem.push_back(kItem);
               // Works on the stored copy because the record handed in is const; it keeps a name
               // that fills all 64 units from running on past its array.
               TerminateFixedText(m_vecMachineItem.back().szName);
               return true;
           });
}

namespace {

// "2010-3-5" with '-' gives 20100305, "23:59:0" with ':' gives 235900: three parts through atoi, the
// first times 10000 plus the second times 100 plus the third. An empty text gives 0.
int32_t PackDateParts(const std::string& kText, char cSeparator)
{
    int32_t aPart[3] = {};
    size_t nStart = 0;
    // For "2010-3-5" the passes start at 0, 5 and 7 and give 2010, 3 and 5. Missing parts stay 0,
    // so "2010-3" gives 20100300. After a trailing separator nStart equals the size, where substr
    // still returns an empty text and atoi gives 0.
    for (int i = 0; i < 3 && nStart <= kText.size(); ++i) {
        const size_t nEnd = kText.find(cSeparator, nStart);
        aPart[i] = std::atoi(kText.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart).c_str());
        if (nEnd == std::string::npos)
            break;
        nStart = nEnd + 1;
    }
    return aPart[0] * 10000 + aPart[1] * 100 + aPart[2];
}

} // namespace

bool CsGotchaMng::_LoadExcel()
{
    // Other countries succeed with nothing read, so the table gains no entries from the workbook.
    if (g_nCountryCode < 100 || g_nCountryCode > 104)
        return true;
    const std::string kPath = GetWorkbookPath("Gotcha");
    CsExcelReader kReader;
    if (kReader.Open(kPath.c_str(), "Gotcha_Machine") && kReader.SetRow(2)) {
        while (kReader.MoveNext()) {
            sMACHINE kMachine{};
            int32_t nValue = 0;
            std::string kText;
            kReader.GetSignedInt(0, kMachine.nNpcID);
            kReader.GetSignedInt(1, kMachine.nValue);
            kMachine.nShowValue = static_cast<int16_t>(kReader.GetSignedInt(2, nValue));
            kMachine.nSwitch = kReader.GetSignedInt(3, nValue) != 0 ? 1 : 0;
            kReader.GetText(4, kText);
            kMachine.nFirstDate = PackDateParts(kText, '-');
            kReader.GetText(5, kText);
            kMachine.nSecondDate = PackDateParts(kText, '-');
            kReader.GetText(6, kText);
            kMachine.nFirstTime = PackDateParts(kText, ':');
            kReader.GetText(7, kText);
            kMachine.nSecondTime = PackDateParts(kText, ':');
            kMachine.nMaxLevel = static_cast<int16_t>(kReader.GetSignedInt(8, nValue));
            kMachine.nMinLevel = static_cast<int16_t>(kReader.GetSignedInt(9, nValue));
            kReader.GetSignedInt(33, kMachine.nCountMode);

            const int32_t nPrizes = kReader.GetSignedInt(10, nValue);
            // Prize k starts at column 11 + 5k: prize 0 takes its value, name and code from 11, 12
            // and 14, prize 1 from 16, 17 and 19. The second condition stops a prize number larger
            // than the row has room for. nCount is not read and starts at 0.
            for (int32_t k = 0; k < nPrizes && 11 + 5 * k < kReader.GetFieldCount(); ++k) {
                sMACHINE_ITEM kItem{};
                kItem.nNpcID = kMachine.nNpcID;
                kReader.GetSignedInt(11 + 5 * k, kItem.nValue);
                kReader.GetColumnWText(12 + 5 * k, kItem.szName);
                kReader.GetSignedInt(14 + 5 * k, kItem.nCode);
                m_vecMachineItem.push_back(kItem);
            }
            m_vecMachine.push_back(kMachine);
        }
    }
    // The same reader is reopened on the second sheet whether or not the first one opened, so
    // either sheet may be absent.
    if (kReader.Open(kPath.c_str(), "Gotcha_Item") && kReader.SetRow(2)) {
        while (kReader.MoveNext()) {
            auto pGroup = std::make_unique<sITEM_GROUP>();
            int32_t nValue = 0;
            pGroup->nGroupID = static_cast<uint16_t>(kReader.GetSignedInt(0, nValue));
            for (int k = 0; k < 10; ++k) {
                // The pairs alternate: k = 0 reads columns 1 and 2, k = 9 reads 19 and 20.
                kReader.GetSignedInt(2 * k + 1, pGroup->aFirst[k]);
                pGroup->aSecond[k] = static_cast<int16_t>(kReader.GetSignedInt(2 * k + 2, nValue));
            }
            const uint32_t nKey = pGroup->nGroupID;
            m_mapItemGroup[nKey] = std::move(pGroup);
        }
    }
    return true;
}
