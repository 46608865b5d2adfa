// The partner archive's life cycle, its openings, the storage list and the look-ups the views use.
#include "client/windows/character/CPelkoArchiveContents.h"

#include "client/network/CarePayloads.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/playerdata/StartRecord.h"
#include "client/world/ICharacters.h"

#include "net/NetLog.h"

// Connects the archive to the game events, takes in the partners the server lists, and opens and
// closes the storage window. An opening records an NPC or a position and calls Open: the first
// asks for the list, whose completion shows the window, while later ones go straight to
// OpenArchive and show what is held. BindingKind reads m_pNpc and the two coordinates to decide
// whether the window may open and what the views are told, so every path that opens must set them
// first. m_mapStorage owns the stored records; the look-ups hand out borrowed pointers that Clear
// makes invalid.
CPelkoArchiveContents::CPelkoArchiveContents() = default;

CPelkoArchiveContents::~CPelkoArchiveContents()
{
    // The bus was given this object's address, so the handlers come off before the records they
    // work on are freed.
    UnsubscribeEvents();
    Clear();
}

void CPelkoArchiveContents::SubscribeEvents()
{
    // OnGameEnter may run more than once, and without the flag a second call would add all
    // handlers again. If the bus does not exist yet the flag stays false, so a later call can
    // still subscribe.
    if (g_pGameEventMng == nullptr || m_bSubscribed)
        return;
    m_bSubscribed = true;
    using C = CPelkoArchiveContents;
    GameEventMng& kBus = *g_pGameEventMng;
    // Handlers receive an untyped payload and cast it without a check, so an event must be paired
    // with the handler that expects its payload type as listed in eEVENT.
    kBus.AddEvent(EVENT_CONFIRM_CANCEL, this, &C::OnConfirmCancel);
    kBus.AddEvent(EVENT_CONFIRM_START, this, &C::OnConfirmStartIncubation);
    kBus.AddEvent(EVENT_CONFIRM_STOP, this, &C::OnConfirmStopIncubation);
    kBus.AddEvent(EVENT_CONFIRM_REMOVE, this, &C::OnConfirmRemoveIncubatingPelko);
    kBus.AddEvent(EVENT_CONFIRM_ASSIGN, this, &C::OnConfirmAssignIncubatingPelko);
    kBus.AddEvent(EVENT_CONFIRM_REPLACE, this, &C::OnConfirmReplaceIncubatingPelko);
    kBus.AddEvent(EVENT_OPEN_BY_NPC, this, &C::OnOpenByNpc);
    kBus.AddEvent(EVENT_OPEN_BY_ITEM, this, &C::OnOpenByItem);
    kBus.AddEvent(EVENT_CONFIRM_FEE, this, &C::OnConfirmMoveFee);
    kBus.AddEvent(EVENT_CLOSE, this, &C::OnCloseEvent);
    kBus.AddEvent(EVENT_STORAGE_LIST, this, &C::OnStorageList);
    kBus.AddEvent(EVENT_STORAGE_LIST_DONE, this, &C::OnStorageListComplete);
    kBus.AddEvent(EVENT_OPENED_SLOTS, this, &C::OnOpenedSlotCount);
    kBus.AddEvent(EVENT_INCUBATOR_LIST, this, &C::OnIncubatorList);
    kBus.AddEvent(EVENT_PARTY_MOVED, this, &C::OnPartyStorageMoved);
    kBus.AddEvent(EVENT_STORAGE_SWAPPED, this, &C::OnStorageSwapped);
    kBus.AddEvent(EVENT_INCUBATOR_PELKO, this, &C::OnIncubatorPelkoChanged);
    kBus.AddEvent(EVENT_INCUBATION_STARTED, this, &C::OnIncubationStarted);
    kBus.AddEvent(EVENT_INCUBATION_STOPPED, this, &C::OnIncubationStopped);
    kBus.AddEvent(EVENT_PARTY_SLOTS, this, &C::OnPartySlotsChanged);
    kBus.AddEvent(EVENT_PELKO_LEVEL_UP, this, &C::OnPelkoLevelUp);
}

void CPelkoArchiveContents::UnsubscribeEvents()
{
    if (g_pGameEventMng != nullptr && m_bSubscribed)
        g_pGameEventMng->RemoveOwnerEvents(this);
    m_bSubscribed = false;
}

void CPelkoArchiveContents::Clear()
{
    // The information view may point at a record owned by m_mapStorage, so m_pShownInfo has to go
    // together with the map. The slot counts are left as they are until the next full list
    // replaces them.
    m_mapStorage.clear();
    m_mapIncubator.clear();
    m_mapSorted.clear();
    m_mapIncubating.clear();
    m_pShownInfo = nullptr;
    m_bListLoaded = 0;
}

