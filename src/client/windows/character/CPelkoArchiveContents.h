#pragma once
// The partner archive (content 39): the partners the player does not carry. A row of storage slots (the
// first m_nOpenedSlots usable) and an incubator of three slots, each holding one stored partner and one
// incubation item while the partner gains experience until a server time. The party (the mercenary
// records of cData_Tactics) is the other side of every move. The storage window (type 83) and its views
// fill the pending-move selection, the content checks the move, asks where money or a running incubation
// is involved, sends the request and applies the server's answer, then tells its observers (eNOTIFY).
//
// A storage index counts from 0; the server names a storage slot by its id, index + 1000. A party slot
// number counts from 1 (party index + 1). Every index an event brings is checked before use; an event
// naming anything else is logged and changes nothing.
//
// Files: CPelkoArchiveContents.cpp (life cycle, opening, the storage list, look-ups),
// CPelkoArchiveContents_moves.cpp (selection, party and storage moves, fees, the expansion item),
// CPelkoArchiveContents_sort.cpp (filter, search and sorted view), CPelkoArchiveContents_info.cpp (the
// information view and the tooltips), CPelkoArchiveContents_incubator.cpp (the incubator). Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/AdaptPelkoArchiveSystem.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/world/playerdata/sCHAR_INFO.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CNpc;
struct sCARE_SLOT_LIST;

class CPelkoArchiveContents : public IUIContentSubject<CPelkoArchiveContents>, public IPelkoArchiveQuery
{
public:
    static constexpr int kContentsID = CONTENTS_PELKO_ARCHIVE;
    static constexpr int kWindowType = WT_PELKO_ARCHIVE;
    static constexpr int kStorageSlotBase = 1000; // storage slot id = storage index + 1000
    static constexpr int kNone = -1;

    // The game events it answers (payloads as the firing code builds them).
    enum eEVENT : int {
        EVENT_CONFIRM_CANCEL = 364,     // box 30626 cancelled
        EVENT_CONFIRM_START = 365,      // box 30625
        EVENT_CONFIRM_STOP = 366,       // box 30626
        EVENT_CONFIRM_REMOVE = 367,     // box 30629
        EVENT_CONFIRM_ASSIGN = 368,     // box 30630
        EVENT_CONFIRM_REPLACE = 369,    // box 30628
        EVENT_OPEN_BY_NPC = 371,        // CNpc*: the storage entry of an NPC's talk menu
        EVENT_OPEN_BY_ITEM = 372,       // float[2]: the tamer's x, y
        EVENT_CONFIRM_FEE = 373,        // int32_t[3]: party index, storage index, fee (box 30050)
        EVENT_CLOSE = 374,              // int32_t 0
        EVENT_STORAGE_LIST = 376,       // sCARE_SLOT_LIST
        EVENT_STORAGE_LIST_DONE = 377,  // sCARE_SLOT_LIST
        EVENT_OPENED_SLOTS = 379,       // uint32_t
        EVENT_INCUBATOR_LIST = 380,     // StorageOrders
        EVENT_PARTY_MOVED = 381,        // uint32_t[3]: party slot number, storage slot id, fee
        EVENT_STORAGE_SWAPPED = 382,    // sSTORAGE_SWAP
        EVENT_INCUBATOR_PELKO = 383,    // sTACTICS_PAIR: slot, storage slot id or 0
        EVENT_INCUBATION_STARTED = 384, // uint32_t[2]: slot, end time
        EVENT_INCUBATION_STOPPED = 385, // uint32_t: slot
        EVENT_PARTY_SLOTS = 386,        // int32_t* (null: nothing)
        EVENT_PELKO_LEVEL_UP = 387,     // int32_t 0
    };
    // What its observers are told.
    enum eNOTIFY : int {
        NOTIFY_STORAGE_READY = 0,   // rebuild the storage grid
        NOTIFY_INCUBATOR_READY = 2, // show the incubator view
        NOTIFY_STORAGE = 3,         // contents, counts, filter, order or search changed
        NOTIFY_INCUBATOR = 4,       // incubator slots changed
        NOTIFY_BY_ITEM = 5,         // opened by an item: the position, no NPC
        NOTIFY_BY_NPC = 6,          // opened at an NPC
        NOTIFY_CLOSE = 7,           // close the storage window
        NOTIFY_SHOW_INFO = 8,       // stream: one int, eSHOWN; m_pShownInfo names the record
    };
    enum eSHOWN : int { SHOWN_MAIN = 0, SHOWN_PARTY = 1, SHOWN_STORAGE = 2, SHOWN_NONE = 5 };
    // The kinds of SetSelection.
    enum eSELECT : int {
        SELECT_SRC_PARTY = 0,
        SELECT_SRC_STORAGE = 1,
        SELECT_DST_PARTY = 2,
        SELECT_DST_STORAGE = 3,
        SELECT_SRC_INCUBATOR = 4,
        SELECT_DST_INCUBATOR = 5,
        SELECT_ITEM_POS = 7,
    };

