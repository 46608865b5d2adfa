#pragma once
// The vertical scroll bar: a range of rows (a count of items and how many of them fit on screen, the
// page) turned into a thumb the player drags, a track that pages while held, two arrow buttons and a
// mouse-wheel area, drawn from one of five built-in texture styles. List, grid and tree boxes own one
// and read its position (the first visible row); windows also build free-standing ones. It fires no UI
// events: the owner reads the position after Update_ForMouse.
//
// Lengths are the control's own design pixels as given to Init; the parts are placed with the
// screen-scale flag like any control, the thumb arithmetic is not scaled.
//
// A style outside 0-4 builds no parts; every operation of such a bar (or of a deleted one) does nothing.
// Files: cScrollBar.cpp (building, range, placing, drawing), cScrollBar_mouse.cpp (the input pass).

#include "client/shell/cTickTimer.h"
#include "client/ui/cWindow.h"

class cButton;
class cSprite;

class cScrollBar : public cWindow
{
public:
    static constexpr int STYLE_COUNT = 5;
    enum eDRAG : int { DRAG_NONE = 0, DRAG_THUMB = 1, DRAG_TRACK = 2 };

    cScrollBar();
    ~cScrollBar() override;  // Delete

    // --- cWindow's virtual operations ---
    int GetType() const override { return CT_SCROLLBAR; }
    void Delete() override;  // the parts; the render count becomes -1
    using cWindow::Init;
    void Render() override;
    void ResetDevice() override;  // the base's, then every part's
    // --- its own ---
    // 1 when the bar used the mouse this frame, else 0. Called by the owner every frame.
    virtual int Update_ForMouse();
    // For the control the bar scrolls: the wheel turned anywhere over that control scrolls the bar, and a
    // point on the bar is the bar's. True when the bar took the point (the control then leaves its rows).
    bool UpdateForOwner(int x, int y);

    // --- building ---
    // The wheel rectangle is given in the parent's frame (like x and y) and kept relative to the bar.
    void Init(int nStyle, cWindow* pParent, int x, int y, int nWidth, int nHeight, int nButtonWidth,
              int nButtonHeight, int nWheelLeft, int nWheelTop, int nWheelRight, int nWheelBottom, int nRenderCount,
              bool bScale);
    // A new track background from a texture below the interface folder (the old one deleted).
    void ChangeGBImg(const char* pcTexture, bool bScale);
    // Moves the down button and the track, keeps the wheel rectangle relative to the bar's local position
    // and recomputes the bar. The bar's own size fields stay.
    void ReSize(int nWidth, int nHeight, int nWheelLeft, int nWheelTop, int nWheelRight, int nWheelBottom);

    // --- range ---
    // Recomputes when either end changed; answers the active flag either way.
    bool SetRange(int nMin, int nMax);
    void SetRenderCount(int nCount);  // recomputes when it changed
    // One more row while range maximum + 1 <= nLimit (a log that grows up to a cap).
    void AddMaxRange(int nLimit);
    // Thumb length, maximum position, pixels per position from range, page and track; enables the
    // buttons exactly when there is something to scroll.
    void CalcBar();

    // --- position (each does nothing while inactive) ---
    // Clamped to 0 .. maximum position.
    void SetCurPosIndex(int nIndex);
    // Position - n, clamped (positive n scrolls up).
    void MoveCurPos(int n);
    // The thumb rectangle for the current position.
    void UpdateBarPos();
    // Places the thumb for the position (when active) and ends any drag or track hold.
    void EndDrag();
    // Pages up to the page step count of rows toward a point (relative to the bar), stopping once the
    // thumb covers it.
    void StepToPoint(const CsPoint& kPoint);

    void SetAlpha(float fAlpha);  // both buttons, the thumb parts and the track

    // --- queries ---
    bool IsActive() const { return m_bActive; }
    bool HasParts() const { return m_pUpButton != nullptr; }
    int GetCurPos() const { return m_nCurPos; }
    int GetMaxPos() const { return m_nMaxPos; }
    int GetRangeMin() const { return m_nRangeMin; }
    int GetRangeMax() const { return m_nRangeMax; }
    int GetRenderCount() const { return m_nRenderCount; }
    float GetPixelsPerPos() const { return m_fPixelsPerPos; }
    int GetTrackLength() const { return m_nTrackLength; }
    int GetThumbLength() const { return m_nThumbLength; }
    const CsRect& GetThumbRect() const { return m_rcThumb; }
    const CsRect& GetTrackRect() const { return m_rcTrack; }
    const CsRect& GetWheelRect() const { return m_rcWheel; }
    int GetDragState() const { return m_nDragState; }
    int GetTopCapHeight() const { return m_nTopCapHeight; }
    int GetBottomCapHeight() const { return m_nBottomCapHeight; }
    cButton* GetUpButton() const { return m_pUpButton; }
    cButton* GetDownButton() const { return m_pDownButton; }
    cSprite* GetThumbTop() const { return m_pThumbTop; }
    cSprite* GetThumbMiddle() const { return m_pThumbMiddle; }
    cSprite* GetThumbBottom() const { return m_pThumbBottom; }
    cSprite* GetTrack() const { return m_pTrack; }

    // The built-in textures of a style (null outside 0-4).
    struct sSTYLE
    {
        const char* pcUpButton;
        const char* pcDownButton;
        const char* pcThumbTop;
        const char* pcThumbMiddle;
        const char* pcThumbBottom;
        const char* pcTrack;
        int nButtonCellHeight;  // the arrow buttons' state cells are stacked vertically
        int nCapHeight;         // of the thumb's top and bottom caps
    };
    static const sSTYLE* GetStyle(int nStyle);

    // An inactive bar draws nothing at all while this is set (owners set it directly).
    bool m_bAutoHide = false;

private:
    // The position clamped to 0 .. maximum, then the thumb placed.
    void SetPosClamped(int nPos);
    // Steps 6 of the input pass: the arrow buttons with press-and-hold repeat.
    int UpdateButtons();

    cButton* m_pUpButton = nullptr;      // owned
    cButton* m_pDownButton = nullptr;    // owned
    cSprite* m_pThumbTop = nullptr;      // owned
    cSprite* m_pThumbMiddle = nullptr;   // owned
    cSprite* m_pThumbBottom = nullptr;   // owned
    cSprite* m_pTrack = nullptr;         // owned
    CsRect m_rcWheel;                    // relative to the bar
    int m_nRangeMin = 0;
    int m_nRangeMax = 0;
    int m_nRenderCount = -1;             // the page; -1 before Init and after Delete
    int m_nMaxPos = 0;
    int m_nCurPos = 0;                   // the first visible row
    float m_fPixelsPerPos = 0.0f;
    int m_nButtonWidth = 0;              // also the width of the track and the thumb
    int m_nButtonHeight = 0;             // where the track begins
    bool m_bActive = false;
    int m_nTrackLength = 0;
    int m_nThumbLength = 0;
    CsRect m_rcThumb;                    // relative to the bar
    CsRect m_rcTrack;
    int m_nPageStep = 5;
    CsPoint m_ptLast;                    // relative to the bar
    cTickTimer m_kRepeat;
    int m_nTopCapHeight = 2;
    int m_nBottomCapHeight = 2;
    int m_nDragState = DRAG_NONE;
};
