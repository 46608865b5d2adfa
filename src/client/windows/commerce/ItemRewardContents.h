#pragma once
// The gift storage model (content 15): the two lists the game server keeps for the player, the paid gifts
// (items bought or given for the player, whole 60-byte item records, keyed by their index in the server's
// list) and the compensations (rewards of the reward table, one reward id byte each, keyed by index). A
// record cleared to zeros, or a reward id 0, is a gift received or removed; the window shows the keys
// 0, 1, 2 ... in order. The model toggles the gift storage window (cServer_Reward, 133), tests that the
// inventory can take what the player receives and sends the receipts: 3936 for paid gifts (pending
// request 40 per key) and 16002 for compensations (one pending request 40), building the many-key frames
// itself. It sends no notifications: the window reads the lists every frame.
//
// Game events: 141 (none) toggles the window; 143 (cData_ServerSync::sGIFT_LIST) and 144
// (net::sITEM_REWARD_LIST) replace the lists; 145 (sITEM_REWARD_NOTE: kind, id, count, all) 1 receives
// paid gifts (all when the id is -1), 2 removes a paid gift, 3 receives compensations (all when the id is
// -1), 4 removes a compensation by reward id. Main thread only.
//
// Without a game connection, or while the game client holds its sends back, no receipt leaves and nothing
// changes locally: the paid gift stays and no request is registered.
//
// Files: ItemRewardContents.cpp (events and lists), ItemRewardContents_receive.cpp (the receipts).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/CsRewardMng.h"
#include "client/table/cItemData.h"

#include <cstddef>
#include <cstdint>
#include <map>

class AdaptTutorialQuest;
class cCliGame;

class ItemRewardContents : public IUIContentSubject<ItemRewardContents>
{
public:
    static constexpr int kContentsID = CONTENTS_ITEM_REWARD;
    static constexpr int kWindowType = WT_SERVER_REWARD;

    enum eEVENT : int {
        EVENT_TOGGLE = 141,
        EVENT_PAID_GIFTS = 143,
        EVENT_COMPENSATIONS = 144,
        EVENT_RECEIPT = 145,
    };
    // Event 145's kinds.
    enum eKIND : int32_t {
        KIND_RECEIVE_PAID = 1,
        KIND_REMOVE_PAID = 2,
        KIND_RECEIVE_COMPENSATION = 3,
        KIND_REMOVE_COMPENSATION = 4,
    };
    static constexpr int32_t kEveryOne = -1;  // event 145's id for "all"
    static constexpr int32_t kReceiptRequest = 40;
    static constexpr int kMsgTutorial = 30412;
    static constexpr int kMsgPcRoomOnly = 20203;
    static constexpr int kMsgNoRoom = 11015;

    using PaidGifts = std::map<int32_t, cItemData>;
    using Compensations = std::map<int32_t, uint8_t>;

    ItemRewardContents();            // subscribes to events 141, 143, 144 and 145
    ~ItemRewardContents() override;  // drops the tutorial adapter, its subscriptions and observers

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // Binds a new tutorial adapter to content 36; false when that binding fails.
    bool ConnectContents(ContentsSystem* pRegistry) override;
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    // --- the lists ---
    const PaidGifts& GetPaidGifts() const { return m_kPaidGifts; }
    const Compensations& GetCompensations() const { return m_kCompensations; }
    // The paid gift of the key, or null.
    const cItemData* GetPaidGift(int32_t nKey) const;
    // Paid gifts whose record holds an item; compensations whose reward id is not 0.
    int32_t CountPaidGifts() const;
    int32_t CountCompensations() const;
    // The reward of the id in the reward table's group of the game server the player is on, or null.
    static const CsRewardMng::sINFO* FindReward(uint8_t nRewardID);
    bool IsTutorialRunning() const;

    // --- the receipts (event 145 runs them; ItemRewardContents_receive.cpp) ---
    // One paid gift: 20203 for a PC-room-only item outside a PC room; otherwise 3936 with the key and
    // the record cleared at once.
    void ReceivePaidGift(int32_t nKey);
    // Every paid gift that holds an item: each is tried into the inventory first (a PC-room-only item
    // outside a PC room stops with 20203, one that does not fit with 11015; the inventory is put back
    // either way), then request 40 per key, one 3936 frame with the keys, and the sends held back until
    // the server answers.
    void ReceiveAllPaidGifts();
    // Clears the paid gift; the list empties when no gift with an item is left.
    void RemovePaidGift(int32_t nKey);
    // One reward: nothing without a reward record; 11015 when its items do not fit; otherwise request 40
    // and 16002 (count, reward id).
    void ReceiveCompensation(uint8_t nCount, uint8_t nRewardID);
    // Every reward id that is not 0: 11015 when one's items do not fit; otherwise request 40 and 16002
    // with the number of them and the ids in key order.
    void ReceiveAllCompensations();
    // Every entry of the reward id becomes 0; the list empties when no reward id is left.
    void RemoveCompensation(uint8_t nRewardID);

private:
    void OnToggle(void* pPayload);
    void OnPaidGifts(void* pPayload);
    void OnCompensations(void* pPayload);
    void OnReceipt(void* pPayload);
    // Units of the item that do not fit into the inventory beside the ones tried before it (the caller
    // backs the slots up and puts them back).
    static uint32_t TryIntoInventory(uint32_t nItemID, uint32_t nCount);
    static void SendCompensationFrame(cCliGame& kGame, uint8_t nFirst, const uint8_t* pIDs, size_t nIDs);

    PaidGifts m_kPaidGifts;
    Compensations m_kCompensations;
    AdaptTutorialQuest* m_pTutorial = nullptr;  // owned
};
