#include "client/table/CsTacticsMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

CsTacticsMng* g_pTacticsMng = nullptr;

const CsTacticsMng::sEXPLAIN* CsTacticsMng::FindEntry(int32_t nID) const
{
    return FindRecord(m_mapExplain, static_cast<uint32_t>(nID));
}

const CsTacticsMng::sSTRENGTHEN* CsTacticsMng::FindStrengthen(int32_t nID) const
{
    return FindRecord(m_mapStrengthen, static_cast<uint32_t>(nID));
}

const CsTacticsMng::sSTRENGTHEN* CsTacticsMng::FindStrengthenByValue(int32_t nValue) const
{
    for (const auto& [nKey, pSetting] : m_mapStrengthen)
        if (pSetting != nullptr && pSetting->nLow <= nValue && nValue <= pSetting->nHigh)
            return pSetting.get();
    return nullptr;
}

void CsTacticsMng::Delete()
{
    ClearRecordMap(m_mapEgg);
    ClearRecordMap(m_mapExplain);
    ClearRecordMap(m_mapStrengthen);
}

bool CsTacticsMng::_ReadFile(CsTableReader& kReader)
{
    return ReadKeyedRecords(kReader, m_mapEgg) &&
           ReadKeyedRecords(kReader, m_mapExplain,
                            [](sEXPLAIN& r) {
                                TerminateFixedText(r.szName);
                                TerminateFixedText(r.szText);
                            }) &&
           ReadKeyedRecords(kReader, m_mapStrengthen);
}
