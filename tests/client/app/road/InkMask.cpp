/*
 * Turns text into binary ink pictures and scores how alike two of them are. DrawnTexts draws each
 * string through GDI into a memory bitmap and cuts out its ink; the keypad reader cuts its labels
 * from the screen with the same CutInk, using Luminance to find dark pixels. Likeness then
 * compares a label with a drawn text, measuring with NearShare in both directions.
 */
#include "client/app/road/InkMask.h"

#include <algorithm>
#include <cstdlib>

namespace road {

namespace {

constexpr int kInkThreshold = 128; // coverage of a drawn template pixel

// The share of a's ink that has b's ink within a pixel, b laid at (dx, dy) from a.
double NearShare(const InkMask& a, const InkMask& b, int dx, int dy)
{
    // Pixels of b outside its box count as no ink, because At checks the bounds, so the offsets
    // need no clamping here.
    int ink = 0, nearby = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!a.At(x, y))
                continue;
            ++ink;
            bool found = false;
            for (int ny = -1; ny <= 1 && !found; ++ny)
                for (int nx = -1; nx <= 1 && !found; ++nx)
                    found = b.At(x + nx - dx, y + ny - dy);
            nearby += found;
        }
    return ink > 0 ? static_cast<double>(nearby) / ink : 0.0;
}

} // namespace

RECT Clipped(const test::ScreenCapture& capture, const RECT& part)
{
    return {std::max(0L, part.left), std::max(0L, part.top), std::min(static_cast<LONG>(capture.Width()), part.right),
            std::min(static_cast<LONG>(capture.Height()), part.bottom)};
}

int Luminance(COLORREF colour)
{
    return (GetRValue(colour) * 30 + GetGValue(colour) * 59 + GetBValue(colour) * 11) / 100;
}

std::vector<InkMask> DrawnTexts(const std::vector<std::wstring>& texts, int pixels, int spacing)
{
    size_t longest = 1;
    for (const std::wstring& text : texts)
        longest = std::max(longest, text.size());
    const int width = (pixels + spacing) * static_cast<int>(longest + 2) + 8;
    const int height = 2 * pixels + 8;
    std::vector<InkMask> masks;
    const HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, so row y starts at y * width; at 32 bits a row
    // has no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A negative height asks for the em height, not the cell height. Grey antialiasing keeps the
    // three channels equal, so reading one gives the coverage.
    const HFONT font = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                                   L"Tahoma");
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    SetTextCharacterExtra(dc, spacing);
    for (const std::wstring& text : texts) {
        RECT all{0, 0, width, height};
        // All texts share one bitmap, so the previous one must be wiped first.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        TextOutW(dc, 4, 4, text.c_str(), static_cast<int>(text.size()));
        // GDI may batch its drawing; flush before reading the bitmap's memory directly.
        GdiFlush();
        const auto* drawn = static_cast<const unsigned int*>(bits);
        masks.push_back(CutInk(width, height, [drawn, width](int x, int y) {
            return static_cast<int>((drawn[y * width + x] >> 8) & 0xFF) >= kInkThreshold;
        }));
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return masks;
}

double Likeness(const InkMask& a, const InkMask& b)
{
    if (a.ink.empty() || b.ink.empty())
        return 0.0;
    const int sizeDifference = std::abs(a.width - b.width) + std::abs(a.height - b.height);
    if (sizeDifference > 6)
        return 0.0;
    const int centreX = (a.width - b.width) / 2;
    const int centreY = (a.height - b.height) / 2;
    double best = 0.0;
    // The lower of the two shares counts, so a small mark lying wholly inside a larger one does
    // not score high.
    for (int dy = centreY - 1; dy <= centreY + 1; ++dy)
        for (int dx = centreX - 1; dx <= centreX + 1; ++dx)
            best = std::max(best, std::min(NearShare(a, b, dx, dy), NearShare(b, a, -dx, -dy)));
    // Sizes 10x12 and 8x11 differ by 3, so a best of 0.9 becomes 0.9 * 0.85 = 0.765.
    return best * (1.0 - 0.05 * sizeDifference);
}

} // namespace road
