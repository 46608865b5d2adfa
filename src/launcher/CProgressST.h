#pragma once
// A progress bar of the launcher dialog painted with a tiled fill bitmap.
//
// Only the filled part is painted, one pixel inside the control's edge; the rest of the control is
// neither erased nor painted, so the dialog's background shows through there (the skin draws the
// bar's empty track). Without a fill bitmap the control paints itself as a plain progress bar.

#include "platform/mfc/CFrameProgress.h"

class CProgressST : public CFrameProgress
{
public:
    CProgressST() = default;
    ~CProgressST() override;

    void SetRange(int lower, int upper); // span |upper - lower|, 1 when that is 0; clamps the position
    void SetPos(int position);           // clamped into the bounds
    // Loads the fill bitmap resource as a section, with a palette made from its colour table (or a
    // halftone palette above 256 colours). True on success.
    bool SetBitmap(unsigned int resourceId, bool repaint);

    int GetLower() const { return m_nLower; }
    int GetUpper() const { return m_nUpper; }
    int GetRangeSpan() const { return m_nRange; }
    int GetPos() const { return m_nPos; }
    bool HasBitmap() const { return m_hBitmap != nullptr; }
    HPALETTE GetPalette() const { return m_hPalette; }
    SIZE GetBitmapSize() const { return {m_nBitmapWidth, m_nBitmapHeight}; }

    // The part that painting copies to (2,2) of the control: the fill up to the position, shrunk by one
    // pixel on every side. Empty when there is nothing to paint.
    RECT GetFillRect() const;
    // Paints the fill into `dc` as the control does on WM_PAINT (needs the bitmap).
    void DrawBar(HDC dc) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FreeBitmap();

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nRange = 100;
    int m_nPos = 0;
    HBITMAP m_hBitmap = nullptr;
    HPALETTE m_hPalette = nullptr;
    int m_nBitmapWidth = 0;
    int m_nBitmapHeight = 0;
};
