#pragma once
// The seal resealing popup (type 140, "CardReSeal"): takes registered seals out of the collection as seal
// cards, consuming one reseal item (type 192, subtype 1) per started 50 seals. The seal master window's
// quantity picker opens it and hands it the seal and the count (Setup). OK asks box 30657, whose OK confirms
// (Confirm); the request (kind 43, packet 3972) completes at once (Complete), after which the request table
// closes the popup. The confirmation needs room in the inventory for every card it will make.

#include "client/network/port/WindowTypes.h"
#include "client/windows/character/cSealCardPopup.h"

class cCardReSeal : public cSealCardPopup
{
public:
    static constexpr int kWindowType = WT_CARD_RESEAL;
    static constexpr int32_t kResealType = 192;
    static constexpr int32_t kResealSubType = 1;
    static constexpr int32_t kRequestKind = 43;
    static constexpr int kMsgAsk = 30657;
    static constexpr int kMsgResealed = 30655;
    static constexpr int kMsgNoRoom = 30501;

    cCardReSeal() = default;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;  // the frame only; Setup fills it
    bool OnDropIcon(int, int, int) override { return false; }

    // The seals to reseal: the card stack, the reseal items and the counts shown.
    void Setup(int32_t nSealID, int32_t nCount);
    // The OK of box 30657: with room for every card, the reseal request (seal, count, needed items);
    // otherwise message 30501.
    void Confirm();
    // The request's completion: k reseal items taken, the collection told (event 231), the messages and n
    // cards of the seal made in the inventory.
    void Complete(int32_t nSealID, int32_t nCount, int32_t nNeeded);

protected:
    void OnOk() override;

private:
};
