#pragma once
// The centre bar (window type 10, sub id and open value 0 the left pad, 1 the right pad): two small pads
// of six item slots beside the player's character, for items used often in fights. Its twelve entries,
// the shown flag and the frame opacity live in the settings' centre-bar record (entries 0-5 the left pad,
// 6-11 the right), which outlives the windows. While the centre bar is switched off (the extra quick-slot
// bar's switch) the pads draw nothing and take no input, so clicks reach the world. Anchored to the
// screen centre; not movable. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/shell/cResist_records.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/hud/cQuickSlot.h"

#include <array>
#include <cstdint>

class cSprite;

class cCenterbar : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_CENTERBAR;
    static constexpr int kPadSlots = 6;
    enum ePAD : int { PAD_LEFT = 0, PAD_RIGHT = 1, PAD_COUNT };
    // Slot states: the quick slots' (0 normal, 1 disabled, 2 mouse over, 3 pressed left, 4 pressed right).
    using eSLOT_STATE = cQuickSlot::eSLOT_STATE;
    using enum cQuickSlot::eSLOT_STATE;
    static constexpr float kHeldIconAlpha = 0.7f;
    static constexpr int kMaskUnusable = 4;

    cCenterbar() = default;
    ~cCenterbar() override;

    // --- slots of the window base; each does nothing while the centre bar is off ---
    int GetWindowType() const override { return kWindowType; }
    void OnMouseOutWindow() override;  // the drag check
    void Destroy() override;           // also the slot states
    void Create(int nValue) override;
    void Update(float* /*pfElapsed*/) override {}
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnLButtonUp(CsPoint kPos) override;
    bool OnRButtonUp(CsPoint kPos) override;  // the left-click hook
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool IsInWindow(CsPoint kPoint) const override;

    // Every entry's count becomes what the player holds of its item; an entry whose count is 0 becomes
    // empty. Run by the player data's count refresh after item changes.
    static void RefreshCounts();
    // Item types the pads take from the inventory.
    static bool IsAllowedItemType(int32_t nType);
    // The settings' shown flag.
    static bool IsOn();

    int GetPad() const { return m_nPad; }
    // The settings' entry of a slot of this pad; null outside 0-5 or without settings.
    sQUICKSLOT::sENTRY* GetEntry(int nSlot) const;
    // A slot holds an item (the entry's type is 1).
    bool IsFilled(int nSlot) const;
    sSLOT_RECT& GetSlot(int nSlot) { return m_aSlot[static_cast<size_t>(nSlot)]; }
    // The frames' opacity now: the settings' value, or 0.7 while the cursor holds an icon.
    static float FrameAlpha();

private:
    CsPoint WindowPoint() const;
    int SlotAt(CsPoint kWindowPoint) const;
    void CheckDragOut();
    void Hold(int nSlot, uint32_t nType, uint32_t nId);
    void RenderSlot(int nSlot);

    int m_nPad = PAD_LEFT;
    std::array<sSLOT_RECT, kPadSlots> m_aSlot{};
    cSprite* m_pFrame = nullptr;  // owned
};
