/*
 * Feeds window messages to a CIMEContext and checks the text it keeps, the open composition and
 * which messages are passed on. A composition message goes through Compose() into MsgProc, and the
 * strings and attributes come from the installed reader; ReadFakeComposition answers from the
 * global g_Fake, so a test fills that first. The reader is set for the class and not for one
 * object, so the fixture puts the previous one back. A false from MsgProc means the message was
 * consumed. Other tests cover code pages, private notifications, the conversion mode and the
 * loading of the IMM32 module.
 */
#include "client/shell/ime/CIMEContext.h"
#include "client/shell/ime/CIMM.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What the fake editor reports for each composition index.
struct FakeComposition
{
    std::wstring composition;
    std::wstring result;
    std::vector<uint8_t> attributes;
};
// Global because the reader is a plain function pointer whose arguments leave no room for a test
// object; SetUp clears it so that one test's composition does not reach the next.
FakeComposition g_Fake;

// Follows the contract of ImmGetCompositionStringW: sizes are in bytes even for text, a null
// buffer asks for the size needed, and no terminator is written. Two characters of text therefore
// report 4 bytes, two attributes report 2.
LONG WINAPI ReadFakeComposition(HIMC, DWORD dwIndex, void* pBuffer, DWORD dwBytes)
{
    const void* pData = nullptr;
    size_t nBytes = 0;
    switch (dwIndex) {
    case GCS_COMPSTR:
        pData = g_Fake.composition.data();
        nBytes = g_Fake.composition.size() * sizeof(wchar_t);
        break;
    case GCS_RESULTSTR:
        pData = g_Fake.result.data();
        nBytes = g_Fake.result.size() * sizeof(wchar_t);
        break;
    case GCS_COMPATTR:
        pData = g_Fake.attributes.data();
        nBytes = g_Fake.attributes.size();
        break;
    default:
        // The IMM error codes are negative, so a caller can tell an index that is not served from
        // an empty string, which returns 0.
        return IMM_ERROR_GENERAL;
    }
    if (pBuffer == nullptr)
        return static_cast<LONG>(nBytes);
    const size_t nCopied = nBytes < dwBytes ? nBytes : dwBytes;
    std::memcpy(pBuffer, pData, nCopied);
    return static_cast<LONG>(nCopied);
}

// A plain window for the messages, a fresh context and the fake editor.
class ImeContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Fake = {};
        // The old reader is kept before anything can fail, so TearDown has it to restore even when
        // the window is not created.
        m_pfnPrevious = CIMEContext::SetCompositionReader(&ReadFakeComposition);
        m_hWnd = CreateWindowExW(0, L"STATIC", L"ime", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, m_hWnd);
        m_Context.SetInputMode(true, 20, nullptr);
    }
    void TearDown() override
    {
        CIMEContext::SetCompositionReader(m_pfnPrevious);
        if (m_hWnd != nullptr)
            DestroyWindow(m_hWnd);
    }

    std::wstring Text() const
    {
        std::wstring strText;
        m_Context.GetText(strText);
        return strText;
    }
    // MsgProc is expected to pass WM_CHAR on even for a character the text does not take; what was
    // dropped shows in Text() alone.
    void Type(const std::wstring& strKeys)
    {
        for (wchar_t wch : strKeys)
            EXPECT_TRUE(m_Context.MsgProc(m_hWnd, WM_CHAR, wch, 1));
    }
    bool Compose(LPARAM lFlags) { return m_Context.MsgProc(m_hWnd, WM_IME_COMPOSITION, 0, lFlags); }

    CIMEContext::CompositionReader m_pfnPrevious = nullptr;
    HWND m_hWnd = nullptr;
    CIMEContext m_Context;
};

TEST_F(ImeContextTest, TheMaximumLengthDropsCharactersAndResultsButBackspaceStillWorks)
{
    // Fills the text to the limit of 20 set in SetUp, so the next character and the result "xyz"
    // find no room.
    Type(std::wstring(20, L'a'));
    Type(L"b");
    g_Fake.result = L"xyz";
    EXPECT_FALSE(Compose(GCS_RESULTSTR)) << "the composition message is consumed";
    EXPECT_EQ(std::wstring(20, L'a'), Text());

    Type(L"\b");
    EXPECT_EQ(std::wstring(19, L'a'), Text());
    Type(L"\t\r\n\x1b\x7f\x01");
    EXPECT_EQ(std::wstring(19, L'a'), Text()) << "control characters are ignored";

    // After the backspace 19 characters are left, so 20 - 19 = 1 character of "xyz" fits.
    EXPECT_FALSE(Compose(GCS_RESULTSTR));
    EXPECT_EQ(std::wstring(19, L'a') + L"x", Text()) << "a result is cut to the room left";
}

