#pragma once
// The player trade model (content 22): one tamer offers up to five bag items and an amount of money to
// another tamer, both lock their offers, both press the trade button and the server moves the goods. The
// model checks a request before it leaves (1501) and an incoming one before it is shown (box 30018), keeps
// both offers as the server reports them (events 108-112), applies the exchange to the player's own bag
// and money on completion (event 113) and tells its window (cTrade, 77) through notifications 0-8.
//
// The partner id is non-zero exactly while a trade runs. An own entry holds a locked inventory position
// (CDataMng::LockPos) exactly while it shows an item; every path that overwrites or clears the entry
// unlocks the old position first. Partner entries always keep position -1.
//
// Game events: 100 (std::wstring, a tamer's name), 101 (int32 object id), 102 (uint16 object id), 103
// ({uint8 accept, int32 requester}, the answers of box 30018), 104 (uint32 amount), 105 (int32 inventory
// index), 106-113 (the protocol's trade records) and, only while a trade runs, 35 (sCHAT_MSG).
// Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/AdaptTradeContents.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/cItemData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AdaptTutorialQuest;
class CsC_AvObject;

class CTradeContents : public IUIContentSubject<CTradeContents>, public ITradeQuery
{
public:
    static constexpr int kContentsID = CONTENTS_TRADE;
    static constexpr int kWindowType = WT_TRADE;
    static constexpr int kSlotCount = 5;
    static constexpr float kTradeRange = 1500.0f; // the farthest two traders may stand apart (x and y)
    static constexpr int32_t kMinLevel = 10;

    enum eEVENT : int {
        EVENT_CHAT_LINE = 35,
        EVENT_REQUEST_BY_NAME = 100,
        EVENT_REQUEST_BY_ID = 101,
        EVENT_REFUSE = 102,
        EVENT_ANSWER = 103,
        EVENT_MONEY_ENTERED = 104,
        EVENT_OFFER_ITEM = 105,
        EVENT_START_RESULT = 106,
        EVENT_INCOMING_REQUEST = 107,
        EVENT_ITEM_PLACED = 108,
        EVENT_ITEM_REMOVED = 109,
        EVENT_MONEY = 110,
        EVENT_LOCK = 111,
        EVENT_CONFIRMED = 112,
        EVENT_DONE = 113,
        EVENT_RELOCATION_QUERY = 337,
    };
    enum eNOTIFY : int {
        NOTIFY_LOCK = 0,
        NOTIFY_MY_CONFIRM = 1,
        NOTIFY_MY_MONEY = 2,
        NOTIFY_MY_ITEM_PLACED = 3,      // int32 slot
        NOTIFY_MY_ITEM_REMOVED = 4,     // int32 slot
        NOTIFY_PARTNER_MONEY = 5,
        NOTIFY_PARTNER_ITEM_PLACED = 6, // int32 slot
        NOTIFY_PARTNER_ITEM_REMOVED = 7, // int32 slot
        NOTIFY_CHAT = 8,                // text, then the bits of three floats r, g, b as int32
    };
    enum eMESSAGE : int {
        MSG_ITEMS_LOCKED = 11014,
        MSG_NOT_AN_ITEM = 11018,
        MSG_NO_FREE_SLOT = 11037,
        MSG_RIDING = 30014,
        MSG_ASKED = 30018,
        MSG_REQUESTED = 30019,
        MSG_COMPLETED = 30020,
        MSG_TOO_FAR = 30022,
        MSG_NOT_NOW = 30023,
        MSG_BUSY = 30024,
        MSG_OWN_LEVEL = 30047,
        MSG_TARGET_LEVEL = 30048,
        MSG_NO_TARGET = 30063,
        MSG_NOT_A_TAMER = 30064,
        MSG_TUTORIAL = 30412,
    };
    static constexpr int kInventoryIcon = 1; // the cursor icon kind of a bag slot
    static constexpr char kCompletedSound[] = "System\\Tactics_done.wav";
    static constexpr char kCompletedEffect[] = "system\\TradeEnd.nif";

    // One entry of an offer: the item shown (all zero: none) and, on the own side, the inventory position
    // it comes from (-1: none).
    struct sITEM
    {
        cItemData kItem{};
        int32_t nPos = -1;
        bool HasItem() const { return kItem.GetId() != 0; }
    };
    // One offer: always exactly kSlotCount entries.
    struct sSIDE
    {
        std::vector<sITEM> kItems = std::vector<sITEM>(kSlotCount);
        uint64_t nMoney = 0;
        uint8_t nLock = 0;
        uint8_t nConfirm = 0;
    };

