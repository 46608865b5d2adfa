#pragma once
// A mercenary slot (window type 6, sub ids 0-2) below the partner frame: the small portrait of one
// stored creature the player can call in, greyed while the partner is dead (unless the player holds a
// battle tag), locked while the slot's mercenary place is not opened. Hovering names the creature; a
// left click opens the mercenary menu. Not movable, not anchored. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cSprite.h"

#include <cstdint>
#include <memory>

class cTacticsWindow : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_TACTICS;
    static constexpr int SLOT_COUNT = 3;

    cTacticsWindow() = default;
    ~cTacticsWindow() override;

    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nSlot) override;  // the open value is the slot index
    void Update(float* pfElapsed) override { (void)pfElapsed; }
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnLButtonUp(CsPoint kPos) override;  // the mercenary menu

    // Shows the creature (0: none): its portrait from the creature's model, the flags cleared.
    void SetTactics(uint32_t nCreatureID);
    // Greys the portrait (the partner is dead).
    void SetDimmed();
    void SetActive(bool bActive) { m_bActive = bActive; }
    // Draws the creature's portrait in the screen rectangle (the icon renderer's mercenary slot icons);
    // false without one.
    bool RenderPortraitAt(int x, int y, int nWidth, int nHeight);

    int GetSlot() const { return m_nSlot; }
    uint32_t GetCreatureID() const { return m_nCreatureID; }
    bool IsDimmed() const { return m_bDimmed; }
    cSprite* GetPortrait() const { return m_pPortrait.get(); }
    // What Render draws over the slot: the lock (the place is not opened) or the dead mask.
    bool IsLocked() const;
    bool ShowsDeadMask() const;

private:
    int m_nSlot = 0;
    uint32_t m_nCreatureID = 0;
    std::unique_ptr<cSprite> m_pPortrait; // owned, like the three overlays
    bool m_bActive = false;
    bool m_bDimmed = false;
    bool m_bMenuReady = false;
    std::unique_ptr<cSprite> m_pActiveFrame;
    std::unique_ptr<cSprite> m_pDeadMask;
    std::unique_ptr<cSprite> m_pLock;
};
