// World texts: half sizes after Init and SetText3D, colour before Init, the empty text, and the offsets
// of attached images.
#include "support/ui/FontTestSupport.h"
#include "WorldQuadTestSupport.h"

#include "client/ui/cText3D.h"

#include <cmath>
#include <optional>
#include <string>

namespace test {
namespace {

class cText3DTest : public WorldQuadTest<FontTest> {
protected:
    // Builds a record with the shared font. The three colour parts differ, so a mixed-up channel
    // would show in the colour checks.
    cText::sTEXTINFO Info(const std::wstring& kText, int nSize = 12) const
    {
        cText::sTEXTINFO kInfo;
        kInfo.Init(s_pFirstFont, nSize, 1.0f, 0.5f, 0.25f);
        kInfo.SetText(kText);
        return kInfo;
    }
    // Measures a string without building a text, which lets OddPair try many strings cheaply.
    int WidthOf(const std::wstring& kText, int nSize) const
    {
        CsPoint kSize;
        int nBaseline = 0;
        cText::GetStringSize(Info(kText, nSize), kSize, nBaseline, kText.c_str());
        return kSize.x;
    }
    // Two different texts of one odd width (41 when the faces allow it) and their size.
    std::optional<std::pair<std::wstring, std::wstring>> OddPair(int& nOutSize, int& nOutWidth) const
    {
        std::optional<std::pair<std::wstring, std::wstring>> kFound;
        // Tries up to 5 * 11 * 11 = 605 strings. The first odd width is kept and gives way only to
        // a width of 41; after that the remaining rounds skip. If no width is odd, the result is
        // empty and both outputs keep the caller's values.
        for (int nSize = 10; nSize <= 14; ++nSize) {
            for (int a = 1; a < 12; ++a) {
                for (int i = 1; i < 12; ++i) {
                    const std::wstring kOne = std::wstring(a, L'a') + std::wstring(i, L'i');
                    const int nWidth = WidthOf(kOne, nSize);
                    // nOutWidth is read only once something was found, so the caller's starting
                    // value plays no part.
                    if (nWidth % 2 == 0 || (kFound && nOutWidth == 41))
                        continue;
                    if (!kFound || nWidth == 41) {
                        // The second text has the same letters in the opposite order, so it
                        // differs from the first while its width should match; the test checks
                        // that match after SetText3D.
                        kFound = std::make_pair(kOne, std::wstring(i, L'i') + std::wstring(a, L'a'));
                        nOutSize = nSize;
                        nOutWidth = nWidth;
                    }
                }
            }
        }
        return kFound;
    }
};

TEST_F(cText3DTest, InitHalvesTheWidthExactlyAndSetText3DTruncates)
{
    int nSize = 0;
    int nWidth = 0;
    const auto kPair = OddPair(nSize, nWidth);
    ASSERT_TRUE(kPair.has_value()) << "the test face gives no odd width";
    cText3D kText;
    // An odd width is needed to tell the two roundings apart. For 41, Init gives 41 * 0.5 = 20.5
    // and SetText3D gives 41 / 2 = 20 in integers, whereas 40 would give 20 both ways.
    ASSERT_TRUE(kText.Init(Info(kPair->first, nSize)));
    ASSERT_NE(kText.GetBillboard(), nullptr);
    EXPECT_FLOAT_EQ(kText.GetBillboard()->GetHalfWidth(), static_cast<float>(nWidth) * 0.5f) << "width " << nWidth;
    EXPECT_EQ(kText.GetBillboard()->GetColor(), NiColor(1.0f, 0.5f, 0.25f));
    EXPECT_FALSE(kText.SetText3D(kPair->first.c_str())) << "the same text";
    ASSERT_TRUE(kText.SetText3D(kPair->second.c_str()));
    EXPECT_EQ(kText.GetWidth(), nWidth);
    EXPECT_FLOAT_EQ(kText.GetBillboard()->GetHalfWidth(), static_cast<float>(nWidth / 2));
    EXPECT_EQ(kText.GetBillboard()->GetTexture(), kText.GetTexture());
}

TEST_F(cText3DTest, SetColorBeforeInitChangesNothing)
{
    cText3D kText;
    // There is no billboard yet to take the colour, and Init then uses the one in the record. The
    // same call after Init does reach the billboard.
    kText.SetColor(0.0f, 1.0f, 0.0f);
    const cText::sTEXTINFO kInfo = Info(L"label");
    ASSERT_TRUE(kText.Init(kInfo));
    EXPECT_EQ(kText.GetBillboard()->GetColor(), NiColor(1.0f, 0.5f, 0.25f));
    kText.SetColor(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(kText.GetBillboard()->GetColor(), NiColor(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(kText.GetInfo().fGreen, 0.5f) << "the record's colour stays";
}

TEST_F(cText3DTest, AnEmptyTextBuildsASpaceAndLeavesTheCallersRecord)
{
    const cText::sTEXTINFO kInfo = Info(L"");
    cText3D kText;
    EXPECT_TRUE(kText.Init(kInfo));
    EXPECT_TRUE(kInfo.szText.empty());
    ASSERT_NE(kText.GetBillboard(), nullptr);
    // The space is put into the text's own copy of the record, so the caller's stays empty.
    EXPECT_EQ(kText.GetInfo().szText, L" ");

    cText3D kNoFont;
    // This record gets a text but no font, so Init fails. SetText3D fails afterwards too, and no
    // billboard is ever made.
    cText::sTEXTINFO kNone;
    kNone.SetText(L"x");
    EXPECT_FALSE(kNoFont.Init(kNone));
    EXPECT_FALSE(kNoFont.SetText3D(L"y"));
    EXPECT_EQ(kNoFont.GetBillboard(), nullptr);
}

struct sIMAGE_CASE
{
    float g;
    float fOffset;
};

TEST_F(cText3DTest, AttachedImagesFollowTheOffsetTable)
{
    // The half width is 50 in each case. The neighbours 31 and 32 land on opposite sides, at -19
    // and 82, while 5, 0 and -5 come back unchanged. 1 gives -49 although the larger 5 stays, so
    // the result doesn't grow steadily with the input.
    const sIMAGE_CASE akCases[] = {
        {31.0f, 31.0f - 50.0f},  // beyond the left edge by the rule
        {32.0f, 50.0f + 32.0f},  // beyond the right edge
        {5.0f, 5.0f},
        {0.0f, 0.0f},
        {-5.0f, -5.0f},
        {-31.0f, -31.0f - 50.0f},
        {1.0f, 1.0f - 50.0f},
    };
    for (const sIMAGE_CASE& kCase : akCases)
        EXPECT_FLOAT_EQ(cText3D::ImageOffsetX(kCase.g, 50.0f), kCase.fOffset) << "g " << kCase.g;
}

TEST_F(cText3DTest, RenderDrawsTheTextThenEachImageAtItsOffsetAndScaleMagnitude)
{
    cText3D kText;
    ASSERT_TRUE(kText.Init(Info(L"name")));
    // Fixes the half width at 50 whatever the font measures, so the offsets below can be worked
    // out by hand.
    kText.GetBillboard()->SetTexture(50, 10, kText.GetTexture());  // half width 50
    kText.AddImage(nullptr, 31.0f, 4.0f, 10.0f, 10.0f);
    kText.AddImage(nullptr, 5.0f, 0.0f, 8.0f, 8.0f);
    kText.AddImage(nullptr, 40.0f, 0.0f, 6.0f, 6.0f);
    m_kCamera.bVisible = true;
    m_kCamera.kAxes = NiMat3::IDENTITY;  // right +y, up +x
    kText.Render(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -2.0f);
    // One entry for the text, at index 0, and one for each of the three images in the order they
    // were added.
    ASSERT_EQ(m_kCamera.kVisibility.size(), 4u);
    // Identity camera: right is +y, up is +x; every offset is scaled by |scale| = 2.
    EXPECT_NEAR(m_kCamera.kVisibility[1].kCentre.y, 2.0f * -19.0f, 1e-3f) << "31 - 50";
    EXPECT_NEAR(m_kCamera.kVisibility[1].kCentre.x, 2.0f * 4.0f, 1e-3f);
    EXPECT_NEAR(m_kCamera.kVisibility[2].kCentre.y, 2.0f * 5.0f, 1e-3f) << "a small g stays";
    // The running x starts at the half width, 50. The first image adds 31 + 10 = 41 and the second
    // 5 + 8 = 13, although both are drawn at offsets of their own. The third stands at 104 + 40 =
    // 144, or 288 after scaling, so the order of the AddImage calls matters.
    EXPECT_NEAR(m_kCamera.kVisibility[3].kCentre.y, 2.0f * (50.0f + 41.0f + 13.0f + 40.0f), 1e-3f)
        << "running x 50, then 91, then 104";
    for (const auto& kSeen : m_kCamera.kVisibility)
        EXPECT_FLOAT_EQ(kSeen.fScale, 2.0f);
    // The alpha set on the text must reach the images already attached, or they would stay opaque
    // while the name fades.
    kText.SetAlpha(0.5f);
    for (const auto& pImage : kText.GetImages())
        EXPECT_FLOAT_EQ(pImage->pBillboard->GetAlpha(), 0.5f);
    kText.DeleteImages();
    EXPECT_TRUE(kText.GetImages().empty());
}

} // namespace
} // namespace test
