// The web window: the ranking address per server, the frame with its close button and the web control
// over it, the refusals with message 10021, closing (the focus goes back to the game window) and the
// ranking request through the window manager.
#include "WebWinTestSupport.h"

#include "client/shell/ShellLaunch.h"
#include "client/ui/cButton.h"
#include "client/ui/cPopUp.h"
#include "client/windows/commerce/WebCtrl.h"
#include "client/windows/commerce/WebWindows.h"
#include "client/windows/commerce/cWebWin.h"
#include "platform/browser/CBrowserStandIn.h"
#include "support/windows/CursorClick.h"
#include "base/InstallSteps.h"
#include "platform/browser/BrowserPageOpener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

constexpr char kPage[] = "http://rank.orvanta.example/ranking/game_pop.aspx?v=";

struct RankingCase
{
    int nServer;
    // The bytes of the name in code page 949, as MakeRankingUrl takes them.
    const char* szName;
    const char* szExpected; // null: no address
};

class MakeRankingUrlTest : public testing::TestWithParam<RankingCase>
{
protected:
    // MakeRankingUrl gets no configuration as an argument, so one has to exist while it is called;
    // without one it refuses.
    CServiceConfig m_kConfig;
};

TEST_P(MakeRankingUrlTest, AddressOfTheServerWithTheEncodedName)
{
    const RankingCase& kCase = GetParam();
    m_kConfig.SetCurrentServer(kCase.nServer, L"Server");
    char szAddress[cWebWin::kAddressSize];
    // Filled with a visible character, so an empty string afterwards proves that the refusal wrote
    // the terminator itself.
    std::memset(szAddress, 'x', sizeof(szAddress));
    const bool bMade = MakeRankingUrl(szAddress, sizeof(szAddress), kCase.szName);
    if (kCase.szExpected == nullptr) {
        EXPECT_FALSE(bMade);
        EXPECT_STREQ(szAddress, "");
    } else {
        EXPECT_TRUE(bMade);
        EXPECT_EQ(std::string(szAddress), std::string(kPage) + kCase.szExpected);
    }
}

// The space and the dot are both escaped, while letters and digits pass unchanged. An empty name
// still gives an address. Server 101 has none, so the server number is matched exactly and not by
// its hundreds.
INSTANTIATE_TEST_SUITE_P(
    Servers, MakeRankingUrlTest,
    testing::Values(RankingCase{100, "a b", "ORV100&o=a%20b"}, RankingCase{200, "Tamer9", "ORV200&o=Tamer9"},
                    RankingCase{300, "x.y", "ORV300&o=x%2Ey"}, RankingCase{400, "", "ORV400&o="},
                    // "가" in code page 949 reaches the page as its UTF-8 bytes.
                    RankingCase{100, "\xB0\xA1", "ORV100&o=%EA%B0%80"}, RankingCase{5, "a", nullptr},
                    RankingCase{0, "a", nullptr}, RankingCase{101, "a", nullptr}));

TEST(MakeRankingUrl, AnAddressThatDoesNotFitIsRefusedWhole)
{
    CServiceConfig kConfig;
    kConfig.SetCurrentServer(100, L"One");
    const std::string kExpected = std::string(kPage) + "ORV100&o=a%20b";
    // One byte more than the text is the smallest buffer that works. The buffer one byte shorter
    // must come back empty, not with a cut address.
    std::vector<char> kExact(kExpected.size() + 1, 'x');
    ASSERT_TRUE(MakeRankingUrl(kExact.data(), kExact.size(), "a b")) << "the address and its terminator fit";
    EXPECT_EQ(std::string(kExact.data()), kExpected);
    std::vector<char> kShort(kExpected.size(), 'x');
    EXPECT_FALSE(MakeRankingUrl(kShort.data(), kShort.size(), "a b"));
    EXPECT_EQ(kShort[0], '\0');
    // With no buffer there is nowhere to put even a terminator, so the call must refuse without
    // writing.
    EXPECT_FALSE(MakeRankingUrl(nullptr, 0, "a b"));
}

// No CServiceConfig is alive in this test, which alone makes the call fail; the buffer is large
// enough.
TEST(MakeRankingUrl, WithoutAServiceConfigurationThereIsNoPage)
{
    char szAddress[cWebWin::kAddressSize] = "x";
    EXPECT_FALSE(MakeRankingUrl(szAddress, sizeof(szAddress), "a"));
}