    CTradeContents();
    ~CTradeContents() override;

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // Makes the tutorial adapter and binds it to content 36; false when that fails.
    bool ConnectContents(ContentsSystem* pRegistry) override;
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    // Leaving the in-game flow (and the shutdown) forgets the trade without any request or window call.
    void OnGameLeave() override;

    // --- ITradeQuery ---
    bool IsTrading() const override { return m_nPartnerUID != 0; }

    // --- reading ---
    int32_t GetPartnerUID() const { return m_nPartnerUID; }
    // Empty while the character is not found.
    std::wstring GetMyName() const;
    std::wstring GetPartnerName() const;
    uint64_t GetMyMoney() const { return m_kMine.nMoney; }
    uint64_t GetPartnerMoney() const { return m_kPartner.nMoney; }
    bool IsMyLock() const { return m_kMine.nLock != 0; }
    bool IsPartnerLock() const { return m_kPartner.nLock != 0; }
    bool IsMyConfirm() const { return m_kMine.nConfirm != 0; }
    bool IsPartnerConfirm() const { return m_kPartner.nConfirm != 0; }
    // The entry of a slot holding an item; null otherwise (and outside 0-4).
    const sITEM* GetMyItem(int nSlot) const { return ItemOf(m_kMine, nSlot); }
    const sITEM* GetPartnerItem(int nSlot) const { return ItemOf(m_kPartner, nSlot); }
    // Raised whenever a trade starts and whenever the model resets: a window that acted once for the
    // running trade compares it.
    uint32_t GetTradeSerial() const { return m_nTradeSerial; }

    // --- what the window asks ---
    // 1532 to lock, 1505 to unlock, while a trade runs and the value differs; the flag follows event 111.
    void SetLock(bool bLock);
    // 1503 while a trade runs and the own offer is locked.
    void ConfirmTrade();
    // 11014 while the own offer is locked or confirmed; else 1531 when the own slot holds an item.
    void RemoveMyItem(int nSlot);
    // Offers the item at an inventory position held on the cursor (icon kind; count 0: the whole stack);
    // the item shows once the server answers (event 108).
    void DropItem(int nIconKind, int32_t nPos, int32_t nCount);
    // While a trade runs: 1506 and the server's answer ends it; else the reset.
    void CloseTrade();
    // Forgets the trade: the chat relay stops, no partner, both offers emptied (own positions unlocked)
    // and the window (77) closed.
    void ResetTrade();

private:
    static const sITEM* ItemOf(const sSIDE& kSide, int nSlot);
    // The player's own tamer (null before it exists) and its 16-bit id (0 without it).
    static CsC_AvObject* OwnTamer();
    static uint16_t OwnUID();
    // The name of the object of a 16-bit id; empty when it is gone or has none.
    static std::wstring NameOf(uint16_t nUID);
    static int32_t LevelOf(CsC_AvObject* pCharacter);
    // The side of a 16-bit object id: the own tamer's, else the partner's, else null.
    sSIDE* SideOf(uint16_t nUID, bool& bMine);
    static void ClearEntry(sITEM& kEntry);
    static void ResetSide(sSIDE& kSide);
    void ForgetTrade(); // the chat relay stops, no partner, both sides reset, the serial raised
    void NotifyEmpty(int nNotifyID);
    void NotifySlot(int nNotifyID, int32_t nSlot);

    // --- requests (CTradeContents_requests.cpp) ---
    void OnRequestByName(void* pPayload);
    void OnRequestByID(void* pPayload);
    void OnRefuse(void* pPayload);
    void OnAnswer(void* pPayload);
    void OnMoneyEntered(void* pPayload);
    void OnOfferItem(void* pPayload);
    void OnIncomingRequest(void* pPayload);
    // The checks of an own request in their order; the request goes out when all pass.
    void RequestTrade(CsC_AvObject* pTarget);
    // Whether an incoming request must be refused without showing it (1507).
    static bool IsBusyForRequest();

    // --- the running trade (CTradeContents_events.cpp) ---
    void OnStartResult(void* pPayload);
    void OnItemPlaced(void* pPayload);
    void OnItemRemoved(void* pPayload);
    void OnMoney(void* pPayload);
    void OnLock(void* pPayload);
    void OnConfirmed(void* pPayload);
    void OnDone(void* pPayload);
    void OnChatLine(void* pPayload);
    void Complete();

    int32_t m_nPartnerUID = 0;
    sSIDE m_kMine;
    sSIDE m_kPartner;
    std::unique_ptr<AdaptTutorialQuest> m_pTutorial;
    uint32_t m_nTradeSerial = 0;
};
