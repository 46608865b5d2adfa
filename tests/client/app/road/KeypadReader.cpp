#include "client/app/road/KeypadReader.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace road {

namespace {

constexpr int kTemplateSize = 48;
constexpr int kSmallestFace = 8; // the sizes of face tried, in pixels
constexpr int kLargestFace = 32;
constexpr int kInset = 3; // the key picture's edge is left out
// A label pixel is much darker than the key's picture around it.
constexpr int kDarkPercent = 45;
constexpr int kInkThreshold = 128; // coverage of a drawn template pixel

// A binary picture cut to its ink's bounding box.
struct Mask
{
    int width = 0;
    int height = 0;
    std::vector<bool> ink;

    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<size_t>(y) * width + x];
    }
};

template <typename IsInk>
Mask Cut(int width, int height, IsInk isInk)
{
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isInk(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Mask mask;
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

int Luminance(COLORREF colour)
{
    return (GetRValue(colour) * 30 + GetGValue(colour) * 59 + GetBValue(colour) * 11) / 100;
}

// The characters as the system draws them, white on black.
std::vector<Mask> Templates(const std::wstring& characters, int pixels)
{
    std::vector<Mask> masks;
    const HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kTemplateSize;
    info.bmiHeader.biHeight = -kTemplateSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HFONT font = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                                   L"Tahoma");
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    for (const wchar_t c : characters) {
        RECT all{0, 0, kTemplateSize, kTemplateSize};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        TextOutW(dc, 4, 4, &c, 1);
        GdiFlush();
        const auto* pixels = static_cast<const unsigned int*>(bits);
        masks.push_back(Cut(kTemplateSize, kTemplateSize, [pixels](int x, int y) {
            return static_cast<int>((pixels[y * kTemplateSize + x] >> 8) & 0xFF) >= kInkThreshold;
        }));
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return masks;
}

// The dark label of one key.
Mask KeyLabel(const test::ScreenCapture& capture, int left, int top, int size)
{
    const int inner = size - 2 * kInset;
    std::vector<int> values;
    for (int y = 0; y < inner; ++y)
        for (int x = 0; x < inner; ++x)
            values.push_back(Luminance(capture.Pixel(left + kInset + x, top + kInset + y)));
    std::vector<int> sorted = values;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int background = sorted[sorted.size() / 2];
    const int dark = background * kDarkPercent / 100;
    return Cut(inner, inner, [&](int x, int y) { return values[static_cast<size_t>(y) * inner + x] < dark; });
}

// The share of a's ink that has b's ink within a pixel, b laid at (dx, dy) from a.
double NearShare(const Mask& a, const Mask& b, int dx, int dy)
{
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

// How alike two masks are (0 to 1): how much of each one's ink lies within a pixel of the other's, the two
// centred on each other (give or take a pixel), less a share for every pixel their sizes differ by. The
// system's strokes and the client's differ by a pixel here and there; their shapes do not.
double Likeness(const Mask& a, const Mask& b)
{
    if (a.ink.empty() || b.ink.empty())
        return 0.0;
    const int sizeDifference = std::abs(a.width - b.width) + std::abs(a.height - b.height);
    if (sizeDifference > 6)
        return 0.0;
    const int centreX = (a.width - b.width) / 2;
    const int centreY = (a.height - b.height) / 2;
    double best = 0.0;
    for (int dy = centreY - 1; dy <= centreY + 1; ++dy)
        for (int dx = centreX - 1; dx <= centreX + 1; ++dx)
            best = std::max(best, std::min(NearShare(a, b, dx, dy), NearShare(b, a, -dx, -dy)));
    return best * (1.0 - 0.05 * sizeDifference);
}

} // namespace

std::wstring ReadKeypad(const test::ScreenCapture& capture, const KeypadLayout& layout,
                        const std::wstring& characters)
{
    if (capture.IsEmpty() || layout.count != static_cast<int>(characters.size()))
        return {};
    std::vector<Mask> labels;
    for (int i = 0; i < layout.count; ++i) {
        const int left = layout.firstKey.x + layout.pitch * (i % layout.columns);
        const int top = layout.firstKey.y + layout.pitch * (i / layout.columns);
        labels.push_back(KeyLabel(capture, left, top, layout.pitch));
        if (labels.back().ink.empty())
            return {};
    }
    // The face's size from the labels: most are digits, and the digits of the right size are as high as
    // most labels.
    std::vector<int> heights;
    for (const Mask& label : labels)
        heights.push_back(label.height);
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    const int digitHeight = heights[heights.size() / 2];
    int pixels = kSmallestFace;
    for (int size = kSmallestFace; size <= kLargestFace; ++size) {
        if (Templates(L"0", size).front().height <= digitHeight)
            pixels = size;
    }
    const std::vector<Mask> templates = Templates(characters, pixels);

    // Every pair of key and character by likeness, best first; each key and character is taken once.
    std::vector<std::tuple<double, int, int>> pairs;
    for (int key = 0; key < layout.count; ++key)
        for (int c = 0; c < layout.count; ++c)
            pairs.emplace_back(Likeness(labels[static_cast<size_t>(key)], templates[static_cast<size_t>(c)]), key, c);
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    std::wstring read(static_cast<size_t>(layout.count), L'\0');
    std::vector<bool> used(static_cast<size_t>(layout.count), false);
    constexpr double kLeastLikeness = 0.4;
    for (const auto& [likeness, key, c] : pairs) {
        if (read[static_cast<size_t>(key)] != L'\0' || used[static_cast<size_t>(c)])
            continue;
        if (likeness < kLeastLikeness)
            return {};
        read[static_cast<size_t>(key)] = characters[static_cast<size_t>(c)];
        used[static_cast<size_t>(c)] = true;
    }
    return read;
}

} // namespace road