TEST_F(ImeContextTest, NumbersOnlySwallowsCompositionsAndTakesOnlyDigits)
{
    m_Context.m_bNumbersOnly = 1;
    g_Fake.composition = L"\xAC00";
    g_Fake.result = L"\xAC00";
    EXPECT_FALSE(Compose(GCS_COMPSTR | GCS_RESULTSTR));
    EXPECT_TRUE(m_Context.GetComposition().empty());
    Type(L"1a2-3\x0416");
    EXPECT_EQ(L"123", Text());

    // The return value is the character that stopped the paste. "45" before it stays in the text,
    // and the 6 after it is never reached.
    EXPECT_EQ(L'x', m_Context.AppendText(L"45x6", 4)) << "pasting stops at the first other character";
    EXPECT_EQ(L"12345", Text());

    m_Context.SetInputMode(false, 20, L"ab");
    EXPECT_EQ(0, m_Context.m_bNumbersOnly) << "an edit that does not want the editor clears numbers only";
    EXPECT_EQ(L"ab", Text());
}

TEST_F(ImeContextTest, WideCharactersAreAppendedAsTheyStand)
{
    Type(L"\x0416\xD55C");
    EXPECT_EQ(L"\x0416\xD55C", Text());
}

TEST_F(ImeContextTest, CompositionTargetRangeAndResult)
{
    // "abc" under a limit of 5 leaves room for 2 characters, so the result "XYZW" is cut to "XY".
    m_Context.SetInputMode(true, 5, L"abc");
    g_Fake.composition = L"\xD55C\xAE00\xB9D0\xC740\xC694";
    // In IMM32 attribute 1 marks a converted target clause. It stands at indexes 1 and 2, and the
    // expected range is 1 to 3, so the 3 at index 3 does not extend it.
    g_Fake.attributes = {0, 1, 1, 3, 0};
    g_Fake.result = L"XYZW";
    EXPECT_FALSE(Compose(GCS_COMPSTR | GCS_COMPATTR | GCS_RESULTSTR));
    // The composition is kept although the result fills the text in the same message, so whether
    // there is room for a composition must be judged before the result is added.
    EXPECT_EQ(g_Fake.composition, m_Context.GetComposition());
    EXPECT_EQ(1, m_Context.GetTargetStart());
    EXPECT_EQ(3, m_Context.GetTargetEnd());
    EXPECT_EQ(L"abcXY", Text());

    wchar_t szBuffer[16] = {};
    // The count is the text plus the open composition, 5 + 5 = 10, without the terminator.
    EXPECT_EQ(10, m_Context.CopyTextWithComposition(szBuffer));
    EXPECT_EQ(std::wstring(L"abcXY") + g_Fake.composition, szBuffer);

    g_Fake.attributes = {0, 2, 0};
    EXPECT_FALSE(Compose(GCS_COMPSTR | GCS_COMPATTR));
    EXPECT_TRUE(m_Context.GetComposition().empty()) << "a full text takes no composition";
    EXPECT_EQ(3, m_Context.GetTargetStart()) << "no target clause: the attribute count";
    EXPECT_EQ(3, m_Context.GetTargetEnd());

    EXPECT_FALSE(m_Context.MsgProc(m_hWnd, WM_IME_ENDCOMPOSITION, 0, 0));
    EXPECT_EQ(0, m_Context.GetTargetStart());
    EXPECT_EQ(0, m_Context.GetTargetEnd());
}

