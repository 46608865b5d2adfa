#include "client/app/road/TextReader.h"

#include "client/app/road/InkMask.h"

#include <algorithm>
#include <sstream>

namespace road {

namespace {

constexpr int kSmallestFace = 8; // the sizes of face tried, in pixels
constexpr int kLargestFace = 24;
constexpr int kMostSpacing = 3; // the client may set its letters further apart than the system does
// An ink pixel stands this far (in brightness) from the background.
constexpr int kInkContrast = 70;
constexpr double kLeastLikeness = 0.5;

struct Span
{
    int first;
    int last;
};

// The runs of indexes in [0, count) where `has` is true, two runs closer than `gap` joined.
template <typename Has>
std::vector<Span> Runs(int count, int gap, Has has)
{
    std::vector<Span> runs;
    for (int i = 0; i < count; ++i) {
        if (!has(i))
            continue;
        if (!runs.empty() && i - runs.back().last <= gap)
            runs.back().last = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

} // namespace

namespace {

// The words of a text, split at spaces, repeats kept.
std::vector<std::wstring> SplitWords(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::wistringstream in(text);
    for (std::wstring word; in >> word;)
        words.push_back(word);
    return words;
}

// Calls look(face pixels, letter spacing) for every size of face and spacing the reader tries, in order,
// until it answers true; true when one did.
template <typename Look>
bool EachFace(Look look)
{
    for (int pixels = kSmallestFace; pixels <= kLargestFace; ++pixels)
        for (int spacing = 0; spacing <= kMostSpacing; ++spacing)
            if (look(pixels, spacing))
                return true;
    return false;
}

// The words of ink in a rectangle, line by line.
std::vector<InkMask> InkWords(const test::ScreenCapture& capture, const RECT& part)
{
    const RECT inside = Clipped(capture, part);
    const int left = static_cast<int>(inside.left);
    const int top = static_cast<int>(inside.top);
    const int width = static_cast<int>(inside.right) - left;
    const int height = static_cast<int>(inside.bottom) - top;
    if (capture.IsEmpty() || width <= 0 || height <= 0)
        return {};
    std::vector<int> brightness(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            brightness[static_cast<size_t>(y) * width + x] = Luminance(capture.Pixel(left + x, top + y));
    // The background: the commonest brightness (text covers far less of a box than its picture).
    std::vector<int> histogram(256, 0);
    for (const int b : brightness)
        ++histogram[static_cast<size_t>(b)];
    const int background = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    const auto isInk = [&](int x, int y) {
        return std::abs(brightness[static_cast<size_t>(y) * width + x] - background) >= kInkContrast;
    };

    // Lines at rows without ink; in each, words at gaps of more than a letter's (a third of the line).
    std::vector<InkMask> words;
    for (const Span& line : Runs(height, 1, [&](int y) {
             for (int x = 0; x < width; ++x)
                 if (isInk(x, y))
                     return true;
             return false;
         })) {
        const int lineHeight = line.last - line.first + 1;
        const auto columnHasInk = [&](int x) {
            for (int y = line.first; y <= line.last; ++y)
                if (isInk(x, y))
                    return true;
            return false;
        };
        // A run lower than half the line is punctuation ("...", ","): it ends the word before it.
        std::vector<Span> runs;
        for (const Span& run : Runs(width, std::max(2, lineHeight / 3), columnHasInk)) {
            int top = lineHeight, bottom = -1;
            for (int y = 0; y < lineHeight; ++y)
                for (int x = run.first; x <= run.last; ++x)
                    if (isInk(x, line.first + y)) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            if (!runs.empty() && 2 * (bottom - top + 1) < lineHeight)
                runs.back().last = run.last;
            else
                runs.push_back(run);
        }
        for (const Span& word : runs)
            words.push_back(CutInk(word.last - word.first + 1, lineHeight, [&](int x, int y) {
                return isInk(word.first + x, line.first + y);
            }));
    }
    return words;
}

} // namespace

std::vector<std::wstring> WordsOf(const std::vector<std::wstring>& texts)
{
    std::vector<std::wstring> words;
    for (const std::wstring& text : texts)
        for (const std::wstring& word : SplitWords(text))
            if (std::find(words.begin(), words.end(), word) == words.end())
                words.push_back(word);
    return words;
}

std::wstring ReadText(const test::ScreenCapture& capture, const RECT& part,
                      const std::vector<std::wstring>& vocabulary)
{
    const std::vector<InkMask> words = vocabulary.empty() ? std::vector<InkMask>() : InkWords(capture, part);
    if (words.empty())
        return {};

    // The face size and letter spacing whose vocabulary is most like the words, and each word's likest
    // vocabulary word.
    double bestTotal = -1.0;
    std::vector<size_t> bestChoice;
    std::vector<double> bestLikeness;
    EachFace([&](int pixels, int spacing) {
        const std::vector<InkMask> drawn = DrawnTexts(vocabulary, pixels, spacing);
        double total = 0.0;
        std::vector<size_t> choice(words.size(), 0);
        std::vector<double> likeness(words.size(), 0.0);
        for (size_t w = 0; w < words.size(); ++w) {
            for (size_t v = 0; v < drawn.size(); ++v) {
                const double alike = Likeness(words[w], drawn[v]);
                if (alike > likeness[w]) {
                    likeness[w] = alike;
                    choice[w] = v;
                }
            }
            total += likeness[w];
        }
        if (total > bestTotal) {
            bestTotal = total;
            bestChoice = choice;
            bestLikeness = likeness;
        }
        return false; // every face is weighed
    });
    std::wstring read;
    for (size_t w = 0; w < words.size(); ++w) {
        if (bestLikeness[w] < kLeastLikeness)
            return {};
        if (!read.empty())
            read += L' ';
        read += vocabulary[bestChoice[w]];
    }
    return read;
}

bool ReadsAs(const test::ScreenCapture& capture, const RECT& part, const std::wstring& text)
{
    const std::vector<std::wstring> expected = SplitWords(text);
    const std::vector<InkMask> words = InkWords(capture, part);
    if (expected.empty() || words.size() != expected.size())
        return false;
    return EachFace([&](int pixels, int spacing) {
        const std::vector<InkMask> drawn = DrawnTexts(expected, pixels, spacing);
        for (size_t w = 0; w < words.size(); ++w)
            if (Likeness(words[w], drawn[w]) < kLeastLikeness)
                return false;
        return true;
    });
}

} // namespace road