    // Messages.
    static constexpr int kMsgBusy = 10004;
    static constexpr int kMsgWaiting = 10019;
    static constexpr int kMsgNotEnoughMoney = 11003;
    static constexpr int kMsgRefused = 11014;
    static constexpr int kMsgAllOpened = 20024;
    static constexpr int kMsgMoveFee = 30050;
    static constexpr int kMsgPartyToParty = 30053;
    static constexpr int kMsgSwapIncubating = 30098;
    static constexpr int kMsgConfirmKind1 = 30176;
    static constexpr int kMsgConfirmKind0 = 30177;
    static constexpr int kMsgPartnerLocked = 30513;
    static constexpr int kMsgStartIncubation = 30625;
    static constexpr int kMsgStopIncubation = 30626;
    static constexpr int kMsgReplacePelko = 30628;
    static constexpr int kMsgRemovePelko = 30629;
    static constexpr int kMsgAssignPelko = 30630;

    static constexpr int kExpansionItemType = 160;
    static constexpr int kIncubationItemType = 188;
    static constexpr int kFilterCount = 16;
    static constexpr int kSortCount = 6;
    static constexpr int kTooltipChars = 64;

    // One stored partner; its record is owned.
    struct sStorageSlot
    {
        int nIndex = kNone;
        int nReserved = kNone;
        uint8_t bInIncubator = 0;
        std::unique_ptr<sCHAR_INFO> pInfo;
    };
    // One incubator slot.
    struct sIncubatorSlot
    {
        int nReserved = 0;
        int nPelkoSlotId = 0; // storage slot id; 0 or less: none
        int nItemPos = kNone; // inventory position of the incubation item, locked while placed
        int nItemId = 0;      // 0 or less: none
        int nEndTime = 0;     // server seconds; 0: not incubating
        uint8_t bIncubating = 0;
    };
    // An entry of the sorted view.
    struct sSorted
    {
        int nBaseID = 0;
        int nIndex = kNone;
    };