void CPelkoArchiveContents::Update(float)
{
    // Expiry is only looked at while the window is shown; OpenArchive makes the same check to
    // catch up on slots that ran out in the meantime.
    if (cGameInterface::IsShowWindowSafe(kWindowType))
        CheckFinishedIncubations();
}

void CPelkoArchiveContents::Notify(int nNotify)
{
    ContentsStream kStream;
    TEventRouter::Notify(nNotify, kStream, &IUIContentObserver<CPelkoArchiveContents>::Notify);
}

void CPelkoArchiveContents::NotifyShown(int nShown)
{
    // The stream carries only the eSHOWN value. An observer gets the record itself through
    // GetShownInfo, so m_pShownInfo must be set before this is called.
    ContentsStream kStream;
    kStream.WriteInt(nShown);
    TEventRouter::Notify(NOTIFY_SHOW_INFO, kStream, &IUIContentObserver<CPelkoArchiveContents>::Notify);
}

// ---------------------------------------------------------------- opening

void CPelkoArchiveContents::OnOpenByNpc(void* pPayload)
{
    auto* pNpc = static_cast<CNpc*>(pPayload);
    if (pNpc == nullptr)
        return;
    m_pNpc = pNpc;
    // A position left from an earlier opening by item would make BindingKind answer NOTIFY_BY_ITEM
    // once m_pNpc is null.
    m_fOpenX = 0.0f;
    m_fOpenY = 0.0f;
    Open();
}

void CPelkoArchiveContents::OnOpenByItem(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto* pPos = static_cast<const float*>(pPayload);
    // BindingKind tests the NPC first, so one left from an earlier opening would hide the position
    // taken here.
    m_pNpc = nullptr;
    m_fOpenX = pPos[0];
    m_fOpenY = pPos[1];
    Open();
}

void CPelkoArchiveContents::Open()
{
    // The flag is set when the list is asked for, not when it arrives, so the request goes out
    // once until Clear resets it.
    if (m_bListLoaded != 0) {
        OpenArchive();
        return;
    }
    if (g_pDataMng != nullptr) {
        // An opening by item has no NPC to name and sends 0 in its place.
        int32_t nNpcID = m_pNpc != nullptr ? static_cast<int32_t>(m_pNpc->GetNpcID()) : 0;
        int32_t nZero = 0;
        g_pDataMng->GetServerSync().AddWait(cData_ServerSync::CARE_SLOTS, 0, &nNpcID, &nZero);
    }
    PrintMessageByCode(kMsgWaiting);
    m_bListLoaded = 1;
}

int CPelkoArchiveContents::BindingKind() const
{
    if (m_pNpc != nullptr)
        return NOTIFY_BY_NPC;
    // The map origin is never a standing place: (0, 0) means "opened by an NPC", here one that is gone.
    if (m_fOpenX == 0.0f && m_fOpenY == 0.0f)
        return kNone;
    // One coordinate other than zero is enough: (120, 0) still counts as a place.
    return NOTIFY_BY_ITEM;
}

void CPelkoArchiveContents::OpenArchive()
{
    const int nBinding = BindingKind();
    if (nBinding == kNone || g_pGameIF == nullptr)
        return;
    g_pGameIF->OpenWindow(kWindowType, 0, 0, true);
    Notify(nBinding);
    // Finished slots are emptied before the grid is rebuilt, so that it no longer sees their
    // partners marked as being in the incubator.
    CheckFinishedIncubations();
    Notify(NOTIFY_STORAGE_READY);
    ShowMainPelkoInfo();
    // Observers read the order through GetSortedView, so the view is rebuilt before NOTIFY_STORAGE
    // goes out.
    RebuildSortedView();
    Notify(NOTIFY_STORAGE);
}

// ---------------------------------------------------------------- the storage list

