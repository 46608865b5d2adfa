/*
 * Tests a progress bar that turns a value within a range into a fill length, draws it with one or
 * three images and writes a text over it. After Init a test sets the range ends, which are plain
 * public fields, and then calls SetBarPos, which clamps the value and works out the length from
 * the ends as they are at that moment. Render then sends images to the renderer and text to the
 * host, and both keep a record for the checks. The records grow from call to call, so they are
 * cleared where a count matters.
 */
#include "support/ui/UITestSupport.h"

#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"

#include <climits>

namespace test {
namespace {

constexpr int kX = 40;
constexpr int kY = 30;

class cProgressBarTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_kHost.kTexts.clear();
    }
    // Three parts with 5-pixel ends.
    void Build(cProgressBar& kBar, int nWidth, int nMin, int nMax, int nDrawMode = cProgressBar::DRAW_THREE_PARTS)
    {
        kBar.Init(nullptr, nDrawMode, kX, kY, nWidth, 12, 5, 5, "Gauge\\Bar1.tga", false);
        kBar.m_nRangeMin = nMin;
        kBar.m_nRangeMax = nMax;
    }
    // Returns the last text of a single Render call. Earlier texts are dropped first, so "(none)"
    // means this call wrote nothing. The list of drawn images is not cleared.
    std::wstring RenderedText(cProgressBar& kBar, int nMode)
    {
        kBar.m_nTextMode = nMode;
        m_kHost.kTexts.clear();
        kBar.Render();
        return m_kHost.kTexts.empty() ? L"(none)" : m_kHost.kTexts.back().kText;
    }
    // Left x and width of a sprite's quad in screen pixels.
    static std::pair<float, float> Span(const cSprite* pSprite)
    {
        // Positions are fractions of the screen, so multiplying by 1024 gives pixels just while
        // the screen is 1024 wide.
        const auto akPos = Positions(pSprite->GetScreenData());
        return {akPos[0].x * 1024.0f, (akPos[2].x - akPos[0].x) * 1024.0f};
    }
    const std::vector<const void*>& Drawn() const { return m_spRenderer->m_kDrawn; }
};

TEST_F(cProgressBarTest, HalfOfTheRangeFillsHalfTheBarWithTheThreeTexts)
{
    cProgressBar kBar;
    Build(kBar, 156, 0, 3500);
    EXPECT_EQ(kBar.GetType(), CT_PROGRESSBAR);
    EXPECT_STREQ(kBar.GetBarImage()->GetFileName(), "Gauge\\Bar1.tga");
    ASSERT_NE(kBar.GetMiddleImage(), nullptr);
    // The names of the other two images come from the first by exchanging the digit before the
    // extension.
    EXPECT_STREQ(kBar.GetMiddleImage()->GetFileName(), "Gauge\\Bar2.tga");
    EXPECT_STREQ(kBar.GetRightImage()->GetFileName(), "Gauge\\Bar3.tga");
    EXPECT_EQ(kBar.GetBarImage()->GetSize(), (CsPoint{5, 12}));
    // The middle image starts 1 pixel wide and gets its real width when the bar is drawn.
    EXPECT_EQ(kBar.GetMiddleImage()->GetSize(), (CsPoint{1, 12}));

    EXPECT_TRUE(kBar.SetBarPos(1750));
    // 1750 / 3500 = 0.5, and 156 x 0.5 = 78.
    EXPECT_EQ(kBar.GetBarLength(), 78);
    EXPECT_FLOAT_EQ(kBar.GetFillFactor(), 0.5f);
    EXPECT_FALSE(kBar.SetBarPos(1750)) << "the same value and range";

    EXPECT_EQ(RenderedText(kBar, cProgressBar::TEXT_NONE), L"(none)");
    EXPECT_EQ(Drawn().size(), 3u) << "left end, middle, right end";
    EXPECT_EQ(RenderedText(kBar, cProgressBar::TEXT_COUNT), L"1750 / 3500");
    EXPECT_EQ(RenderedText(kBar, cProgressBar::TEXT_PERCENT), L"50 %");
    EXPECT_EQ(RenderedText(kBar, cProgressBar::TEXT_PERCENT_DECIMAL), L"50.000 %");
    const TextCall& kCall = m_kHost.kTexts.back();
    EXPECT_EQ(kCall.kKind, "shadow");
    EXPECT_EQ(kCall.x, kX + 78) << "centred on the middle of the bar";
    EXPECT_EQ(kCall.y, kY - 1);
    EXPECT_EQ(kCall.uFormat, UI::TEXT_CENTER);
    EXPECT_EQ(kCall.uColor, 0xFFFFFFFFu);

    kBar.SetAlpha(0.5f);
    RenderedText(kBar, cProgressBar::TEXT_COUNT);
    // The alpha is cut, not rounded: 0.5 x 255 = 127.5 becomes 127, which is 0x7F in the top byte.
    EXPECT_EQ(m_kHost.kTexts.back().uColor, 0x7FFFFFFFu) << "white at the middle image's alpha";
    EXPECT_FLOAT_EQ(kBar.GetBarImage()->GetColor().a, 0.5f);
}