TEST_F(ImeContextTest, WhichMessagesTheWindowProcedurePassesOn)
{
    struct Row
    {
        UINT message;
        WPARAM wParam;
        bool passedOn;
    };
    const Row rows[] = {
        {WM_IME_STARTCOMPOSITION, 0, false}, {WM_IME_SETCONTEXT, 1, true},
        {WM_IME_NOTIFY, IMN_CLOSECANDIDATE, false}, {WM_IME_NOTIFY, IMN_OPENCANDIDATE, false},
        {WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, true}, {WM_IME_NOTIFY, IMN_PRIVATE, true},
        {WM_IME_NOTIFY, IMN_SETSTATUSWINDOWPOS, true}, {WM_PAINT, 0, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.passedOn, m_Context.MsgProc(m_hWnd, row.message, row.wParam, 0))
            << std::hex << row.message << " " << row.wParam;
}

TEST_F(ImeContextTest, AppendTextStopsAtTheRoomAndReportsAFullText)
{
    m_Context.SetInputMode(true, 4, L"a");
    // The literal has 4 characters with the null as the third, so copying ends after "bc" although
    // the count says 4.
    EXPECT_EQ(0, m_Context.AppendText(L"bc\0d", 4));
    EXPECT_EQ(L"abc", Text()) << "a null character ends the pasted text";
    // One character fits and the rest is dropped, yet the return is still 0; the length comes back
    // only when the text was full before the call.
    EXPECT_EQ(0, m_Context.AppendText(L"defg", 4));
    EXPECT_EQ(L"abcd", Text());
    EXPECT_EQ(4, m_Context.AppendText(L"e", 1)) << "a full text reports its length";

    // The filler shows where copying ends: CopyTextN writes 2 characters and no terminator, yet
    // returns the whole length, 4.
    wchar_t szBuffer[8] = {L'#', L'#', L'#', L'#', L'#', L'#', L'#', L'#'};
    EXPECT_EQ(4, m_Context.CopyTextN(szBuffer, 2));
    EXPECT_EQ(L'b', szBuffer[1]);
    EXPECT_EQ(L'#', szBuffer[2]) << "only the count is copied";
}

TEST(CIMEContext, CodePageOfTheLanguage)
{
    struct Row
    {
        uint16_t language;
        uint16_t codePage;
    };
    // The whole language id counts for Chinese: 0x0404 gives 950 and 0x0804 gives 936, while
    // 0x0C04 gets the same 1252 as 0x0409.
    const Row rows[] = {
        {0x0412, 949}, {0x0419, 1251}, {0x0422, 1251}, {0x0404, 950}, {0x0804, 936}, {0x0C04, 1252},
        {0x0411, 932}, {0x0401, 1256}, {0x0405, 1250}, {0x041E, 874}, {0x042A, 1258}, {0x0409, 1252},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.codePage, CIMEContext::CodePageFromLanguage(row.language)) << std::hex << row.language;
}

TEST(CIMEContext, PrivateNotificationsOfTheKnownChineseEditors)
{
    struct Row
    {
        uint32_t imeId;
        LPARAM data;
        bool consumed;
    };
    // Editor and data decide together: 0x05010404 consumes 26 but neither 1 nor 18, and 26 with
    // editor id 0 is passed on.
    const Row rows[] = {
        {0x04010804, 1, true},   {0x04040404, 2, true},   {0x04020404, 16, false}, {0x05010404, 26, true},
        {0x05030804, 16, true},  {0x06000404, 28, true},  {0x05010404, 1, false},  {0x05010404, 18, false},
        {0x04010404, 1, false},  {0, 26, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.consumed, CIMEContext::IsPrivateNotifyConsumed(row.imeId, row.data))
            << std::hex << row.imeId << " " << row.data;
}

TEST_F(ImeContextTest, AChineseLayoutReportsAlphanumericAndKeepsItsConversionMode)
{
    // The low word of a keyboard layout handle is its language id, here 0x0804, which leads to
    // code page 936.
    m_Context.OnInputLangChange(m_hWnd, 0, reinterpret_cast<HKL>(static_cast<uintptr_t>(0x08040804)));
    EXPECT_EQ(936, m_Context.GetCodePage());
    HIMC hContext = ImmGetContext(m_hWnd);
    if (hContext == nullptr)
        GTEST_SKIP() << "this platform gives the test window no input context";
    // Native mode is set first so that a real switch to alphanumeric would show; the context must
    // report state 2 and leave this mode alone.
    ASSERT_TRUE(ImmSetConversionStatus(hContext, IME_CMODE_NATIVE, IME_SMODE_NONE));

    m_Context.SetConversionAlphanumeric(m_hWnd);
    EXPECT_EQ(2, m_Context.GetImeState());
    DWORD dwConversion = 0, dwSentence = 0;
    ASSERT_TRUE(ImmGetConversionStatus(hContext, &dwConversion, &dwSentence));
    EXPECT_EQ(static_cast<DWORD>(IME_CMODE_NATIVE), dwConversion);

    m_Context.SetConversionNative(m_hWnd);
    EXPECT_EQ(1, m_Context.GetImeState());
    ImmReleaseContext(m_hWnd, hContext);
}

TEST_F(ImeContextTest, ForcedOffDetachesTheWindowAndStopsFollowingTheEditor)
{
    // Set before WM_CREATE, because the test expects that message to detach the input context.
    m_Context.m_bForcedOff = 1;
    EXPECT_TRUE(m_Context.MsgProc(m_hWnd, WM_CREATE, 0, 0));
    EXPECT_FALSE(m_Context.IsImeAllowed());
    EXPECT_EQ(nullptr, ImmGetContext(m_hWnd)) << "the window's input context is detached";
    Type(L"ok");
    EXPECT_EQ(L"ok", Text()) << "typed text is still mirrored";
}

TEST(CIMM, LoadsTheManagerFromTheSystemFolder)
{
    CIMM manager;
    manager.LoadImm32();
    EXPECT_NE(nullptr, manager.GetModule());
    EXPECT_NE(nullptr, manager.m_pfnLockIMC);
    EXPECT_NE(nullptr, manager.m_pfnUnlockIMCC);
}

}  // namespace
