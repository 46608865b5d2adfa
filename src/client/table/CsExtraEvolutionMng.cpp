/*
 * Keeps each NPC's exchanges in one map, from NPC key to exchange kind to a list. Binary data
 * enters through _ReadFile, where nested helpers each read one level of the layout and pass a
 * failure straight up; workbook rows enter through _LoadExcel and end in the same m_mapKey. The
 * Find methods return pointers into that map, so a pointer must not be used after Delete or after
 * a further load has appended to its list.
 */
#include "client/table/CsExtraEvolutionMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/WorkbookPath.h"

#include "client/table/RecordLookup.h"
#include "client/table/TableFile.h"
#include "client/table/TableSection.h"

#include "pack/PackArchives.h"

CsExtraEvolutionMng* g_pExtraEvolutionMng = nullptr;

namespace {

constexpr size_t kKindBytes = 2 + 4;                     // kind and entry count
// Comes to 24: target id 4, value A 2, level 4, price 4, material rule 2 and the two material
// counts 4 each. ReadKind hands it to ReadCount as the least size of one entry, so it has to
// change together with ReadExchange.
constexpr size_t kEntryBytes = 4 + 2 + 4 + 4 + 2 + 4 + 4; // with no materials
constexpr size_t kMaterialBytes = 2 * sizeof(int32_t);

bool ReadMaterials(CsTableReader& kReader, std::vector<CsExtraEvolutionMng::sMATERIAL>& vMaterial)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, kMaterialBytes))
        return false;
    vMaterial.resize(static_cast<size_t>(nCount));
    for (CsExtraEvolutionMng::sMATERIAL& kMaterial : vMaterial)
        if (!kReader.Read(kMaterial.nId) || !kReader.Read(kMaterial.nCount))
            return false;
    return true;
}

bool ReadExchange(CsTableReader& kReader, CsExtraEvolutionMng::sEXCHANGE& kExchange)
{
    uint16_t nValueA = 0;
    uint16_t nMaterialRule = 0;
    if (!kReader.Read(kExchange.nTargetId) || !kReader.Read(nValueA) || !kReader.Read(kExchange.nRequiredLevel) ||
        !kReader.Read(kExchange.nPrice) || !kReader.Read(nMaterialRule))
        return false;
    // Both 16-bit fields are read unsigned and stored signed, so 0xFFFF in the file becomes -1.
    kExchange.nValueA = static_cast<int16_t>(nValueA);
    kExchange.nMaterialRule = static_cast<int16_t>(nMaterialRule);
    return ReadMaterials(kReader, kExchange.vMain) && ReadMaterials(kReader, kExchange.vSub);
}

bool ReadKind(CsTableReader& kReader, CsExtraEvolutionMng::KINDS& kKinds)
{
    uint16_t nKind = 0;
    int32_t nEntries = 0;
    if (!kReader.Read(nKind) || !kReader.ReadCount(nEntries, kEntryBytes))
        return false;
    // Finds the list of a repeated kind or creates a new one, so a kind with zero entries still
    // leaves an empty list behind.
    std::vector<CsExtraEvolutionMng::sEXCHANGE>& vList = kKinds[nKind];
    for (int32_t i = 0; i < nEntries; ++i) {
        CsExtraEvolutionMng::sEXCHANGE kExchange;
        if (!ReadExchange(kReader, kExchange))
            return false;
        vList.push_back(std::move(kExchange));
    }
    return true;
}

} // namespace

const CsExtraEvolutionMng::KINDS* CsExtraEvolutionMng::FindKinds(uint32_t nKey) const
{
    return FindEntry(m_mapKey, nKey);
}

const CsExtraEvolutionMng::sEXCHANGE* CsExtraEvolutionMng::FindExchange(uint32_t nKey, uint16_t nKind,
                                                                        uint32_t nTargetId,
                                                                        int16_t nMaterialRule) const
{
    const KINDS* pKinds = FindKinds(nKey);
    if (pKinds == nullptr)
        return nullptr;
    const std::vector<sEXCHANGE>* pList = FindEntry(*pKinds, nKind);
    if (pList == nullptr)
        return nullptr;
    // The scan returns the first match in load order; a later exchange with the same target and
    // material rule is not reached.
    for (const sEXCHANGE& kExchange : *pList)
        if (kExchange.nTargetId == nTargetId && kExchange.nMaterialRule == nMaterialRule)
            return &kExchange;
    return nullptr;
}

void CsExtraEvolutionMng::Delete()
{
    m_mapKey.clear();
}

bool CsExtraEvolutionMng::_ReadFile(CsTableReader& kReader)
{
    // The first callback finds or creates the NPC's map, which is how a repeated key adds to its
    // earlier kinds. The cast turns a stored -1 into the key 4294967295.
    return ReadGroupedSection(
        kReader, kKindBytes, [this](int32_t nKey) -> KINDS& { return m_mapKey[static_cast<uint32_t>(nKey)]; },
        [&](KINDS& kKinds) { return ReadKind(kReader, kKinds); });
}

bool CsExtraEvolutionMng::_LoadOtherMode(int /*nMode*/)
{
    return false;
}

bool CsExtraEvolutionMng::_OnMissingFile(const char* /*szPath*/)
{
    return true; // no NPC offers an exchange
}

bool CsExtraEvolutionMng::_LoadFilePack(const char* szBinDir)
{
    if (PackGetArchive(kTablePack) == nullptr)
        return true; // nothing to read from: an empty table
    return CsTableBase::_LoadFilePack(szBinDir);
}

bool CsExtraEvolutionMng::_LoadExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetWorkbookPath("QV_ExtraEvolution"), "ExtraExchange") || !kReader.SetRow(3))
        return true;
    while (kReader.MoveNext()) {
        uint32_t nKey = 0, nValue = 0;
        int32_t nSigned = 0;
        if (kReader.GetInt(0, nKey) == 0)
            break;
        const uint16_t nKind = static_cast<uint16_t>(kReader.GetSignedInt(2, nSigned));
        if (nKind == 0)
            continue;
        sEXCHANGE kExchange;
        kExchange.nMaterialRule = static_cast<int16_t>(kReader.GetSignedInt(1, nSigned));
        kReader.GetInt(4, kExchange.nTargetId);
        kExchange.nValueA = static_cast<int16_t>(kReader.GetSignedInt(5, nSigned));
        kReader.GetSignedInt(7, kExchange.nRequiredLevel);
        kReader.GetInt(28, kExchange.nPrice);
        // Zero cells are dropped, so a position in vMain does not tell the column: values in 8 and
        // 10 with a zero in 9 become elements 0 and 1.
        for (int c = 8; c <= 17; ++c) {
            if (kReader.GetInt(c, nValue) != 0)
                kExchange.vMain.push_back(sMATERIAL{ static_cast<int32_t>(nValue), 1 });
        }
        // The step of two reads the pairs (18, 19), (20, 21) up to (26, 27), so vSub gets five
        // entries at most.
        for (int c = 18; c <= 26; c += 2) {
            sMATERIAL kSub;
            kSub.nId = static_cast<int32_t>(kReader.GetInt(c, nValue));
            kReader.GetSignedInt(c + 1, kSub.nCount);
            if (kSub.nId != 0 && kSub.nCount != 0)
                kExchange.vSub.push_back(kSub);
        }
        m_mapKey[nKey][nKind].push_back(std::move(kExchange));
    }
    return true;
}
