#pragma once
// The seal card unsealing popup (type 139, "CardIdentify"): registers a stack of seal cards (item type 190)
// from the inventory into the seal collection, consuming one unseal item (type 191, subtype 1) per started
// 50 cards. Using a seal card opens it with the stack's inventory index. OK asks the seal model (event 233),
// whose box 30656 confirms (Confirm); the request (kind 42, packet 3971) completes at once (Complete), after
// which the request table closes the popup.

#include "client/network/port/WindowTypes.h"
#include "client/windows/character/cSealCardPopup.h"

class cCardIdentify : public cSealCardPopup
{
public:
    static constexpr int kWindowType = WT_CARD_IDENTIFY;
    static constexpr int32_t kUnsealType = 191;
    static constexpr int32_t kUnsealSubType = 1;
    static constexpr int32_t kRequestKind = 42;
    static constexpr int kMsgApplied = 30652;

    cCardIdentify() = default;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nInvenIndex) override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;

    // The OK of box 30656: the unseal request (card index, the stack's count, needed items).
    void Confirm();
    // The request's completion: k unseal items taken, the messages, n cards taken from inventory slot i
    // (a stack left empty is cleared) and the collection told (event 230).
    void Complete(int32_t nCardIndex, int32_t nCount, int32_t nNeeded);

    int32_t GetCardIndex() const { return m_nCardIndex; }

protected:
    void OnOk() override;

private:
    // Shows the item of the inventory slot in its slot by its type, locking its kind.
    void PlaceItem(int32_t nInvenIndex);
    // The unseal items owned over the whole item type against the needed count.
    void CheckCount(uint16_t nItemType);

    int32_t m_nCardIndex = 0;
};
