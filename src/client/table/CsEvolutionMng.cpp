/*
 * Builds evolution trees and charge settings from the binary file or the workbooks, and looks up
 * trees, slots and charge levels. A tree is stored under its base creature id and its slots under
 * their creature ids, but links name their targets by slot number. Both loaders therefore collect
 * all slots of a tree first, noting which creature holds which number, and then let _LinkSlots
 * fill in the target creatures. ReloadSlotSettings writes new balance values into slots already
 * loaded, so pointers to them stay valid through it. Delete, or loading another tree with the same
 * base id, ends them.
 */
#include "client/table/CsEvolutionMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/FixedText.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

CsEvolutionMng* g_pEvolutionMng = nullptr;

namespace {

// The smallest tree in the file: base id, base value and a slot count of 0.
constexpr size_t kSmallestTree = 3 * sizeof(int32_t);

// Tree sheets 1 to 50 lie in the first workbook, the others in the second.
constexpr int kSheetsOfFirstWorkbook = 50;

// The workbooks of the tree sheets, and the sheet name of tree sheet i ("%02d").
struct TreeWorkbooks {
    std::string kFirst = GetWorkbookPath("QV_Evolution_01");
    std::string kSecond = GetWorkbookPath("QV_Evolution_02");

    // Sheet 50 is in the first workbook and 51 in the second. The pointer belongs to this object's
    // strings, so the object must outlive its use.
    const char* PathOf(int nSheet) const { return (nSheet <= kSheetsOfFirstWorkbook ? kFirst : kSecond).c_str(); }
    static std::string SheetName(int nSheet)
    {
        char szName[16];
        // Pads to two digits without cutting longer numbers: 7 gives "07" and 120 gives "120".
        std::snprintf(szName, sizeof(szName), "%02d", nSheet);
        return szName;
    }
};

// The number of tree sheets: column 1 of row 3 of the index sheet; -1 when that sheet does not open.
int ReadTreeSheetCount(const char* szPath)
{
    // "진화트리정보" in code page 949.
    CsExcelReader kReader;
    // The -1 differs from a count of 0 only for the reload, which reports failure on it; in
    // _LoadExcel both just mean that no tree sheet is read.
    if (!IsWorkbookCountry() ||
        !kReader.Open(szPath, ReadsWideCells() ? "Evolution_Max_Setting" : "\xC1\xF8\xC8\xAD\xC6\xAE\xB8\xAE\xC1\xA4\xBA\xB8") ||
        !kReader.SetRow(3))
        return -1;
    int32_t nCount = 0;
    return kReader.GetInt(1, nCount);
}

double ReadDouble(CsExcelReader& kReader, int nColumn)
{
    std::string kText;
    kReader.GetText(nColumn, kText);
    // atof gives 0 for an empty cell or one that does not begin with a number.
    return std::atof(kText.c_str());
}

// The balance values of a slot (offsets 120 to 292), the part the reload refreshes.
void ReadBalanceValues(CsExcelReader& kReader, CsEvolutionMng::sEVO_SLOT& kSlot)
{
    // Eleven values from columns 55 to 65.
    for (int i = 0; i < 11; ++i)
        kReader.GetInt(55 + i, kSlot.aCol55[i]);
    kSlot.fCol66 = ReadDouble(kReader, 66);
    kSlot.fCol67 = ReadDouble(kReader, 67);
    kReader.GetInt(68, kSlot.nCol68);
    kReader.GetInt(69, kSlot.nCol69);
    kReader.GetInt(70, kSlot.nCol70);
    kReader.GetStringN(71, kSlot.szCol71);
    kReader.GetStringN(72, kSlot.szCol72);
    kReader.GetStringN(73, kSlot.szCol73);
}

uint16_t ReadU16(CsExcelReader& kReader, int nColumn)
{
    uint32_t nValue = 0;
    // Only the low 16 bits are kept, so a cell of 65537 comes out as 1.
    return static_cast<uint16_t>(kReader.GetInt(nColumn, nValue));
}

// A whole slot row but its links' target creatures.
void ReadSlot(CsExcelReader& kReader, CsEvolutionMng::sEVO_SLOT& kSlot)
{
    // Link k uses columns 3 + 3k and 5 + 3k, so the second link reads 6 and 8. Its nCreatureID
    // waits for _LinkSlots, since the target's row may not have been read yet.
    for (int k = 0; k < CsEvolutionMng::sEVO_SLOT::kLinkCount; ++k) {
        kSlot.aLink[k].nSlotNumber = ReadU16(kReader, 3 + 3 * k);
        kSlot.aLink[k].nCol5 = static_cast<int16_t>(ReadU16(kReader, 5 + 3 * k));
    }
    kReader.GetInt(30, kSlot.nCol30);
    kReader.GetInt(31, kSlot.nCol31);
    // Entry i here is filled from column i of the list below, so the two lists must keep the same
    // order and length. Columns 37, 40, 44 and 49 are not read.
    uint16_t* const aShort[] = { &kSlot.nCol32, &kSlot.nCol33, &kSlot.nCol34, &kSlot.nCol35, &kSlot.nCol36,
                                 &kSlot.nCol38, &kSlot.nCol39, &kSlot.nCol41, &kSlot.nCol42, &kSlot.nCol43,
                                 &kSlot.nCol45, &kSlot.nCol46, &kSlot.nCol47, &kSlot.nCol48, &kSlot.nCol50 };
    const int aShortColumn[] = { 32, 33, 34, 35, 36, 38, 39, 41, 42, 43, 45, 46, 47, 48, 50 };
    for (size_t i = 0; i < sizeof(aShortColumn) / sizeof(aShortColumn[0]); ++i)
        *aShort[i] = ReadU16(kReader, aShortColumn[i]);
    ReadBalanceValues(kReader, kSlot);
    kReader.GetInt(74, kSlot.nCol74);
    kReader.GetInt(75, kSlot.nCol75);
    kSlot.nCol76 = ReadU16(kReader, 76);
    kSlot.nCol77 = ReadU16(kReader, 77);
    kSlot.nCol78 = ReadU16(kReader, 78);
    kSlot.nCol79 = ReadU16(kReader, 79);
    kSlot.nCol80 = ReadU16(kReader, 80);
    kReader.GetInt(81, kSlot.nCol81);
    kReader.GetInt(82, kSlot.nCol82);
    kReader.GetInt(83, kSlot.nCol83);
}

} // namespace

