#pragma once
// The buff rows (window type 17, sub ids 0-3): the buffs and debuffs of one character as small icons
// with a frame, the time left under each, a clock wedge filling as the time runs out, a hover tooltip
// and a cancel prompt on click. Sub 0 shows the player's tamer (with the effects of the selected
// encyclopedia deck), sub 1 the partner, sub 2 the tamer's third kind of buffs in a row above the quick
// slots, sub 3 the current target (small icons, no labels). The window owns nothing of the list it
// shows. A row longer than its capacity shows an arrow that opens an overflow panel with the rest.
// The debuff row has no overflow: debuffs beyond the capacity are not drawn. Main thread only.
//
// Files: cBuffInfo.cpp (life, update, mouse, click), cBuffInfo_render.cpp (drawing and deck effects).

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cButton.h"
#include "client/ui/cImage.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cText.h"
#include "client/world/skills/cBuffList.h"

#include <cstdint>
#include <memory>
#include <vector>

class cBuffInfo : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_BUFF_INFO;
    enum eSUB : int { SUB_TAMER = 0, SUB_PARTNER = 1, SUB_THIRD = 2, SUB_TARGET = 3, SUB_COUNT };
    static constexpr uint32_t kNoDeck = 0x80000000u;
    static constexpr uint32_t kBattleEndBuff = 40148;
    static constexpr int kCancelBox = 30451;
    static constexpr int kSlotPitch = 32;  // the background and panel pitch
    static constexpr int kArrowPitch = 29;
    static constexpr int kFrameCell = 24;
    static constexpr int kDeckEffectCount = 3;

    cBuffInfo() = default;
    ~cBuffInfo() override;

    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override;  // forgets the list
    void Destroy() override;
    void Create(int nKind) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnRButtonUp(CsPoint kPos) override;  // the cancel prompt of a cancellable buff

    // Shows the list (null: hides the window, which keeps its panels).
    void SetBuff(cBuffList* pList);
    cBuffList* GetBuffList() const { return m_pList; }
    // Sub 0: the selected deck's effects from slot position nFirst on, at the offsets from the window.
    void RenderDeckEffects(int nFirst, int nIconWidth, int nIconHeight, int nOffsetX, int nOffsetY);
    // Sub 0: the tooltip of deck effect nIndex drawn at slot position nPos; false (nothing shown) without
    // a selected deck, another sub, no effect id or the mouse outside.
    bool ShowDeckEffectTooltip(int nPos, int nIndex, int nOffsetX, int nOffsetY);
    // The sub-2 row's y offset: minus the row lift, 18 more when equipment slot 11 holds an item.
    int GetRowLift() const;
    // The lift follows the settings' extra quick-slot flag: the bar's height while it is open, else 0.
    // Read when the row is made and again whenever the quick slots open or close the bar.
    void RefreshRowLift();
    void SetRowLift(int nLift) { m_nRowLift = nLift; }

    // --- queries ---
    int GetKind() const { return m_nKind; }
    int GetCapacity() const { return m_nCapacity; }
    int GetPitch() const { return m_nPitch; }
    int GetShownSlots() const { return m_nShownSlots; }
    bool IsPanelOpen(int nPanel) const;
    // The arrow of the buff row is drawn (more buffs than the capacity, or sub 0 with a deck).
    bool IsArrowShown() const;
    CsPoint GetArrowPos() const;        // window-relative
    CsPoint GetPanelSize() const;       // the buff row's panel as last sized
    const std::vector<CsPoint>& GetDrawnIcons() const { return m_kDrawnIcons; }  // last Render, window-relative
    const std::vector<CsPoint>& GetDrawnDeckIcons() const { return m_kDrawnDeck; }
    const std::vector<int>& GetDrawnShades() const { return m_kDrawnShades; }    // icons shaded (index in drawn)
    cButton* GetArrowInUse(int nPanel) const;

    // The selected encyclopedia deck (event 161), kNoDeck without one.
    static uint32_t SelectedDeck();
    // The icon sheet of a buff-row icon id.
    static int IconSheet(int nIconId);
    // The time label of an entry (seconds left, -1 without end) in sub nKind; false: no label.
    static bool FormatTimeLabel(int32_t nRemain, int nKind, wchar_t* szBuffer, size_t nSize);
    // The buff's skill shades the icon: apply kind 42, 44 or 47 with a threshold below the partner's
    // health fraction.
    static bool IsShaded(const CsBuffMng::sBUFF_INFO* pBuff, float fPartnerFraction);

private:
    struct sPANEL
    {
        cButton* pArrow = nullptr;  // the right or the left arrow, not owned
        std::unique_ptr<cPopUp> pPanel;
        bool bOpen = false;
    };

    const cBuffList::BuffList* BuffRow() const;  // the buffs, or the third kind for sub 2
    void RemoveBattleEndBuff();
    int DeckSlots() const;          // 3 for sub 0 with a selected deck
    int ActiveDeckEffects() const;  // effects 0-2 that event 164 answers non-zero
    void RenderEntry(const cBuffList::sBUFF& kEntry, int x, int y, int nFrameCell, int nSheet, bool bCount, bool bLabel,
                     int nFull);
    void RenderClock(int x, int y, int32_t nRemain, int nFull);
    // The entry of the rectangle (slot position in the row, or null).
    bool InSlot(CsPoint kLocal, int x, int y) const;
    void ShowBuffTooltip(const cBuffList::sBUFF& kEntry, int x, int y, int nMainId);

    int m_nKind = 0;
    cBuffList* m_pList = nullptr;  // not owned
    int m_nCapacity = 0;
    int m_nPitch = 29;
    int m_nDebuffOffset = 37;
    int m_nIconSize = 20;
    bool m_bTimeText = true;
    std::unique_ptr<cImage> m_pFrameImage; // owned, like the time text, the arrows and the panels
    std::unique_ptr<cText> m_pTimeText;
    std::unique_ptr<cButton> m_pRightArrow;
    std::unique_ptr<cButton> m_pLeftArrow;
    std::vector<sPANEL> m_kPanels;
    int m_nShownSlots = 0;
    int m_nRowLift = 0;
    CsPoint m_ptPos;
    CsPoint m_ptPanelSize;
    std::vector<CsPoint> m_kDrawnIcons;
    std::vector<CsPoint> m_kDrawnDeck;
    std::vector<int> m_kDrawnShades;
};
