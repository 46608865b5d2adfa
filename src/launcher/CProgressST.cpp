/*
 * Paints a progress bar by tiling a bitmap over its filled part. SetRange and SetPos keep their
 * own copy of the bounds and the clamped position and pass them on to the underlying control.
 * SetBitmap loads the picture and a palette; from then on WM_PAINT goes to DrawBar, which takes
 * the area from GetFillRect. Without a bitmap, painting is left to the default procedure. The
 * object owns the bitmap and palette and releases them on replacement and destruction.
 */
#include "launcher/CProgressST.h"

#include "platform/mfc/CFrameApp.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

CProgressST::~CProgressST()
{
    FreeBitmap();
}

void CProgressST::FreeBitmap()
{
    if (m_hBitmap != nullptr)
        DeleteObject(m_hBitmap);
    if (m_hPalette != nullptr)
        DeleteObject(m_hPalette);
    // Cleared so that a second call deletes nothing twice and painting falls back to the default
    // procedure.
    m_hBitmap = nullptr;
    m_hPalette = nullptr;
    m_nBitmapWidth = 0;
    m_nBitmapHeight = 0;
}

void CProgressST::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    m_nRange = std::abs(upper - lower);
    if (m_nRange == 0)
        m_nRange = 1; // an empty range must not divide the painting by zero
    // std::clamp needs its low bound first, and the bounds may arrive reversed: for 100 to 0, a
    // position of 150 becomes 100.
    m_nPos = std::clamp(m_nPos, std::min(lower, upper), std::max(lower, upper));
    SendRange(static_cast<short>(lower), static_cast<short>(upper));
}

void CProgressST::SetPos(int position)
{
    m_nPos = std::clamp(position, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    SendPos(m_nPos);
}

bool CProgressST::SetBitmap(unsigned int resourceId, bool repaint)
{
    // The old bitmap goes first, so a failed load leaves the bar without one.
    FreeBitmap();
    m_hBitmap = static_cast<HBITMAP>(LoadImageW(CFrameApp::GetResourceModule(), MAKEINTRESOURCEW(resourceId),
                                                IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (m_hBitmap == nullptr)
        return false;

    DIBSECTION section{};
    // Only a DIB section fills the whole structure; for another kind of bitmap GetObject returns a
    // smaller size, and the colour details used below would be missing.
    if (GetObjectW(m_hBitmap, sizeof(section), &section) != sizeof(section)) {
        FreeBitmap();
        return false;
    }
    m_nBitmapWidth = section.dsBm.bmWidth;
    m_nBitmapHeight = section.dsBm.bmHeight;

    const int bitCount = section.dsBmih.biBitCount;
    if (bitCount <= 8) {
        // A palette of exactly the colours the bitmap states (all 2^bits when it states none).
        const UINT colours = section.dsBmih.biClrUsed != 0 ? section.dsBmih.biClrUsed : (1u << bitCount);
        std::vector<RGBQUAD> table(colours);
        const HDC memory = CreateCompatibleDC(nullptr);
        const HGDIOBJ previous = SelectObject(memory, m_hBitmap);
        const UINT read = GetDIBColorTable(memory, 0, colours, table.data());
        SelectObject(memory, previous);
        DeleteDC(memory);

        std::vector<unsigned char> storage(sizeof(LOGPALETTE) + colours * sizeof(PALETTEENTRY));
        auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = static_cast<WORD>(read);
        for (UINT i = 0; i < read; ++i)
            palette->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
        m_hPalette = CreatePalette(palette);
    } else {
        const HDC screen = GetDC(nullptr);
        m_hPalette = CreateHalftonePalette(screen);
        ReleaseDC(nullptr, screen);
    }

    if (repaint)
        Invalidate(true);
    return true;
}

RECT CProgressST::GetFillRect() const
{
    RECT rect = GetClientRect();
    // With bounds 0 to 100, position 50 and a client width of 200, this gives 50 percent and a
    // right edge of 100; shrinking leaves 1 to 99. At position 100 the edge is held at 199 and
    // ends at 198. At position 0 the right edge ends at -1, a negative width that DrawBar skips.
    const double percent = (std::abs(m_nLower) + m_nPos) * (100.0 / m_nRange);
    const double width = rect.right - rect.left;
    const LONG right = rect.left + static_cast<LONG>(width / 100.0 * percent);
    rect.right = std::min(right, rect.right - 1);
    InflateRect(&rect, -1, -1);
    return rect;
}

void CProgressST::DrawBar(HDC dc) const
{
    if (m_hBitmap == nullptr)
        return;
    const RECT fill = GetFillRect();
    const int width = fill.right - fill.left;
    const int height = fill.bottom - fill.top;

    if (m_hPalette != nullptr && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0) {
        SelectPalette(dc, m_hPalette, FALSE);
        RealizePalette(dc);
    }
    if (width <= 0 || height <= 0 || m_nBitmapWidth <= 0 || m_nBitmapHeight <= 0)
        return;

    // Tile the fill bitmap from (0,0) over a picture of the fill's size, then copy it in one go.
    const HDC picture = CreateCompatibleDC(dc);
    // Made compatible with the target, not with the new memory context, whose initial bitmap is
    // monochrome and would yield a canvas without colour.
    const HBITMAP canvas = CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ previousCanvas = SelectObject(picture, canvas);
    const HDC tile = CreateCompatibleDC(dc);
    const HGDIOBJ previousTile = SelectObject(tile, m_hBitmap);
    // Rounds up so that a partial tile covers the remainder: a width of 98 with 30-pixel tiles
    // needs 4 columns, and the canvas clips the excess.
    const int columns = (width + m_nBitmapWidth - 1) / m_nBitmapWidth;
    const int rows = (height + m_nBitmapHeight - 1) / m_nBitmapHeight;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            BitBlt(picture, column * m_nBitmapWidth, row * m_nBitmapHeight, m_nBitmapWidth, m_nBitmapHeight, tile, 0, 0,
                   SRCCOPY);
    }
    BitBlt(dc, 2, 2, width, height, picture, 0, 0, SRCCOPY);

    // The bitmaps are deselected before cleanup: m_hBitmap is needed for the next paint, and a
    // canvas still selected in a context could not be deleted.
    SelectObject(tile, previousTile);
    DeleteDC(tile);
    SelectObject(picture, previousCanvas);
    DeleteObject(canvas);
    DeleteDC(picture);
}

LRESULT CProgressST::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Claims the background is already erased, so what lies behind the unfilled part stays
        // visible.
        return TRUE;
    case WM_PAINT:
        if (m_hBitmap != nullptr) {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(GetSafeHwnd(), &paint);
            DrawBar(dc);
            EndPaint(GetSafeHwnd(), &paint);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefaultProc(message, wParam, lParam);
}