bool CsEvolutionMng::sEVO_INFO::HasSlot(int32_t nCreatureID) const
{
    return MapHasKey(mapSlot, nCreatureID);
}

void CsEvolutionMng::sEVO_INFO::AddSlot(std::unique_ptr<sEVO_SLOT> pSlot)
{
    if (pSlot == nullptr)
        return;
    const int32_t nCreatureID = pSlot->nCreatureID;
    // A creature listed twice in a tree keeps only its later slot; the earlier one is freed here.
    mapSlot[nCreatureID] = std::move(pSlot);
}

CsEvolutionMng::sEVO_SLOT* CsEvolutionMng::sEVO_INFO::FindSlot(int32_t nCreatureID) const
{
    const auto it = mapSlot.find(nCreatureID);
    return it == mapSlot.end() ? nullptr : it->second.get();
}

CsEvolutionMng::sEVO_SLOT* CsEvolutionMng::sEVO_INFO::FindSlotByTarget(int32_t nSlotNumber) const
{
    // Both numbers are cut to 16 bits because a slot loaded from the file may carry a flag word
    // above its number: 0x00010003 is found as 3. The slots are keyed by creature, so this has to
    // walk the map.
    for (const auto& [nCreatureID, pSlot] : mapSlot)
        if (pSlot != nullptr && static_cast<uint16_t>(pSlot->nSlotNumber) == static_cast<uint16_t>(nSlotNumber))
            return pSlot.get();
    return nullptr;
}

const CsEvolutionMng::sEVO_INFO* CsEvolutionMng::GetEvoInfo(int32_t nBaseID)
{
    // An unknown id inserts an empty entry and returns null. This lookup therefore changes the
    // map, and loops over the trees have to test for null.
    return m_mapTree[nBaseID].get();
}

const CsEvolutionMng::sEVO_SLOT* CsEvolutionMng::FindSlotInAnyTree(int32_t nCreatureID) const
{
    // A creature that appears in several trees is answered from the first one in map order.
    for (const auto& [nBaseID, pTree] : m_mapTree)
        if (pTree != nullptr)
            if (const sEVO_SLOT* pSlot = pTree->FindSlot(nCreatureID))
                return pSlot;
    return nullptr;
}

const CsEvolutionMng::sCHARGE_SETTING* CsEvolutionMng::GetChargeSetting(int nLevel) const
{
    // Levels count from 1: level 1 is entry 0 of the array, while 0 and anything above
    // kChargeLevels give null.
    if (nLevel < 1 || nLevel > kChargeLevels)
        return nullptr;
    return &m_aCharge[static_cast<size_t>(nLevel - 1)];
}

bool CsEvolutionMng::ReloadSlotSettings()
{
    // A call that arrives while a reload is still running is turned away with false.
    if (m_bReloading)
        return false;
    m_bReloading = true;
    const bool bRead = _ReloadFromWorkbooks();
    m_bReloading = false;
    return bRead;
}

