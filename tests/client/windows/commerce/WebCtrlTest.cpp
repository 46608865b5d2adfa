// The web control window: its class, the embedding of a recording browser object through the creation
// seam, navigation by text, the tear-down, the container's answers, and a browser that cannot be had.
#include "WebWinTestSupport.h"

#include "client/windows/commerce/CWebContainer.h"
#include "client/windows/commerce/CWebEventSink.h"
#include "client/windows/commerce/WebCtrl.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <exdisp.h>
#include <exdispid.h>
#include <oleauto.h>

#include <string>
#include <vector>

namespace test {
namespace {

using Calls = std::vector<std::string>;

// Each test hosts one control in a parent window. The factory member takes over the browser
// creation seam for the life of the fixture, so the control embeds m_kBrowser and its calls can be
// read back.
class WebCtrlTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(RegisterWebCtrlClass()); }
    void TearDown() override
    {
        // Some tests destroy the control themselves, so the handle is checked before it is
        // destroyed here.
        if (IsWindow(m_hControl))
            DestroyWindow(m_hControl);
    }

    // A control of 300 x 200 inside the parent, first page the name.
    HWND Create(const wchar_t* szName)
    {
        m_hControl = CreateWebCtrlWindow(szName, WS_CHILD | WS_VISIBLE, 10, 20, 300, 200, m_kParent.Handle(), nullptr);
        return m_hControl;
    }
    CWebContainer* Container() const
    {
        // Null when the window carries no control state, so tests that need the container assert
        // it first.
        const WebCtrlState* pState = GetWebCtrlState(m_hControl);
        return pState != nullptr ? pState->pContainer : nullptr;
    }

    TestWindow m_kParent{640, 480};
    RecordingBrowser m_kBrowser;
    // Declared after m_kBrowser because it keeps its address; members are destroyed in reverse
    // order, so the factory goes first.
    RecordingBrowserFactory m_kFactory{&m_kBrowser};
    HWND m_hControl = nullptr;
};

TEST_F(WebCtrlTest, RegisteringTheClassTwiceAnswersTrueAndKeepsTheOneClass)
{
    // SetUp has already registered the class, so both calls here meet an existing one.
    EXPECT_TRUE(RegisterWebCtrlClass());
    EXPECT_TRUE(RegisterWebCtrlClass()) << "a second registration finds the class";
    WNDCLASSEXW kClass{};
    // GetClassInfoExW expects the structure's size to be filled in by the caller.
    kClass.cbSize = sizeof(kClass);
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"WebCtrl32", &kClass));
    EXPECT_EQ(kClass.style, static_cast<UINT>(CS_GLOBALCLASS | CS_NOCLOSE | CS_DBLCLKS));
    EXPECT_EQ(kClass.hCursor, nullptr);
    EXPECT_EQ(kClass.hbrBackground, nullptr);
    EXPECT_EQ(kClass.hIcon, nullptr);
}

// Pins the order of the set-up: the site comes first, then initialisation, then the event
// connection, then the activation verbs and last the page. In OLE the verbs are -5 in-place
// activate, -1 show and -4 UI activate.
TEST_F(WebCtrlTest, CreatingEmbedsTheBrowserAndOpensTheWindowName)
{
    ASSERT_NE(Create(L"https://rank.example/first"), nullptr);
    // Fatal on a wrong count, because the next lines read element 0.
    ASSERT_EQ(m_kFactory.kProgIds.size(), 1u);
    EXPECT_EQ(m_kFactory.kProgIds[0], L"Shell.Explorer");
    EXPECT_EQ(m_kFactory.kContexts[0], static_cast<DWORD>(CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER));
    EXPECT_EQ(m_kBrowser.kCalls,
              (Calls{"SetClientSite site", "InitNew", "Advise", "DoVerb -5", "DoVerb -1", "DoVerb -4", "Navigate2"}));

    CWebContainer* pContainer = Container();
    ASSERT_NE(pContainer, nullptr);
    // The container has several interface bases, each with its own address inside the object, so
    // the cast picks the one the browser was given.
    EXPECT_EQ(m_kBrowser.pSiteGiven, static_cast<IOleClientSite*>(pContainer));
    EXPECT_EQ(m_kBrowser.GetEventSink(), static_cast<IUnknown*>(pContainer->GetEventSink()));
    EXPECT_EQ(m_kBrowser.GetEventCookie(), pContainer->GetCookie());
    // Zero would mean no connection; the recorder also answers a failed Advise with a zero cookie.
    EXPECT_NE(pContainer->GetCookie(), 0u);
    ASSERT_EQ(m_kBrowser.kVerbWindows.size(), 3u);
    // One entry for each of the three verbs, all aimed at the control and the same site.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_kBrowser.kVerbWindows[i], m_hControl);
        EXPECT_EQ(m_kBrowser.kVerbSites[i], static_cast<IOleClientSite*>(pContainer));
        const RECT& kRect = m_kBrowser.kVerbRects[i];
        EXPECT_TRUE(kRect.left == 0 && kRect.top == 0 && kRect.right == 0 && kRect.bottom == 0) << "an empty rectangle";
    }
    EXPECT_EQ(m_kBrowser.kAddresses, (std::vector<std::wstring>{L"https://rank.example/first"}));
    EXPECT_EQ(GetWebCtrlState(m_hControl)->hWindow, m_hControl);
}

