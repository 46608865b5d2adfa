// The NPC table's workbook mode. An NPC row carries, after its stored fields (columns 0 to 8), the
// payload of its type and its extras, each value in the next column, as "Npc.bin" carries them after
// the record. Counts read there never reach past the sheet's last column: a count larger than the
// columns left reads only the columns present.

#include "client/table/CsNpcMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/VersionedSheet.h"
#include "client/table/WorkbookRowCursor.h"
#include "client/table/WorkbookPath.h"

#include <memory>
#include <string>

namespace {

// The NPC sheet's and the model sheet's version.
constexpr uint32_t kNpcSheetVersion = 5;
// The first column after the stored fields.
constexpr int kFirstPayloadColumn = 9;
// The columns of a portal destination: three requirements, then the entry number.
constexpr int kPortalColumns = 10;

void ReadPortals(WorkbookRowCursor& kCursor, sNPC_TYPE_PORTAL& kPortal)
{
    kPortal.m_nMarkType = kCursor.Next();
    kPortal.m_nPortalCount = kCursor.NextCount(kPortalColumns);
    for (int32_t i = 0; i < kPortal.m_nPortalCount; ++i) {
        sNPC_TYPE_PORTAL::sPORTAL* pEntry = kPortal.AddPortal(false);
        for (sNPC_TYPE_PORTAL::sREQUIREMENT& kRequirement : pEntry->aRequirement) {
            kRequirement.nKind = kCursor.Next();
            kRequirement.nValue = kCursor.Next();
            kRequirement.nCount = kCursor.Next();
        }
        pEntry->nEntry = kCursor.Next();
    }
}

void ReadTypePayload(WorkbookRowCursor& kCursor, CsNpcMng::sNPC& kNpc)
{
    sNPC_TYPE_BASE* pType = kNpc.GetTypeRecord();
    switch (kNpc.nType) {
    case 1:
    case 8:
    case 9:
    case 12:
    case 14:
    case 16:
        kCursor.ReadList(static_cast<sNPC_ITEM_LIST*>(pType)->m_listItemID);
        break;
    case 3:
        ReadPortals(kCursor, *static_cast<sNPC_TYPE_PORTAL*>(pType));
        break;
    case 19: {
        auto& kEvent = *static_cast<sNPC_TYPE_SPECIAL_EVENT*>(pType);
        kEvent.m_nEventType = kCursor.Next();
        if (kEvent.m_nEventType == 2)
            kCursor.ReadList(kEvent.m_listItemID);
        break;
    }
    default:
        break;
    }
}

// Every extra of kind 0 goes into the NPC's one quest extra, as in the file.
void ReadExtras(WorkbookRowCursor& kCursor, CsNpcMng::sNPC& kNpc)
{
    const int32_t nExtras = kCursor.NextCount(1);
    for (int32_t i = 0; i < nExtras; ++i) {
        if (kCursor.Next() != 0)
            continue;  // other kinds carry nothing after their kind
        sNPC_EXTRA_QUEST& kExtra = *kNpc.GetExtra(0);
        kExtra.m_nDefaultShow = kCursor.Next();
        const int32_t nRules = kCursor.NextCount(3);  // kind, result and a quest-id count at least
        for (int32_t k = 0; k < nRules; ++k) {
            sNPC_EXTRA_QUEST::sRULE* pRule = kExtra.AddRule();
            pRule->nKind = kCursor.Next();
            pRule->nResult = kCursor.Next();
            kCursor.ReadList(pRule->listQuestID);
        }
    }
}

// Opens a sheet that is read only when it opens, and stands before row 3.
bool OpenOptionalSheet(CsExcelReader& kReader, const char* szPath, const char* szSheet, bool bVersioned)
{
    if (!kReader.Open(szPath, szSheet))
        return false;
    if (bVersioned)
        return CheckWorkbookVersion(kReader, kNpcSheetVersion, L"Npc.xls");
    kReader.SetRow(2);
    return true;
}

} // namespace

bool CsNpcMng::_LoadExcel()
{
    const std::string kPath = GetWorkbookPath("Npc");
    _LoadNpcExcel(kPath.c_str());
    _LoadModelExcel(kPath.c_str());
    _LoadEventExcel(kPath.c_str());
    return true;
}

void CsNpcMng::_LoadNpcExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenOptionalSheet(kReader, szPath, "Npc", true))
        return;
    while (kReader.MoveNext()) {
        auto pNpc = std::make_unique<sNPC>();
        if (kReader.GetInt(0, pNpc->nNpcID) == 0)
            continue;
        kReader.GetInt(1, pNpc->nMapID);
        kReader.GetInt(2, pNpc->nType);
        kReader.GetInt(3, pNpc->nCol3);
        kReader.GetInt(4, pNpc->nFlags);
        kReader.GetColumnWText(5, pNpc->szName);
        kReader.GetColumnWText(6, pNpc->szTitle);
        kReader.GetInt(7, pNpc->nModelID);
        kReader.GetColumnWText(8, pNpc->szTalk);
        pNpc->CreateTypeRecord();
        WorkbookRowCursor kCursor(kReader, kFirstPayloadColumn);
        ReadTypePayload(kCursor, *pNpc);
        ReadExtras(kCursor, *pNpc);
        _AddNpc(std::move(pNpc));
    }
}

void CsNpcMng::_LoadModelExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenOptionalSheet(kReader, szPath, "ModelInfo", true))
        return;
    while (kReader.MoveNext()) {
        auto pModel = std::make_unique<sMODEL_INFO>();
        if (kReader.GetInt(0, pModel->nModelID) == 0)
            continue;
        kReader.GetNarrowWText(1, pModel->szName);
        kReader.GetInt(2, pModel->nCol2);
        kReader.GetInt(3, pModel->nCol3);
        kReader.GetInt(4, pModel->nCol4);
        const uint32_t nKey = static_cast<uint32_t>(pModel->nModelID);
        m_mapModel[nKey] = std::move(pModel);
    }
}

void CsNpcMng::_LoadEventExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!OpenOptionalSheet(kReader, szPath, "Npc_Event", false))
        return;
    while (kReader.MoveNext()) {
        auto pEvent = std::make_unique<sNPC_EVENT>();
        if (kReader.GetInt(0, pEvent->nEventID) == 0)
            continue;
        kReader.GetInt(4, pEvent->nCol4);
        kReader.GetInt(5, pEvent->nCol5);
        kReader.GetInt(7, pEvent->nCol7);
        kReader.GetInt(8, pEvent->nCol8);
        for (int k = 0; k < 5; ++k) {
            kReader.GetInt(9 + 4 * k, pEvent->aEntry[k].nValue);
            kReader.GetInt(12 + 4 * k, pEvent->aEntry[k].nValue2);
        }
        const uint32_t nKey = static_cast<uint32_t>(pEvent->nEventID);
        m_mapEvent[nKey] = std::move(pEvent);  // a later row of an event replaces the earlier one
    }
}
