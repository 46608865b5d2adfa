#pragma once
// The warehouse window (type 75, "Warehouse"): both stores of WareHouseContents — the character's
// warehouse as a scrolled grid of 10 rows of 7 slots (the scroll position is the first row shown) and the
// account-shared warehouse as 2 fixed rows under it. The player drags items between the bags and either
// store, within a store and between the stores, takes an item back into the bag with a right click,
// splits a stack with Shift (the pickers owned by (75, 0) and (75, 1)), and sorts each store with its
// own button (both buttons then wait 20 s of the game clock).
//
// Opened from a warehouse NPC's talk menu (SetNpc; range 500 of it keeps the window) or by a portable
// warehouse item (SetOpenPos: 1000 from where it was used, or the partner fighting, closes it). It reads
// the model every frame and sends nothing itself: every move goes through CDataMng::SendItemMove. Closing
// resets it; every opening builds it again at (230, 175).
//
// Files: cWarehouse.cpp (building, life, frame, drawing), cWarehouse_mouse.cpp (mouse pass, slot pass,
// drags, clicks), cWarehouse_store.cpp (drops, the store rules, the bag's right click).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cSprite.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/commerce/WareHouseContents.h"
#include "client/windows/common/ServiceRange.h"

#include <array>
#include <cstdint>
#include <memory>

class CNpc;
class cButton;
class cScrollBar;
struct cItemData;
class cInventoryItemTaker;

class cWarehouse : public cBaseWindow, public IUIContentObserver<WareHouseContents>
{
public:
    static constexpr int kWindowType = WT_WAREHOUSE;
    // RegisterWindow's role: the bag's item taker while this window is in use (WarehouseWindows.cpp).
    static cInventoryItemTaker* ItemTaker();
    static constexpr int kColumns = 7;
    static constexpr int kRows = 10;
    static constexpr int kVisibleSlots = kColumns * kRows;
    static constexpr int kShareRows = 2;
    static constexpr int kShareSlots = kColumns * kShareRows;
    static constexpr int kSlotSize = 32;
    static constexpr int kSlotStep = 36;
    static constexpr CsPoint kFirstSlot{9, 39};
    static constexpr CsPoint kFirstShareSlot{9, 446};
    static constexpr CsPoint kPlace{230, 175};
    static constexpr int kWidth = 294;
    static constexpr int kHeight = 527;
    static constexpr CsPoint kSortAt{10, 5};
    static constexpr CsPoint kShareSortAt{10, 412};
    static constexpr int kSortSize = 20;
    static constexpr float kNpcRange = ServiceRange::kNpcRange;
    static constexpr float kItemRange = ServiceRange::kItemRange;
    static constexpr float kVeilAlpha = 0.6f;
    // The pickers' sub ids.
    static constexpr int kWarehousePicker = 0;
    static constexpr int kSharePicker = 1;

    // Messages.
    static constexpr int kMsgWrongIcon = 11018;
    static constexpr int kMsgNoFreeSlot = 11037;

    cWarehouse() = default;

    // --- cBaseWindow ---
    bool BindContents() override;  // the warehouse content (8); false without one
    int GetWindowType() const override { return kWindowType; }
    void OnMouseOutWindow() override;  // the base behaviour, then the drag start
    void CloseInternal() override;     // the reset, then no NPC window in use
    void Destroy() override;           // the pickers, the controls and both block sprites
    void Create(int nValue) override;
    void OnDie() override { Close(false); }
    void OnExtraClose() override { Close(false); }
    void PlayOpenSound() override {}
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { Close(false); }
    bool OnLButtonUp(CsPoint kPos) override;  // picks an item up
    bool OnRButtonUp(CsPoint kPos) override;  // takes an item out into the bag
    bool OnDropIcon(int nKind, int nPos, int nCount) override;
    bool OnEscape() override;  // closes with sound

    // --- IUIContentObserver (the window reads the model every frame instead) ---
    void Notify(const int&, ContentsStream&) override {}

    // --- what other code calls ---
    // The warehouse NPC the talk menu opened the window for.
    void SetNpc(CNpc* pNpc) { m_pNpc = pNpc; }
    // The tamer's position where a portable warehouse item opened the window.
    void SetOpenPos(float x, float y)
    {
        m_fOpenX = x;
        m_fOpenY = y;
    }
    // The bag's right click (target -1, count 0) and drops from the bag: the store rule inventory to
    // warehouse; with target -1 the first free warehouse slot, else the first free shared one, else 11037.
    void StoreFromInventory(int nIndex, int nTarget, int nCount);

    // --- state ---
    WareHouseContents* GetContents() const { return m_kContents; }
    CNpc* GetNpc() const { return m_pNpc; }
    float GetOpenX() const { return m_fOpenX; }
    float GetOpenY() const { return m_fOpenY; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetSortButton() const { return m_pSort; }
    cButton* GetShareSortButton() const { return m_pShareSort; }
    cScrollBar* GetScrollBar() const { return m_pScroll; }
    // Null outside the grids.
    sSLOT_RECT* GetSlot(int nSlot);
    sSLOT_RECT* GetShareSlot(int nSlot);
    // The warehouse index a visible slot shows (the scroll position's row first).
    int WarehouseIndexOf(int nSlot) const;
    // What a visible warehouse slot draws: an item, the veil over an item beyond the size, the block
    // sprite, or nothing of these.
    enum eSLOT_LOOK : int { LOOK_OPEN = 0, LOOK_VEILED = 1, LOOK_BLOCKED = 2 };
    eSLOT_LOOK LookOf(int nSlot) const;

private:
    // A slot of either grid: the store (0 warehouse, 1 shared), its index there and its rectangle.
    struct sHIT
    {
        int nStore = -1;
        int nIndex = -1;
        sSLOT_RECT* pSlot = nullptr;
    };

    // --- frame (cWarehouse.cpp) ---
    // The NPC range, the item position and the partner's battle; true when the window closed.
    bool CheckDistance();
    void UpdateSortButtons();

    // --- mouse (cWarehouse_mouse.cpp) ---
    // Both grids' slot states, then the hovered item's tooltip; true when a slot was hit.
    bool UpdateSlots();
    void StartDrag();
    // A store slot's item onto the cursor, or into the Shift picker; 10004 for a waiting position.
    void PickUp(const sHIT& kHit);
    // The n-th slot of the sequence (70 visible warehouse slots, then 14 shared ones).
    sHIT SlotOfSequence(int n);

    // --- items (cWarehouse_store.cpp) ---
    // Sends one store rule's move: source and target positions, the count the icon carries.
    void StoreRule(int32_t nSource, int32_t nTarget, int nCount);
    // The first free slot's position of the target's store; -1 (after 11037) for none.
    int32_t FirstFreeOf(int32_t nTarget) const;

    const cItemData* ItemAt(int nStore, int nIndex) const;
    static int32_t Position(int nStore, int nIndex);

    ContentsBinding<WareHouseContents> m_kContents{this, {}};
    std::unique_ptr<cSprite> m_pBlock; // owned: a slot beyond the size
    std::unique_ptr<cSprite> m_pVeil;  // owned: over an item beyond the size
    cButton* m_pClose = nullptr;
    cScrollBar* m_pScroll = nullptr;
    cButton* m_pSort = nullptr;
    cButton* m_pShareSort = nullptr;
    CNpc* m_pNpc = nullptr;
    float m_fOpenX = 0.0f;
    float m_fOpenY = 0.0f;
    std::array<sSLOT_RECT, kVisibleSlots> m_aSlot{};
    std::array<sSLOT_RECT, kShareSlots> m_aShareSlot{};
};
