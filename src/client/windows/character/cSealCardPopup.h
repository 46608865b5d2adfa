#pragma once
// The frame the seal card unsealing popup (139) and resealing popup (140) share: a 317 x 247 window in the
// middle of the screen with a close button, an OK button and two item slots, slot 0 the seal cards and
// slot 1 the item the action consumes (one per started 50 cards). A slot draws its item's icon, its hover
// mask and a label under it; hovering it shows the item tooltip (kind 1) with the popup's type. The popup
// locks the inventory kinds it shows while it is open and releases exactly those when it closes, so the
// positions other windows keep locked stay locked.

#include "client/table/cItemData.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cButton;

class cSealCardPopup : public cBaseWindow
{
public:
    static constexpr int kWidth = 317;
    static constexpr int kHeight = 247;
    static constexpr int kCardsPerItem = 50;   // one consumed item per started 50 cards
    static constexpr int32_t kCardType = 190;
    static constexpr int32_t kCardSubType = 0;
    static constexpr int kMsgBusy = 10004;
    static constexpr int kMsgShortage = 30650;
    static constexpr float kWhite = 0.98f;
    static constexpr float kRed[3] = {0.98f, 0.1f, 0.1f};

    enum eSLOT : int { SLOT_CARDS = 0, SLOT_ITEM = 1, SLOT_COUNT = 2 };

    // One item slot: hover area and places (window-local; -1 before Create), the item shown, its label.
    struct sItemSlot
    {
        CsRect kRect{};
        int32_t nState = 0;  // 0 normal, 2 hovered (the mask is drawn once, then 0)
        cItemData kItem{};
        std::unique_ptr<cText> pLabel;
        float afLabelColour[3] = {kWhite, kWhite, kWhite};
        CsPoint kLabelPos{-1, -1};
        CsPoint kIconPos{-1, -1};
        bool HasItem() const { return kItem.m_nType != 0; }
    };


    ~cSealCardPopup() override;  // a popup still open releases its locks

    // The items a number of cards needs: one per started 50 (0 for none).
    static int32_t NeededItems(int32_t nCards);

    // --- cBaseWindow ---
    bool BindContents() override { return true; }
    void CloseInternal() override { ResetWindow(); }
    void Destroy() override;  // the script controls, the locks, the slots and counts
    void Update(float* pfElapsed) override;
    // The base pass; the close button closes with sound, OK runs OnOk, otherwise the hover test.
    int Update_ForMouse() override;
    int Update_ForMouse_Disable() override { return Update_ForMouse(); }
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { Close(false); }
    void ResetChildPosition() override;

    // --- queries ---
    const sItemSlot& GetSlot(int nSlot) const { return m_akSlot[nSlot]; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetOkButton() const { return m_pOk; }
    int32_t GetNeededCount() const { return m_nNeeded; }
    int32_t GetOwnedCount() const { return m_nOwned; }
    bool HasConsumedItem() const { return m_bHasItem != 0; }
    // The label's text of a slot (empty without one).
    std::wstring GetLabelText(int nSlot) const;

protected:
    cSealCardPopup() = default;

    // The background, title band, buttons and slot places; after BeginCreate.
    void CreateFrame();
    // OK was clicked.
    virtual void OnOk() = 0;
    // The title: the dictionary's text of the Korean format with the item's name.
    void SetTitleWithName(const wchar_t* szFormat, uint32_t nItemID);
    // Slot 0's label: the card count; slot 1's: the needed count.
    void SetCardCountLabel(int32_t nCount);
    void SetNeededLabel(int32_t nNeeded);
    // The sound of an item placed in a slot.
    static void PlayPlaceSound();
    // The slot's label replaced by a new one of the text, in the slot's label colour.
    void SetSlotLabel(int nSlot, const std::wstring& strText);
    void SetSlotLabelColour(int nSlot, const float (&afColour)[3]);
    // Slot 1 shows one of the first item of the kind in the item table (rate 100, flag 1) with a red label.
    void ShowPlaceholder(int32_t nType, int32_t nSubType);
    // Locks the inventory's items of the kind and remembers it for the release.
    void LockKind(int32_t nType, int32_t nSubType);
    // The kinds this popup locked, released; the slots emptied, their labels deleted, the counts 0.
    void ReleaseAndClear();


    // The item name of an id, of a slot's item (empty without a record).
    static std::wstring ItemName(uint32_t nItemID);
    std::wstring SlotItemName(int nSlot) const { return ItemName(m_akSlot[nSlot].kItem.GetId()); }
    // Message 30650 with the name of slot 1's item.
    void PrintShortage() const;

    sItemSlot m_akSlot[SLOT_COUNT];
    cButton* m_pClose = nullptr;
    cButton* m_pOk = nullptr;
    int32_t m_nNeeded = 0;   // items needed; -1 once the unsealing found a shortage
    int32_t m_nOwned = 0;    // items of the consumed type in the inventory
    uint8_t m_bHasItem = 0;  // the inventory holds a consumed item

private:
    // The hover test over both slots (tooltip kind 1, value1 = the window type); without a hovered slot a
    // press in the top band of 30 pixels starts moving the window.
    void HoverOrMove();
    void RenderSlot(sItemSlot& kSlot);
    std::vector<int32_t> m_kLockedKinds;  // type x 100 + subtype
};
