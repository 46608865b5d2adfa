/*
 * Loads game-wide settings either from one binary file, whose sections are read in a fixed order,
 * or from workbook sheets that are loaded independently, so one that does not open leaves the
 * others unaffected. Both routes fill the same maps and single values, and the lookups search
 * these. Several lookups return pointers into the stored records, which are valid only while those
 * records stay in place; Delete resets everything. Level records are found through a kind and a
 * level folded into one number.
 */
#include "client/table/CsBaseMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/FixedText.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

CsBaseMng* g_pBaseMng = nullptr;

namespace {

// Puts the kind in the thousands and the level below it, so kind 2 at level 35 gives 2035. Levels
// must stay under 1000 for keys to be unique: kind 1 at level 1000 would give 2000, the same as
// kind 2 at level 0.
uint32_t CompositeKey(int32_t nLevel, int32_t nKind)
{
    return static_cast<uint32_t>(nKind) * 1000u + static_cast<uint32_t>(nLevel);
}

// Skips what is left of the file: the evolution-apply section ends the file, and an id of 0 ends the
// reading whatever follows.
void SkipRest(CsTableReader& kReader)
{
    // Reading the remaining bytes into a throwaway buffer is what moves the reader to the end.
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
    // Levels 0 and -3 both become 1, so kind 2 gives key 2001. The tamer lookup has no such floor
    // and would search for 2000 at level 0.
    return FindRecord(m_mapPelkoBase, CompositeKey(nLevel <= 0 ? 1 : nLevel, nKind));
}

const CsBaseMng::sGUILD* CsBaseMng::FindSetting(int32_t nGuildLevel) const
{
    return FindRecord(m_mapGuild, static_cast<uint32_t>(nGuildLevel));
}

const wchar_t* CsBaseMng::FindNameByValue(int32_t nModelId) const
{
    // The map is keyed by shop id, so a search by model has to scan it. A record named "Base" does
    // not stop the scan, and a later id with the same model can still supply the name. The result
    // points into the record itself.
    for (const auto& [nId, pEmployment] : m_kPersonStore.mapEmployment)
        if (pEmployment && pEmployment->nModelId == nModelId && FixedTextView(pEmployment->szName) != L"Base")
            return pEmployment->szName;
    return nullptr;
}

std::wstring CsBaseMng::GetNameText(int32_t nId) const
{
    const sEVOLUTION_APPLY* pApply = FindEntry(m_mapEvolutionApply, nId);
    // The fallback is for a missing id only; an entry whose name is empty gives empty text. The
    // caller gets its own copy either way.
    return pApply ? pApply->kName : L"Unknown";
}

uint32_t CsBaseMng::GetEvolutionApplyValue(int32_t nId) const
{
    const sEVOLUTION_APPLY* pApply = FindEntry(m_mapEvolutionApply, nId);
    // A result of 0 can mean a missing id or a stored 0; the caller cannot tell them apart.
    return pApply ? pApply->nValue : 0;
}

bool CsBaseMng::IsJumpBoosterMap(uint32_t nBoosterCode, uint32_t nMapId) const
{
    const std::set<uint32_t>* pMaps = FindEntry(m_mapJumpBooster, nBoosterCode);
    return pMaps != nullptr && pMaps->count(nMapId) != 0;
}

void CsBaseMng::GetJumpBoostersForMap(std::vector<uint32_t>& vecBoosters, uint32_t nMapId) const
{
    // The index runs from booster to maps, so the reverse question needs a pass over the boosters.
    // The output vector is not cleared first, and what it already holds stays in front.
    for (const auto& [nBoosterCode, kMaps] : m_mapJumpBooster)
        if (kMaps.count(nMapId) != 0)
            vecBoosters.push_back(nBoosterCode);
}

// The party value, the limits and the three shop numbers live outside the maps and are reset one
// by one. Without that, a reload whose sheet does not open would keep the old numbers.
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
    // The chain follows the section order of the file and stops at the first failure. Swapping two
    // reads would interpret one section's bytes as another's. Sections read before a failure stay
    // in their maps.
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
    // Evolution apply must stay last, because an id of 0 in it discards everything left in the
    // file.
    return bEmployment &&
           ReadPlainSection(kReader, m_mapFatiguePenalty, [](const sFATIGUE_PENALTY& r) { return r.nKey; }) &&
           _ReadEvolutionApply(kReader);
}

