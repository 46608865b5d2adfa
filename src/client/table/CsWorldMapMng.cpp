/*
 * Holds worlds and areas in two owning maps and links them with plain pointers: each world lists
 * its areas, and the worlds are split into two lists by kind. Both loaders fill the two maps first
 * and call _Link last, because linking needs the worlds and areas in place. The pointers stay
 * valid only while the maps keep their records, so lists and maps have to be emptied together.
 */
#include "client/table/CsWorldMapMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/FixedText.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <memory>
#include <string>

CsWorldMapMng* g_pWorldMapMng = nullptr;

const CsWorldMapMng::sWORLD* CsWorldMapMng::GetWorld(uint16_t nWorldId) const
{
    return FindRecord(m_mapWorld, nWorldId);
}

const CsWorldMapMng::sAREA* CsWorldMapMng::GetArea(uint16_t nAreaId) const
{
    return FindRecord(m_mapArea, nAreaId);
}

bool CsWorldMapMng::HasArea(uint16_t nAreaId) const
{
    return GetArea(nAreaId) != nullptr;
}

std::wstring CsWorldMapMng::GetWorldName(uint16_t nWorldId) const
{
    const sWORLD* pWorld = GetWorld(nWorldId);
    // An unknown id and a world with an empty name give the same empty string; GetWorld tells them
    // apart.
    return pWorld ? std::wstring(FixedTextView(pWorld->kInfo.szName)) : std::wstring();
}

std::wstring CsWorldMapMng::GetAreaName(uint16_t nAreaId) const
{
    const sAREA* pArea = GetArea(nAreaId);
    return pArea ? std::wstring(FixedTextView(pArea->szName)) : std::wstring();
}

void CsWorldMapMng::Delete()
{
    // The lists point at records the maps own, so they are emptied before the records are
    // destroyed.
    m_vecFirstKindWorld.clear();
    m_vecOtherWorld.clear();
    ClearRecordMap(m_mapWorld);
    ClearRecordMap(m_mapArea);
}

bool CsWorldMapMng::_ReadFile(CsTableReader& kReader)
{
    // The file holds only the fixed part of a world. It is wrapped in an sWORLD whose area list
    // starts empty and is filled later by _Link.
    const bool bWorlds = ReadPlainSection<sWORLD_INFO>(kReader, [this](const sWORLD_INFO& kRecord) {
        auto pWorld = std::make_unique<sWORLD>();
        pWorld->kInfo = kRecord;
        TerminateFixedText(pWorld->kInfo.szName);
        TerminateFixedText(pWorld->kInfo.szDesc);
        m_mapWorld[kRecord.nWorldId] = std::move(pWorld);
        return true;
    });
    const bool bAreas =
        bWorlds && ReadPlainSection(kReader, m_mapArea, [](const sAREA& r) { return r.nAreaId; }, [](sAREA& kArea) {
            TerminateFixedText(kArea.szName);
            TerminateFixedText(kArea.szDesc);
        });
    // Returning here keeps _Link from running on tables that were only partly read.
    if (!bAreas)
        return false;
    _Link();
    return true;
}

// This only appends and clears nothing, so it must run once per load on emptied lists; a second
// run would enter every linked area and world twice.
void CsWorldMapMng::_Link()
{
    for (const auto& [nAreaId, pArea] : m_mapArea) {
        // Using find avoids inserting an empty world for an unknown id. An area whose world is
        // missing joins no list but can still be found through GetArea.
        const auto itWorld = m_mapWorld.find(pArea->nWorldId);
        if (itWorld != m_mapWorld.end() && itWorld->second)
            itWorld->second->vecArea.push_back(pArea.get());
    }
    for (const auto& [nWorldId, pWorld] : m_mapWorld) {
        if (!pWorld)
            continue;
        if (pWorld->kInfo.nKind == kFirstListKind)
            m_vecFirstKindWorld.push_back(pWorld.get());
        else
            m_vecOtherWorld.push_back(pWorld.get());
    }
}

namespace {

// The factor of the area scales: the float nearest to 0.001, applied in double.
constexpr double kScaleFactor = static_cast<double>(0.001f);

} // namespace

bool CsWorldMapMng::_LoadExcel()
{
    const std::string kPath = GetWorkbookPath("QV_WorldMap");
    const bool bKorean = IsKoreanCountry();
    CsExcelReader kReader;
    // The sheets are opened separately: if this one fails, the areas are still read, though they
    // then find no world to join.
    if (kReader.Open(kPath.c_str(), "QV_WorldMap") && kReader.SetRow(2)) {
        while (kReader.MoveNext()) {
            auto pWorld = std::make_unique<sWORLD>();
            sWORLD_INFO& kInfo = pWorld->kInfo;
            kReader.GetInt(1, kInfo.nWorldId);
            ReadCountryText(kReader, bKorean ? 2 : 3, kInfo.szName);
            ReadCountryText(kReader, bKorean ? 8 : 9, kInfo.szDesc);
            uint32_t nValue = 0;
            kInfo.nKind = static_cast<uint8_t>(kReader.GetInt(4, nValue));
            kReader.GetInt(6, kInfo.nCol6);
            kReader.GetInt(7, kInfo.nCol7);
            // kInfo refers into the record itself, which stays where it is when the unique_ptr
            // moves; only its ownership changes.
            const uint16_t nKey = kInfo.nWorldId;
            m_mapWorld[nKey] = std::move(pWorld);
        }
    }
    if (kReader.Open(kPath.c_str(), "QV_AreaMap") && kReader.SetRow(2)) {
        while (kReader.MoveNext()) {
            auto pArea = std::make_unique<sAREA>();
            kReader.GetInt(1, pArea->nAreaId);
            ReadCountryText(kReader, bKorean ? 2 : 3, pArea->szName);
            ReadCountryText(kReader, bKorean ? 14 : 15, pArea->szDesc);
            uint32_t nValue = 0;
            pArea->nWorldId = static_cast<uint8_t>(kReader.GetInt(6, nValue));
            pArea->nMiniMapMode = static_cast<uint8_t>(kReader.GetInt(8, nValue));
            kReader.GetInt(10, pArea->nCol10);
            kReader.GetInt(12, pArea->nCol12);
            kReader.GetInt(13, pArea->nCol13);
            for (int i = 0; i < 3; ++i) {
                int32_t nScale = 0;
                // The cells hold thousandths as integers: 1500 gives a scale of about 1.5. The
                // product is formed in double and narrowed to float once.
                pArea->afScale[i] = static_cast<float>(kReader.GetInt(17 + i, nScale) * kScaleFactor);
            }
            const uint16_t nKey = pArea->nAreaId;
            m_mapArea[nKey] = std::move(pArea);
        }
    }
    // Linking waits until both sheets are done, since it looks up each area's world in the
    // finished map.
    _Link();
    return true;
}
