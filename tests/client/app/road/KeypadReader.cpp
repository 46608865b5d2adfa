#include "client/app/road/KeypadReader.h"

#include "client/app/road/InkMask.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace road {

namespace {

constexpr int kSmallestFace = 8; // the sizes of face tried, in pixels
constexpr int kLargestFace = 32;
constexpr int kInset = 3; // the key picture's edge is left out
// A label pixel is much darker than the key's picture around it.
constexpr int kDarkPercent = 45;

// The characters as the system draws them, each a mask.
std::vector<InkMask> Templates(const std::wstring& characters, int pixels)
{
    std::vector<std::wstring> texts;
    for (const wchar_t c : characters)
        texts.emplace_back(1, c);
    return DrawnTexts(texts, pixels);
}

// The dark label of one key.
InkMask KeyLabel(const test::ScreenCapture& capture, int left, int top, int size)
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
    return CutInk(inner, inner, [&](int x, int y) { return values[static_cast<size_t>(y) * inner + x] < dark; });
}

} // namespace

std::wstring ReadKeypad(const test::ScreenCapture& capture, const KeypadLayout& layout,
                        const std::wstring& characters)
{
    if (capture.IsEmpty() || layout.count != static_cast<int>(characters.size()))
        return {};
    std::vector<InkMask> labels;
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
    for (const InkMask& label : labels)
        heights.push_back(label.height);
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    const int digitHeight = heights[heights.size() / 2];
    int pixels = kSmallestFace;
    for (int size = kSmallestFace; size <= kLargestFace; ++size) {
        if (Templates(L"0", size).front().height <= digitHeight)
            pixels = size;
    }
    const std::vector<InkMask> templates = Templates(characters, pixels);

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
