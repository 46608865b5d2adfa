#pragma once
// Text on the screen as binary pictures of its ink, and the same text as the system draws it, for the
// road's readers (the second password's keypad, the text of a box): the client draws its texts in the
// face the system has (Tahoma), so a drawn label and the system's drawing of the same text differ by a
// pixel here and there, not in shape.

#include "support/ScreenCapture.h"

#include <windows.h>

#include <string>
#include <vector>

namespace road {

// A binary picture cut to its ink's bounding box.
struct InkMask
{
    int width = 0;
    int height = 0;
    std::vector<bool> ink;

    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<size_t>(y) * width + x];
    }
};

// The ink of a width x height picture whose pixel (x, y) is ink when isInk(x, y), cut to its bounding box.
template <typename IsInk>
InkMask CutInk(int width, int height, IsInk isInk)
{
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isInk(x, y)) {
                left = x < left ? x : left;
                right = x > right ? x : right;
                top = y < top ? y : top;
                bottom = y > bottom ? y : bottom;
            }
    InkMask mask;
    if (right < 0)
        return mask;
    mask.width = right - left + 1;
    mask.height = bottom - top + 1;
    mask.ink.resize(static_cast<size_t>(mask.width) * mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.ink[static_cast<size_t>(y) * mask.width + x] = isInk(left + x, top + y);
    return mask;
}

int Luminance(COLORREF colour);

// The part of a rectangle that lies on the capture (empty or upside down when none does).
RECT Clipped(const test::ScreenCapture& capture, const RECT& part);

// Each text as the system draws it in Tahoma of `pixels` (the em height) with `spacing` more pixels
// between its characters, cut to its ink.
std::vector<InkMask> DrawnTexts(const std::vector<std::wstring>& texts, int pixels, int spacing = 0);

// How alike two masks are (0 to 1): how much of each one's ink lies within a pixel of the other's, the two
// centred on each other (give or take a pixel), less a share for every pixel their sizes differ by; 0 when
// they differ by more than a few pixels.
double Likeness(const InkMask& a, const InkMask& b);

} // namespace road
