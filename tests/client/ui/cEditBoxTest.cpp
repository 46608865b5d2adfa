/*
 * Tests the edit box together with the input method it reads from. Keys go as window messages to
 * g_IMEContext, and the box with the focus picks up the text when UpdateFocusEditBox() runs, so a
 * typed character shows at the next feed and not at the key. The focus, the input method and the
 * frame time are globals shared by the tests, which is why the fixture cleans up after itself.
 * Drawing is checked through the renderer's list of drawn quads.
 */
#include "ControlTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/cEditBox.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

std::wstring g_kComposition;

// Takes the place of the system's composition reader. Sizes are in bytes, not characters: one
// Hangul glyph reports 2. A null buffer asks for the size only, and a short buffer is filled as
// far as it goes while the full size is still returned.
LONG WINAPI ReadComposition(HIMC, DWORD dwIndex, void* pBuffer, DWORD dwBytes)
{
    if (dwIndex != GCS_COMPSTR)
        return 0;
    const DWORD dwSize = static_cast<DWORD>(g_kComposition.size() * sizeof(wchar_t));
    if (pBuffer != nullptr)
        std::memcpy(pBuffer, g_kComposition.data(), dwSize < dwBytes ? dwSize : dwBytes);
    return static_cast<LONG>(dwSize);
}

// Edit boxes fed through the input method from a real window's messages.
class cEditBoxTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        m_hWnd = CreateWindowExW(0, L"STATIC", L"edit", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, m_hWnd);
        m_pfnReader = CIMEContext::SetCompositionReader(&ReadComposition);
        g_kComposition.clear();
        m_fSavedDelta = g_fDeltaTime;
    }
    void TearDown() override
    {
        // Boxes are destroyed first, while the input method, the window and the base fixture still
        // exist.
        m_kBoxes.clear();
        g_fDeltaTime = m_fSavedDelta;
        CIMEContext::SetCompositionReader(m_pfnReader);
        g_IMEContext.SetInputMode(false, 20, nullptr);
        DestroyWindow(m_hWnd);
        ControlTest::TearDown();
    }

    cEditBox& Box(int x, int y, int nWidth, int nSize = 12, uint32_t uAlign = 0)
    {
        cText::sTEXTINFO kInfo;
        kInfo.Init(s_pFirstFont, nSize, 0.98f, 0.98f, 0.98f);
        kInfo.uAlign = uAlign;
        // Boxes are held by pointer, so a reference returned earlier stays valid when the vector
        // grows.
        m_kBoxes.push_back(std::make_unique<cEditBox>());
        m_kBoxes.back()->Init(nullptr, x, y, nWidth, 20, kInfo, false);
        m_kBoxes.back()->AddEvent(0, this, &cEditBoxTest::On0);
        m_kBoxes.back()->AddEvent(1, this, &cEditBoxTest::On1);
        m_kBoxes.back()->AddEvent(2, this, &cEditBoxTest::On2);
        return *m_kBoxes.back();
    }
    // Sends the keys to the input method only; the box shows them after the next
    // UpdateFocusEditBox().
    void Type(const std::wstring& kKeys)
    {
        for (wchar_t wch : kKeys)
            g_IMEContext.MsgProc(m_hWnd, WM_CHAR, wch, 1);
    }
    void On0(UI::UIEventMng* p, void*) { m_kEvents.emplace_back(p, 0); }
    void On1(UI::UIEventMng* p, void*) { m_kEvents.emplace_back(p, 1); }
    void On2(UI::UIEventMng* p, void*) { m_kEvents.emplace_back(p, 2); }
    int Count(int nEvent) const
    {
        int n = 0;
        for (const auto& e : m_kEvents)
            n += e.second == nEvent ? 1 : 0;
        return n;
    }

    HWND m_hWnd = nullptr;
    CIMEContext::CompositionReader m_pfnReader = nullptr;
    float m_fSavedDelta = 0.0f;
    std::vector<std::unique_ptr<cEditBox>> m_kBoxes;
    std::vector<std::pair<UI::UIEventMng*, int>> m_kEvents;
};

