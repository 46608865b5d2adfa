/*
 * Copies a rectangle of the screen into a plain pixel buffer through GDI, then hands out single
 * colours or writes the picture as a BMP or PNG file. Take fills a capture and gives back an empty
 * one when there is nothing to copy or the copy fails. Both writers refuse an empty capture and
 * read their colours through Pixel, so the stored layout matters only to Take and Pixel. The PNG
 * is put together in memory, with zlib making the compressed stream and the chunk checksums.
 * Colours of bitmap resources come back in the same COLORREF form as captured ones.
 */
#include "support/ScreenCapture.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace test {

ScreenCapture ScreenCapture::Take(const RECT& screenRect)
{
    ScreenCapture capture;
    const int width = screenRect.right - screenRect.left;
    const int height = screenRect.bottom - screenRect.top;
    // An empty or inverted rectangle ends here with an empty capture, before any GDI object exists
    // that would need freeing.
    if (width <= 0 || height <= 0)
        return capture;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Only the part on the screen is copied: a source reaching past the screen's edge may copy nothing.
    const RECT screenArea{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                          GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                          GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT visible{};
    // With a screen starting at 0,0, the rectangle {-10, 0, 90, 50} is clipped to {0, 0, 90, 50}.
    // The section stays 100 wide and the copy lands at x 10 in it, so columns 0 to 9 stay black.
    IntersectRect(&visible, &screenRect, &screenArea);

    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = CreateCompatibleDC(screen);
    const HGDIOBJ previous = SelectObject(memory, section);
    // A rectangle wholly off the screen counts as copied without a blit, which gives a black
    // picture of the full size, not an empty capture. CAPTUREBLT takes in layered windows as well.
    const bool copied =
        IsRectEmpty(&visible) ||
        BitBlt(memory, visible.left - screenRect.left, visible.top - screenRect.top, visible.right - visible.left,
               visible.bottom - visible.top, screen, visible.left, visible.top, SRCCOPY | CAPTUREBLT) != FALSE;
    // GDI may batch its calls, so the blit has to be finished before the section's memory is read
    // directly.
    GdiFlush();
    if (copied && bits != nullptr) {
        const auto* source = static_cast<const unsigned int*>(bits);
        capture.m_pixels.assign(source, source + static_cast<size_t>(width) * height);
        // The top byte of a 32-bit BI_RGB pixel has no defined content. Clearing it keeps the
        // stored form 0x00RRGGBB.
        for (unsigned int& pixel : capture.m_pixels)
            pixel &= 0x00FFFFFF;
        capture.m_width = width;
        capture.m_height = height;
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first. The pixels were copied above, since the section's memory goes with it.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(section);
    ReleaseDC(nullptr, screen);
    return capture;
}

COLORREF ScreenCapture::Pixel(int x, int y) const
{
    // CLR_INVALID has its top byte set, which RGB never does, so a point outside the capture
    // cannot be mistaken for a colour.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    const unsigned int pixel = m_pixels[static_cast<size_t>(y) * m_width + x];
    // COLORREF keeps red in the lowest byte, the reverse of the stored order: 0x00FF8000 becomes
    // RGB(255, 128, 0), which is 0x000080FF.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool ScreenCapture::SaveBmp(const std::filesystem::path& path) const
{
    if (IsEmpty())
        return false;
    // BMP rows are padded to a multiple of four bytes. At width 5 the 15 colour bytes give (15 +
    // 3) & ~3 = 16, one byte of padding.
    const int stride = (m_width * 3 + 3) & ~3;
    const DWORD dataSize = static_cast<DWORD>(stride) * m_height;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + dataSize;
    header.biSize = sizeof(header);
    header.biWidth = m_width;
    header.biHeight = m_height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = dataSize;

    std::ofstream out(path, std::ios::binary);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    // One buffer serves for each row. The loop writes only the first width * 3 bytes, so the
    // padding keeps its zeros.
    std::vector<char> row(static_cast<size_t>(stride), 0);
    // A positive biHeight means the bottom row is stored first, while m_pixels starts with the top
    // one.
    for (int y = m_height - 1; y >= 0; --y) {
        for (int x = 0; x < m_width; ++x) {
            const COLORREF colour = Pixel(x, y);
            row[static_cast<size_t>(x) * 3 + 0] = static_cast<char>(GetBValue(colour));
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<char>(GetGValue(colour));
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<char>(GetRValue(colour));
        }
        out.write(row.data(), stride);
    }
    return static_cast<bool>(out);
}

namespace {

// PNG stores its integers with the highest byte first: 800 (0x320) is written as 00 00 03 20.
void PutBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Writes length, kind, body and checksum. The length counts the body alone, but the CRC covers the
// kind and the body, which is why the two are joined first. `kind` must have at least four
// characters. An empty body, as for IEND, still gets its length of 0 and its CRC.
void PutChunk(std::string& out, const char* kind, const std::string& body)
{
    PutBigEndian(out, static_cast<uint32_t>(body.size()));
    const std::string typed = std::string(kind, 4) + body;
    out += typed;
    PutBigEndian(out, static_cast<uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

} // namespace

bool ScreenCapture::SavePng(const std::filesystem::path& path) const
{
    if (IsEmpty())
        return false;
    // Rows of RGB, each after its filter byte (0: none).
    std::string raw;
    raw.reserve(static_cast<size_t>(m_width * 3 + 1) * m_height);
    for (int y = 0; y < m_height; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < m_width; ++x) {
            const COLORREF colour = Pixel(x, y);
            raw.push_back(static_cast<char>(GetRValue(colour)));
            raw.push_back(static_cast<char>(GetGValue(colour)));
            raw.push_back(static_cast<char>(GetBValue(colour)));
        }
    }
    // compressBound gives the largest size the packed data can take. compress2 reads packedSize as
    // the room available and replaces it with the size used, so the buffer is cut to that
    // afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(m_width));
    PutBigEndian(header, static_cast<uint32_t>(m_height));
    // The length is given because the string holds zero bytes and would otherwise end at the first
    // of them.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter kinds, no interlace
    std::string file("\x89PNG\r\n\x1a\n", 8);
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// Loads the resource anew and frees it on each call. LR_CREATEDIBSECTION keeps the bitmap's own
// colour format instead of converting it to the display's. A point outside the bitmap gives
// CLR_INVALID too, from GetPixel.
COLORREF BitmapResourcePixel(int id, int x, int y)
{
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr)
        return CLR_INVALID;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return colour;
}

} // namespace test
