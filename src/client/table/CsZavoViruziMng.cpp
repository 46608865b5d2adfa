/*
 * Fills the seal maps either from the binary table file or from the development workbook, and
 * answers lookups on them. Both routes end in the same maps and settle repeated keys alike:
 * records are replaced, name entries keep the first, and filters go through InsertFilter. The
 * binary route must take its sections in file order and gives up at the first failure, while the
 * workbook route passes over a sheet that does not open. Find methods return pointers to records
 * the maps own, so a pointer ends with its record; text getters return copies.
 */
#include "client/table/CsZavoViruziMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/FixedText.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <memory>
#include <string>
#include <utility>

CsZavoViruziMng* g_pZavoViruziMng = nullptr;

namespace {

// The smallest entry of each name section: its id and empty texts.
constexpr size_t kSmallestPathEntry = 2 * sizeof(int32_t);
// An int32 id and three int32 length prefixes, 16 bytes when all three texts are empty.
constexpr size_t kSmallestPlateEntry = 4 * sizeof(int32_t);
constexpr size_t kSmallestTypeEntry = 2 * sizeof(int32_t);

// The member pointer picks which text of the entry to copy, so one lookup serves all the name
// maps. K is deduced from the map and from nId, so the id must have exactly the map's key type.
template <typename K, typename V> std::string TextOf(const std::map<K, V>& kMap, K nId, std::string V::*pText)
{
    const V* pEntry = FindEntry(kMap, nId);
    return pEntry ? pEntry->*pText : std::string();
}

// Sections 6 and 7: an int32 id and a narrow text per entry; the first entry of an id wins.
bool ReadTypeNames(CsTableReader& kReader, std::map<int32_t, CsZavoViruziMng::sTYPE_NAME>& kMap)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, kSmallestTypeEntry))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        CsZavoViruziMng::sTYPE_NAME kEntry;
        if (!kReader.Read(kEntry.nId) || !ReadBinText(kReader, kEntry.kName))
            return false;
        const int32_t nId = kEntry.nId;
        // try_emplace changes nothing when the id is present, which keeps the first entry;
        // operator[] with an assignment would keep the last.
        kMap.try_emplace(nId, std::move(kEntry));
    }
    return true;
}

} // namespace

// Walks up the blocks and stops at the first count not reached, so the counts of blocks 1 to 5
// must ascend; block 0's own count is not consulted. With counts 5, 10, 20, 40 and 80 in blocks 1
// to 5, a count of 12 fails first at block 3 and gives grade 2, 3 gives grade 0, and 80 or more
// gives grade 5.
int CsZavoViruziMng::sMASTER_SEAL::GetGrade(int nCount) const
{
    // Keeps "nothing registered" apart from grade 0, which a single registered seal already earns
    // when block 1 asks for more than one.
    if (nCount <= 0)
        return -1;
    for (int nGrade = 1; nGrade < kGradeCount; ++nGrade)
        if (nCount < aGrade[nGrade].nSealCount)
            return nGrade - 1;
    return kGradeCount - 1;
}

// The key is the creature id held in the first grade block, not the seal's own nId.
const CsZavoViruziMng::sMASTER_SEAL* CsZavoViruziMng::FindSeal(uint32_t nKey) const
{
    return FindRecord(m_mapSeal, nKey);
}

const CsZavoViruziMng::sSEAL_LEADER* CsZavoViruziMng::FindSubEntry(uint32_t nId) const
{
    return FindRecord(m_mapLeader, nId);
}

// Descends with find at each level, so asking for an absent triple leaves no empty levels behind
// in the index.
const CsZavoViruziMng::sSEAL_FILTER* CsZavoViruziMng::FindFilter(uint32_t nFirst, uint32_t nSecond,
                                                                 uint32_t nThird) const
{
    const sFILTER_LEVEL1* pLevel1 = FindEntry(m_mapFilter, nFirst);
    if (pLevel1 == nullptr)
        return nullptr;
    const sFILTER_LEVEL2* pLevel2 = FindEntry(pLevel1->mapLevel2, nSecond);
    return pLevel2 ? FindRecord(pLevel2->mapFilter, nThird) : nullptr;
}