TEST_F(cProgressBarTest, ValuesOutsideTheRangeAreClampedAndARangeChangeRecomputes)
{
    cProgressBar kBar;
    Build(kBar, 156, 0, 3500);
    EXPECT_TRUE(kBar.SetBarPos(5000));
    EXPECT_EQ(kBar.GetValue(), 3500);
    EXPECT_EQ(kBar.GetBarLength(), 156);
    EXPECT_EQ(RenderedText(kBar, cProgressBar::TEXT_COUNT), L"3500 / 3500") << "shows the maximum";
    // The stored value is 3500, so 5000 differs from it at each call. True therefore does not mean
    // that the bar has changed.
    EXPECT_TRUE(kBar.SetBarPos(5000)) << "compared with the clamped value";

    // 50 is raised to the new minimum 100, which lies at the very start of the range, so the
    // length is 0.
    kBar.m_nRangeMin = 100;
    EXPECT_TRUE(kBar.SetBarPos(50));
    EXPECT_EQ(kBar.GetValue(), 100);
    EXPECT_EQ(kBar.GetBarLength(), 0);
    m_spRenderer->m_kDrawn.clear();
    kBar.Render();
    EXPECT_TRUE(Drawn().empty()) << "below the minimum draws no bar";

    kBar.m_nRangeMin = 0;
    kBar.m_nRangeMax = 200;
    // The stored value is 100 already, from the clamping above, so it is the new ends that cause
    // the update: 100 / 200 x 156 = 78.
    EXPECT_TRUE(kBar.SetBarPos(100)) << "new range ends, even for the stored value";
    EXPECT_EQ(kBar.GetBarLength(), 78);
}

TEST_F(cProgressBarTest, ThreePartsDrawTheEndsAndTheMiddleByLength)
{
    struct Part
    {
        int nWhich;  // 0 left, 1 middle, 2 right
        float fLeft, fWidth;
    };
    struct Case
    {
        int nValue;
        std::vector<Part> kParts;
    };
    // The bar is 30 wide with a range of 0 to 30, so the value equals the length in pixels. At 4
    // the left end itself is shortened. At 8 it is whole and the middle takes 8 - 5 = 3. At 30 the
    // middle takes 30 - 5 - 5 = 20 and the right end closes the bar.
    const std::vector<Case> kCases = {
        {4, {{0, kX, 4}}},
        {8, {{0, kX, 5}, {1, kX + 5, 3}}},
        {30, {{0, kX, 5}, {1, kX + 5, 20}, {2, kX + 25, 5}}},
    };
    for (const Case& c : kCases) {
        cProgressBar kBar;
        Build(kBar, 30, 0, 30);
        kBar.SetBarPos(c.nValue);
        m_spRenderer->m_kDrawn.clear();
        kBar.Render();
        const cSprite* apParts[3] = {kBar.GetBarImage(), kBar.GetMiddleImage(), kBar.GetRightImage()};
        // Checked with ASSERT because the loop below indexes the drawn list by the expected parts.
        ASSERT_EQ(Drawn().size(), c.kParts.size()) << c.nValue;
        for (size_t i = 0; i < c.kParts.size(); ++i) {
            const cSprite* pPart = apParts[c.kParts[i].nWhich];
            EXPECT_EQ(Drawn()[i], pPart->GetScreen()) << c.nValue;
            const auto kSpan = Span(pPart);
            EXPECT_NEAR(kSpan.first, c.kParts[i].fLeft, 1e-3) << c.nValue << " part " << i;
            EXPECT_NEAR(kSpan.second, c.kParts[i].fWidth, 1e-3) << c.nValue << " part " << i;
        }
    }
}