TEST_F(cEditBoxTest, TypingChangesTheTextOncePerFrame)
{
    cEditBox& kBox = Box(10, 10, 200);
    kBox.SetFocus();
    EXPECT_EQ(&kBox, g_pFocusEditBox);
    EXPECT_EQ(1, Count(1));
    Type(L"abc");
    cEditBox::UpdateFocusEditBox();
    EXPECT_STREQ(L"abc", kBox.GetText());
    EXPECT_EQ(1, Count(0)) << "one event for the frame, not one per key";
    cEditBox::UpdateFocusEditBox();
    EXPECT_EQ(1, Count(0)) << "no change, no event";

    g_kComposition = L"\xD55C";
    g_IMEContext.MsgProc(m_hWnd, WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    cEditBox::UpdateFocusEditBox();
    EXPECT_STREQ(L"abc\xD55C", kBox.GetText()) << "the composition follows the committed text";
}

TEST_F(cEditBoxTest, ScrollStepsFollowTheMaximumLength)
{
    struct Row
    {
        int nMaxLength;
        int nStep;
    };
    // A step is the maximum length / 32, raised to 1 if that gives 0: 64 gives 2, and 20 gives 0
    // and so 1.
    for (const Row& row : {Row{64, 2}, Row{20, 1}}) {
        cEditBox& kBox = Box(10, 10, 100);
        kBox.m_nMaxLength = row.nMaxLength;
        kBox.SetFocus();
        std::wstring kTyped;
        int nLastStart = 0;
        // The limit of 19 keeps the typing below the shorter maximum of 20, so the loop is ended
        // by scrolling and not by a full box.
        while (kBox.GetScrollStart() == 0 && kTyped.size() < 19) {
            Type(L"W");
            kTyped += L"W";
            cEditBox::UpdateFocusEditBox();
        }
        ASSERT_GT(kBox.GetScrollStart(), 0) << "the text passed 85 % of the box";
        EXPECT_EQ(0, kBox.GetScrollStart() % row.nStep);
        EXPECT_LE(kBox.GetInputLabel()->GetWidth() - 1, 85) << row.nMaxLength;
        // Scrolling moves the shown part alone; the full text keeps the characters before the
        // start.
        EXPECT_EQ(kTyped, kBox.GetFullText());

        nLastStart = kBox.GetScrollStart();
        while (!kTyped.empty()) {
            Type(L"\b");
            kTyped.pop_back();
            cEditBox::UpdateFocusEditBox();
            EXPECT_GE(kBox.GetScrollStart(), 0);
            EXPECT_TRUE(kBox.GetScrollStart() == nLastStart || nLastStart - kBox.GetScrollStart() >= row.nStep)
                << "moves back by whole steps";
            nLastStart = kBox.GetScrollStart();
        }
        EXPECT_EQ(0, kBox.GetScrollStart());
        kBox.ReleaseFocus(true);
    }
}

TEST_F(cEditBoxTest, AdjustScrollStepsTowardTheBandOneWayPerFeed)
{
    // 100 pixels wide, maximum length 64: on by 64 / 32 = 2 characters, back by 64 / 22 = 2.
    cEditBox& kBox = Box(10, 10, 100);
    kBox.m_nMaxLength = 64;
    kBox.SetText(std::wstring(30, L'W').c_str());
    ASSERT_GT(kBox.GetInputLabel()->GetWidth() - 1, 85);
    // Remembers the way of the current feed: 0 undecided, 1 on, -1 back. The caller keeps it over
    // the calls of one feed and sets it to 0 for the next.
    int nDirection = 0;
    EXPECT_TRUE(kBox.AdjustScroll(63, nDirection));
    EXPECT_EQ(2, kBox.GetScrollStart());
    EXPECT_EQ(1, nDirection);
    // From 2 a step of 2 would reach 4; the last start of 3 cuts it short.
    EXPECT_TRUE(kBox.AdjustScroll(3, nDirection));
    EXPECT_EQ(3, kBox.GetScrollStart()) << "never past the last start";
    EXPECT_FALSE(kBox.AdjustScroll(3, nDirection));

    kBox.SetText(L"W");  // under 60 %
    EXPECT_FALSE(kBox.AdjustScroll(63, nDirection)) << "a feed that scrolled on does not turn back";
    EXPECT_EQ(3, kBox.GetScrollStart());
    nDirection = 0;
    // 3 - 2 gives 1; the step after that would give -1 and stops at 0.
    EXPECT_TRUE(kBox.AdjustScroll(63, nDirection));
    EXPECT_EQ(1, kBox.GetScrollStart());
    EXPECT_EQ(-1, nDirection);
    EXPECT_TRUE(kBox.AdjustScroll(63, nDirection));
    EXPECT_EQ(0, kBox.GetScrollStart()) << "never below 0";
    EXPECT_FALSE(kBox.AdjustScroll(63, nDirection));

    std::wstring kText;
    // The text grows until it enters the band from below; the check after the loop confirms that
    // the last W did not jump over it.
    while (kBox.GetInputLabel()->GetWidth() - 1 < 60) {
        kText += L'W';
        kBox.SetText(kText.c_str());
    }
    ASSERT_LE(kBox.GetInputLabel()->GetWidth() - 1, 85);
    nDirection = 0;
    EXPECT_FALSE(kBox.AdjustScroll(63, nDirection)) << "60 % to 85 %: no step";
    EXPECT_EQ(0, nDirection);
}

TEST_F(cEditBoxTest, WideCharactersAcrossTheBandEndEveryFeed)
{
    // A box four glyphs wide: two Hangul glyphs (one scroll step at maximum length 64) span more than
    // its 60 %-85 % band, so the text can jump from above 85 % to below 60 % and back; each feed must
    // still end with a stable start.
    const int nAdvance = cText::GetCharAdvance(s_pFirstFont->GetFace(12), L'\xD55C');
    const int nWidth = 4 * nAdvance;
    // For an advance of 12 the box is 48 wide and its band runs from 28 to 40, which is 12 pixels,
    // while one step moves 24.
    ASSERT_GT(2 * nAdvance, static_cast<int>(nWidth * 0.85f) - static_cast<int>(nWidth * 0.6f));
    cEditBox& kBox = Box(10, 10, nWidth);
    kBox.m_nMaxLength = 64;
    kBox.SetFocus();
    for (int i = 0; i < 12; ++i) {
        Type(L"\xD55C");
        cEditBox::UpdateFocusEditBox();
        const int nStart = kBox.GetScrollStart();
        // In a second feed with nothing typed, a scroll that swung between two starts would show
        // as a changed start.
        cEditBox::UpdateFocusEditBox();
        EXPECT_EQ(nStart, kBox.GetScrollStart()) << "a feed without typing moves nothing";
        EXPECT_LE(nStart, i + 1);
    }
}

TEST_F(cEditBoxTest, AClickMovesTheFocus)
{
    cEditBox& kFirst = Box(10, 10, 100);
    cEditBox& kSecond = Box(10, 50, 100);
    Mouse(20, 15, CCursor::PRIMARY_DOWN);
    EXPECT_EQ(1, kFirst.Update_ForMouse());
    EXPECT_EQ(0, kSecond.Update_ForMouse());
    // Clearing here leaves just the events of the second click in the list.
    m_kEvents.clear();
    Mouse(20, 55, CCursor::PRIMARY_DOWN);
    EXPECT_EQ(0, kFirst.Update_ForMouse());
    EXPECT_EQ(1, kSecond.Update_ForMouse());
    EXPECT_EQ(&kSecond, g_pFocusEditBox);
    ASSERT_EQ(1u, m_kEvents.size()) << "the first box gets no focus-lost event";
    EXPECT_EQ(std::make_pair(static_cast<UI::UIEventMng*>(&kSecond), 1), m_kEvents[0]);

    kFirst.ReleaseFocus(true);
    EXPECT_EQ(&kSecond, g_pFocusEditBox) << "releasing a box without the focus does nothing";
    Type(L"secret");
    cEditBox::UpdateFocusEditBox();
    // Releasing empties the box as well as the input method, so the text has to be read before
    // this call.
    kSecond.ReleaseFocus(true);
    std::wstring kLeft;
    g_IMEContext.GetText(kLeft);
    EXPECT_TRUE(kLeft.empty()) << "the input method keeps no copy";
    EXPECT_STREQ(L"", kSecond.GetText());
    EXPECT_EQ(nullptr, g_pFocusEditBox);
}

TEST_F(cEditBoxTest, GuideTextAndTheBlinkingCaret)
{
    cEditBox& kBox = Box(10, 10, 100);
    kBox.CreateCaret(1.0f, 1.0f, 1.0f);
    kBox.SetGuideText(L"name", 0.5f, 0.5f, 0.5f);
    kBox.SetFocus();
    // The renderer notes quads by address, so its list shows both what was drawn and in which
    // order, guide before caret.
    const void* pGuide = kBox.GetGuideLabel()->GetSprite()->GetScreen();
    const void* pCaret = kBox.GetCaret()->GetSprite()->GetScreen();

    // At 0.3 s a draw, the timer reads 0.3 and the caret shows, then 0.6 and it hides. The fourth
    // draw brings it to 1.2, past the second, and restarts it, so the fifth shows the caret again.
    g_fDeltaTime = 0.3f;
    m_spRenderer->m_kDrawn.clear();
    kBox.Render();
    EXPECT_EQ((std::vector<const void*>{pGuide, pCaret}), m_spRenderer->m_kDrawn) << "0.3 s: shown";
    m_spRenderer->m_kDrawn.clear();
    kBox.Render();
    EXPECT_EQ((std::vector<const void*>{pGuide}), m_spRenderer->m_kDrawn) << "0.6 s: hidden";
    kBox.Render();
    kBox.Render();  // past 1 s the timer starts again
    m_spRenderer->m_kDrawn.clear();
    kBox.Render();
    EXPECT_EQ(2u, m_spRenderer->m_kDrawn.size());
}

TEST_F(cEditBoxTest, ACentredBoxAndAMaskedBox)
{
    cEditBox& kBox = Box(10, 10, 100, 12, cText::ALIGN_CENTER);
    kBox.CreateCaret(1.0f, 1.0f, 1.0f);
    kBox.SetText(L"ab");
    kBox.SetFocus();
    g_fDeltaTime = 0.1f;
    kBox.Render();
    const int nText = kBox.GetInputLabel()->GetWidth();
    // Offsets count from the box, not the screen, so the middle is 50 although the box stands at x
    // 10. A text 16 wide would start at 42, with the caret at 56, 2 pixels before the end at 58.
    EXPECT_EQ((CsPoint{50 - nText / 2, 5}), kBox.GetInputLabel()->GetSprite()->GetRenderOffset());
    EXPECT_EQ((CsPoint{50 + nText / 2 - 2, 5}), kBox.GetCaret()->GetSprite()->GetRenderOffset());

    cEditBox& kPassword = Box(10, 50, 100);
    kPassword.GetInputLabel()->SetMask(true, L'*');
    kPassword.SetText(L"pw");
    cEditBox& kStars = Box(10, 90, 100);
    kStars.SetText(L"**");
    // The mask is seen through the width: two masked letters measure the same as two plain stars.
    EXPECT_EQ(kStars.GetInputLabel()->GetWidth(), kPassword.GetInputLabel()->GetWidth());
    EXPECT_STREQ(L"pw", kPassword.GetText()) << "only the display is masked";
}

} // namespace
} // namespace test