bool CsZavoViruziMng::HasFilter(uint32_t nFirst, uint32_t nSecond, uint32_t nThird) const
{
    return FindFilter(nFirst, nSecond, nThird) != nullptr;
}

// The presence test comes first because the subscripts below create whatever level is missing. The
// index stores its own copy, so the caller's filter may be a temporary.
bool CsZavoViruziMng::InsertFilter(const sSEAL_FILTER& kFilter)
{
    if (HasFilter(kFilter.nFirst, kFilter.nSecond, kFilter.nThird))
        return false;
    sFILTER_LEVEL1& kLevel1 = m_mapFilter[kFilter.nFirst];
    // A level just created by the subscript has key 0; for an existing level this writes the same
    // value again.
    kLevel1.nKey = kFilter.nFirst;
    sFILTER_LEVEL2& kLevel2 = kLevel1.mapLevel2[kFilter.nSecond];
    kLevel2.nKey = kFilter.nSecond;
    kLevel2.mapFilter[kFilter.nThird] = std::make_unique<sSEAL_FILTER>(kFilter);
    return true;
}

std::string CsZavoViruziMng::GetPelkoPath(uint32_t nId) const
{
    return TextOf(m_mapPelkoPath, nId, &sPELKO_PATH::kPath);
}

// An id of -1 shares entry 0, and the result is still empty when the table has no entry 0.
std::string CsZavoViruziMng::GetPlatePathA(int32_t nId) const
{
    return TextOf(m_mapPlate, nId == -1 ? 0 : nId, &sPLATE::kPathA);
}

std::string CsZavoViruziMng::GetPlatePathB(int32_t nId) const
{
    return TextOf(m_mapPlate, nId == -1 ? 0 : nId, &sPLATE::kPathB);
}

std::string CsZavoViruziMng::GetNatureTypeName(int32_t nId) const
{
    return TextOf(m_mapNatureType, nId, &sTYPE_NAME::kName);
}

std::string CsZavoViruziMng::GetAttributeTypeName(int32_t nId) const
{
    return TextOf(m_mapAttributeType, nId, &sTYPE_NAME::kName);
}

// Frees the owned records, including the filters nested in the index, so pointers obtained from
// the Find methods must not be used afterwards.
void CsZavoViruziMng::Delete()
{
    ClearRecordMap(m_mapSeal);
    ClearRecordMap(m_mapLeader);
    ClearRecordMap(m_mapLeaderAbility);
    m_mapFilter.clear();
    m_mapPelkoPath.clear();
    m_mapPlate.clear();
    m_mapNatureType.clear();
    m_mapAttributeType.clear();
}

// The && chain fixes the section order and skips the rest after a failure. Sections read before
// the failure stay in their maps, as nothing is cleared here.
bool CsZavoViruziMng::_ReadFile(CsTableReader& kReader)
{
    // The name is the only fixed text in the three record sections. Closing its last unit leaves
    // at most 63 characters.
    const bool bSeals = ReadPlainSection(
        kReader, m_mapSeal, [](const sMASTER_SEAL& r) { return r.GetKey(); },
        [](sMASTER_SEAL& kSeal) { TerminateFixedText(kSeal.szName); });
    return bSeals && ReadPlainSection(kReader, m_mapLeader, [](const sSEAL_LEADER& r) { return r.nId; }) &&
           ReadPlainSection(kReader, m_mapLeaderAbility, [](const sSEAL_LEADER_ABILITY& r) { return r.nId; }) &&
           _ReadNameTables(kReader) && _ReadFilters(kReader);
}