TEST_F(WebCtrlTest, SettingTheTextNavigatesAndAnEmptyTextKeepsThePage)
{
    ASSERT_NE(Create(L""), nullptr);
    EXPECT_TRUE(m_kBrowser.CallsNamed("Navigate2").empty()) << "an empty name opens nothing";
    // An empty text must not add a navigation: the count stays 0 through the empty name and this
    // call, and becomes 1 with the address below.
    SetWindowTextW(m_hControl, L"");
    EXPECT_TRUE(m_kBrowser.CallsNamed("Navigate2").empty());
    SetWindowTextW(m_hControl, L"https://a.example/x");
    EXPECT_EQ(m_kBrowser.CallsNamed("Navigate2").size(), 1u);
    EXPECT_EQ(m_kBrowser.kAddresses, (std::vector<std::wstring>{L"https://a.example/x"}));
    EXPECT_EQ(m_kBrowser.GetAddress(), L"https://a.example/x");
}

TEST_F(WebCtrlTest, DestroyingTheWindowTearsTheBrowserDownAndReleasesEverything)
{
    // The live count is shared by the whole process, so the test compares with the value before
    // creation and not with zero.
    const LONG nLiveBefore = CWebContainer::GetLiveCount();
    ASSERT_NE(Create(L"https://rank.example/first"), nullptr);
    EXPECT_EQ(CWebContainer::GetLiveCount(), nLiveBefore + 1);
    // Read now, because the container is gone once the window is destroyed.
    const DWORD dwCookie = Container()->GetCookie();
    // Drops the set-up calls, so that the list compared below holds the tear-down alone.
    m_kBrowser.kCalls.clear();
    EXPECT_GT(m_kBrowser.GetRefCount(), 0);

    ASSERT_TRUE(DestroyWindow(m_hControl));
    // The object is closed while it still has its site, then loses the site, is deactivated, and
    // is disconnected from the events last.
    EXPECT_EQ(m_kBrowser.kCalls,
              (Calls{"Close 1", "SetClientSite null", "UIDeactivate", "InPlaceDeactivate", "Unadvise"}));
    EXPECT_EQ(m_kBrowser.dwUnadvised, dwCookie);
    EXPECT_EQ(m_kBrowser.GetRefCount(), 0) << "every reference handed out is released";
    // The recorder is a member of the fixture, so its last release only counts and does not delete
    // it.
    EXPECT_EQ(m_kBrowser.nFinalReleases, 1);
    EXPECT_EQ(m_kBrowser.GetSite(), nullptr);
    EXPECT_EQ(m_kBrowser.GetEventSink(), nullptr);
    EXPECT_EQ(CWebContainer::GetLiveCount(), nLiveBefore) << "the container is deleted";
    EXPECT_EQ(GetPropW(m_hControl, L"this"), nullptr);
}