    CPelkoArchiveContents();
    ~CPelkoArchiveContents() override; // its subscriptions removed, every record freed

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float fFrameTime) override; // CheckFinishedIncubations while window 83 is shown
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override { Clear(); }
    void OnGameEnter() override { SubscribeEvents(); }
    void OnGameLeave() override { UnsubscribeEvents(); }

    // --- IPelkoArchiveQuery ---
    int GetOpenedSlotCount() const override { return m_nOpenedSlots; }
    int GetArchivePelkoBaseID(int nIndex) const override { return GetStoragePelkoBaseID(nIndex); }

    void SubscribeEvents();
    void UnsubscribeEvents();
    // Frees every storage and incubator record, empties the views; the next opening asks for the list.
    void Clear();

    // --- selection and moves (CPelkoArchiveContents_moves.cpp) ---
    void SetSelection(int nKind, int nValue);
    void ClearSelection(); // the pending fields but the item position, and the dropped icon
    void SetDroppedIcon(int nID, int nValue);
    void ApplyPendingMove();
    bool RequestPartyStorageMove(int nPartyIndex, int nStorageIndex, CNpc* pNpc);
    void MovePartyPelkoToStorage(int nPartyIndex);
    void MoveStoragePelkoToParty(int nStorageIndex);
    void RequestStorageSwap(int nIndexA, int nIndexB);
    void UseSlotExpansionItem(int nStorageIndex);
    // The fee of moving a party partner of the level (single-precision factors).
    static int64_t GetMoveFee(int nLevel);

    // --- filter, order, search (CPelkoArchiveContents_sort.cpp) ---
    void SetFilter(int nFilter);
    void SetSortOrder(int nSort);
    void ApplySearchText(const std::wstring& strText);
    void ClearSearchText() { m_strSearch.clear(); }
    const std::wstring& GetSearchText() const { return m_strSearch; }
    void RebuildSortedView();

    // --- look-ups (CPelkoArchiveContents.cpp) ---
    sStorageSlot* FindStorageSlot(int nIndex) const;
    sCHAR_INFO* FindStoragePelkoInfo(int nSlotId) const;
    sCHAR_INFO* FindIncubatorPelkoInfo(int nSlot) const;
    int GetStoragePelkoBaseID(int nIndex) const;
    int GetStoragePelkoModelKey(int nIndex) const;
    static int GetMainPelkoBaseID();
    static int GetPartyPelkoBaseID(int nPartySlot);
    static sCHAR_INFO* GetPartyPelkoInfo(int nPartySlot);
    static int GetOpenPartySlotCount();
    int FindFreeStorageSlot() const;

    // --- information view and tooltips (CPelkoArchiveContents_info.cpp) ---
    void ShowMainPelkoInfo();
    void ShowPartyPelkoInfo(int nPartyIndex);
    void ShowStoragePelkoInfo(int nIndex);
    void ShowPelkoTooltip(int nKind, int nValue);
    // The text of a partner's tooltip (name and level lines), at most 64 characters.
    static std::wstring PelkoTooltipText(const sCHAR_INFO& kInfo);
    void OnCloseArchive();
    void ResetAll();

    // --- the incubator (CPelkoArchiveContents_incubator.cpp) ---
    void RequestIncubatorList();
    void ShowInfoTab();
    void AssignIncubatorPelko(int nSlot, int nIndex);
    void RemoveIncubatorPelko(int nSlot);
    bool PutIncubatorItem(int nSlot, int nPos);
    void RemoveIncubatorItem(int nSlot);
    void DropStoragePelkoOnIncubator();
    void DropIncubatorPelkoOnStorage(int nSlot, int nIndex);
    void ToggleStoragePelkoIncubator(int nIndex);
    void RequestRemoveIncubatorPelko(int nSlot);
    void RequestRemoveIncubatorItem(int nSlot);
    void RequestIncubatorToggle(int nSlot);
    void DropItemOnIncubator();
    void PutItemInFreeIncubatorSlot(int nPos);
    void CheckFinishedIncubations();
    void ReleaseIncubatorItems();
    void DiscardIncubatorStaging();
    sIncubatorSlot* FindIncubatorSlot(int nSlot) const;

    // --- what the views read ---
    int GetMaxSlots() const { return m_nMaxSlots; }
    int GetStoredCount() const { return static_cast<int>(m_mapStorage.size()); }
    const std::map<std::wstring, sSorted>& GetSortedView() const { return m_mapSorted; }
    const std::map<int, std::unique_ptr<sIncubatorSlot>>& GetIncubator() const { return m_mapIncubator; }
    const std::map<int, int>& GetIncubating() const { return m_mapIncubating; }
    const sCHAR_INFO* GetShownInfo() const { return m_pShownInfo; }
    int GetFilter() const { return m_nFilter; }
    int GetSortOrder() const { return m_nSort; }
    CNpc* GetNpc() const { return m_pNpc; }
    float GetOpenX() const { return m_fOpenX; }
    float GetOpenY() const { return m_fOpenY; }
    bool IsListLoaded() const { return m_bListLoaded != 0; }
    bool IsDragArmed() const { return m_bDragArmed != 0; }
    // The id of the icon last dropped on the storage window (an inventory position), kNone without one.
    int GetDropIconId() const { return m_nDropIconId; }
    void SetDragArmed(bool bArmed) { m_bDragArmed = bArmed ? 1 : 0; }

    // The pending fields, for the views and tests.
    int GetSrcParty() const { return m_nSrcParty; }
    int GetSrcStorage() const { return m_nSrcStorage; }
    int GetSrcIncubator() const { return m_nSrcIncubator; }
    int GetItemPos() const { return m_nItemPos; }
    int GetDstParty() const { return m_nDstParty; }
    int GetDstStorage() const { return m_nDstStorage; }
    int GetDstIncubator() const { return m_nDstIncubator; }
    int GetConfirmSlot() const { return m_nConfirmSlot; }
    int GetConfirmPelko() const { return m_nConfirmPelko; }