bool CsBaseMng::_ReadJumpBoosters(CsTableReader& kReader)
{
    // The first function picks the set for a booster code and the second reads one map id into it.
    // A map id listed twice is kept once, as the target is a set.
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
    // A count of 0 or below skips the loop and still succeeds.
    for (int32_t i = 0; i < nCount; ++i) {
        sEVOLUTION_APPLY kApply;
        if (!kReader.Read(kApply.nId))
            return false;
        // Tested before the text and value are read, since the closing entry needs nothing beyond
        // its id. With a count of 500 and an id of 0 in the third entry, only the first two are
        // considered.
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

namespace {

// The columns of one kind in a level-base sheet; -1 for a field the sheet does not fill.
struct LevelColumns {
    int nMaxHP, nMaxDS, nStat, nDefence, nEvasion, nCritical, nAttack, nHitRate;
};

uint16_t ReadU16(CsExcelReader& kReader, int nColumn)
{
    // Keeps the low 16 bits, so 65537 reads as 1 and 65536 as 0. A negative column gives 0 without
    // asking the reader.
    uint32_t nValue = 0;
    return nColumn < 0 ? 0 : static_cast<uint16_t>(kReader.GetInt(nColumn, nValue));
}

// One level-base sheet: every row whose level has non-zero low 16 bits gives one record per kind, under
// kind × 1000 + level. Kind k's columns are those of kind 1 moved on by (k - 1) × nStride.
void LoadLevelSheet(const char* szPath, const char* szSheet, int nKinds, int nStride, const LevelColumns& kFirst,
                    CsRecordMap<CsBaseMng::sLEVEL_BASE>& kMap)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, szSheet) || !kReader.SetRow(2))
        return;
    // The -1 marker must survive the shift. For tamers, which have no critical column, a plain -1
    // + 6 would make kind 2 read column 5, the stat of kind 1.
    const auto column = [](int nColumn, int nShift) { return nColumn < 0 ? -1 : nColumn + nShift; };
    while (kReader.MoveNext()) {
        const uint16_t nLevel = ReadU16(kReader, 0);
        if (nLevel == 0)
            continue;
        // The experience value is read once per row and shared by all kinds of that level.
        uint64_t nExp = 0;
        kReader.GetInt64(1, nExp);
        for (int k = 1; k <= nKinds; ++k) {
            // With the tamer stride of 6, kind 3 is shifted by 12, so its HP comes from column 15
            // instead of 3.
            const int nShift = (k - 1) * nStride;
            auto pBase = std::make_unique<CsBaseMng::sLEVEL_BASE>();
            pBase->nKey = CompositeKey(nLevel, k);
            pBase->nLevel = nLevel;
            pBase->nExp = static_cast<int64_t>(nExp);
            // HP and DS bypass the negative-column test in ReadU16, so a layout must name a real
            // column for both.
            kReader.GetInt(column(kFirst.nMaxHP, nShift), pBase->nMaxHP);
            kReader.GetInt(column(kFirst.nMaxDS, nShift), pBase->nMaxDS);
            pBase->nStat = ReadU16(kReader, column(kFirst.nStat, nShift));
            pBase->nDefence = ReadU16(kReader, column(kFirst.nDefence, nShift));
            // Evasion is the one field whose absence means 100; the other 16-bit fields fall back
            // to 0.
            pBase->nEvasion = kFirst.nEvasion < 0 ? 100 : ReadU16(kReader, column(kFirst.nEvasion, nShift));
            pBase->nCritical = ReadU16(kReader, column(kFirst.nCritical, nShift));
            pBase->nAttack = ReadU16(kReader, column(kFirst.nAttack, nShift));
            pBase->nHitRate = ReadU16(kReader, column(kFirst.nHitRate, nShift));
            const uint32_t nKey = pBase->nKey;
            kMap[nKey] = std::move(pBase);
        }
    }
}

} // namespace

bool CsBaseMng::_LoadExcel()
{
    // The string must outlive the calls below, because the helpers receive only a pointer into it.
    // Jump boosters and limits come from other workbooks and build their own paths.
    const std::string kPath = GetWorkbookPath("QV_Base");
    _LoadLevelBasesExcel(kPath.c_str());
    _LoadMapInfoExcel(kPath.c_str());
    _LoadPartyAndGuildExcel(kPath.c_str());
    _LoadJumpBoostersExcel();
    _LoadLimitExcel();
    _LoadPersonStoreExcel(kPath.c_str());
    _LoadFatiguePenaltyExcel(kPath.c_str());
    _LoadEvolutionApplyExcel(kPath.c_str());
    return true;
}

