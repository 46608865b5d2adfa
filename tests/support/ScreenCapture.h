#pragma once
// Screenshots for window tests: what the display shows in a rectangle of the screen.

#include <windows.h>

#include <filesystem>
#include <vector>

namespace test {

class ScreenCapture
{
public:
    // Copies the screen rectangle (screen coordinates); parts outside the screen stay black. Empty when
    // the screen cannot be read.
    static ScreenCapture Take(const RECT& screenRect);

    bool IsEmpty() const { return m_pixels.empty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF Pixel(int x, int y) const; // RGB; x, y from the rectangle's top-left

    bool SaveBmp(const std::filesystem::path& path) const; // 24-bit bottom-up BMP
    bool SavePng(const std::filesystem::path& path) const; // 8-bit RGB, deflated

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned int> m_pixels; // 0x00RRGGBB, top row first
};

// Colour of one pixel of a bitmap resource of this program (CLR_INVALID when there is none).
COLORREF BitmapResourcePixel(int id, int x, int y);

} // namespace test
