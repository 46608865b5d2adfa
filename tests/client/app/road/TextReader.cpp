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

// The ink of a rectangle: what stands far (in brightness) from its background, the commonest brightness
// there (text covers far less of a box than its picture).
class InkField
{
public:
    InkField(const test::ScreenCapture& capture, const RECT& part)
    {
        const RECT inside = Clipped(capture, part);
        m_left = static_cast<int>(inside.left);
        m_top = static_cast<int>(inside.top);
        m_width = std::max(static_cast<int>(inside.right) - m_left, 0);
        m_height = std::max(static_cast<int>(inside.bottom) - m_top, 0);
        if (capture.IsEmpty())
            m_width = m_height = 0;
        m_brightness.resize(static_cast<size_t>(m_width) * m_height);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                m_brightness[static_cast<size_t>(y) * m_width + x] = Luminance(capture.Pixel(m_left + x, m_top + y));
        std::vector<int> histogram(256, 0);
        for (const int b : m_brightness)
            ++histogram[static_cast<size_t>(b)];
        m_background = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    }

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsInk(int x, int y) const
    {
        return std::abs(m_brightness[static_cast<size_t>(y) * m_width + x] - m_background) >= kInkContrast;
    }
    // The lines: runs of rows with ink, rows without ink between them.
    std::vector<Span> Lines() const
    {
        return Runs(m_height, 1, [&](int y) {
            for (int x = 0; x < m_width; ++x)
                if (IsInk(x, y))
                    return true;
            return false;
        });
    }

private:
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<int> m_brightness;
    int m_background = 0;
};

// The words of ink in a rectangle, line by line.
std::vector<InkMask> InkWords(const test::ScreenCapture& capture, const RECT& part)
{
    const InkField field(capture, part);
    const int width = field.Width();
    if (width <= 0 || field.Height() <= 0)
        return {};
    const auto isInk = [&field](int x, int y) { return field.IsInk(x, y); };

    // Lines at rows without ink; in each, words at gaps of more than a letter's (a third of the line).
    std::vector<InkMask> words;
    for (const Span& line : field.Lines()) {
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

std::vector<RECT> InkLines(const test::ScreenCapture& capture, const RECT& part)
{
    const InkField field(capture, part);
    std::vector<RECT> lines;
    for (const Span& line : field.Lines())
        lines.push_back({field.Left(), field.Top() + line.first, field.Left() + field.Width(),
                         field.Top() + line.last + 1});
    return lines;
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
