// Texts drawn through their sprites on the device and read back: the strokes in the text's colour and
// the dark-grey drop shadow one pixel below and to the right, tinted like the strokes.
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include "client/ui/cText.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace test {
namespace {

using cTextDeviceTest = DeviceTest<FontTest>;

using Pixel = std::pair<int, int>;  // column, row of the picture

int Coverage(const cText& kText, int c, int r)
{
    if (c < 0 || r < 0 || c >= kText.GetWidth() || r >= kText.GetHeight())
        return 0;
    return kText.GetAlphaBuffer()[size_t(r) * kText.GetWidth() + c];
}

// A fully covered pixel among the columns [first, last).
std::optional<Pixel> Stroke(const cText& kText, int first, int last)
{
    for (int r = 0; r < kText.GetHeight(); ++r)
        for (int c = first; c < last; ++c)
            if (Coverage(kText, c, r) == 255)
                return Pixel{c, r};
    return std::nullopt;
}

// A pixel the shadow shows on: the pixel above and to the left casts it and it is not drawn itself.
std::optional<Pixel> Shadow(const cText& kText, int first, int last)
{
    for (int r = 1; r < kText.GetHeight(); ++r)
        for (int c = std::max(first, 1); c < last; ++c)
            if (Coverage(kText, c - 1, r - 1) > 100 && Coverage(kText, c, r) == 0)
                return Pixel{c, r};
    return std::nullopt;
}

TEST_F(cTextDeviceTest, KoreanAndLatinStrokesAndTheirShadowReadBack)
{
    const wchar_t* pcText = L"가나 Orvanta";
    struct Case {
        const char* pcName;
        float r, g, b;
        uint32_t uStroke;
        uint32_t uShadow;  // the shadow's 0x10 grey through the tint
        int y;
    };
    const Case akCases[] = {
        {"red", 1.0f, 0.0f, 0.0f, 0xFF0000, 0x100000, 20},
        {"white", 1.0f, 1.0f, 1.0f, 0xFFFFFF, 0x101010, 120},
    };
    cText akText[2];
    for (size_t i = 0; i < 2; ++i) {
        cText::sTEXTINFO kInfo;
        kInfo.Init(&m_kFont, 12, akCases[i].r, akCases[i].g, akCases[i].b);
        kInfo.SetText(pcText);
        akText[i].Init(nullptr, 10, akCases[i].y, kInfo, false);
        ASSERT_NE(akText[i].GetTexture(), nullptr) << akCases[i].pcName;
    }
    NiPixelDataPtr spPixels = DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] {
        for (cText& kText : akText)
            kText.Render();
    });
    ASSERT_NE(spPixels, nullptr);

    // The columns of the Korean syllables and of the Latin word.
    FT_Face hFace = m_kFont.GetFace(12);
    const int nKorean = cText::GetStringAdvance(hFace, L"가나");
    const int nLatin = cText::GetStringAdvance(hFace, L"가나 ");
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = akCases[i];
        const cText& kText = akText[i];
        SCOPED_TRACE(c.pcName);
        const std::pair<int, int> akRanges[] = {{0, nKorean}, {nLatin, kText.GetWidth()}};
        for (const auto& [first, last] : akRanges) {
            const std::optional<Pixel> kStroke = Stroke(kText, first, last);
            const std::optional<Pixel> kShadow = Shadow(kText, first, last);
            ASSERT_TRUE(kStroke && kShadow) << "columns " << first << " to " << last;
            EXPECT_TRUE(PixelNear(*spPixels, 10 + kStroke->first, c.y + kStroke->second, c.uStroke));
            EXPECT_TRUE(PixelNear(*spPixels, 10 + kShadow->first, c.y + kShadow->second, c.uShadow));
        }
        EXPECT_TRUE(PixelNear(*spPixels, 10 + kText.GetWidth() / 2, c.y - 2, 0x000000)) << "above the text";
    }
}

} // namespace
} // namespace test