void CPelkoArchiveContents::OnStorageList(void* pPayload)
{
    // A full list replaces the counts and the incubating positions and then adds its records; any
    // other kind only adds records. The counts are checked before anything is stored, so a refused
    // full list changes nothing.
    const auto* pList = static_cast<const sCARE_SLOT_LIST*>(pPayload);
    if (pList == nullptr)
        return;
    // Without the base tables the limit is 0: a full list that names any slots is refused and
    // every record is skipped.
    const int nLimit = g_pBaseMng != nullptr ? g_pBaseMng->GetLimit().nPelkoArchiveSlots : 0;
    if (pList->nListKind == sCARE_SLOT_LIST::kFullList) {
        const int nMax = pList->nSlotCount;
        const int nOpened = static_cast<int>(pList->nOpenSlots);
        // With a limit of 100, a list of 60 slots with 40 opened passes, while 60 slots with 61
        // opened is refused.
        if (nMax < 0 || nMax > nLimit || nOpened < 0 || nOpened > nMax) {
            NET_LOG_ERROR("CPelkoArchiveContents::OnStorageList", "counts %d of %d beyond the limit %d", nOpened, nMax,
                          nLimit);
            return;
        }
        m_nMaxSlots = nMax;
        m_nOpenedSlots = nOpened;
        // The positions must be in place before the loop over the records, which takes each
        // partner's incubator mark from them.
        m_mapIncubating.clear();
        for (const auto& [nSlotId, nOrder] : pList->mapPositions)
            m_mapIncubating.emplace(static_cast<int>(nSlotId), nOrder);
    }
    for (const auto& [nSlot, pEntry] : pList->mapRecords) {
        const int nIndex = static_cast<int>(nSlot);
        if (pEntry == nullptr)
            continue;
        // The comparison is unsigned, so an index too large for an int is skipped here instead of
        // being stored under a negative key.
        if (nSlot >= static_cast<uint32_t>(nLimit)) {
            NET_LOG_ERROR("CPelkoArchiveContents::OnStorageList", "storage index %u beyond %d", nSlot, nLimit);
            continue;
        }
        // An index already present keeps the entry it has; the record received again is not taken.
        if (m_mapStorage.count(nIndex) != 0)
            continue;
        auto pSlot = std::make_unique<sStorageSlot>();
        pSlot->nIndex = nIndex;
        // m_mapIncubating is keyed by storage slot id and m_mapStorage by index, so index 4 is
        // looked up as 1004.
        pSlot->bInIncubator = m_mapIncubating.count(nIndex + kStorageSlotBase) != 0 ? 1 : 0;
        pSlot->pInfo = std::make_unique<sCHAR_INFO>();
        *pSlot->pInfo = sCHAR_INFO{};
        FillPartnerRecord(*pEntry, *pSlot->pInfo);
        m_mapStorage.emplace(nIndex, std::move(pSlot));
    }
    RebuildSortedView();
}

void CPelkoArchiveContents::OnStorageListComplete(void*)
{
    // No binding means the archive was closed, and ResetAll cleared the NPC and the position,
    // before the list was complete. The records are kept and the window stays shut; the next
    // opening shows them without asking again.
    const int nBinding = BindingKind();
    if (nBinding == kNone) {
        m_bListLoaded = 1;
        return;
    }
    if (g_pGameIF != nullptr)
        g_pGameIF->OpenWindow(kWindowType, 0, 0, true);
    Notify(nBinding);
    Notify(NOTIFY_STORAGE_READY);
    ShowMainPelkoInfo();
    CloseMessageBoxByCode(kMsgWaiting, false);
}

void CPelkoArchiveContents::OnOpenedSlotCount(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const uint32_t nCount = *static_cast<const uint32_t*>(pPayload);
    const int nLimit = g_pBaseMng != nullptr ? g_pBaseMng->GetLimit().nPelkoArchiveSlots : 0;
    // Checked while still unsigned, so a huge count cannot turn negative in the cast and pass.
    if (nCount > static_cast<uint32_t>(nLimit)) {
        NET_LOG_ERROR("CPelkoArchiveContents::OnOpenedSlotCount", "%u slots beyond the limit %d", nCount, nLimit);
        return;
    }
    m_nOpenedSlots = static_cast<int>(nCount);
    Notify(NOTIFY_STORAGE);
}

void CPelkoArchiveContents::OnPartySlotsChanged(void* pPayload)
{
    if (pPayload != nullptr)
        Notify(NOTIFY_STORAGE);
}

void CPelkoArchiveContents::OnCloseEvent(void*) { OnCloseArchive(); }

void CPelkoArchiveContents::OnPelkoLevelUp(void*)
{
    // Comparing addresses tells whether the view shows the main partner's own record; a party or
    // stored partner on display is left alone.
    if (g_pDataMng == nullptr || m_pShownInfo != &g_pDataMng->GetPostLoad().GetPartnerRecord())
        return;
    m_pShownInfo = nullptr;
    ShowMainPelkoInfo();
}

// ---------------------------------------------------------------- look-ups

CPelkoArchiveContents::sStorageSlot* CPelkoArchiveContents::FindStorageSlot(int nIndex) const
{
    const auto it = m_mapStorage.find(nIndex);
    return it != m_mapStorage.end() ? it->second.get() : nullptr;
}

