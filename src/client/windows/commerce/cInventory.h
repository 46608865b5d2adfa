#pragma once
// The bag window (type 50, "Inventory"): one window per bag, opened with the bag index as sub id and open
// value. Bag n shows the 21 inventory slots from 21 n in three rows of seven; slots at or beyond the open
// slot count show closed. Bag 0, the main bag, adds the player's money and the sort button.
//
// The window is the hub of item handling: it starts item drags on the cursor (a whole stack, or a count
// chosen in the split picker while Shift alone is held), takes drops from the other item containers, and
// hands a right-clicked item to the window in use (InventoryItemRoute.h) or uses it. It also hosts the
// two rename dialogs the rename items open. It has no model: it reads the player data every frame and
// changes it only through the player data's operations.
//
// The window manager makes each bag once and keeps it: closing destroys the controls but keeps the
// window, so a bag reopens where the player left it.
//
// Files: cInventory.cpp (building, life, drawing), cInventory_mouse.cpp (the mouse pass, slot states,
// drags, the sort button), cInventory_items.cpp (drops and right clicks).

#include "client/network/port/WindowTypes.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cSprite.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/system/cMoneyIF.h"

#include <array>
#include <cstdint>
#include <memory>

class cButton;
struct cItemData;

class cInventory : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_INVENTORY;
    static constexpr int kSlotCount = 21;  // slots of one bag
    static constexpr int kColumns = 7;
    static constexpr int kSlotSize = 32;
    static constexpr int kSlotStep = 36;
    static constexpr CsPoint kFirstSlot{9, 33};  // slot 0's top-left corner in the window
    static constexpr int kWidth = 266;
    static constexpr int kMainHeight = 174;
    static constexpr int kSubHeight = 148;
    static constexpr int kTitleStripHeight = 28;
    static constexpr CsPoint kMoneyAt{112, 150};
    static constexpr CsPoint kSortAt{12, 150};
    static constexpr int kSortSize = 20;
    static constexpr CsPoint kCloseAt{245, 6};
    static constexpr float kVeilAlpha = 0.6f;
    // First placement, from the screen's right and bottom edges.
    static constexpr int kRightOffset = 324;
    static constexpr int kMainBottomOffset = 668;
    static constexpr int kSubBottomOffset = 642;
    static constexpr int kSubStep = 148;
    // Item types drawn without their count.
    static constexpr uint16_t kUncountedTypes[] = {88, 172};

    // Windows that hold the bags disabled while they are open: the extra evolution window, the NPC talk
    // and the quest completion.
    static constexpr int kHoldingWindows[] = {146, 54, 60};
    // The naming dialogs a bag owns: the partner's and the tamer's rename.
    static constexpr int kPartnerNaming = 115;
    static constexpr int kTamerNaming = 116;

    // Messages.
    static constexpr int kMsgPositionBusy = 10004;
    static constexpr int kMsgWrongIcon = 11014;
    static constexpr int kMsgTradeOpen = 30028;
    static constexpr int kMsgConfirmStartBound = 30176;   // the item's time starts with this use
    static constexpr int kMsgConfirmStartFree = 30177;

    cInventory();

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void OnMouseOutWindow() override;  // the base behaviour, then the drag start
    // Deletes the bag's dialogs, the controls, the money widget and both closed-slot sprites.
    void Destroy() override;
    // The placement and the slots the first time; the controls at every opening.
    void Create(int nBag) override;
    // Refused while the window is disabled (after window 146, 54 or 60 gave the enable flag back); else
    // the controls go and the window is hidden but kept.
    bool Close(bool bSound = true) override;
    void PlayOpenSound() override;
    void PlayCloseSound() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override;  // the bag's dialogs go
    bool OnLButtonUp(CsPoint kPos) override;
    bool OnRButtonUp(CsPoint kPos) override;
    bool OnDropIcon(int nKind, int nPos, int nCount) override;
    bool OnEscape() override;  // closes with sound

    // --- what other code calls ---
    // The rename dialogs, owned by this bag at the screen centre, keeping the rename item's index.
    void OpenTamerNameDialog(int nIndex);
    void OpenPelkoNameDialog(int nIndex);
    // A slot's top-left corner on the screen; (0, 0) outside 0-20.
    CsPoint GetSlotScreenPos(int nSlot) const;

    // --- state ---
    int GetBag() const { return m_nBag; }
    int GetFirstSlot() const { return m_nFirstSlot; }
    bool IsMainBag() const { return m_nBag == 0; }
    // Null outside 0-20.
    sSLOT_RECT* GetSlot(int nSlot);
    // The inventory slot of one of the bag's slots is beyond the open slot count.
    bool IsClosedSlot(int nSlot) const;
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetSortButton() const { return m_pSort; }
    cMoneyIF* GetMoney() const { return m_pMoney.get(); }

private:
    // --- mouse (cInventory_mouse.cpp) ---
    // The slot states for the cursor's state, then the tooltips of the hovered item; whether a slot was hit.
    bool UpdateSlots();
    void ShowTooltips(int nSlot);
    // A stack pressed and dragged out of its slot goes onto the cursor.
    void StartDrag();
    // The item of a slot onto the cursor (or into the split picker); 10004 for a waiting position.
    void PickUp(int nSlot);
    void UpdateSortButton();
    // --- items (cInventory_items.cpp) ---
    void UseItem(int nIndex);
    // The right click's default: the item's time asks first when it has not started, else it is used.
    void UseOrConfirm(int nIndex);
    bool DropInto(int nSlot, int nKind, int nPos, int nCount);

    // The slot under a window point, -1 for none.
    int SlotAt(CsPoint kWindowPoint) const;
    // State 0, except a held slot.
    void ResetSlot(int nSlot);
    // The player's item in one of the bag's slots (null without player data or an empty slot).
    cItemData* ItemIn(int nSlot) const;
    void DeleteDialogs();
    void DeleteNamingDialogs();
    void OpenNameDialog(int nPurpose, int nOther, int nIndex);

    int m_nBag = 0;
    int m_nFirstSlot = 0;
    std::array<sSLOT_RECT, kSlotCount> m_aSlot{};  // window coordinates
    std::unique_ptr<cMoneyIF> m_pMoney;            // owned; the main bag's
    std::unique_ptr<cSprite> m_pBlock;             // owned: an empty closed slot
    std::unique_ptr<cSprite> m_pVeil;              // owned: over an item in a closed slot
    cButton* m_pClose = nullptr;     // the control list's
    cButton* m_pSort = nullptr;      // the control list's; the main bag's
};
