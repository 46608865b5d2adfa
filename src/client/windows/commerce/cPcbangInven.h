#pragma once
// The PC-room bag (type 51, "PcbangInven"): the seven items the game server lends a player who plays from
// a PC room, kept in the player data beside the PC-room flag (cData_PcRoom); the window holds no items of
// its own and shows slot n of the player data in its slot n. A left or right click on an item asks the
// server to move it into the inventory (3942) and clears the lent record at once; the inventory gets the
// item with the server's answer. Items cannot be dragged out of it and nothing can be dropped on it.
//
// Opened by the server's PC-room list (3941) and closed by its close button, Esc, or with the bags when
// they are toggled closed while the PC-room flag is set. The window manager keeps it between openings:
// its place and its slots are set up at the first opening only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/world/playerdata/cData_PcRoom.h"

#include <array>
#include <cstdint>

class cButton;
struct cItemData;

class cPcbangInven : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_PCROOM_INVENTORY;
    static constexpr int kSlotCount = cData_PcRoom::kItemCount;
    static constexpr int kWidth = 266;
    static constexpr int kHeight = 73;
    static constexpr int kRightOffset = 324;  // the first place: screen width - 324, screen height - 191
    static constexpr int kBottomOffset = 191;
    static constexpr CsPoint kFirstSlot{9, 33};
    static constexpr int kSlotStep = 36;
    static constexpr int kSlotSize = 32;
    static constexpr int kTitleStripHeight = 28;
    static constexpr int kMsgNoRoom = 11015;

    cPcbangInven() = default;
    ~cPcbangInven() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnLButtonUp(CsPoint kPos) override;  // takes the item of the slot left-pressed and released on
    bool OnRButtonUp(CsPoint kPos) override;  // the same for the right button
    bool OnDropIcon(int, int, int) override { return false; }
    bool OnEscape() override
    {
        Close(true);
        return true;
    }

    // --- operations ---
    // Asks for the item of a PC-room slot: 11015 while the inventory has no empty open slot; otherwise,
    // while the player is in a PC room, 3942 (slot, item id, count) and the slot's record cleared. Nothing
    // goes out, and the record stays, without a game connection or while sends are held back; an empty
    // slot or one outside 0-6 does nothing.
    void TakeItem(int nSlot);

    // --- what tests read ---
    const sSLOT_RECT& GetSlot(int nSlot) const { return m_aSlot[static_cast<size_t>(nSlot)]; }
    // The slot's top-left corner on the screen.
    CsPoint GetSlotScreenPos(int nSlot) const;
    cButton* GetCloseButton() const { return m_pClose; }

private:
    // The lent record of a slot, or null (no player data, an empty record or a slot outside 0-6).
    static cItemData* LentItem(int nSlot);
    // The release of a button over the slots: the slot pressed with that state under the point is taken;
    // every slot is reset. Whether one was taken.
    bool Release(CsPoint kPos, int nPressedState);
    void ShowTooltip(int nSlot);

    std::array<sSLOT_RECT, kSlotCount> m_aSlot{};
    cButton* m_pClose = nullptr;
    bool m_bPlaced = false;
};
