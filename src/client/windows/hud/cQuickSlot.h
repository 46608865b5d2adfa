#pragma once
// The quick-slot bars (window type 8, sub id and open value 0, 1, 2): three rows of eight slots at the
// bottom of the game screen, each slot an item or a skill used with a click or its key. Bar 0 shows the
// tamer's set, bar 1 the partner's, bar 2 the extra bar of the tamer, which the player opens and closes
// and which carries the switch of the centre bar. The entries belong to the player data (the sets the
// tamer and the partner hold, the extra record kept by the settings); the bars point at them. Entries
// move by drag and drop. Movable, no anchors. Main thread only.
//
// Files: cQuickSlot.cpp (layout, bar 2's buttons, the slide, the mouse pass), cQuickSlot_slots.cpp
// (use, keys, drag and drop), cQuickSlot_render.cpp (drawing and the look of a slot).

#include "client/network/port/WindowTypes.h"
#include "client/shell/cResist.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/world/playerdata/cQuickSlotHolder.h"

#include <array>
#include <cstdint>

class CsC_AvObject;
class cButton;
class cSprite;
class cText;
struct sQUICKSLOT;

// What a bar or a centre-bar pad asks of the player data when a slot is used. The default answers use
// the player data; a test installs a recorder.
class cQuickSlotUse
{
public:
    virtual ~cQuickSlotUse() = default;
    virtual int UseQuickSlot(CsC_AvObject* pOwner, const sQUICKSLOT& kSet, int32_t nEntry);
    virtual void UseItemByPos(int32_t nPos);
};
cQuickSlotUse& GetQuickSlotUse();
// Installs the answers (null: the defaults); returns the ones replaced.
cQuickSlotUse* SetQuickSlotUse(cQuickSlotUse* pUse);

class cQuickSlot : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_QUICK_SLOT;
    static constexpr int kSlotCount = 8;
    static constexpr int kNoBar = 999;
    enum eBAR : int { BAR_TAMER = 0, BAR_PARTNER = 1, BAR_EXTRA = 2, BAR_COUNT };
    // Bar 2's eight entries start at byte 144 of the extra record: its page 2.
    static constexpr int kExtraPage = cQuickSlotHolder::kExtraBarPage;
    // The reason for which ClearExtraSkills empties bar 2's skills (the server took skills away).
    static constexpr int kReasonSkillsRemoved = 13;
    // The row lift of the buff window (17, sub 2) while the extra bar is open.
    static constexpr int kExtraLift = 44;
    static constexpr int kSlideStep = 4;
    static constexpr int kWidth = 376;
    static constexpr int kHeight = 44;
    static constexpr int kSlotSize = 32;

    // Slot states (also the mask each draws): 0 normal, 1 disabled, 2 mouse over, 3 pressed left, 4 right.
    enum eSLOT_STATE : int32_t { SLOT_NORMAL = 0, SLOT_DISABLED = 1, SLOT_OVER = 2, SLOT_LEFT = 3, SLOT_RIGHT = 4 };
    // The slot masks (the icon renderer's mask kinds).
    static constexpr int kMaskHighlight = 3;
    static constexpr int kMaskUnusable = 4;

    // How a slot is drawn this frame.
    struct sSLOT_LOOK
    {
        uint32_t nType = 0;        // 0 nothing drawn, 1 item, 2 skill
        uint32_t nId = 0;          // the item id or the skill index
        bool bUnusable = false;    // mask 4
        bool bHighlight = false;   // mask 3 at fHighlightAlpha
        float fHighlightAlpha = 0.0f;
        int nRangeCell = -1;       // -1: the plain frame; else the range frame's cell
    };

    cQuickSlot() = default;
    ~cQuickSlot() override;

    // --- slots of the window base ---
    int GetWindowType() const override { return kWindowType; }
    void OnMouseOutWindow() override;  // the drag check
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetDeviceScript() override;  // with the bar's own parts (the slide moves the bar)
    bool OnLButtonUp(CsPoint kPos) override;
    bool OnRButtonUp(CsPoint kPos) override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnHotKey(int nKeyEvent) override;
    void RefreshKeyLabels() override;
    bool IsInWindow(CsPoint kPoint) const override;  // bar 2 only while open

    // --- what the player data sets ---
    // Bar 0 the tamer, bar 1 the partner (null: none).
    void SetOwner(CsC_AvObject* pOwner) { m_pOwner = pOwner; }
    CsC_AvObject* GetOwner() const { return m_pOwner; }
    // Bar 2: the extra record of the current tamer.
    void SetExtraSlotData(cResist::sCHAR_QUICKSLOT* pRecord) { m_pExtra = pRecord; }
    // With reason 13 every skill entry of bar 2 becomes empty; other reasons do nothing.
    void ClearExtraSkills(int nReason);

    // --- queries ---
    int GetBar() const { return m_nBar; }
    // The entries the bar shows; null without them.
    sQUICKSLOT* GetSet() const;
    // The character whose skills and items the bar uses (bar 2: the player's tamer).
    CsC_AvObject* GetUser() const;
    // The entry's type and id (bits 0-16); false outside 0-7 or without a set.
    bool GetEntry(int nSlot, uint32_t& nType, uint32_t& nId) const;
    // Bar 1: the range frame cell of the slot for a ground distance; -1 for the plain frame.
    int GetRangeState(int nSlot, float fDistance) const;
    // The look of a slot now; a highlight older than a second is ended here.
    sSLOT_LOOK LookOf(int nSlot) const;
    sSLOT_RECT& GetSlot(int nSlot) { return m_aSlot[static_cast<size_t>(nSlot)]; }
    cText* GetKeyLabel(int nSlot) const { return m_apKeyLabel[static_cast<size_t>(nSlot)]; }
    CsPoint GetHome() const { return m_ptHome; }
    cButton* GetOpenButton() const { return m_pOpen; }
    cButton* GetCloseButton() const { return m_pClose; }
    // The centre-bar switch shown now (off while the centre bar is shown, on otherwise).
    cButton* GetCenterButton() const;
    cButton* GetInfoButton() const { return m_pInfo; }

    // The settings' flags the bars read and write.
    static bool IsExtraOpen();
    static bool IsCenterBarShown();
    // The binding entry of a bar's slot: bar 0 0-7, bar 1 8-15, bar 2 45-52; -1 otherwise.
    static int KeyAction(int nBar, int nSlot);
    // The range frame cell for a distance and the skill's four ranges (range kind 2).
    static int RangeCell(const float (&afRange)[4], float fDistance);

