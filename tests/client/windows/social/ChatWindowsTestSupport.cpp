/*
 * Builds the surroundings in which chat panels can be made and driven, and takes them down again.
 * SetUp swaps in an option manager and a cursor that the test owns and registers the social
 * windows, but makes no window yet. A test writes its panel records with SetRecord, then calls
 * MakeInterface, then feeds input through Mouse and HoldCtrl. TearDown destroys the windows before
 * the objects set up for them and puts the saved globals back.
 */
#include "ChatWindowsTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/social/SocialWindows.h"

#include <cwchar>

namespace test {

void ChatWindowsTest::SetUp()
{
    FontTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so it has to be
    // checked before its font is used below.
    if (HasFatalFailure())
        return;
    m_kHost.pSecondFont = s_pFirstFont;
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_kChat.Start();
    ASSERT_NE(m_kChat.m_pChat, nullptr);
    // A character is loaded under a name that is never written: the chat records live in memory.
    std::wcscpy(g_pResist->m_szAccountName, L"account");
    std::wcscpy(g_pResist->m_szServerName, L"server");
    std::wcscpy(g_pResist->m_szCharacterName, L"Myself");
    m_pSavedOptions = g_pOptionMng;
    m_pOptions = std::make_unique<COptionMng>();
    g_pOptionMng = m_pOptions.get();
    m_pOptions->Load(L"..\\OPTION.info");
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pWorld = std::make_unique<FakeWorldHost>();
    RegisterSocialWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
}

void ChatWindowsTest::TearDown()
{
    cGameInterface::DestroyGameIF();
    m_pFlows.reset();
    m_pWorld.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    g_pOptionMng = m_pSavedOptions;
    m_pOptions.reset();
    // These names are global and outlive the fixture, so they are emptied for the next test.
    if (g_pResist != nullptr) {
        g_pResist->m_szAccountName[0] = L'\0';
        g_pResist->m_szServerName[0] = L'\0';
        g_pResist->m_szCharacterName[0] = L'\0';
    }
    m_kChat.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void ChatWindowsTest::SetRecord(int nOptionID, int nLevel, int x, int y, bool bShow)
{
    COptionUIChat::sDATA kData;
    kData.nExLevel = nLevel;
    kData.nX = x;
    kData.nY = y;
    kData.bShowEtc = bShow;
    m_pOptions->SetOption(nOptionID, &kData);
}

void ChatWindowsTest::MakeInterface()
{
    ASSERT_NE(cGameInterface::Create(), nullptr);
    ASSERT_NE(Main(), nullptr);
}

ChatMainWindow* ChatWindowsTest::Main() const
{
    return cGameInterface::GetWindowSafe<ChatMainWindow>();
}

void ChatWindowsTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

std::wstring ChatWindowsTest::TextOf(const cString* pRow)
{
    std::wstring strText;
    if (pRow == nullptr)
        return strText;
    // Elements of another kind fail the cast and are skipped, so text, icon, text gives the two
    // texts joined with no gap.
    for (const cString::sELEMENT* pElement : pRow->GetElements())
        if (const auto* pText = dynamic_cast<const cString::sTEXT*>(pElement))
            strText += pText->m_kText.GetTextInfo().szText;
    return strText;
}

std::vector<std::wstring> ChatWindowsTest::Texts(const cStringList& kRows)
{
    std::vector<std::wstring> kTexts;
    for (const cString* pRow : kRows.GetList())
        kTexts.push_back(TextOf(pRow));
    return kTexts;
}

void ChatWindowsTest::HoldCtrl(bool bDown)
{
    cGameInput::sKEY_MESSAGE kKey;
    kKey.uMessage = bDown ? WM_KEYDOWN : WM_KEYUP;
    kKey.wParam = VK_CONTROL;
    // The low word is a repeat count of 1 and bits 16 to 23 are the scan code 0x1D, left Ctrl.
    kKey.lParam = 0x001D0001;
    m_kChat.m_pInput->OnMessage(kKey);
}

} // namespace test