TEST_F(cProgressBarTest, OneImageIsStretchedOrCut)
{
    cProgressBar kStretch;
    Build(kStretch, 100, 0, 4, cProgressBar::DRAW_STRETCH);
    EXPECT_EQ(kStretch.GetMiddleImage(), nullptr) << "one image only";
    kStretch.SetBarPos(1);
    kStretch.Render();
    EXPECT_NEAR(Span(kStretch.GetBarImage()).second, 25, 1e-3);
    // Both modes give 100 x 1 / 4 = 25 pixels. Here the right edge keeps texture coordinate 1, so
    // the whole picture is pressed into them.
    EXPECT_NEAR(TexCoords(kStretch.GetBarImage()->GetScreenData())[2].x, 1.0f, 1e-6) << "squeezed";

    cProgressBar kCut;
    Build(kCut, 100, 0, 4, cProgressBar::DRAW_CUT);
    kCut.SetBarPos(1);
    kCut.Render();
    EXPECT_NEAR(Span(kCut.GetBarImage()).second, 25, 1e-3);
    const auto akUV = TexCoords(kCut.GetBarImage()->GetScreenData());
    EXPECT_NEAR(akUV[0].x, 0.0f, 1e-6);
    // Here the picture keeps its scale and ends where the fill ends, at 1 / 4 of its width.
    EXPECT_NEAR(akUV[2].x, 0.25f, 1e-6) << "cut at the fill";
    EXPECT_NEAR(akUV[2].y, 1.0f, 1e-6);
}

TEST_F(cProgressBarTest, AScaledBarFollowsTheScreenWidth)
{
    // The screen is set before Init, which asks for scaling by its last argument.
    SetScreen(1280, 960);
    cProgressBar kBar;
    kBar.Init(nullptr, cProgressBar::DRAW_STRETCH, 0, 0, 100, 10, 0, 0, "Gauge\\Bar.tga", true);
    kBar.m_nRangeMax = 100;
    kBar.SetBarPos(50);
    // The factor already holds the screen scale: 1280 / 1024 = 1.25, times 0.5 gives 0.625. On a
    // scaled bar it is thus not the plain share of the range.
    EXPECT_FLOAT_EQ(kBar.GetFillFactor(), 0.625f);
    EXPECT_EQ(kBar.GetBarLength(), 62) << "100 x 1.25 x 0.5, truncated";
}

TEST_F(cProgressBarTest, NoValueAndAnEmptyRange)
{
    cProgressBar kBar;
    Build(kBar, 156, 0, INT_MAX);
    kBar.SetBarPos(cProgressBar::NO_VALUE);
    // NO_VALUE is stored as it is, not clamped to the range like other values, and the texts show
    // question marks for it.
    EXPECT_EQ(kBar.GetValue(), cProgressBar::NO_VALUE);
    EXPECT_EQ(RenderedText(kBar, cProgressBar::TEXT_COUNT), L"? / ?");
    EXPECT_TRUE(Drawn().empty()) << "no bar without a value";
    EXPECT_EQ(RenderedText(kBar, cProgressBar::TEXT_PERCENT), L"? %");

    cProgressBar kEmpty;
    Build(kEmpty, 156, 0, 0);
    EXPECT_TRUE(kEmpty.SetBarPos(0));
    // Minimum and maximum are equal, so no share can be worked out. The bar counts as full while
    // the percent texts say 0; the two do not agree for an empty range.
    EXPECT_EQ(kEmpty.GetBarLength(), 156) << "an empty range is a full bar";
    EXPECT_EQ(RenderedText(kEmpty, cProgressBar::TEXT_COUNT), L"0 / 0");
    EXPECT_EQ(RenderedText(kEmpty, cProgressBar::TEXT_PERCENT), L"0 %") << "no division by a maximum of 0";
    EXPECT_EQ(RenderedText(kEmpty, cProgressBar::TEXT_PERCENT_DECIMAL), L"0.000 %");
}