// Sections 4 to 7 follow each other without a gap, so each table must be read to its end before
// the next count can be found.
bool CsZavoViruziMng::_ReadNameTables(CsTableReader& kReader)
{
    int32_t nPaths = 0;
    if (!kReader.ReadCount(nPaths, kSmallestPathEntry))
        return false;
    for (int32_t i = 0; i < nPaths; ++i) {
        sPELKO_PATH kEntry;
        if (!kReader.Read(kEntry.nId) || !ReadBinText(kReader, kEntry.kPath))
            return false;
        const uint32_t nId = kEntry.nId;
        m_mapPelkoPath.try_emplace(nId, std::move(kEntry));
    }

    int32_t nPlates = 0;
    if (!kReader.ReadCount(nPlates, kSmallestPlateEntry))
        return false;
    for (int32_t i = 0; i < nPlates; ++i) {
        int32_t nId = 0;
        sPLATE kPlate;
        // The || chain reads the fields in file order and stops at the first that fails, before
        // the plate is stored.
        if (!kReader.Read(nId) || !ReadBinWideText(kReader, kPlate.kName) || !ReadBinText(kReader, kPlate.kPathA) ||
            !ReadBinText(kReader, kPlate.kPathB))
            return false;
        m_mapPlate.try_emplace(nId, std::move(kPlate));
    }
    return ReadTypeNames(kReader, m_mapNatureType) && ReadTypeNames(kReader, m_mapAttributeType);
}

bool CsZavoViruziMng::_ReadFilters(CsTableReader& kReader)
{
    return ReadPlainSection<sSEAL_FILTER>(kReader, [this](const sSEAL_FILTER& kFilter) {
        InsertFilter(kFilter); // a triple met again is dropped
        return true;
    });
}

namespace {

// The type-name sheets: column 1 the id, column 2 the name; the first row of an id wins.
void LoadTypeNamesExcel(const char* szPath, const char* szSheet, std::map<int32_t, CsZavoViruziMng::sTYPE_NAME>& kMap)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, szSheet) || !kReader.SetRow(3))
        return;
    // Rows are not tested for id 0 here, so such a row is stored as entry 0.
    while (kReader.MoveNext()) {
        CsZavoViruziMng::sTYPE_NAME kEntry;
        kReader.GetInt(1, kEntry.nId);
        kReader.GetText(2, kEntry.kName);
        const int32_t nId = kEntry.nId;
        kMap.try_emplace(nId, std::move(kEntry));
    }
}

} // namespace

bool CsZavoViruziMng::_LoadExcel()
{
    const std::string kPath = GetWorkbookPath("ZavoViruzi");
    // Elsewhere the seal and leader maps are not filled, while the filters still load; a filter's
    // third key may then find no seal.
    if (IsWorkbookCountry()) {
        _LoadSealsExcel(kPath.c_str());
        _LoadLeadersExcel(kPath.c_str());
    }
    _LoadNameTablesExcel(kPath.c_str());
    _LoadFiltersExcel(kPath.c_str());
    return true;
}

void CsZavoViruziMng::_LoadSealsExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Master_Seal") || !kReader.SetRow(3))
        return;
    while (kReader.MoveNext()) {
        int32_t nId = 0, nValue = 0;
        if (kReader.GetInt(0, nId) == 0)
            continue;
        // make_unique zeroes the record, so the padding fields that no column fills are 0.
        auto pSeal = std::make_unique<sMASTER_SEAL>();
        pSeal->nId = nId;
        ReadCountryText(kReader, 1, pSeal->szName);
        kReader.GetInt(2, pSeal->nModelId);
        // Goes through a 32-bit scratch value because the field has 16 bits; the cast keeps the
        // low 16, so 65537 would become 1.
        pSeal->nCol3 = static_cast<uint16_t>(kReader.GetInt(3, nValue));
        kReader.GetInt(4, pSeal->nCol4);
        pSeal->nScale = static_cast<uint16_t>(kReader.GetInt(5, nValue));
        const int32_t nPelkoId = kReader.GetInt(6, nValue);
        for (int g = 0; g < sMASTER_SEAL::kGradeCount; ++g) {
            sMASTER_SEAL::sGRADE& kGrade = pSeal->aGrade[g];
            // Six columns per grade: grade 0 takes columns 7 to 12, grade 5 takes 37 to 42.
            const int c = 7 + 6 * g;
            kGrade.nPelkoId = nPelkoId;
            kGrade.nCol7 = static_cast<uint16_t>(kReader.GetInt(c, nValue));
            kGrade.nSealCount = static_cast<uint16_t>(kReader.GetInt(c + 1, nValue));
            kGrade.nValue1 = static_cast<uint16_t>(kReader.GetInt(c + 2, nValue));
            kGrade.nValue2 = static_cast<uint16_t>(kReader.GetInt(c + 3, nValue));
            kGrade.nCol11 = static_cast<uint16_t>(kReader.GetInt(c + 4, nValue));
            kGrade.nCol12 = static_cast<uint16_t>(kReader.GetInt(c + 5, nValue));
        }
        // GetKey reads the first grade block, so the key can be taken only after the grades are
        // filled.
        const uint32_t nKey = pSeal->GetKey();
        m_mapSeal[nKey] = std::move(pSeal);  // a later seal of the creature replaces the earlier one
    }
}

