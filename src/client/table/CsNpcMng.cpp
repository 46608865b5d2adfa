/*
 * Keeps the NPCs, models and events in owning maps, plus one index of plain pointers per game map.
 * Each finished NPC goes through _AddNpc, which drops a repeated id or else indexes the NPC and
 * stores it. An NPC in turn owns the function record of its type and a quest extra made on first
 * request.
 */
#include "client/table/CsNpcMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <memory>

CsNpcMng* g_pNpcMng = nullptr;

CsNpcMng::sNPC::sNPC()
    : sNPC_RECORD{}
{
    nFlags = 3;
}

void CsNpcMng::sNPC::CreateTypeRecord()
{
    // nType must be set before this call, because it picks the record that the payload readers
    // later cast to by the same number.
    DeleteTypeRecord();
    m_pType = CreateNpcTypeRecord(nType);
}

void CsNpcMng::sNPC::DeleteTypeRecord()
{
    if (m_pType == nullptr)
        return;
    m_pType->Clear();
    m_pType.reset();
}

sNPC_EXTRA_QUEST* CsNpcMng::sNPC::GetExtra(int32_t nKind)
{
    if (nKind != 0)
        return nullptr;
    if (m_pExtra == nullptr) {
        m_pExtra = std::make_unique<sNPC_EXTRA_QUEST>();
        m_pExtra->Reset();
    }
    return m_pExtra.get();
}

void CsNpcMng::sNPC::DeleteExtras()
{
    DeleteTypeRecord();
    if (m_pExtra == nullptr)
        return;
    m_pExtra->Clear();
    m_pExtra.reset();
}

void CsNpcMng::sNPC::Reset()
{
    nNpcID = 0;
    nMapID = 0;
    nModelID = 0;
    szName[0] = L'\0';
    szTitle[0] = L'\0';
    szTalk[0] = L'\0';
    m_pExtra.reset();
}

CsNpcMng::NpcIndex& CsNpcMng::GetMapNpcs(uint32_t nMapID)
{
    return m_mapMapNpcs[nMapID];
}

const CsNpcMng::sNPC_EVENT* CsNpcMng::FindNpcEvent(int32_t nEventID) const
{
    return FindRecord(m_mapEvent, static_cast<uint32_t>(nEventID));
}

bool CsNpcMng::InsertUnique(NpcIndex& kIndex, sNPC* pNpc)
{
    if (pNpc == nullptr)
        return false;
    return kIndex.emplace(static_cast<uint32_t>(pNpc->nNpcID), pNpc).second;
}

void CsNpcMng::Delete()
{
    m_mapMapNpcs.clear(); // indexes first: they point into the NPC map
    ClearRecordMap(m_mapNpc);
    ClearRecordMap(m_mapModel);
    ClearRecordMap(m_mapEvent);
}

void CsNpcMng::_AddNpc(std::unique_ptr<sNPC> pNpc)
{
    const uint32_t nNpcID = static_cast<uint32_t>(pNpc->nNpcID);
    if (MapHasKey(m_mapNpc, nNpcID))
        return; // the first record of an id stays
    // Indexing comes before the move, which leaves pNpc null. The indexed pointer stays valid
    // afterwards, since the move hands over ownership without relocating the NPC.
    InsertUnique(GetMapNpcs(static_cast<uint32_t>(pNpc->nMapID)), pNpc.get());
    m_mapNpc.emplace(nNpcID, std::move(pNpc));
}

bool CsNpcMng::_ReadFile(CsTableReader& kReader)
{
    // The chain follows the section order of the file and stops at the first failure, so no
    // section is read from a wrong position.
    return _ReadNpcSection(kReader) &&
           ReadPlainSection(
               kReader, m_mapModel, [](const sMODEL_INFO& r) { return r.nModelID; },
               [](sMODEL_INFO& kModel) { TerminateFixedText(kModel.szName); }) &&
           ReadPlainSection(kReader, m_mapEvent, [](const sNPC_EVENT& r) { return r.nEventID; });
}
