// The NPC section of "Npc.bin": each NPC's stored record, then the payload of its type and its extras.
// The payload's shape depends on the type word, so a count read there is checked like any other: a list
// that cannot be all there makes the file malformed.

#include "client/table/CsNpcMng.h"

#include "client/table/FixedText.h"

#include <memory>

namespace {

// The smallest NPC: its stored record and an extra count of 0 (types without payload).
constexpr size_t kSmallestNpc = sizeof(CsNpcMng::sNPC_RECORD) + sizeof(int32_t);
// The smallest extra: its kind alone (kinds other than 0 carry nothing more).
constexpr size_t kSmallestExtra = sizeof(int32_t);
// The smallest rule: kind, result and a quest-id count of 0.
constexpr size_t kSmallestRule = 3 * sizeof(int32_t);

// int32 count, then that many int32 values appended to the list.
bool ReadIdList(CsTableReader& kReader, std::vector<int32_t>& kList)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, sizeof(int32_t)))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        int32_t nID = 0;
        if (!kReader.Read(nID))
            return false;
        kList.push_back(nID);
    }
    return true;
}

bool ReadPortals(CsTableReader& kReader, sNPC_TYPE_PORTAL& kPortal)
{
    int32_t nCount = 0;
    if (!kReader.Read(kPortal.m_nMarkType) || !kReader.ReadCount(nCount, sizeof(sNPC_TYPE_PORTAL::sPORTAL)))
        return false;
    kPortal.m_nPortalCount = nCount; // a negative count reads no destination and counts none
    for (int32_t i = 0; i < nCount; ++i)
        if (!kReader.Read(*kPortal.AddPortal(false)))
            return false;
    return true;
}

bool ReadSpecialEvent(CsTableReader& kReader, sNPC_TYPE_SPECIAL_EVENT& kEvent)
{
    if (!kReader.Read(kEvent.m_nEventType))
        return false;
    return kEvent.m_nEventType != 2 || ReadIdList(kReader, kEvent.m_listItemID);
}

// The payload that follows the stored record; its shape is chosen by the type number, and the factory
// made the matching function record for it.
bool ReadTypePayload(CsTableReader& kReader, CsNpcMng::sNPC& kNpc)
{
    sNPC_TYPE_BASE* pType = kNpc.GetTypeRecord();
    switch (kNpc.nType) {
    case 1:
    case 8:
    case 9:
    case 12:
    case 14:
    case 16:
        return ReadIdList(kReader, static_cast<sNPC_ITEM_LIST*>(pType)->m_listItemID);
    case 3:
        return ReadPortals(kReader, *static_cast<sNPC_TYPE_PORTAL*>(pType));
    case 19:
        return ReadSpecialEvent(kReader, *static_cast<sNPC_TYPE_SPECIAL_EVENT*>(pType));
    default:
        return true;
    }
}

bool ReadQuestExtra(CsTableReader& kReader, sNPC_EXTRA_QUEST& kExtra)
{
    int32_t nRules = 0;
    if (!kReader.Read(kExtra.m_nDefaultShow) || !kReader.ReadCount(nRules, kSmallestRule))
        return false;
    for (int32_t i = 0; i < nRules; ++i) {
        sNPC_EXTRA_QUEST::sRULE* pRule = kExtra.AddRule();
        if (!kReader.Read(pRule->nKind) || !kReader.Read(pRule->nResult) || !ReadIdList(kReader, pRule->listQuestID))
            return false;
    }
    return true;
}

// Every extra of kind 0 goes into the NPC's one quest extra: a later one appends its rules and replaces
// the default visibility. Other kinds carry nothing after their kind word.
bool ReadExtras(CsTableReader& kReader, CsNpcMng::sNPC& kNpc)
{
    int32_t nExtras = 0;
    if (!kReader.ReadCount(nExtras, kSmallestExtra))
        return false;
    for (int32_t i = 0; i < nExtras; ++i) {
        int32_t nKind = 0;
        if (!kReader.Read(nKind))
            return false;
        if (nKind == 0 && !ReadQuestExtra(kReader, *kNpc.GetExtra(0)))
            return false;
    }
    return true;
}

} // namespace

bool CsNpcMng::_ReadNpcSection(CsTableReader& kReader)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, kSmallestNpc))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        sNPC_RECORD kRecord;
        if (!kReader.Read(kRecord))
            return false;
        auto pNpc = std::make_unique<sNPC>();
        static_cast<sNPC_RECORD&>(*pNpc) = kRecord;
        TerminateFixedText(pNpc->szName);
        TerminateFixedText(pNpc->szTitle);
        TerminateFixedText(pNpc->szTalk);
        pNpc->CreateTypeRecord();
        if (!ReadTypePayload(kReader, *pNpc) || !ReadExtras(kReader, *pNpc))
            return false;
        _AddNpc(std::move(pNpc));
    }
    return true;
}
