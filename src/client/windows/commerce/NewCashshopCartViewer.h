#pragma once
// The cash shop's cart strip: the model's 12 cart slots as two rows of six icon cells, the cell id being
// the slot. A slot shows the icon of its product while the catalogue knows the product; an unknown one
// stays empty and can be neither bought nor removed here. The strip is filled at creation and follows
// the model's notifications 9 (slot, product: shown) and 10 (slot: emptied). A second click on the
// selected cell buys that product (AddToPurchase, origin 3), a right click takes it out of the cart
// (RemoveCartSlot, which answers with 10).

#include "client/ui/CUSTOMDATA.h"
#include "client/windows/commerce/ItemViewer.h"
#include "client/windows/commerce/NewCashshopContents.h"

#include <map>

class cGridListBox;
class cGridListBoxItem;
class cSprite;
namespace UI {
class UIEventMng;
}

class NewCashshopCartViewer : public ItemViewer
{
public:
    static constexpr int kCellSize = 50;
    static constexpr int kIconSize = 46;

    // A cell's user data: the product in the slot, 0 while the slot shows nothing.
    struct CartItemInfo : public CUSTOMDATA
    {
        int nProductID = 0;
    };
    // What the viewer keeps of a slot (the cell owns the icon).
    struct sCartSlot
    {
        int nSlot = 0;
        cGridListBoxItem* pCell = nullptr;
        cSprite* pIcon = nullptr;
    };

    NewCashshopCartViewer(); // binds the model for notifications 9 and 10
    ~NewCashshopCartViewer() override;


    // --- cScriptUI ---
    void DeleteScript() override; // the slot map first, then the controls

    // --- NewCashshopPanel ---
    void Create(cWindow* pParent) override;
    // 1 when the cursor lies over the strip.
    int Update_ForMouse() override;

    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    cGridListBox* GetStrip() const { return m_pStrip; }
    // Null for a slot the strip has no cell of.
    const sCartSlot* GetSlot(int nSlot) const;
    // The product a slot's cell carries; 0 for an empty or unknown slot.
    int GetSlotProduct(int nSlot) const;

private:
    void Fill();
    // The slot shows the product when the catalogue knows it.
    void ShowProduct(sCartSlot& kSlot, int nProductID);
    void OnSelectSame(UI::UIEventMng* pSender, void* pArgument);
    void OnRightClick(UI::UIEventMng* pSender, void* pArgument);

    cGridListBox* m_pStrip = nullptr;
    std::map<int, sCartSlot> m_kSlots;
};
