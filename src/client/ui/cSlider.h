#pragma once
// The horizontal value slider: a 19 x 19 thumb dragged along a track between two small arrow buttons
// that step the value down and up. It holds a value inside a range its owner sets and tells through
// Update_ForMouse whether the player moved it; the owner draws its own track picture under it.
//
// The value is kept relative to the range minimum (0 .. value count); the owner adds the minimum.
// An empty range (maximum not above minimum) keeps the value 0 and the thumb at its minimum x.

#include "client/ui/cWindow.h"

class cButton;
class cSprite;

class cSlider : public cWindow
{
public:
    static constexpr int THUMB_SIZE = 19;
    static constexpr int BUTTON_WIDTH = 9;
    static constexpr int BUTTON_HEIGHT = 17;
    enum eRESULT : int { RESULT_NONE = 0, RESULT_MOVED = 1, RESULT_OVER_THUMB = 2 };

    cSlider() = default;
    ~cSlider() override;  // Delete

    // --- cWindow's virtual operations ---
    void Delete() override;  // both buttons and the thumb
    using cWindow::Init;
    // Buttons and thumb built below the interface folder; thumb x from 16 to width - 35.
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale) override;
    void Render() override;       // left button, right button, thumb
    void ResetDevice() override;  // the base's, then the parts'
    // --- its own ---
    // 0 nothing, 1 moved (or dragging), 2 the mouse over the thumb; kept as the last result.
    virtual int Update_ForMouse();

    void SetRange(int nMin, int nMax);  // then ResetRange
    // Value count, value clamped to it, pixels per value, thumb placed.
    void ResetRange();
    // The value v - minimum, clamped to 0 .. value count; the thumb placed.
    void SetCurValue(int v);
    // Alpha 1.0 enabled, 0.3 disabled (a disabled slider answers 0); then ResetRange.
    void SetEnableSlider(bool bEnable);
    // SetPos, the parts' ResetDevice, Render: an option page draws its rows this way.
    void SetPosRender(int x, int y);

    int GetCurValue() const { return m_nCurValue; }
    int GetValueCount() const { return m_nValueCount; }
    int GetRangeMin() const { return m_nRangeMin; }
    int GetRangeMax() const { return m_nRangeMax; }
    float GetPixelsPerValue() const { return m_fPixelsPerValue; }
    CsPoint GetThumbPos() const { return {m_nThumbX, m_nThumbY}; }  // relative to the slider
    int GetThumbMinX() const { return m_nThumbMinX; }
    int GetThumbMaxX() const { return m_nThumbMaxX; }
    int GetDragState() const { return m_nDragState; }
    int GetLastResult() const { return m_nLastResult; }
    bool IsEnableSlider() const { return m_bEnabled; }
    cButton* GetLeftButton() const { return m_pLeftButton; }
    cButton* GetRightButton() const { return m_pRightButton; }
    cSprite* GetThumb() const { return m_pThumb; }

    // How far one arrow click moves the value (owners set it directly).
    int m_nStep = 1;

private:
    void PlaceThumb();
    CsRect ThumbRect() const;
    int UpdateMouse();

    cButton* m_pLeftButton = nullptr;   // owned
    cButton* m_pRightButton = nullptr;  // owned
    cSprite* m_pThumb = nullptr;        // owned
    int m_nDragState = 0;               // 0 none, 1 dragging the thumb
    CsPoint m_ptLast;                   // relative to the slider
    int m_nThumbMinX = 0;
    int m_nThumbMaxX = 0;
    int m_nRangeMin = 0;
    int m_nRangeMax = 0;
    int m_nValueCount = 0;
    int m_nCurValue = 0;
    float m_fPixelsPerValue = 0.0f;
    int m_nThumbX = 0;
    int m_nThumbY = 0;
    int m_nLastResult = 0;
    bool m_bEnabled = true;
};
