/*
 * Owns one heap record per map id and finds it by id or by the file name in its map path. Records
 * come from the binary file or another manager through _Insert, which keeps the first of an id, or
 * from the workbook, where the last row wins. The workbook takes two passes: the first creates the
 * records, the second only fills nOpenIndex in those that exist. Pointers handed out lead into
 * records this manager owns and end with Delete or a replacing row.
 */
#include "client/table/CsMapListMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/FixedText.h"
#include "client/table/VersionedSheet.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"
#include "client/table/TableSection.h"

#include "base/StringCompare.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

CsMapListMng* g_pMapListMng = nullptr;

namespace {

// What follows the last '/' or '\' of a path (all of it when there is none).
std::string_view FileNamePart(std::string_view kPath)
{
    const size_t nSeparator = kPath.find_last_of("/\\");
    return nSeparator == std::string_view::npos ? kPath : kPath.substr(nSeparator + 1);
}

std::string_view FixedNarrowView(const char* szText, size_t nSize)
{
    // A text that fills its array has no terminator, so the search stops at nSize and the view
    // then covers the whole array.
    const void* pEnd = std::memchr(szText, '\0', nSize);
    return std::string_view(szText, pEnd ? static_cast<size_t>(static_cast<const char*>(pEnd) - szText) : nSize);
}

} // namespace

const CsMapListMng::sMAP* CsMapListMng::FindMap(int32_t nMapId) const
{
    return FindRecord(m_mapMap, static_cast<uint32_t>(nMapId));
}

bool CsMapListMng::HasMap(int32_t nMapId) const
{
    return FindMap(nMapId) != nullptr;
}

uint16_t CsMapListMng::GetOpenIndex(int32_t nMapId) const
{
    const sMAP* pMap = FindMap(nMapId);
    return pMap ? pMap->nOpenIndex : 0;
}

const CsMapListMng::sMAP* CsMapListMng::FindMapByFileName(const char* szPath) const
{
    if (szPath == nullptr)
        return nullptr;
    const std::string kName(FileNamePart(szPath));
    for (const auto& [nMapId, pMap] : m_mapMap) {
        if (!pMap)
            continue;
        // Both sides lose their folders before the comparison, so "a/x.map" matches a record with
        // "b/X.MAP".
        const std::string kMapName(FileNamePart(FixedNarrowView(pMap->szMapPath, sizeof pMap->szMapPath)));
        if (EqualsNoCase(kName, kMapName))
            return pMap.get();
    }
    return nullptr;
}

void CsMapListMng::Delete()
{
    ClearRecordMap(m_mapMap);
}

void CsMapListMng::_Insert(const sMAP& kRecord)
{
    const uint32_t nKey = static_cast<uint32_t>(kRecord.nMapId);
    if (MapHasKey(m_mapMap, nKey))
        return; // the first record of a map stays
    auto pMap = std::make_unique<sMAP>(kRecord);
    // The record may hold texts that fill their arrays, so the copy is terminated before it is
    // stored.
    TerminateFixedText(pMap->szCol2);
    TerminateFixedText(pMap->szMapPath);
    TerminateFixedText(pMap->szName);
    TerminateFixedText(pMap->szName2);
    TerminateFixedText(pMap->szBGM);
    m_mapMap.emplace(nKey, std::move(pMap));
}

bool CsMapListMng::_ReadFile(CsTableReader& kReader)
{
    return ReadPlainSection<sMAP>(kReader, [this](const sMAP& kRecord) {
        _Insert(kRecord);
        return true;
    });
}

bool CsMapListMng::_LoadOtherMode(int nMode)
{
    // Mode 1 copies another map list; the group loads into the very manager g_pMapListMng points to,
    // which is still empty then, so it stays empty.
    if (nMode == 1 && g_pMapListMng != nullptr && g_pMapListMng != this)
        for (const auto& [nMapId, pMap] : g_pMapListMng->m_mapMap)
            if (pMap)
                _Insert(*pMap);
    return true;
}

bool CsMapListMng::_LoadExcel()
{
    // The list must come first: the second pass looks maps up and never adds one. Neither reports
    // a result, so the load returns true even when a workbook does not open.
    _LoadListExcel();
    _LoadOpenIndexExcel();
    return true;
}

void CsMapListMng::_LoadListExcel()
{
    const std::string kPath = GetWorkbookPath("MapList");
    CsExcelReader kReader;
    if (!OpenVersionedSheet(kReader, kPath.c_str(), "list", 4, L"Map.xls list Sheet"))
        return;
    // Columns 5 and 6 both hold names: for the Korean country 5 goes to szName and 6 to szName2,
    // for the others the two swap.
    const bool bKorean = IsKoreanCountry();
    while (kReader.MoveNext()) {
        auto pMap = std::make_unique<sMAP>();
        if (kReader.GetInt(0, pMap->nMapId) == 0)
            continue;
        kReader.GetStringN(1, pMap->szMapPath);
        kReader.GetStringN(2, pMap->szCol2);
        kReader.GetInt(3, pMap->nCol3);
        kReader.GetInt(4, pMap->nCol4);
        ReadCountryText(kReader, bKorean ? 5 : 6, pMap->szName);
        ReadCountryText(kReader, bKorean ? 6 : 5, pMap->szName2);
        kReader.GetStringN(7, pMap->szBGM);
        kReader.GetInt(8, pMap->nCol8);
        // Lists the targets of columns 9 to 14 in column order so that one loop can fill them; i =
        // 2 reads column 11 into nCol11.
        int16_t* const aValue[] = { &pMap->nCol9, &pMap->nCol10, &pMap->nCol11,
                                    &pMap->nCol12, &pMap->nCol13, &pMap->nCol14 };
        for (int i = 0; i < 6; ++i)
            kReader.GetInt(9 + i, *aValue[i]);
        const uint32_t nKey = static_cast<uint32_t>(pMap->nMapId);
        m_mapMap[nKey] = std::move(pMap);  // in the workbook a later row of a map replaces the earlier one
    }
}

void CsMapListMng::_LoadOpenIndexExcel()
{
    const std::string kPath = GetWorkbookPath("QV_Base");
    CsExcelReader kReader;
    if (!kReader.Open(kPath.c_str(), "MapInfo") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        uint32_t nMapId = 0;
        // Using find rather than operator[] keeps an id that the list lacks from adding a null
        // record. If several rows name one map, the index of the last one stays.
        const auto it = m_mapMap.find(kReader.GetInt(3, nMapId));
        if (it != m_mapMap.end() && it->second)
            kReader.GetInt(0, it->second->nOpenIndex);
    }
}