bool CsEvolutionMng::_ReloadFromWorkbooks()
{
    const TreeWorkbooks kBooks;
    const int nSheets = ReadTreeSheetCount(kBooks.kFirst.c_str());
    if (nSheets < 0)
        return false;
    for (int i = 1; i <= nSheets; ++i) {
        CsExcelReader kReader;
        // A tree sheet that does not open is passed over, and the reload as a whole still returns
        // true.
        if (!kReader.Open(kBooks.PathOf(i), TreeWorkbooks::SheetName(i).c_str()) || !kReader.SetRow(3))
            continue;
        int32_t nBaseID = 0;
        // Found without inserting: a sheet whose creature has no tree changes nothing.
        const auto it = m_mapTree.find(kReader.GetInt(2, nBaseID));
        if (it == m_mapTree.end() || it->second == nullptr)
            continue;
        bool bRow = true;
        // Rows are matched to slots by position, without reading the slot column: row 3 goes to
        // slot 1, row 4 to slot 2. The first number without a slot ends the sheet, so with slots
        // 1, 2 and 4 only the first two are refreshed.
        for (int n = 1; bRow; ++n) {
            sEVO_SLOT* pSlot = it->second->FindSlotByTarget(n);
            if (pSlot == nullptr)
                break;
            ReadBalanceValues(kReader, *pSlot);
            bRow = kReader.MoveNext();
        }
    }
    return true;
}

bool CsEvolutionMng::_LoadExcel()
{
    const TreeWorkbooks kBooks;
    const int nSheets = ReadTreeSheetCount(kBooks.kFirst.c_str());
    // Trees must come before the basics, which only fill in values of trees that exist.
    for (int i = 1; i <= nSheets; ++i)
        _LoadTreeSheet(kBooks.PathOf(i), TreeWorkbooks::SheetName(i).c_str());
    if (m_bReadBasics)
        _LoadBasicsExcel(kBooks.kFirst.c_str());
    if (m_bReadCharge)
        _LoadChargeExcel();
    return true;
}

void CsEvolutionMng::_LoadTreeSheet(const char* szPath, const char* szSheet)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, szSheet) || !kReader.SetRow(3))
        return;
    auto pTree = std::make_unique<sEVO_INFO>();
    // The creature in the first slot row also names the whole tree.
    kReader.GetInt(2, pTree->nBaseID);
    int32_t aCreatureOfSlot[kMaxSlotNumber + 1] = {};
    for (bool bRow = true; bRow; bRow = kReader.MoveNext()) {
        int32_t nSlotNumber = 0, nCreatureID = 0;
        // A slot number of 0 or less marks the end of the list, whereas a row with a number but no
        // creature is only skipped.
        if (kReader.GetInt(0, nSlotNumber) <= 0)
            break;
        if (kReader.GetInt(2, nCreatureID) == 0)
            continue;
        auto pSlot = std::make_unique<sEVO_SLOT>();
        pSlot->nCreatureID = nCreatureID;
        pSlot->nSlotNumber = nSlotNumber;
        // A slot numbered above kMaxSlotNumber is still stored, but no link can resolve to it.
        if (nSlotNumber <= kMaxSlotNumber)
            aCreatureOfSlot[nSlotNumber] = nCreatureID;
        ReadSlot(kReader, *pSlot);
        pTree->AddSlot(std::move(pSlot));
    }
    _LinkSlots(*pTree, aCreatureOfSlot);
    const int32_t nBaseID = pTree->nBaseID;
    m_mapTree[nBaseID] = std::move(pTree);
}

void CsEvolutionMng::_LoadBasicsExcel(const char* szPath)
{
    // "펠코기본체" in code page 949.
    CsExcelReader kReader;
    if (!kReader.Open(szPath, ReadsWideCells() ? "Pelko_Basics_Setting" : "\xC6\xE7\xC4\xDA\xB1\xE2\xBA\xBB\xC3\xBC") ||
        !kReader.SetRow(3))
        return;
    // The step comes before the first read, so the data begins in row 4.
    while (kReader.MoveNext()) {
        int32_t nBaseID = 0;
        if (kReader.GetInt(1, nBaseID) == 0)
            continue;
        const auto it = m_mapTree.find(nBaseID);
        if (it != m_mapTree.end() && it->second != nullptr)  // a creature without a tree is skipped
            kReader.GetInt(3, it->second->nBaseValue);
    }
}