private:
    // --- events (CPelkoArchiveContents.cpp) ---
    void OnOpenByNpc(void* pPayload);
    void OnOpenByItem(void* pPayload);
    void OnStorageList(void* pPayload);
    void OnStorageListComplete(void* pPayload);
    void OnOpenedSlotCount(void* pPayload);
    void OnPartySlotsChanged(void* pPayload);
    void OnCloseEvent(void* pPayload);
    void OnPelkoLevelUp(void* pPayload);
    void OnConfirmCancel(void* pPayload);
    // --- events (CPelkoArchiveContents_moves.cpp) ---
    void OnConfirmMoveFee(void* pPayload);
    void OnPartyStorageMoved(void* pPayload);
    void OnStorageSwapped(void* pPayload);
    // --- events (CPelkoArchiveContents_incubator.cpp) ---
    void OnConfirmStartIncubation(void* pPayload);
    void OnConfirmStopIncubation(void* pPayload);
    void OnConfirmRemoveIncubatingPelko(void* pPayload);
    void OnConfirmAssignIncubatingPelko(void* pPayload);
    void OnConfirmReplaceIncubatingPelko(void* pPayload);
    void OnIncubatorList(void* pPayload);
    void OnIncubatorPelkoChanged(void* pPayload);
    void OnIncubationStarted(void* pPayload);
    void OnIncubationStopped(void* pPayload);

    // The opening at an NPC or a place: the list asked for once, later the window at once.
    void Open();
    void OpenArchive();
    // The binding the opening notifies (6 NPC, 5 item), or kNone when nothing may open.
    int BindingKind() const;
    bool ApplyPartyStorageSwap(int nPartySlot, int nSlotId);
    void Notify(int nNotify);
    void NotifyShown(int nShown);
    void ResetPending(); // pending fields but the item position, dropped icon, confirmation fields
    static void EmptyIncubatorSlot(sIncubatorSlot& kSlot);
    bool IsValidStorageIndex(int nIndex) const { return nIndex >= 0 && nIndex < m_nMaxSlots; }

    int m_nSrcParty = kNone;
    int m_nSrcStorage = kNone;
    int m_nSrcIncubator = kNone;
    int m_nItemPos = kNone;
    int m_nDstParty = kNone;
    int m_nDstStorage = kNone;
    int m_nDstIncubator = kNone;
    int m_nDropIconId = kNone;
    int m_nDropIconValue = kNone;
    int m_nConfirmSlot = kNone;
    int m_nConfirmPelko = kNone;
    int m_nFilter = 0;
    int m_nSort = 0;
    std::wstring m_strSearch;
    int m_nMaxSlots = 0;
    int m_nOpenedSlots = 0;
    std::map<int, std::unique_ptr<sStorageSlot>> m_mapStorage;
    std::map<std::wstring, sSorted> m_mapSorted;
    const sCHAR_INFO* m_pShownInfo = nullptr;
    std::map<int, std::unique_ptr<sIncubatorSlot>> m_mapIncubator;
    std::map<int, int> m_mapIncubating; // storage slot id -> order 0-2
    float m_fOpenX = 0.0f;
    float m_fOpenY = 0.0f;
    CNpc* m_pNpc = nullptr;
    uint8_t m_bListLoaded = 0;
    uint8_t m_bDragArmed = 0;
    bool m_bSubscribed = false;
};
