#include "client/table/CsGotchaMng.h"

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
    return ReadPlainSection<sMACHINE>(kReader,
                                      [this](const sMACHINE& kMachine) {
                                          m_vecMachine.push_back(kMachine);
                                          return true;
                                      }) &&
           ReadPlainSection(kReader, m_mapItemGroup, [](const sITEM_GROUP& kGroup) { return kGroup.nGroupID; }) &&
           ReadPlainSection<sMACHINE_ITEM>(kReader, [this](const sMACHINE_ITEM& kItem) {
               m_vecMachineItem.push_back(kItem);
               TerminateFixedText(m_vecMachineItem.back().szName);
               return true;
           });
}
