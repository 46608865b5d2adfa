/*
 * Reads the tamers and partner creatures for character creation into two plain lists, from the
 * binary file or from two workbook sheets. Entries are appended in source order, with no check for
 * repeated ids. The binary path stops at the first failed read, tamers before creatures, while the
 * workbook path treats its sheets independently and always reports success.
 */
#include "client/table/CsCharCreateMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableMessage.h"
#include "client/table/WorkbookPath.h"

#include <windows.h>

CsCharCreateMng* g_pCharCreateMng = nullptr;

namespace {

// 22 bytes: id 4, two flags, value B 4, text length 4, value A 4, id count 4.
constexpr size_t kTamerBytes = 4 + 1 + 1 + 4 + 4 + 4 + 4; // with an empty text and no ids
constexpr size_t kPelkoBytes = 4 + 1 + 1 + 4;             // with an empty text

} // namespace

// The table system destroys the manager right after this; emptying here also lets a failed load leave
// the table empty.
void CsCharCreateMng::Delete()
{
    m_vPelko.clear();
    m_vTamer.clear();
}

bool CsCharCreateMng::_ReadFile(CsTableReader& kReader)
{
    return ReadTamers(kReader) && ReadPelkos(kReader);
}

bool CsCharCreateMng::ReadTamers(CsTableReader& kReader)
{
    int32_t nTamers = 0;
    if (!kReader.ReadCount(nTamers, kTamerBytes))
        return false;
    for (int32_t i = 0; i < nTamers; ++i) {
        sTAMER_CREATE kTamer;
        int32_t nIds = 0;
        // Value B, text, value A is the file's order, not the struct's. Reading value A before the
        // text would take the text's byte count as the value and shift everything after it.
        if (!kReader.Read(kTamer.nTamerId) || !kReader.Read(kTamer.nOffered) || !kReader.Read(kTamer.nSecondFlag) ||
            !kReader.Read(kTamer.nValueB) || !ReadBinText(kReader, kTamer.kText) || !kReader.Read(kTamer.nValueA) ||
            !kReader.ReadCount(nIds, sizeof(uint32_t)))
            return false;
        kTamer.vId.resize(static_cast<size_t>(nIds));
        for (uint32_t& nId : kTamer.vId)
            if (!kReader.Read(nId))
                return false;
        // Only a tamer read to its last id is appended; those before it stay in the list until
        // Delete.
        m_vTamer.push_back(std::move(kTamer));
    }
    return true;
}

bool CsCharCreateMng::ReadPelkos(CsTableReader& kReader)
{
    int32_t nPelkos = 0;
    if (!kReader.ReadCount(nPelkos, kPelkoBytes))
        return false;
    for (int32_t i = 0; i < nPelkos; ++i) {
        sPELKO_CREATE kPelko;
        if (!kReader.Read(kPelko.nPelkoId) || !kReader.Read(kPelko.nOffered) || !kReader.Read(kPelko.nSecondFlag) ||
            !ReadBinText(kReader, kPelko.kText))
            return false;
        m_vPelko.push_back(std::move(kPelko));
    }
    return true;
}

bool CsCharCreateMng::_LoadExcel()
{
    // A tamer sheet that cannot be read does not keep the creatures from loading.
    _LoadTamerExcel();
    _LoadPelkoExcel();
    return true;
}

void CsCharCreateMng::_LoadTamerExcel()
{
    CsExcelReader kReader;
    // A sheet that does not open is reported in a message box, but one without a third row to
    // start from is left silently.
    if (!kReader.Open(GetCharCreateWorkbookPath(), "TamerCreateList")) {
        TableMessageW(MB_OK, L"TamerCreateList Sheet Open Fail");
        return;
    }
    if (!kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        sTAMER_CREATE kTamer;
        // The first id of 0 ends the sheet, so a blank row cuts off all tamers below it.
        if (kReader.GetInt(0, kTamer.nTamerId) == 0)
            break;
        kReader.GetBool(3, kTamer.nOffered);
        kReader.GetBool(4, kTamer.nSecondFlag);
        kReader.GetSignedInt(5, kTamer.nValueB);
        kReader.GetText(6, kTamer.kText);
        kReader.GetSignedInt(7, kTamer.nValueA);
        // Cells 11, 12, 0, 13 from column 8 on give the ids 11 and 12; the field count bounds a
        // row that has no 0.
        for (int c = 8; c < kReader.GetFieldCount(); ++c) {
            uint32_t nId = 0;
            if (kReader.GetInt(c, nId) == 0)
                break;
            kTamer.vId.push_back(nId);
        }
        m_vTamer.push_back(std::move(kTamer));
    }
}

void CsCharCreateMng::_LoadPelkoExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetCharCreateWorkbookPath(), "PelkoCreateList")) {
        TableMessageW(MB_OK, L"PelkoCreateList Sheet Open Fail");
        return;
    }
    if (!kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        sPELKO_CREATE kPelko;
        if (kReader.GetInt(0, kPelko.nPelkoId) == 0)
            break;
        kReader.GetBool(3, kPelko.nOffered);
        kReader.GetBool(4, kPelko.nSecondFlag);
        // The text is in column 5 here, where the tamer sheet has value B; this sheet has no
        // numbers or id list.
        kReader.GetText(5, kPelko.kText);
        m_vPelko.push_back(std::move(kPelko));
    }
}