void CsEvolutionMng::_LoadChargeExcel()
{
    const std::string kPath = GetWorkbookPath("QV_Battle_Evolution");
    for (int nLevel = 1; nLevel <= kChargeLevels; ++nLevel) {
        char szSheet[32];
        std::snprintf(szSheet, sizeof(szSheet), "KvessaCharge_%02d", nLevel);
        CsExcelReader kReader;
        if (!kReader.Open(kPath.c_str(), szSheet) || !kReader.SetRow(2))
            continue;
        sCHARGE_SETTING& kSetting = m_aCharge[static_cast<size_t>(nLevel - 1)];
        size_t nEntry = 0;
        // The entry limit is tested before MoveNext, so a full setting stops the walk at once.
        while (nEntry < sizeof(kSetting.aEntry) / sizeof(kSetting.aEntry[0]) && kReader.MoveNext()) {
            // Skipped rows use up no entry, which leaves the filled ones packed at the front of
            // the array.
            if (ReadU16(kReader, 2) == 0)
                continue;
            sCHARGE_ENTRY& kEntry = kSetting.aEntry[nEntry++];
            kEntry.nPresent = 1;
            kEntry.nCol2 = ReadU16(kReader, 2);
            kEntry.nCol4 = ReadU16(kReader, 4);
            kEntry.nCol5 = ReadU16(kReader, 5);
            // Overwritten on each kept row, so the setting ends with the value of its last entry.
            kSetting.nCol4 = kEntry.nCol4;
        }
    }
}

void CsEvolutionMng::Delete()
{
    m_mapTree.clear();
    // Charge settings live inside the object, so they are zeroed in place and pointers to them
    // stay valid, unlike those to trees and slots.
    m_aCharge = {};
}

void CsEvolutionMng::_LinkSlots(sEVO_INFO& kTree, const int32_t (&aCreatureOfSlot)[kMaxSlotNumber + 1])
{
    // If creature 105 holds slot 3, a link to 3 gets 105. Number 0, a number no slot took and one
    // beyond the table all give 0. The range test also keeps the index inside the array. Slots
    // need no null test because AddSlot refuses null ones.
    for (auto& [nCreatureID, pSlot] : kTree.mapSlot)
        for (sEVO_LINK& kLink : pSlot->aLink)
            kLink.nCreatureID = kLink.nSlotNumber <= kMaxSlotNumber ? aCreatureOfSlot[kLink.nSlotNumber] : 0;
}

bool CsEvolutionMng::_ReadTree(CsTableReader& kReader)
{
    auto pTree = std::make_unique<sEVO_INFO>();
    int32_t nSlots = 0;
    if (!kReader.Read(pTree->nBaseID) || !kReader.Read(pTree->nBaseValue) ||
        !kReader.ReadCount(nSlots, sizeof(sEVO_SLOT)))
        return false;

    // Slot number to creature id, as the slots come; entry 0 stays 0 (no link).
    int32_t aCreatureOfSlot[kMaxSlotNumber + 1] = {};
    for (int32_t i = 0; i < nSlots; ++i) {
        auto pSlot = std::make_unique<sEVO_SLOT>();
        // The slot is read as one raw block, so its layout in memory has to match the file.
        if (!kReader.Read(*pSlot))
            return false;
        TerminateFixedText(pSlot->szCol71);
        TerminateFixedText(pSlot->szCol72);
        TerminateFixedText(pSlot->szCol73);
        // The number is the low 16 bits: the enabled word above it (set on every slot the game
        // offers) must not keep the slot from being linked to.
        const int32_t nNumber = static_cast<uint16_t>(pSlot->nSlotNumber);
        // Number 0 is kept out because links that lead nowhere rely on entry 0 staying 0.
        if (nNumber >= 1 && nNumber <= kMaxSlotNumber)
            aCreatureOfSlot[nNumber] = pSlot->nCreatureID;
        pTree->AddSlot(std::move(pSlot));
    }
    // Overwrites whatever target creatures the file held in the links.
    _LinkSlots(*pTree, aCreatureOfSlot);
    const int32_t nBaseID = pTree->nBaseID;
    m_mapTree[nBaseID] = std::move(pTree);
    return true;
}

bool CsEvolutionMng::_ReadFile(CsTableReader& kReader)
{
    int32_t nTrees = 0;
    if (!kReader.ReadCount(nTrees, kSmallestTree))
        return false;
    // A tree that fails partway is dropped, but those read before it stay in the map.
    for (int32_t i = 0; i < nTrees; ++i)
        if (!_ReadTree(kReader))
            return false;

    int32_t nBlocks = 0;
    if (!kReader.ReadCount(nBlocks, sizeof(sCHARGE_SETTING)))
        return false;
    // Must precede the loop, which would otherwise write past the end of m_aCharge. Fewer blocks
    // than levels is accepted: block i fills level i + 1 and the remaining levels are left as they
    // were.
    if (nBlocks > kChargeLevels) {
        kReader.Fail(); // more levels than there are
        return false;
    }
    for (int32_t i = 0; i < nBlocks; ++i)
        if (!kReader.Read(m_aCharge[static_cast<size_t>(i)]))
            return false;
    return true;
}
