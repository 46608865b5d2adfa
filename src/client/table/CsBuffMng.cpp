/*
 * Fills one map of fixed-size buff records from either the binary file or a workbook, and answers
 * lookups from that map. Both loaders key a record by its 16-bit id and leave the same layout
 * behind, so a lookup does not depend on the source. The effect path is built from a record alone,
 * without the map. Pointers handed out by a lookup belong to the map and must not be kept past
 * Delete.
 */
#include "client/table/CsBuffMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsTableMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableSection.h"
#include "client/table/TableText.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <cstring>
#include <memory>

CsBuffMng* g_pBuffMng = nullptr;

const CsBuffMng::sBUFF_INFO* CsBuffMng::FindBuff(uint32_t nID) const
{
    // The upper half of the id is dropped: 0x10005 finds buff 5.
    return FindRecord(m_mapBuff, nID & 0xFFFFu);
}

std::string CsBuffMng::GetEffectPath(const sBUFF_INFO& kBuff)
{
    // The search is bounded by the array, so a name that fills all 64 bytes without a terminator
    // is still taken whole and not read past its end.
    const void* pEnd = std::memchr(kBuff.szEffect, '\0', sizeof kBuff.szEffect);
    const size_t nLength = pEnd ? static_cast<size_t>(static_cast<const char*>(pEnd) - kBuff.szEffect)
                                : sizeof kBuff.szEffect;
    const std::string kEffect(kBuff.szEffect, nLength);
    if (kEffect.empty())
        return kEffect;
    return (kBuff.nClass == kDebuffClass ? "System\\DeBuff\\" : "System\\Buff\\") + kEffect + ".nif";
}

void CsBuffMng::Delete()
{
    ClearRecordMap(m_mapBuff);
}

bool CsBuffMng::_ReadFile(CsTableReader& kReader)
{
    return ReadPlainSection(
        kReader, m_mapBuff, [](const sBUFF_INFO& r) { return r.nID; },
        [](sBUFF_INFO& kBuff) {
            TerminateFixedText(kBuff.szName);
            TerminateFixedText(kBuff.szDesc);
            TerminateFixedText(kBuff.szEffect);
        });
}

bool CsBuffMng::_LoadExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetWorkbookPath("QV_Buff"), "Buff_Code") || !kReader.SetRow(2))
        return true;
    const bool bWide = ReadsWideCells();
    const bool bKnown = IsWorkbookCountry();
    while (kReader.MoveNext()) {
        uint32_t nID = 0, nValue = 0;
        // The test looks at the low 16 bits only, as the key does: 65536 is skipped, while 65537
        // is stored as buff 1.
        if ((kReader.GetInt(1, nID) & 0xFFFF) == 0)
            continue;
        // make_unique zero-fills the record, so a name or description that no country branch below
        // reads stays empty.
        auto pBuff = std::make_unique<sBUFF_INFO>();
        pBuff->nID = static_cast<uint16_t>(nID);
        if (IsKoreanCountry())
            kReader.GetNarrowWText(2, pBuff->szName, 32);
        else if (g_nCountryCode == 102 || g_nCountryCode == 104)
            kReader.GetNarrowWText(3, pBuff->szName, 64);
        else if (bWide)
            kReader.GetColumnWText(3, pBuff->szName, 32);
        if (bWide)
            kReader.GetColumnWText(4, pBuff->szDesc);
        else if (bKnown)
            kReader.GetNarrowWText(4, pBuff->szDesc);
        ReplaceNewLineEscape(pBuff->szDesc);
        // nValue is only a scratch target; the returned number is cut to 16 bits, so 70000 would
        // be stored as 4464.
        pBuff->nCol5 = static_cast<uint16_t>(kReader.GetInt(5, nValue));
        pBuff->nClass = static_cast<uint16_t>(kReader.GetInt(6, nValue));
        pBuff->nCol8 = static_cast<uint16_t>(kReader.GetInt(8, nValue));
        pBuff->nCol10 = static_cast<uint16_t>(kReader.GetInt(10, nValue));
        pBuff->nCol12 = static_cast<uint16_t>(kReader.GetInt(12, nValue));
        pBuff->nGroup = static_cast<uint16_t>(kReader.GetInt(13, nValue));
        kReader.GetSignedInt(14, pBuff->nCol14);
        kReader.GetSignedInt(15, pBuff->nCol15);
        pBuff->nCol17Flag = kReader.GetInt(17, nValue) != 0 ? 1 : 0;
        kReader.GetStringN(18, pBuff->szEffect);
        pBuff->nCol23 = static_cast<uint16_t>(kReader.GetInt(23, nValue));
        // std::move is only a cast here, so the id is still read from the record before the
        // assignment takes it over. A later row with the same id replaces the earlier record.
        m_mapBuff[pBuff->nID] = std::move(pBuff);
    }
    return true;
}