TEST_F(WebCtrlTest, TheContainerAnswersItsInterfaceTable)
{
    ASSERT_NE(Create(L"https://rank.example/first"), nullptr);
    CWebContainer* pContainer = Container();
    ASSERT_NE(pContainer, nullptr);
    struct Case
    {
        const IID* pIID;
        void* pExpected;
        const char* szName;
    };
    // A null expectation marks an interface the container must refuse. IUnknown is reachable
    // through several bases, so one fixed base has to answer for it: COM compares objects by that
    // pointer.
    const Case kCases[] = {
        {&IID_IOleClientSite, static_cast<IOleClientSite*>(pContainer), "IOleClientSite"},
        {&IID_IOleWindow, static_cast<IOleClientSite*>(pContainer), "IOleWindow"},
        {&IID_IUnknown, static_cast<IOleClientSite*>(pContainer), "IUnknown"},
        {&IID_IOleInPlaceSite, static_cast<IOleInPlaceSite*>(pContainer), "IOleInPlaceSite"},
        {&IID_IOleInPlaceFrame, static_cast<IOleInPlaceFrame*>(pContainer), "IOleInPlaceFrame"},
        {&IID_IOleInPlaceUIWindow, static_cast<IOleInPlaceFrame*>(pContainer), "IOleInPlaceUIWindow"},
        {&IID_IOleControlSite, static_cast<IOleControlSite*>(pContainer), "IOleControlSite"},
        {&IID_IDispatch, static_cast<IDispatch*>(pContainer), "IDispatch"},
        {&IID_IStorage, nullptr, "IStorage"},
    };
    for (const Case& kCase : kCases) {
        // Starts as a non-null value, so the null expected for a refused interface must have been
        // written by QueryInterface.
        void* pFound = reinterpret_cast<void*>(1);
        const HRESULT hResult = pContainer->QueryInterface(*kCase.pIID, &pFound);
        EXPECT_EQ(pFound, kCase.pExpected) << kCase.szName;
        if (kCase.pExpected == nullptr) {
            EXPECT_EQ(hResult, E_NOINTERFACE) << kCase.szName;
        } else {
            EXPECT_EQ(hResult, S_OK) << kCase.szName;
            // A successful query adds a reference; without this release the container would
            // outlive its window.
            static_cast<IUnknown*>(pFound)->Release();
        }
    }

    IOleInPlaceFrame* pFrame = nullptr;
    // Non-null on purpose: the container has no separate document window and must clear this
    // itself.
    IOleInPlaceUIWindow* pDocument = reinterpret_cast<IOleInPlaceUIWindow*>(1);
    RECT kPosition{};
    RECT kClip{};
    OLEINPLACEFRAMEINFO kInfo{};
    ASSERT_EQ(pContainer->GetWindowContext(&pFrame, &pDocument, &kPosition, &kClip, &kInfo), S_OK);
    EXPECT_EQ(pFrame, static_cast<IOleInPlaceFrame*>(pContainer));
    // The frame is handed out with a reference of its own, which the caller gives back.
    pFrame->Release();
    EXPECT_EQ(pDocument, nullptr);
    // Both rectangles are in the control's own client area, so they start at 0, 0 and not at its
    // place 10, 20 in the parent.
    for (const RECT& kRect : {kPosition, kClip}) {
        EXPECT_EQ(kRect.left, 0);
        EXPECT_EQ(kRect.top, 0);
        EXPECT_EQ(kRect.right, 300);
        EXPECT_EQ(kRect.bottom, 200);
    }
    EXPECT_EQ(kInfo.cb, sizeof(OLEINPLACEFRAMEINFO)) << "the record's own size (20 bytes in the 32-bit program)";
    EXPECT_FALSE(kInfo.fMDIApp);
    // The control itself acts as the frame, not the parent window.
    EXPECT_EQ(kInfo.hwndFrame, m_hControl);
    EXPECT_EQ(kInfo.haccel, nullptr);
    EXPECT_EQ(kInfo.cAccelEntries, 0u);

    HWND hWindow = nullptr;
    EXPECT_EQ(static_cast<IOleInPlaceFrame*>(pContainer)->GetWindow(&hWindow), S_OK);
    EXPECT_EQ(hWindow, m_hControl);
    // Two interfaces declare this name with different last parameters, WORD for the frame and
    // DWORD for the control site. The casts and typed zeros choose the overload, and the answers
    // differ.
    EXPECT_EQ(static_cast<IOleInPlaceFrame*>(pContainer)->TranslateAccelerator(nullptr, WORD{0}), S_OK);
    EXPECT_EQ(static_cast<IOleControlSite*>(pContainer)->TranslateAccelerator(nullptr, DWORD{0}), E_NOTIMPL);
    IOleContainer* pNoContainer = reinterpret_cast<IOleContainer*>(1);
    EXPECT_EQ(pContainer->GetContainer(&pNoContainer), E_NOINTERFACE);
    EXPECT_EQ(pNoContainer, nullptr);
    EXPECT_EQ(pContainer->ShowObject(), S_OK);
    EXPECT_EQ(pContainer->SaveObject(), E_NOTIMPL);

    wchar_t szName[] = L"Anything";
    LPOLESTR apNames[] = {szName};
    // Any value other than -1 would do; it shows that the call writes the unknown id even when it
    // fails.
    DISPID nId = 5;
    EXPECT_EQ(pContainer->GetIDsOfNames(IID_NULL, apNames, 1, 0, &nId), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(nId, -1);
    EXPECT_EQ(pContainer->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    CWebEventSink* pSink = pContainer->GetEventSink();
    nId = 5;
    EXPECT_EQ(pSink->GetIDsOfNames(IID_NULL, apNames, 1, 0, &nId), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(nId, -1);
    // Unlike the container, which knows no member, the sink accepts this event, even with no
    // arguments.
    EXPECT_EQ(pSink->Invoke(DISPID_DOCUMENTCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              S_OK);
    void* pSinkPart = nullptr;
    // The sink is an object of its own and does not pass queries on to the container.
    EXPECT_EQ(pSink->QueryInterface(IID_IOleClientSite, &pSinkPart), E_NOINTERFACE);
    EXPECT_EQ(pSinkPart, nullptr);
}

TEST_F(WebCtrlTest, ABrowserThatCannotBeMadeLeavesABlankControl)
{
    // Set before Create, so the factory refuses and never reaches the recorder.
    m_kFactory.hCreate = REGDB_E_CLASSNOTREG;
    const LONG nLiveBefore = CWebContainer::GetLiveCount();
    ASSERT_NE(Create(L"https://rank.example/first"), nullptr) << "the window exists";
    EXPECT_EQ(Container()->GetBrowserObject(), nullptr);
    EXPECT_EQ(GetWebCtrlState(m_hControl)->pBrowser, nullptr);
    // Text set on a control without a browser must be ignored.
    SetWindowTextW(m_hControl, L"https://a.example/x");
    ASSERT_TRUE(DestroyWindow(m_hControl));
    // Checked at the end, so it covers creation, the text and the destruction together.
    EXPECT_TRUE(m_kBrowser.kCalls.empty());
    EXPECT_EQ(CWebContainer::GetLiveCount(), nLiveBefore);
}

// A step that fails: what came before it is undone, what came after never happens, and the object goes.
struct FailingStep
{
    // Spelled exactly as the recorder logs the call, argument included, because the whole string
    // is compared.
    const char* szStep;
    // The full log after Create: the steps up to and including the failing one, then the undoing.
    Calls kExpected;
};

// Adds only the parameter; the window, the recorder and the factory come from WebCtrlTest.
class WebCtrlFailingStepTest : public WebCtrlTest, public testing::WithParamInterface<FailingStep>
{
};

TEST_P(WebCtrlFailingStepTest, UndoesOnlyWhatWasSetUp)
{
    // Must be set before Create, since the steps run during the creation of the window.
    m_kBrowser.kFailing = GetParam().szStep;
    ASSERT_NE(Create(L"https://rank.example/first"), nullptr);
    EXPECT_EQ(m_kBrowser.kCalls, GetParam().kExpected);
    EXPECT_EQ(m_kBrowser.GetRefCount(), 0) << "the blank control holds no browser";
    EXPECT_EQ(Container()->GetBrowserObject(), nullptr);
    // The log was already compared above, so an unchanged length is enough to show that nothing
    // more was called.
    const size_t nCalls = m_kBrowser.kCalls.size();
    SetWindowTextW(m_hControl, L"https://a.example/x");
    ASSERT_TRUE(DestroyWindow(m_hControl));
    EXPECT_EQ(m_kBrowser.kCalls.size(), nCalls) << "the text and the destruction reach nothing";
}

// A refused site leaves nothing to undo. Once the site is set, Close and the null site follow;
// Unadvise appears only after Advise succeeded, and the two deactivations only in the case where
// DoVerb -5 had succeeded. Navigate2 appears in no case.
INSTANTIATE_TEST_SUITE_P(
    Steps, WebCtrlFailingStepTest,
    testing::Values(FailingStep{"SetClientSite site", {"SetClientSite site"}},
                    FailingStep{"InitNew", {"SetClientSite site", "InitNew", "Close 1", "SetClientSite null"}},
                    FailingStep{"Advise",
                                {"SetClientSite site", "InitNew", "Advise", "Close 1", "SetClientSite null"}},
                    FailingStep{"DoVerb -5",
                                {"SetClientSite site", "InitNew", "Advise", "DoVerb -5", "Close 1", "SetClientSite null",
                                 "Unadvise"}},
                    FailingStep{"DoVerb -4",
                                {"SetClientSite site", "InitNew", "Advise", "DoVerb -5", "DoVerb -1", "DoVerb -4",
                                 "Close 1", "SetClientSite null", "UIDeactivate", "InPlaceDeactivate", "Unadvise"}}));

} // namespace
} // namespace test