class cWebWinTest : public WebWinTest
{
protected:
    // Window 99 opened by the manager and initialised as the ranking request does.
    cWebWin* Open(const wchar_t* szName)
    {
        // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
        // value. Callers therefore test the returned pointer before they use it.
        EXPECT_TRUE(cWebWin::OpenRankingPage(szName));
        return WebWindow();
    }
};

TEST_F(cWebWinTest, TheRankingPageOpensInAWebControlOverTheFrame)
{
    cWebWin* pWindow = Open(L"a b");
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsShowWindow());
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    EXPECT_EQ(pWindow->GetRootClient(), (CsPoint{0, 0}));
    // The window itself covers the whole screen; only the frame inside it has the visible size and
    // place.
    EXPECT_EQ(pWindow->GetRootSize(), (CsPoint{1024, 768}));
    EXPECT_FALSE(pWindow->IsMovable());

    ASSERT_NE(pWindow->GetFrame(), nullptr);
    EXPECT_EQ(pWindow->GetFrame()->GetFrameOffset(), (CsPoint{50, 200}));
    EXPECT_EQ(pWindow->GetFrame()->GetFrameSize(), (CsPoint{416, 550}));
    ASSERT_NE(pWindow->GetCloseButton(), nullptr);
    // The button's left edge is 441, that is 25 pixels in from the frame's right edge at 466.
    EXPECT_EQ(pWindow->GetCloseButton()->GetClient(), (CsPoint{50 + 416 - 25, 207}));
    EXPECT_EQ(pWindow->GetCloseButton()->GetSize(), (CsPoint{16, 16}));

    const auto hChild = static_cast<HWND>(pWindow->GetBrowserWindow());
    ASSERT_NE(hChild, nullptr);
    // The page is a real child window of the game window, not something drawn by the interface.
    EXPECT_EQ(GetParent(hChild), m_pGame->Get());
    wchar_t szClass[32] = {};
    GetClassNameW(hChild, szClass, 32);
    EXPECT_STREQ(szClass, L"WebCtrl32");
    const LONG_PTR nStyle = GetWindowLongPtrW(hChild, GWL_STYLE);
    EXPECT_EQ(nStyle & (WS_CHILD | WS_VISIBLE | WS_BORDER), static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE | WS_BORDER));
    const RECT kRect = ChildRect(hChild);
    EXPECT_EQ(kRect.left, 58);
    // The page keeps 8 pixels from the frame's left, right and bottom edges and 27 from its top:
    // 50 + 8, 200 + 27, 416 - 16 and 550 - 35.
    EXPECT_EQ(kRect.top, 227);
    EXPECT_EQ(kRect.right - kRect.left, 400);
    EXPECT_EQ(kRect.bottom - kRect.top, 515);
    EXPECT_EQ(GetFocus(), hChild) << "the page takes the keyboard";

    EXPECT_EQ(m_kBrowser.kAddresses,
              (std::vector<std::wstring>{L"http://rank.orvanta.example/ranking/game_pop.aspx?v=ORV100&o=a%20b"}));
}

TEST_F(cWebWinTest, AHangulNameReachesThePageAsItsUtf8Bytes)
{
    ASSERT_NE(Open(L"\uAC00\uB098"), nullptr);
    // Each Hangul character becomes three escaped bytes: U+AC00 is EA B0 80 and U+B098 is EB 82
    // 98.
    EXPECT_EQ(m_kBrowser.kAddresses,
              (std::vector<std::wstring>{L"http://rank.orvanta.example/ranking/game_pop.aspx?v=ORV100&o=%EA%B0%80%EB%82%98"}));
}

// One request that must be refused; szWhy only explains the case to the reader.
struct RefusedCase
{
    const char* szWhy;
    int nServer;
    std::wstring kName;
};

// The parameter interface is added beside cWebWinTest because that fixture is not parameterised
// itself.
class cWebWinRefusalTest : public cWebWinTest, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(cWebWinRefusalTest, ShowsMessage10021AndAnEmptyFrame)
{
    // The server has to be changed before the request, since the address is made while the window
    // opens.
    m_pConfig->SetCurrentServer(GetParam().nServer, L"Server");
    cWebWin* pWindow = Open(GetParam().kName.c_str());
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{10021}));
    EXPECT_TRUE(pWindow->IsShowWindow());
    EXPECT_NE(pWindow->GetFrame(), nullptr) << "the frame stays";
    EXPECT_NE(pWindow->GetCloseButton(), nullptr) << "the close button stays";
    EXPECT_EQ(pWindow->GetBrowserWindow(), nullptr);
    // The refusal comes before any browser is asked for, and not after one was made and dropped.
    EXPECT_TRUE(m_kFactory.kProgIds.empty()) << "no browser is made";
    EXPECT_EQ(FindWindowExW(m_pGame->Get(), nullptr, L"WebCtrl32", nullptr), nullptr);
}

