/*
 * Holds a flat list of creature ids and answers membership with a linear search. The ids come from
 * the binary file or from the first column of a sheet. The overridden load steps settle which
 * failures the start-up tolerates.
 */
#include "client/table/CsParcelMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/WorkbookPath.h"

#include "client/table/TableFile.h"
#include "client/table/TableMessage.h"

#include "pack/PackArchives.h"

#include <algorithm>

CsParcelMng* g_pParcelMng = nullptr;

bool CsParcelMng::Contains(uint32_t nCreatureId) const
{
    return std::find(m_vCreature.begin(), m_vCreature.end(), nCreatureId) != m_vCreature.end();
}

void CsParcelMng::Delete()
{
    m_vCreature.clear();
}

bool CsParcelMng::_ReadFile(CsTableReader& kReader)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, sizeof(uint32_t)))
        return false;
    m_vCreature.resize(static_cast<size_t>(nCount));
    for (uint32_t& nCreatureId : m_vCreature)
        if (!kReader.Read(nCreatureId))
            return false;
    return true;
}

bool CsParcelMng::_LoadOtherMode(int /*nMode*/)
{
    return false;
}

bool CsParcelMng::_OnMissingFile(const char* szPath)
{
    ShowMissingTableFile(szPath);
    return true; // the start-up goes on without the parcel rule's list
}

bool CsParcelMng::_LoadFilePack(const char* szBinDir)
{
    if (PackGetArchive(kTablePack) == nullptr)
        return true; // nothing to read from: an empty list
    // Once the archive is there, the base loader's result stands, so its failure fails this load
    // too.
    return CsTableBase::_LoadFilePack(szBinDir);
}

bool CsParcelMng::_LoadExcel()
{
    CsExcelReader kReader;
    // SetRow runs only after the sheet has opened; if either fails, no id is added and the load
    // still succeeds.
    if (!kReader.Open(GetWorkbookPath("QV_Parcel_Out"), "Pelko") || !kReader.SetRow(2))
        return true;
    while (kReader.MoveNext()) {
        uint32_t nID = 0;
        // A column holding 5, 7, 0, 9 yields only 5 and 7.
        if (kReader.GetInt(0, nID) == 0)
            break;
        m_vCreature.push_back(nID);
    }
    return true;
}