void CsBaseMng::_LoadLevelBasesExcel(const char* szPath)
{
    // Tamers: six columns a kind, no critical rate, evasion always 100. Partners: seven, no stat value.
    LoadLevelSheet(szPath, "Tamer", 10, 6, LevelColumns{ 3, 4, 5, 6, -1, -1, 7, 8 }, m_mapTamerBase);
    // With a stride of 7, kind 4 is shifted by 21: its HP is in column 24 and its hit rate in
    // column 30.
    LoadLevelSheet(szPath, "pelko", 4, 7, LevelColumns{ 3, 4, -1, 5, 6, 7, 8, 9 }, m_mapPelkoBase);
}

void CsBaseMng::_LoadMapInfoExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "MapInfo") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        uint32_t nMapId = 0, nValue = 0;
        if (kReader.GetInt(3, nMapId) == 0)
            continue;
        auto pInfo = std::make_unique<sMAP_INFO>();
        pInfo->nMapId = nMapId;
        // The cell is multiplied by 1000 to get milliseconds, so 3 becomes 3000.
        pInfo->nChatIntervalMs = static_cast<int32_t>(kReader.GetInt(2, nValue) * 1000u);
        // Only an exact 1 sets the flag; a 2 gives 0.
        pInfo->nFlag = kReader.GetInt(9, nValue) == 1 ? 1 : 0;
        m_mapMapInfo[nMapId] = std::move(pInfo);
    }
}

void CsBaseMng::_LoadPartyAndGuildExcel(const char* szPath)
{
    CsExcelReader kReader;
    float fValue = 0.0f;
    // A single cell on the row chosen by SetRow, so there is no MoveNext. A cell of 0.25 is stored
    // as 25.
    if (kReader.Open(szPath, "Party") && kReader.SetRow(3))
        m_fPartyValue = kReader.GetFloat(9, fValue) * 100.0f;

    // The same reader is opened again for the second sheet, and a failure on the party sheet does
    // not prevent this.
    if (!kReader.Open(szPath, "Guild") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        int32_t nUsed = 0;
        // Column 0 only decides whether the row counts; it is not stored.
        if (kReader.GetInt(0, nUsed) == 0)
            continue;
        auto pGuild = std::make_unique<sGUILD>();
        kReader.GetInt(1, pGuild->nLevel);
        kReader.GetInt(2, pGuild->nCol2);
        kReader.GetInt(3, pGuild->nCol3);
        kReader.GetInt(5, pGuild->nCol5);
        kReader.GetInt(6, pGuild->nCol6);
        kReader.GetInt(8, pGuild->nCol8);
        // Columns 12 and 13 come before 9 to 11 because the struct holds its fields in that order.
        // The number in each field name is its column.
        kReader.GetInt(12, pGuild->nCol12);
        kReader.GetInt(13, pGuild->nCol13);
        kReader.GetInt(9, pGuild->nCol9);
        kReader.GetInt(10, pGuild->nCol10);
        kReader.GetInt(11, pGuild->nCol11);
        const uint32_t nKey = static_cast<uint32_t>(pGuild->nLevel);
        m_mapGuild[nKey] = std::move(pGuild);
    }
}

void CsBaseMng::_LoadJumpBoostersExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetWorkbookPath("QV_Item_List"), "Jumpbooster") || !kReader.SetRow(2))
        return;
    // The sheet gives one map per row, so three rows of one booster build one set of up to three
    // maps. The file route instead empties the set at each entry, which already carries its full
    // list.
    while (kReader.MoveNext()) {
        uint32_t nBoosterCode = 0, nMapId = 0;
        kReader.GetInt(0, nBoosterCode);
        m_mapJumpBooster[nBoosterCode].insert(kReader.GetInt(1, nMapId));  // rows of a booster merge
    }
}