TEST_F(cProgressBarTest, RenderAtOffsetsTheImagesAndPlacesTheTextFromThePoint)
{
    cProgressBar kBar;
    Build(kBar, 156, 0, 3500, cProgressBar::DRAW_STRETCH);
    kBar.SetBarPos(1750);
    kBar.m_nTextMode = cProgressBar::TEXT_PERCENT;
    // The point is used in two ways. The image adds it to its own place, 40 + 200 = 240, while the
    // text starts from the point alone: 200 + 156 / 2 = 278 across and 300 - 1 = 299 down.
    kBar.RenderAt(200, 300);
    EXPECT_NEAR(Span(kBar.GetBarImage()).first, kX + 200, 1e-3);
    EXPECT_NEAR(Positions(kBar.GetBarImage()->GetScreenData())[0].y * 768.0f, kY + 300, 1e-3);
    ASSERT_EQ(m_kHost.kTexts.size(), 1u);
    EXPECT_EQ(m_kHost.kTexts[0].x, 200 + 78);
    EXPECT_EQ(m_kHost.kTexts[0].y, 299);
    // The text takes its alpha from the middle image, which a one-image bar does not have.
    EXPECT_EQ(m_kHost.kTexts[0].uColor, 0xFFFFFFFFu) << "no middle image: opaque";

    kBar.SetVisible(false);
    m_kHost.kTexts.clear();
    kBar.Render();
    EXPECT_TRUE(m_kHost.kTexts.empty());
}

TEST_F(cProgressBarTest, AShortNameGetsNoEndImagesAndColourReachesEveryImage)
{
    cProgressBar kShort;
    // In "Bar1.tga" the digit is the fifth character from the end; a name of four characters has
    // no such place, so no further names can be formed.
    kShort.Init(nullptr, cProgressBar::DRAW_THREE_PARTS, 0, 0, 30, 10, 5, 5, "a.tg", false);
    EXPECT_EQ(kShort.GetMiddleImage(), nullptr);
    EXPECT_EQ(kShort.GetRightImage(), nullptr);
    kShort.m_nRangeMax = 30;
    kShort.SetBarPos(30);
    kShort.Render();
    // The bar is full, yet the missing middle and right images are passed over.
    EXPECT_EQ(Drawn().size(), 1u) << "only the left end";

    cProgressBar kBar;
    Build(kBar, 30, 0, 30);
    // Three different channel values, each checked on another image.
    kBar.SetColor(0.5f, 0.25f, 0.125f);
    EXPECT_FLOAT_EQ(kBar.GetRightImage()->GetColor().g, 0.25f);
    EXPECT_FLOAT_EQ(kBar.GetMiddleImage()->GetColor().b, 0.125f);
    EXPECT_FLOAT_EQ(kBar.GetBarImage()->GetColor().r, 0.5f);

    kBar.SetPos(60, 70);
    kBar.ResetDevice();
    // After a reset even the right image lies at the bar's own corner. Its place at the end of the
    // fill is given when it is drawn.
    EXPECT_EQ(kBar.GetRightImage()->GetClient(), (CsPoint{60, 70}));
    kBar.Delete();
    EXPECT_EQ(kBar.GetBarImage(), nullptr);
    m_spRenderer->m_kDrawn.clear();
    // With the images gone, Render has to pass without drawing anything.
    kBar.Render();
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
} // namespace test