// The limit of 32 is counted in bytes: 17 Hangul characters are refused although 32 Latin letters
// pass. The cases are named by index because a test name may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, cWebWinRefusalTest,
    testing::Values(RefusedCase{"33 characters", 100, std::wstring(33, L'a')},
                    RefusedCase{"a server without a ranking page", 5, L"a b"},
                    // 17 Hangul characters are 34 bytes in code page 949.
                    RefusedCase{"more than 32 bytes", 100, std::wstring(17, L'\uAC00')}),
    [](const testing::TestParamInfo<RefusedCase>& kInfo) { return "Case" + std::to_string(kInfo.index); });

// The accepted side of the limit: 32 bytes exactly.
TEST_F(cWebWinTest, ThirtyTwoCharactersAreAccepted)
{
    cWebWin* pWindow = Open(std::wstring(32, L'a').c_str());
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    EXPECT_NE(pWindow->GetBrowserWindow(), nullptr);
}

TEST_F(cWebWinTest, ClosingDestroysThePageAndGivesTheFocusBackToTheGame)
{
    cWebWin* pWindow = Open(L"a");
    ASSERT_NE(pWindow, nullptr);
    // The handle is fetched before closing, because the window hands out null afterwards.
    const auto hChild = static_cast<HWND>(pWindow->GetBrowserWindow());
    ASSERT_TRUE(IsWindow(hChild));
    const size_t nSounds = m_kHost.kPlayed.size();
    EXPECT_TRUE(pWindow->OnEscape());
    EXPECT_FALSE(pWindow->IsShowWindow());
    EXPECT_GT(m_kHost.kPlayed.size(), nSounds) << "Esc closes with sound";
    EXPECT_FALSE(IsWindow(hChild));
    EXPECT_EQ(pWindow->GetBrowserWindow(), nullptr);
    EXPECT_EQ(pWindow->GetFrame(), nullptr);
    EXPECT_EQ(GetFocus(), m_pGame->Get());
    // No references left and a single Unadvise show that the event connection was taken back once
    // and nothing keeps the browser alive.
    EXPECT_EQ(m_kBrowser.GetRefCount(), 0) << "the browser is torn down with its window";
    EXPECT_EQ(m_kBrowser.CallsNamed("Unadvise").size(), 1u);
}

TEST_F(cWebWinTest, AFlowChangeClosesWithoutSound)
{
    cWebWin* pWindow = Open(L"a");
    ASSERT_NE(pWindow, nullptr);
    // The sound count is compared before and after, as opening the window may have played
    // something already.
    const size_t nSounds = m_kHost.kPlayed.size();
    pWindow->OnFlowChange();
    EXPECT_FALSE(pWindow->IsShowWindow());
    EXPECT_EQ(m_kHost.kPlayed.size(), nSounds);
    EXPECT_EQ(GetFocus(), m_pGame->Get());
}

TEST_F(cWebWinTest, TheCloseButtonClosesTheWindowAndOtherClicksDoNot)
{
    cWebWin* pWindow = Open(L"a");
    ASSERT_NE(pWindow, nullptr);
    // (300, 400) is inside the frame, which spans 50 to 466 and 200 to 750.
    ClickFrames(*m_pCursor, {300, 400}, [pWindow] { return pWindow->Update_ForMouse(); });
    EXPECT_TRUE(pWindow->IsShowWindow()) << "a click on the frame";
    const size_t nSounds = m_kHost.kPlayed.size();
    // The middle of the 16 x 16 close button, at (449, 215).
    ClickFrames(*m_pCursor, {50 + 416 - 25 + 8, 207 + 8}, [pWindow] { return pWindow->Update_ForMouse(); });
    EXPECT_FALSE(pWindow->IsShowWindow());
    EXPECT_GT(m_kHost.kPlayed.size(), nSounds) << "closed with sound";
    EXPECT_EQ(GetFocus(), m_pGame->Get());
}

