#pragma once
// The other members' loot notices (type 18, "PartyItemLoot"), right of the party window with one line
// per member in the model's member order, the same height and gaps as the party window's frames.

#include "client/network/port/WindowTypes.h"
#include "client/windows/social/cBaseLoot.h"

class cPartyItemLoot : public cBaseLoot
{
public:
    static constexpr int kWindowType = WT_PARTY_ITEM_LOOT;
    static constexpr const char* kWindowName = "PartyItemLoot";

    cPartyItemLoot(); // notifications 3, 7, 8 and 10

    int GetWindowType() const override { return kWindowType; }
    // The window and a line per member, on every call.
    void Create(int nValue) override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
};
