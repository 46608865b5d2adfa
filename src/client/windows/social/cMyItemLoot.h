#pragma once
// The player's own loot notices (type 19, "MyItemLoot"): one line near the bottom centre of the screen.

#include "client/network/port/WindowTypes.h"
#include "client/windows/social/cBaseLoot.h"

class cMyItemLoot : public cBaseLoot
{
public:
    static constexpr int kWindowType = WT_MY_ITEM_LOOT;
    static constexpr const char* kWindowName = "MyItemLoot";

    cMyItemLoot(); // notification 11

    int GetWindowType() const override { return kWindowType; }
    // The window and the player's own line (in a party), on every call.
    void Create(int nValue) override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
};
