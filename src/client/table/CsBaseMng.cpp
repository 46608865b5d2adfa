#include "client/table/CsBaseMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <memory>
#include <string_view>
#include <vector>

CsBaseMng* g_pBaseMng = nullptr;

namespace {

uint32_t CompositeKey(int32_t nLevel, int32_t nKind)
{
    return static_cast<uint32_t>(nKind) * 1000u + static_cast<uint32_t>(nLevel);
}

// Skips what is left of the file: the evolution-apply section ends the file, and an id of 0 ends the
// reading whatever follows.
void SkipRest(CsTableReader& kReader)
{
    std::vector<uint8_t> kRest(kReader.Remaining());
    kReader.ReadBytes(kRest.data(), kRest.size());
}

} // namespace

const CsBaseMng::sLEVEL_BASE* CsBaseMng::FindByCompositeKey(int32_t nLevel, int32_t nKind) const
{
    return FindRecord(m_mapTamerBase, CompositeKey(nLevel, nKind));
}

const CsBaseMng::sLEVEL_BASE* CsBaseMng::FindPelkoByCompositeKey(int32_t nLevel, int32_t nKind) const
{
    return FindRecord(m_mapPelkoBase, CompositeKey(nLevel <= 0 ? 1 : nLevel, nKind));
}

const CsBaseMng::sGUILD* CsBaseMng::FindSetting(int32_t nGuildLevel) const
{
    return FindRecord(m_mapGuild, static_cast<uint32_t>(nGuildLevel));
}

const wchar_t* CsBaseMng::FindNameByValue(int32_t nModelId) const
{
    for (const auto& [nId, pEmployment] : m_kPersonStore.mapEmployment)
        if (pEmployment && pEmployment->nModelId == nModelId && FixedTextView(pEmployment->szName) != L"Base")
            return pEmployment->szName;
    return nullptr;
}

std::wstring CsBaseMng::GetNameText(int32_t nId) const
{
    const sEVOLUTION_APPLY* pApply = FindEntry(m_mapEvolutionApply, nId);
    return pApply ? pApply->kName : L"Unknown";
}

uint32_t CsBaseMng::GetEvolutionApplyValue(int32_t nId) const
{
    const sEVOLUTION_APPLY* pApply = FindEntry(m_mapEvolutionApply, nId);
    return pApply ? pApply->nValue : 0;
}

bool CsBaseMng::IsJumpBoosterMap(uint32_t nBoosterCode, uint32_t nMapId) const
{
    const std::set<uint32_t>* pMaps = FindEntry(m_mapJumpBooster, nBoosterCode);
    return pMaps != nullptr && pMaps->count(nMapId) != 0;
}

void CsBaseMng::GetJumpBoostersForMap(std::vector<uint32_t>& vecBoosters, uint32_t nMapId) const
{
    for (const auto& [nBoosterCode, kMaps] : m_mapJumpBooster)
        if (kMaps.count(nMapId) != 0)
            vecBoosters.push_back(nBoosterCode);
}

void CsBaseMng::Delete()
{
    ClearRecordMap(m_mapTamerBase);
    ClearRecordMap(m_mapPelkoBase);
    ClearRecordMap(m_mapMapInfo);
    m_mapJumpBooster.clear();
    m_fPartyValue = 0.0f;
    ClearRecordMap(m_mapGuild);
    m_kLimit = sLIMIT{};
    ClearRecordMap(m_mapFatiguePenalty);
    m_kPersonStore.fFeeRate = 0.0f;
    m_kPersonStore.fEmploymentFeeRate = 0.0f;
    m_kPersonStore.fDistance = 0.0f;
    ClearRecordMap(m_kPersonStore.mapEmployment);
    m_mapEvolutionApply.clear();
}

bool CsBaseMng::_ReadFile(CsTableReader& kReader)
{
    const auto byKey = [](const sLEVEL_BASE& r) { return r.nKey; };
    if (!ReadPlainSection(kReader, m_mapTamerBase, byKey) || !ReadPlainSection(kReader, m_mapPelkoBase, byKey) ||
        !ReadPlainSection(kReader, m_mapMapInfo, [](const sMAP_INFO& r) { return r.nMapId; }) ||
        !_ReadJumpBoosters(kReader) || !kReader.Read(m_fPartyValue) ||
        !ReadPlainSection(kReader, m_mapGuild, [](const sGUILD& r) { return r.nLevel; }) ||
        !kReader.Read(m_kLimit))
        return false;

    kReader.Read(m_kPersonStore.fFeeRate);
    kReader.Read(m_kPersonStore.fEmploymentFeeRate);
    if (!kReader.Read(m_kPersonStore.fDistance))
        return false;

    const bool bEmployment = ReadPlainSection(
        kReader, m_kPersonStore.mapEmployment, [](const sEMPLOYMENT& r) { return r.nId; },
        [](sEMPLOYMENT& kEmployment) { TerminateFixedText(kEmployment.szName); });
    return bEmployment &&
           ReadPlainSection(kReader, m_mapFatiguePenalty, [](const sFATIGUE_PENALTY& r) { return r.nKey; }) &&
           _ReadEvolutionApply(kReader);
}

bool CsBaseMng::_ReadJumpBoosters(CsTableReader& kReader)
{
    return ReadGroupedSection(
        kReader, sizeof(uint32_t),
        [this](int32_t nBoosterCode) -> std::set<uint32_t>& {
            std::set<uint32_t>& kMaps = m_mapJumpBooster[static_cast<uint32_t>(nBoosterCode)];
            kMaps.clear(); // a later entry of the booster replaces the earlier set
            return kMaps;
        },
        [&](std::set<uint32_t>& kMaps) {
            uint32_t nMapId = 0;
            if (!kReader.Read(nMapId))
                return false;
            kMaps.insert(nMapId);
            return true;
        });
}

bool CsBaseMng::_ReadEvolutionApply(CsTableReader& kReader)
{
    // Not checked against the bytes left: an id of 0 may end the section long before the count, and
    // every entry read below is bounded by the reader itself.
    int32_t nCount = 0;
    if (!kReader.Read(nCount))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        sEVOLUTION_APPLY kApply;
        if (!kReader.Read(kApply.nId))
            return false;
        if (kApply.nId == 0) {
            SkipRest(kReader);
            return true;
        }
        if (!ReadBinWideText(kReader, kApply.kName) || !kReader.Read(kApply.nValue))
            return false;
        const int32_t nId = kApply.nId;
        m_mapEvolutionApply.try_emplace(nId, std::move(kApply)); // the first entry of an id wins
    }
    return true;
}
