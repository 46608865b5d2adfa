#include "client/table/CsWorldMapMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <memory>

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
    return pWorld ? std::wstring(FixedTextView(pWorld->kInfo.szName)) : std::wstring();
}

std::wstring CsWorldMapMng::GetAreaName(uint16_t nAreaId) const
{
    const sAREA* pArea = GetArea(nAreaId);
    return pArea ? std::wstring(FixedTextView(pArea->szName)) : std::wstring();
}

void CsWorldMapMng::Delete()
{
    m_vecFirstKindWorld.clear();
    m_vecOtherWorld.clear();
    ClearRecordMap(m_mapWorld);
    ClearRecordMap(m_mapArea);
}

bool CsWorldMapMng::_ReadFile(CsTableReader& kReader)
{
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
    if (!bAreas)
        return false;
    _Link();
    return true;
}

void CsWorldMapMng::_Link()
{
    for (const auto& [nAreaId, pArea] : m_mapArea) {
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