TEST_F(cWebWinTest, ANewRankingRequestReplacesTheOpenPage)
{
    cWebWin* pFirst = Open(L"a");
    ASSERT_NE(pFirst, nullptr);
    const auto hFirst = static_cast<HWND>(pFirst->GetBrowserWindow());
    ASSERT_NE(hFirst, nullptr);
    cWebWin* pSecond = Open(L"b");
    ASSERT_NE(pSecond, nullptr);
    EXPECT_TRUE(pSecond->IsShowWindow());
    // The first page is checked through its window handle; pFirst is not used again after the
    // second request.
    EXPECT_FALSE(IsWindow(hFirst)) << "the open page is closed first";
    const auto hSecond = static_cast<HWND>(pSecond->GetBrowserWindow());
    ASSERT_NE(hSecond, nullptr);
    // FindWindowExW searches only the siblings that come after hSecond, so null means that no
    // further page follows it.
    EXPECT_EQ(FindWindowExW(m_pGame->Get(), hSecond, L"WebCtrl32", nullptr), nullptr) << "one page";
    ASSERT_EQ(m_kBrowser.kAddresses.size(), 2u);
    EXPECT_EQ(m_kBrowser.kAddresses[1], L"http://rank.orvanta.example/ranking/game_pop.aspx?v=ORV100&o=b");
}

// Global because the shell hook is a plain function pointer and cannot carry an object of its own.
std::vector<std::wstring> g_kLaunched;

bool RecordLaunch(const wchar_t* szFile, const wchar_t*)
{
    // Only the file is kept; true tells the caller that the launch worked, though nothing was
    // opened.
    g_kLaunched.emplace_back(szFile);
    return true;
}

// For its lifetime: the default creation seam (our stand-in), its pages through the launch routine, and the
// shell's last step recording instead of opening.
class StandInPages
{
public:
    // Each setter returns what was installed before, which the destructor needs. A null factory
    // selects the default one.
    StandInPages() : m_pRecording(SetWebBrowserFactory(nullptr)), m_pfnSaved(SetShellOpen(&RecordLaunch))
    {
        g_kLaunched.clear();
        m_kOpener.Seam(&SetBrowserPageOpener, GetLaunchPageOpener());
    }
    ~StandInPages()
    {
        // Undone in the opposite order of the constructor: first the page opener, then the shell
        // hook, then the recording factory.
        m_kOpener.UndoAll();
        SetShellOpen(m_pfnSaved);
        SetWebBrowserFactory(m_pRecording);
    }
    // A copy would put the saved hooks back a second time.
    StandInPages(const StandInPages&) = delete;
    StandInPages& operator=(const StandInPages&) = delete;

private:
    InstallSteps m_kOpener;
    IWebBrowserFactory* m_pRecording;
    ShellOpenFn m_pfnSaved;
};

TEST_F(cWebWinTest, WithTheStandInThePageShowsItsAddressAndItsLinkOpensTheSystemBrowser)
{
    // Has to exist before the window opens, because the browser is created during the request.
    StandInPages kPages;
    cWebWin* pWindow = Open(L"a b");
    ASSERT_NE(pWindow, nullptr);
    const auto hControl = static_cast<HWND>(pWindow->GetBrowserWindow());
    ASSERT_NE(hControl, nullptr);
    const HWND hPane = FindWindowExW(hControl, nullptr, kBrowserStandInPaneClass, nullptr);
    ASSERT_NE(hPane, nullptr) << "the stand-in shows itself inside the web control";
    wchar_t szLabel[256] = {};
    GetDlgItemTextW(hPane, kBrowserStandInAddressId, szLabel, 256);
    const std::wstring kAddress = L"http://rank.orvanta.example/ranking/game_pop.aspx?v=ORV100&o=a%20b";
    EXPECT_EQ(szLabel, kAddress);
    EXPECT_TRUE(g_kLaunched.empty());
    // SendMessageW returns only after the click has been handled, so the launch can be checked on
    // the next line.
    SendMessageW(GetDlgItem(hPane, kBrowserStandInLinkId), BM_CLICK, 0, 0);
    EXPECT_EQ(g_kLaunched, (std::vector<std::wstring>{kAddress}));
    pWindow->Close(false);
    EXPECT_FALSE(IsWindow(hPane));
}

TEST_F(cWebWinTest, WithoutAWindowManagerThereIsNoRequest)
{
    m_pManager.reset();
    EXPECT_FALSE(cWebWin::OpenRankingPage(L"a"));
}

TEST_F(cWebWinTest, TheWindowIsRegisteredByItsTypeAndName)
{
    // The caller owns the window that CreateWindowByType returns.
    std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(99, 0));
    ASSERT_NE(pWindow, nullptr);
    EXPECT_NE(dynamic_cast<cWebWin*>(pWindow.get()), nullptr);
    EXPECT_EQ(pWindow->GetWindowName(), "WebWin");
}

} // namespace
} // namespace test