private:
    int SlotAt(CsPoint kWindowPoint) const;
    CsPoint WindowPoint() const;
    CsPoint ScreenOf(const sSLOT_RECT& kSlot) const;
    bool IsSlotsActive() const;
    // Bar 2's buttons: true when one of them took the mouse.
    bool UpdateExtraButtons();
    void PlaceExtraButtons();
    void SetExtraOpen(bool bOpen);
    void UpdateSlide();
    void UpdateSlotStates(int nCursor, CsPoint kPoint);
    void ShowSlotTooltip(int nSlot);
    bool UseSlotInState(int nState, CsPoint kPos);
    bool UseSlot(int nSlot);
    // The drag check: a pressed slot left with the button held is picked up.
    void CheckDragOut();
    void HoldEntry(int nSlot, uint32_t nType, uint32_t nId);
    int RangeCellNow(int nSlot) const;
    void RenderSlot(int nSlot);
    void RenderKeyLabels();

    int m_nBar = kNoBar;
    CsC_AvObject* m_pOwner = nullptr;               // not owned
    cResist::sCHAR_QUICKSLOT* m_pExtra = nullptr;   // not owned
    CsPoint m_ptHome;
    std::array<sSLOT_RECT, kSlotCount> m_aSlot{};
    // The bar's parts are its own, not the window's controls: which of them is drawn depends on the bar
    // and the extra bar's state.
    std::array<cText*, kSlotCount> m_apKeyLabel{};
    cSprite* m_pSlotFrame = nullptr;
    cSprite* m_pRangeFrame = nullptr;
    cSprite* m_pPortraitBox = nullptr;
    cSprite* m_pExtraInfo = nullptr;
    cButton* m_pInfo = nullptr;
    cButton* m_pOpen = nullptr;
    cButton* m_pClose = nullptr;
    cButton* m_pCenterOn = nullptr;
    cButton* m_pCenterOff = nullptr;
};
