/*
 * Tests a single rich-text line and its elements: texts, sprites, icons, buttons, check boxes,
 * images and data strings. Adding an element updates the line's size, and drawing or updating
 * walks the elements from left to right and gives each its point, so position and hit queries come
 * after such a walk. Elements come from global pools, and the counts there show whether a deleted
 * line gave everything back. A control belongs to whoever created it unless it was handed to the
 * line, and several cases turn on that difference.
 */
#include "RichTextTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cSprite.h"

#include <climits>

namespace test {
namespace {

class cStringTest : public RichTextTest {};

// A 100 x 20 coloured quad that reports its own destruction.
class WatchedSprite : public cSprite {
public:
    // The flag is written in the destructor, so it has to outlive the sprite. A null pointer
    // switches the report off.
    explicit WatchedSprite(bool* pbDestroyed) : m_pbDestroyed(pbDestroyed)
    {
        InitColor(nullptr, 0, 0, 100, 20, 1.0f, 1.0f, 1.0f, 1.0f, false);
    }
    ~WatchedSprite() override
    {
        if (m_pbDestroyed != nullptr)
            *m_pbDestroyed = true;
        Delete();
    }

private:
    bool* m_pbDestroyed;
};

TEST_F(cStringTest, TextOffsetWidensTheLineAndMovesOnlyItsOwnText)
{
    const cText::sTEXTINFO kFirst = Info(L"AB");
    const cText::sTEXTINFO kSecond = Info(L"가C");
    cString kLine;
    cString::sTEXT* pFirst = kLine.AddText(&kFirst, 10, 0);
    cString::sTEXT* pSecond = kLine.AddText(&kSecond);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    const int w1 = pFirst->m_kText.GetWidth();
    const int w2 = pSecond->m_kText.GetWidth();
    ASSERT_GT(w1, 2);
    EXPECT_EQ(pFirst->m_nWidth, w1);
    // The offset of 10 counts towards the line's size even though it moves only the first text, so
    // the second is drawn at 50 + w1 and the size is 10 more than the drawn extent.
    EXPECT_EQ(kLine.GetMaxSize().x, w1 + 10 + w2);
    EXPECT_EQ(kLine.GetMaxSize().y, pFirst->m_kText.GetHeight());

    EXPECT_EQ(kLine.Render(50, 60), 60 + kLine.GetMaxSize().y);
    EXPECT_EQ(QuadCorner(pFirst), (CsPoint{60, 60})) << "drawn 10 to the right";
    EXPECT_EQ(QuadCorner(pSecond), (CsPoint{50 + w1, 60})) << "the next element is not pushed";

    // Works the size out again from the element widths, which is why the 10 added by AddText
    // disappears.
    kLine.CalMaxSize();
    EXPECT_EQ(kLine.GetMaxSize().x, w1 + w2) << "CalMaxSize leaves the offsets out";
}

TEST_F(cStringTest, SpriteElementsTakeTheControlSizeAndTheVerticalOffset)
{
    cSprite kSprite;
    kSprite.InitColor(nullptr, 0, 0, 100, 20, 1.0f, 1.0f, 1.0f, 1.0f, false);
    cString kLine;
    kLine.AddSprite(&kSprite);
    kLine.AddSprite(&kSprite);
    EXPECT_EQ(kLine.GetMaxSize(), (CsPoint{200, 20}));
    kLine.AddSprite(&kSprite, 0, 5);
    // The third sprite adds another 100 to the width, and its vertical offset raises the height to
    // 20 + 5 = 25.
    EXPECT_EQ(kLine.GetMaxSize(), (CsPoint{300, 25}));

    cString kSized;
    cString::sSPRITE* pSized = kSized.AddSprite(&kSprite, 3, 0, 40, 10);
    EXPECT_EQ(pSized->m_bSized, 1);
    // The given 40 x 10 takes the place of the sprite's 100 x 20, and the offset of 3 makes the
    // width 43.
    EXPECT_EQ(kSized.GetMaxSize(), (CsPoint{43, 10}));
    kSized.Render(7, 8);
    EXPECT_EQ(pSized->GetPos(), (CsPoint{10, 8}));
    // Both lines point at the same sprite, so they are emptied before it is deleted.
    kSized.Delete();
    kLine.Delete();
    kSprite.Delete();
}

TEST_F(cStringTest, DeleteClearsSizeTagsAndOwnerData)
{
    const cText::sTEXTINFO kInfo = Info(L"Orvanta");
    cString kLine;
    kLine.AddText(&kInfo);
    kLine.AddIcon(32, 32, 6, 21);
    for (int& nTag : kLine.m_anTag)
        nTag = 5;
    kLine.m_pOwnerData = &kLine;
    kLine.Delete();
    EXPECT_EQ(kLine.GetMaxSize(), (CsPoint{0, 0}));
    EXPECT_EQ(kLine.GetElementCount(), 0);
    // INT_MAX, not 0, marks a tag as unset, so 0 remains usable as a tag value.
    for (int nTag : kLine.m_anTag)
        EXPECT_EQ(nTag, INT_MAX);
    EXPECT_EQ(kLine.m_pOwnerData, nullptr);
    EXPECT_EQ(g_pTextElementPool->GetFreeCount(), g_pTextElementPool->GetCapacity());
    EXPECT_EQ(g_pIconElementPool->GetFreeCount(), g_pIconElementPool->GetCapacity());
}

TEST_F(cStringTest, DeleteControlHandsTheSpriteToTheLine)
{
    // Declared before kKept so that they still exist when its destructor writes to them.
    bool bHanded = false;
    bool bKept = false;
    auto* pHanded = new WatchedSprite(&bHanded);
    WatchedSprite kKept(&bKept);
    cString kLine;
    // Handing over makes the line delete the sprite, so it has to come from new. kKept is a local
    // object and must not be handed over.
    kLine.AddSprite(pHanded)->SetDeleteControl(1);
    kLine.AddSprite(&kKept);
    kLine.Delete();
    EXPECT_TRUE(bHanded) << "deleted with the line";
    EXPECT_FALSE(bKept) << "left to its creator";
    EXPECT_EQ(kKept.GetSize(), (CsPoint{100, 20}));
}

TEST_F(cStringTest, EmptyLineIsEnabledAtTheOrigin)
{
    cString kLine;
    EXPECT_TRUE(kLine.IsEnable());
    EXPECT_EQ(kLine.GetFirstPos(), (CsPoint{0, 0}));
    EXPECT_EQ(kLine.GetElement(0), nullptr);
    EXPECT_EQ(kLine.FindElementAt({0, 0}), nullptr);
    // A line without elements has no height, so the y comes back unchanged.
    EXPECT_EQ(kLine.Render(3, 4), 4);
}

TEST_F(cStringTest, EnableTurnsBlackAndDisableGreysOnlyWithAGreyValue)
{
    struct Case {
        bool bEnable;
        int nGrey;
        float fExpected;
    };
    const Case akCases[] = {
        {true, INT_MAX, 0.0f},
        {true, 1, 0.0f},
        {false, 0, 0.5f},
        {false, INT_MAX, 0.5f},
        {false, 1, 189.0f / 255.0f},
    };
    for (const Case& c : akCases) {
        const cText::sTEXTINFO kInfo = Info(L"A");
        cString kLine;
        cString::sTEXT* pText = kLine.AddText(&kInfo);
        // Starts from a grey that neither branch produces, so an untouched colour can be told from
        // a changed one.
        pText->SetColor(0.5f, 0.5f, 0.5f);
        // Enabling paints the text black whatever the grey value is. Disabling leaves the colour
        // alone for 0 and INT_MAX, and 1 turns it to 189 / 255.
        kLine.SetEnable(c.bEnable, c.nGrey);
        EXPECT_EQ(kLine.IsEnable(), c.bEnable);
        EXPECT_FLOAT_EQ(pText->m_kText.GetInfo().fRed, c.fExpected) << c.bEnable << " " << c.nGrey;
        EXPECT_FLOAT_EQ(pText->m_kText.GetInfo().fBlue, c.fExpected) << c.bEnable << " " << c.nGrey;
    }
}

TEST_F(cStringTest, SeventeenTextsGrowTheTextPoolByABlockOf32)
{
    EXPECT_EQ(g_pTextElementPool->GetCapacity(), 0u) << "a pool grows on its first use";
    const cText::sTEXTINFO kInfo = Info(L"x");
    cString kLine;
    for (int i = 0; i < 16; ++i)
        kLine.AddText(&kInfo);
    EXPECT_EQ(g_pTextElementPool->GetCapacity(), 16u);
    kLine.AddText(&kInfo);
    // The first block holds 16 and the next one 32, so 48 places with 17 in use leave 31 free. The
    // 64 below is the size the following block would have.
    EXPECT_EQ(g_pTextElementPool->GetCapacity(), 48u);
    EXPECT_EQ(g_pTextElementPool->GetBlockCount(), 2u);
    EXPECT_EQ(g_pTextElementPool->GetFreeCount(), 31u);
    EXPECT_EQ(g_pTextElementPool->GetBlockSize(), 64);
    kLine.Delete();
    EXPECT_EQ(g_pTextElementPool->GetFreeCount(), 48u);
}

TEST_F(cStringTest, ButtonElementAnswersOnlyTheClick)
{
    WriteTga("System\\Btn_Nor1.tga", 76, 130);
    auto* pButton = new cButton;
    pButton->InitType(nullptr, 0, 0, 0, 0, 0, nullptr, false);
    const cText::sTEXTINFO kInfo = Info(L"label");
    cString kLine;
    kLine.AddText(&kInfo);
    const int nTextWidth = kLine.GetMaxSize().x;
    // The 7 is not an offset: the button is later found directly behind the text. Its 76 x 26 is
    // the area that takes the mouse.
    cString::sELEMENT* pElement = kLine.AddButton(pButton, 7, 0, 0, 76, 26);

    // The walk places the button after the text: (100 + text width, 50).
    const int bx = 100 + nTextWidth + 5;
    // Plays one frame with the mouse at height 55, inside the button's span from 50 to 76.
    // EndFrame closes the frame so that the release is seen after the press.
    auto Frame = [&](int x, int nState, cString::sELEMENT** ppOut) {
        Mouse(x, 55, nState);
        cString::sELEMENT* pResult = kLine.Update_ForMouse(100, 50, ppOut);
        m_pCursor->EndFrame();
        return pResult;
    };
    cString::sELEMENT* pOut = nullptr;
    EXPECT_EQ(Frame(bx, CCursor::NONE, &pOut), nullptr) << "hover";
    EXPECT_EQ(pOut, pElement);
    EXPECT_EQ(pButton->GetClient(), (CsPoint{100 + nTextWidth, 50}));
    // The out pointer may be null when the caller does not need the hovered element.
    EXPECT_EQ(Frame(bx, CCursor::PRIMARY_DOWN, nullptr), nullptr) << "press";
    EXPECT_EQ(Frame(bx, CCursor::PRIMARY_UP, nullptr), pElement) << "click";

    pOut = nullptr;
    EXPECT_EQ(Frame(900, CCursor::NONE, &pOut), nullptr);
    EXPECT_EQ(pOut, nullptr) << "untouched when nothing answers";

    kLine.Render(100, 50);
    EXPECT_EQ(kLine.FindElementAt({bx, 55}), pElement);
    // Hit areas include the left edge and exclude the right one, so x + 76 already misses.
    EXPECT_EQ(kLine.FindElementAt({100 + nTextWidth + 76, 55}), nullptr) << "the right edge is outside";
}

TEST_F(cStringTest, CheckBoxElementOwnsItsBoxAndTogglesOnAClick)
{
    WriteTga("Box.tga", 20, 100);
    cString kLine;
    cString::sCHECKBOX* pElement = kLine.AddCheckBox("Box.tga", true, 0, 20, 20, 20, 5, 0);
    ASSERT_NE(pElement->m_pCheckBox, nullptr);
    EXPECT_TRUE(pElement->m_pCheckBox->IsCheck());
    EXPECT_EQ(kLine.GetMaxSize(), (CsPoint{25, 20}));

    auto Frame = [&](int nState) {
        Mouse(110, 55, nState);
        cString::sELEMENT* pResult = kLine.Update_ForMouse(100, 50, nullptr);
        m_pCursor->EndFrame();
        return pResult;
    };
    EXPECT_EQ(Frame(CCursor::PRIMARY_DOWN), nullptr);
    EXPECT_EQ(pElement->GetPos(), (CsPoint{105, 50})) << "placed with its offset";
    EXPECT_EQ(Frame(CCursor::PRIMARY_UP), pElement);
    EXPECT_FALSE(pElement->m_pCheckBox->IsCheck()) << "the click unchecked it";

    kLine.Delete();
    // The element itself went back to its pool, whose memory stays allocated, so its cleared
    // pointer can still be read here.
    EXPECT_EQ(pElement->m_pCheckBox, nullptr) << "the box died with the line";
    EXPECT_EQ(g_pCheckBoxElementPool->GetFreeCount(), g_pCheckBoxElementPool->GetCapacity());
}

TEST_F(cStringTest, ImageElementDrawsItsCell)
{
    WriteTga("Cells.tga", 64, 32);
    auto* pImage = new cImage;
    pImage->Init(nullptr, 0, 0, 32, 32, "Cells.tga", false, 1.0f, 1.0f, 1.0f, true);
    // Divides the 64 x 32 picture into two cells of 32 x 32, so cell 1 is the right half.
    pImage->SetTexToken(32, 32);
    cString kLine;
    cString::sIMAGE* pElement = kLine.InsertImage(pImage, 1, 4, 2);
    EXPECT_EQ(kLine.GetMaxSize(), (CsPoint{36, 32})) << "the image's own size and the offset";
    kLine.Render(100, 50);
    EXPECT_EQ(pImage->GetCurrentCell(), 1);
    const auto akPos = Positions(pImage->GetScreenData());
    // Screen data is a fraction of a 1024 x 768 screen, so multiplying gives pixels: 100 + 4 = 104
    // across and 50 + 2 = 52 down.
    EXPECT_NEAR(akPos[0].x * 1024.0f, 104.0f, 1e-3f);
    EXPECT_NEAR(akPos[0].y * 768.0f, 52.0f, 1e-3f);
    EXPECT_NEAR((akPos[2].x - akPos[0].x) * 1024.0f, 32.0f, 1e-3f);
    EXPECT_EQ(pElement->GetPos(), (CsPoint{4, 2})) << "the image's own place plus the offsets";

    // With a draw size the image is drawn at that size and gets its own size back.
    cString kSized;
    kSized.InsertImage(pImage, 0, 0, 0, 16, 8);
    m_spRenderer->m_kDrawn.clear();
    kSized.Render(0, 0);
    EXPECT_EQ(m_spRenderer->m_kDrawn.size(), 1u);
    EXPECT_EQ(pImage->GetSize(), (CsPoint{32, 32}));
    EXPECT_EQ(pImage->GetCurrentCell(), 0);
    // Both lines share the image. This one goes first and leaves it alone, and the handover is set
    // on the other line afterwards, so the image is deleted once.
    kSized.Delete();
    EXPECT_EQ(pImage->GetSize(), (CsPoint{32, 32})) << "not handed over: kept";

    pElement->SetDeleteControl(1);
    kLine.Delete();
    EXPECT_EQ(pElement->m_pImage, nullptr) << "handed over and deleted";
}

TEST_F(cStringTest, RenderStackOverlaysTheElements)
{
    cSprite kSprite;
    kSprite.InitColor(nullptr, 0, 0, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f, false);
    cString kLine;
    cString::sSPRITE* pFirst = kLine.AddSprite(&kSprite, 0, 0, 40, 20);
    cString::sSPRITE* pSecond = kLine.AddSprite(&kSprite, 0, 0, 40, 21);
    struct Case {
        int nAlign;
        CsPoint kAt;
        int nResult;
    };
    // The line is 40 + 40 = 80 wide, so centring moves x from 100 to 60 and right alignment to 20.
    // Both elements share one point, and the result is the y that was used, not the y below the
    // line.
    const Case akCases[] = {
        {0, {100, 50}, 50},
        {1, {60, 50}, 50},
        {2, {20, 50}, 50},
        {4, {60, 40}, 40},  // also y -= (int)(21 x 0.5), the line being 21 high
    };
    for (const Case& c : akCases) {
        EXPECT_EQ(kLine.RenderStack(100, 50, c.nAlign), c.nResult) << c.nAlign;
        EXPECT_EQ(pFirst->GetPos(), c.kAt) << c.nAlign;
        EXPECT_EQ(pSecond->GetPos(), c.kAt) << c.nAlign;
    }
    // Unlike the stacked draw, this returns the y below the line: 50 + 21 = 71.
    EXPECT_EQ(kLine.RenderAlign(100, 50, 1), 71);
    EXPECT_EQ(pSecond->GetPos(), (CsPoint{100, 50})) << "centred: 60 + the first element's 40";
    kLine.Delete();
    kSprite.Delete();
}

TEST_F(cStringTest, QueriesAndDataStrings)
{
    const cText::sTEXTINFO kInfo = Info(L"needle");
    cString kLine;
    kLine.AddIcon(16, 16, 101, 3, 0, 2, 0);
    cString::sTEXT* pText = kLine.AddText(&kInfo);
    std::wstring kLong(100, L'w');
    cString::sDATA_STR* pData = kLine.AddData(42, kLong.c_str(), 100);
    // The icon takes 16 plus its offset of 2, which makes 18, and the text adds its own width.
    EXPECT_EQ(kLine.GetMaxSize().x, 18 + pText->m_nWidth) << "a data string takes no room";
    EXPECT_EQ(std::wstring(pData->m_szText), std::wstring(63, L'w')) << "63 characters and the terminator";
    EXPECT_EQ(kLine.GetElement(1), pText);
    EXPECT_EQ(kLine.GetElementIndex(pData), 2);
    EXPECT_EQ(kLine.FindElementByType(cString::DATA_STR), pData);
    EXPECT_EQ(kLine.FindElementByType(cString::BUTTON), nullptr);
    EXPECT_TRUE(kLine.FindText(L"needle"));
    // The search compares the whole text of an element, so the start of a word does not match.
    EXPECT_FALSE(kLine.FindText(L"need"));
    std::list<cString::sELEMENT*> kTexts;
    kLine.CollectElements(cString::TEXT, kTexts);
    EXPECT_EQ(kTexts.size(), 1u);

    kLine.Render(10, 20);
    EXPECT_EQ(kLine.GetFirstPos(), (CsPoint{12, 20})) << "an icon's last drawn point";
    EXPECT_EQ(kLine.FindElementAt({12, 20}), kLine.GetElement(0));
    // The icon covers x 12 to 27. The text starts at 10 + 16 = 26, so 28 lies on it and still
    // finds nothing.
    EXPECT_EQ(kLine.FindElementAt({28, 20}), nullptr) << "texts are never hit";

    const int nBefore = kLine.GetMaxSize().x;
    // Does two things: it widens the first element from 16 to 46 and appends a one-space text at
    // index 3. The line therefore grows by 30 plus the width of that space.
    kLine.AddBlank(30);
    EXPECT_EQ(kLine.GetElement(0)->m_nWidth, 46) << "the first element is widened";
    const int nSpace = kLine.GetElement(3)->m_nWidth;
    EXPECT_GT(nSpace, 2) << "a one-space text";
    EXPECT_EQ(kLine.GetMaxSize().x, nBefore + nSpace + 30);
    kLine.TailAddSizeX(40);
    EXPECT_EQ(kLine.GetElement(3)->m_nWidth, nSpace + 40) << "the last element is widened";
    // The two widenings add up: 30 from the blank and 40 from the tail make 70.
    EXPECT_EQ(kLine.GetMaxSize().x, nBefore + nSpace + 70);
}

} // namespace
} // namespace test
