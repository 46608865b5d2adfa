#pragma once
// The egg sale window (type 57, "OvrelSell"): a stack of eggs (kinds 91-93 with a sale price) placed in its
// slot shows the price of the whole stack; Start runs a 1.5 s bar and sends one sale request (3923) for the
// stack, and the answer (event 148 to the egg trade model, then OnSaleResult) returns the window to idle.
// There is no room test and no help arrow. Shared behaviour: cOvrelWindow.h.

#include "client/network/port/WindowTypes.h"
#include "client/windows/character/cOvrelWindow.h"

#include <array>
#include <cstdint>

class cInventoryItemTaker;

class cOvrel_Sell final : public cOvrelWindow
{
public:
    static constexpr int kWindowType = WT_OVREL_SELL;
    // RegisterWindow's role: the bag's item taker while this window is shown (OvrelWindows.cpp).
    static cInventoryItemTaker* ItemTaker();
    static constexpr int kHeight = 146;
    static constexpr int kPortableSubType = 5;
    // The egg kinds (item type / 100), in the order the automatic search prefers them.
    static constexpr std::array<int, 3> kEggKinds = {91, 92, 93};
    // The sale restrictions (the item's grade) the egg trader refuses.
    static constexpr std::array<uint16_t, 2> kUnsoldGrades = {10, 13};
    // Messages.
    static constexpr int kMsgNotSellable = 11001;
    static constexpr int kMsgRefused = 20081;  // the item's name

    cOvrel_Sell();

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;

    // --- cOvrelWindow ---
    // Kind 91 first, then 92, then 93; kind 91 skips the slot just before the search position.
    int32_t AutoSearch() override;

    void StartSale();
    // The server's answer (after event 148): the window works again and goes idle.
    void OnSaleResult();
    // Whether an item of the id is an egg the trader buys (a sale price and an egg kind).
    static bool IsSellable(uint32_t nItemID);

private:
    bool TakesItem(uint32_t nItemID) const override { return IsSellable(nItemID); }
    int NotTakenCode() const override { return kMsgNotSellable; } // no sale price, or another kind
    void LockSlot(int32_t nIndex) override;
    void UnlockSlot() override;
    void ShowRegistered() override;
    void OnIdle(bool bWasRunning) override;
    void OnStartButton() override;
    bool SendRequest() override;
};