sCHAR_INFO* CPelkoArchiveContents::FindStoragePelkoInfo(int nSlotId) const
{
    // The server's id 1004 leads to index 4.
    const sStorageSlot* pSlot = FindStorageSlot(nSlotId - kStorageSlotBase);
    return pSlot != nullptr ? pSlot->pInfo.get() : nullptr;
}

sCHAR_INFO* CPelkoArchiveContents::FindIncubatorPelkoInfo(int nSlot) const
{
    const sIncubatorSlot* pSlot = FindIncubatorSlot(nSlot);
    // An incubator slot holds no record of its own, only the storage slot id of its partner, so
    // the record is reached through the storage map.
    return pSlot != nullptr && pSlot->nPelkoSlotId > 0 ? FindStoragePelkoInfo(pSlot->nPelkoSlotId) : nullptr;
}

int CPelkoArchiveContents::GetStoragePelkoBaseID(int nIndex) const
{
    const sStorageSlot* pSlot = FindStorageSlot(nIndex);
    return pSlot != nullptr && pSlot->pInfo != nullptr ? static_cast<int>(pSlot->pInfo->nBaseEvoUnit) : 0;
}

int CPelkoArchiveContents::GetStoragePelkoModelKey(int nIndex) const
{
    const int nBaseID = GetStoragePelkoBaseID(nIndex);
    if (nBaseID == 0 || g_pPelkoMng == nullptr)
        return 0;
    return static_cast<int>(g_pPelkoMng->GetModelId(static_cast<uint32_t>(nBaseID)));
}

int CPelkoArchiveContents::GetMainPelkoBaseID()
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    if (pPartner == nullptr || g_pPelkoMng == nullptr)
        return 0;
    // The value is what GetModelId returns for the partner's table id. It therefore compares with
    // GetStoragePelkoModelKey, not with the nBaseEvoUnit values the storage and party look-ups
    // return.
    return static_cast<int>(g_pPelkoMng->GetModelId(kSeam.GetTableID(pPartner)));
}

sCHAR_INFO* CPelkoArchiveContents::GetPartyPelkoInfo(int nPartySlot)
{
    // Party slot numbers count from 1 and records from 0, so slot 1 reads record 0.
    return g_pDataMng != nullptr ? g_pDataMng->GetTactics().GetRecord(nPartySlot - 1) : nullptr;
}

int CPelkoArchiveContents::GetPartyPelkoBaseID(int nPartySlot)
{
    const sCHAR_INFO* pInfo = GetPartyPelkoInfo(nPartySlot);
    return pInfo != nullptr ? static_cast<int>(pInfo->nBaseEvoUnit) : 0;
}

int CPelkoArchiveContents::GetOpenPartySlotCount()
{
    return g_pDataMng != nullptr ? g_pDataMng->GetTactics().GetOpenSlotCount() : 0;
}

int CPelkoArchiveContents::FindFreeStorageSlot() const
{
    // Only opened slots are searched, lowest first, and an entry without a record counts as free.
    // With three opened and indexes 0 and 1 filled the result is 2; with all three filled it is
    // kNone.
    for (int i = 0; i < m_nOpenedSlots; ++i) {
        const sStorageSlot* pSlot = FindStorageSlot(i);
        if (pSlot == nullptr || pSlot->pInfo == nullptr)
            return i;
    }
    return kNone;
}

// ---------------------------------------------------------------- closing

void CPelkoArchiveContents::ResetPending()
{
    ClearSelection();
    // ClearSelection does not cover these two, and a cancelled box must not leave a slot or
    // partner behind for a later confirmation.
    m_nConfirmSlot = m_nConfirmPelko = kNone;
}

void CPelkoArchiveContents::OnConfirmCancel(void*) { ResetPending(); }

void CPelkoArchiveContents::ResetAll()
{
    ResetPending();
    m_nFilter = 0;
    m_nSort = 0;
    m_strSearch.clear();
    m_pShownInfo = nullptr;
    // Clearing the position and the NPC makes BindingKind return kNone, so a list completed after
    // closing opens nothing. The records and m_bListLoaded survive for the next opening.
    m_fOpenX = 0.0f;
    m_fOpenY = 0.0f;
    m_pNpc = nullptr;
}

void CPelkoArchiveContents::OnCloseArchive()
{
    // The state is reset first, so an observer that reads it while handling NOTIFY_CLOSE finds the
    // defaults.
    ResetAll();
    Notify(NOTIFY_CLOSE);
}