// The two sheets are independent: when the leader sheet does not open, the abilities are still
// tried with the same reader.
void CsZavoViruziMng::_LoadLeadersExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (kReader.Open(szPath, "Master_Seal_Leader") && kReader.SetRow(3)) {
        while (kReader.MoveNext()) {
            int32_t nId = 0, nValue = 0;
            if (kReader.GetInt(0, nId) == 0)
                continue;
            auto pLeader = std::make_unique<sSEAL_LEADER>();
            pLeader->nId = nId;
            kReader.GetInt(2, pLeader->nModelId);
            pLeader->nCol3 = static_cast<uint16_t>(kReader.GetInt(3, nValue));
            for (int i = 0; i < 8; ++i)
                kReader.GetInt(4 + i, pLeader->aCol4[i]);
            m_mapLeader[static_cast<uint32_t>(nId)] = std::move(pLeader);
        }
    }
    if (!kReader.Open(szPath, "Master_Seal_Leader_Ability") || !kReader.SetRow(3))
        return;
    while (kReader.MoveNext()) {
        uint32_t nId = 0;
        // Tests only the 16 bits the record can hold: 65536 would be stored as id 0 and is
        // skipped, while 65537 is stored as id 1.
        if ((kReader.GetInt(0, nId) & 0xFFFF) == 0)
            continue;
        auto pAbility = std::make_unique<sSEAL_LEADER_ABILITY>();
        pAbility->nId = static_cast<uint16_t>(nId);
        for (int t = 0; t < 3; ++t)
            for (int v = 0; v < 3; ++v)
                kReader.GetInt(2 + 3 * t + v, pAbility->aAbility[t][v]);
        // Nine values in columns 2 to 10; the last, t = 2 and v = 2, comes from 2 + 6 + 2 = 10.
        m_mapLeaderAbility[pAbility->nId] = std::move(pAbility);
    }
}

// Each sheet loads on its own, so one that does not open leaves the others unaffected.
void CsZavoViruziMng::_LoadNameTablesExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (kReader.Open(szPath, "Path_Pelko") && kReader.SetRow(3)) {
        while (kReader.MoveNext()) {
            sPELKO_PATH kEntry;
            kReader.GetInt(0, kEntry.nId);
            kReader.GetText(2, kEntry.kPath);
            const uint32_t nId = kEntry.nId;
            m_mapPelkoPath.try_emplace(nId, std::move(kEntry));
        }
    }
    if (kReader.Open(szPath, "Path_Plate") && kReader.SetRow(3)) {
        while (kReader.MoveNext()) {
            int32_t nId = 0;
            sPLATE kPlate;
            kReader.GetInt(0, nId);
            kReader.GetWText(1, kPlate.kName);
            kReader.GetText(2, kPlate.kPathA);
            kReader.GetText(3, kPlate.kPathB);
            m_mapPlate.try_emplace(nId, std::move(kPlate));
        }
    }
    LoadTypeNamesExcel(szPath, "NatureType", m_mapNatureType);
    LoadTypeNamesExcel(szPath, "AttributeType", m_mapAttributeType);
}

void CsZavoViruziMng::_LoadFiltersExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "Seal_Filter") || !kReader.SetRow(1))
        return;
    while (kReader.MoveNext()) {
        uint32_t nValue = 0;
        // The first row with 0 in column 0 ends the sheet, unlike the seal sheets, where such a
        // row is merely skipped; filters below it are not loaded.
        if (kReader.GetInt(0, nValue) == 0)
            break;
        sSEAL_FILTER kFilter{};
        kReader.GetInt(1, kFilter.nFirst);
        kReader.GetInt(4, kFilter.nSecond);
        kReader.GetInt(7, kFilter.nThird);
        InsertFilter(kFilter);  // a triple met again is dropped
    }
}