void CsBaseMng::_LoadLimitExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetWorkbookPath("QV_Limit"), "QV_Limit") || !kReader.SetRow(3))
        return;
    // The sheet is read downwards, one limit per row in column 4, and this array lists the targets
    // in row order. Reordering it would give the limits each other's numbers.
    int16_t* const aShort[] = { &m_kLimit.nPelkoArchiveSlots, &m_kLimit.nWarehouseSlots, &m_kLimit.nLimit3,
                                &m_kLimit.nShareWarehouseSlots };
    int32_t nValue = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The first limit is on the row SetRow chose, so moving on before it would shift every
        // limit by one row. A short sheet leaves the remaining limits as they were.
        if (i != 0 && !kReader.MoveNext())
            return;
        *aShort[i] = static_cast<int16_t>(kReader.GetInt(4, nValue));
    }
    // The last two limits are 32-bit fields and are read directly, without the cut to 16 bits.
    if (kReader.MoveNext())
        kReader.GetInt(4, m_kLimit.nCrystalGauge);
    if (kReader.MoveNext())
        kReader.GetInt(4, m_kLimit.nLimit6);
}

void CsBaseMng::_LoadPersonStoreExcel(const char* szPath)
{
    // Sheet names go to the reader in code page 949: "개인상점" and "피로도페널티" below.
    CsExcelReader kReader;
    // Only the fees and the distance depend on this condition; the hired shops further down load
    // regardless.
    if (IsWorkbookCountry() &&
        kReader.Open(szPath, ReadsWideCells() ? "Individual_Shops" : "\xB0\xB3\xC0\xCE\xBB\xF3\xC1\xA1") &&
        kReader.SetRow(4)) {
        float fValue = 0.0f;
        int32_t nDistance = 0;
        // Fees are percentages in the sheet and fractions in memory: 5 becomes 0.05.
        m_kPersonStore.fFeeRate = kReader.GetFloat(0, fValue) / 100.0f;
        m_kPersonStore.fEmploymentFeeRate = kReader.GetFloat(1, fValue) / 100.0f;
        m_kPersonStore.fDistance = static_cast<float>(kReader.GetInt(2, nDistance));
    }

    if (!kReader.Open(szPath, "Employment") || !kReader.SetRow(3))
        return;
    while (kReader.MoveNext()) {
        int32_t nScale = 0;
        auto pEmployment = std::make_unique<sEMPLOYMENT>();
        kReader.GetInt(0, pEmployment->nId);
        kReader.GetInt(1, pEmployment->nModelId);
        // The sheet stores the scale in ten-thousandths, so 15000 becomes 1.5.
        pEmployment->fScale = static_cast<float>(kReader.GetInt(2, nScale)) / 10000.0f;
        kReader.GetInt(5, pEmployment->nCol5);
        // When this is skipped, the name keeps the zeros from make_unique. FindNameByValue then
        // returns empty text for such a model, not null.
        if (IsWorkbookCountry())
            ReadCountryText(kReader, 6, pEmployment->szName);
        const uint32_t nKey = static_cast<uint32_t>(pEmployment->nId);
        m_kPersonStore.mapEmployment[nKey] = std::move(pEmployment);
    }
}

void CsBaseMng::_LoadFatiguePenaltyExcel(const char* szPath)
{
    CsExcelReader kReader;
    // The country test comes first, so the workbook is not even opened when it fails, and no
    // penalties are added.
    if (!IsWorkbookCountry() ||
        !kReader.Open(szPath,
                      ReadsWideCells() ? "Fatigability_Penalty" : "\xC7\xC7\xB7\xCE\xB5\xB5\xC6\xE4\xB3\xCE\xC6\xBC") ||
        !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        int32_t nKey = 0;
        if (kReader.GetInt(4, nKey) == 0)
            continue;
        auto pPenalty = std::make_unique<sFATIGUE_PENALTY>();
        pPenalty->nKey = nKey;
        kReader.GetInt(5, pPenalty->nCol5);
        kReader.GetInt(6, pPenalty->nCol6);
        m_mapFatiguePenalty[static_cast<uint32_t>(nKey)] = std::move(pPenalty);
    }
}

void CsBaseMng::_LoadEvolutionApplyExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Evolution_apply") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        sEVOLUTION_APPLY kApply;
        // This stops the whole sheet instead of skipping a row, matching the file route, where an
        // id of 0 ends the section. Rows below it are not read.
        if (kReader.GetInt(0, kApply.nId) == 0)
            break;
        kReader.GetWText(1, kApply.kName);
        kReader.GetInt(2, kApply.nValue);
        const int32_t nId = kApply.nId;
        m_mapEvolutionApply.try_emplace(nId, std::move(kApply));  // the first row of an id wins
    }
}
