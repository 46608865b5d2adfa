#pragma once
// The cash storage window (type 176, "NewCashWarehouse"): what was bought in the cash shop waits here, as
// a 7 x 7 grid of item icons over the cash shop model's storage slots (content 42), until the player
// takes it into the bag with a right click (the model asks 20031/20032 or refuses with 11015). A button
// asks the server for the list again (the model keeps its 11 s and waiting gate), another opens the
// shop. The model opens and closes the window (its storage toggle).
//
// It closes itself (through the model's toggle, with message 20091) while an NPC window is open or the
// player's partner fights, the rule the gift storage window keeps. It is dragged by its top 28 pixels.
//
// Notifications: 8 the list (every cell again), 15 a slot taken out (that cell's icon hidden; a right
// click on it then does nothing).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/NewCashshopContents.h"

#include <cstdint>

class cButton;
class cGridListBox;
class cGridListBoxItem;
namespace UI {
class UIEventMng;
}

class NewCashshopStorageViewer : public cBaseWindow, public IUIContentObserver<NewCashshopContents>
{
public:
    static constexpr int kWindowType = WT_CASHSHOP_STORAGE;
    static constexpr CsPoint kDesignAt{150, 150};
    static constexpr int kWidth = 266;
    static constexpr int kHeight = 356;
    static constexpr CsPoint kGridAt{7, 37};
    static constexpr int kColumns = 7;
    static constexpr int kCellStep = 36;
    static constexpr int kIconSize = 32;
    static constexpr int kTitleStripHeight = 28;
    static constexpr int kTooltipWidth = 310;
    static constexpr int kMsgNpcOrBattle = 20091;

    // The item id (17 bits) of a cell's slot; 0 for an empty slot.
    struct StorageItemInfo : public CUSTOMDATA
    {
        explicit StorageItemInfo(uint32_t nItemIDIn) : nItemID(nItemIDIn) {}
        uint32_t nItemID = 0;
    };

    NewCashshopStorageViewer() = default;
    ~NewCashshopStorageViewer() override;

    // --- cBaseWindow ---
    bool BindContents() override; // the model, observed for notifications 8 and 15
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override; // the controls, then the observer
    void Create(int nValue) override;
    // Closed through the model (20091) while an NPC window is open or the partner fights; else dragged.
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // Every storage slot that exists as a cell (id = its index), its icon hidden for an empty slot.
    void FillSlots();
    // The cell of the index again from its slot.
    void UpdateSlot(int nIndex);
    // The take-out question for the cell's item (nothing for a disabled or empty cell).
    void OnSlotRightClick(const cGridListBoxItem* pCell);

    // --- what tests read ---
    cGridListBox* GetGrid() const { return m_pGrid; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetRefreshButton() const { return m_pRefresh; }
    cButton* GetShopButton() const { return m_pShop; }
    NewCashshopContents* GetModel() const { return m_kModel.Get(); }
    // The item icon element of the cell of that id; null without one.
    cString::sICON* GetCellIcon(int nIndex) const;

private:
    // The buttons; true when one took the mouse (the pass ends).
    bool ButtonsTakeMouse();
    // The grid under the cursor: its own mouse and the hovered item's tooltip; false when not over it.
    bool GridTakesMouse();
    void OnGridRightClick(UI::UIEventMng* pSender, void* pArgument);

    ContentsBinding<NewCashshopContents> m_kModel{
        this, {NewCashshopContents::NOTIFY_STORAGE_LIST, NewCashshopContents::NOTIFY_STORAGE_SLOT_CLEARED}};
    cGridListBox* m_pGrid = nullptr;
    cButton* m_pClose = nullptr;
    cButton* m_pRefresh = nullptr;
    cButton* m_pShop = nullptr;
};
