// Our browser stand-in: embedded it shows the address and a link that opens the page; as the external
// browser it opens the page when it is made visible. Pages go to a recording opener, never to a browser.
#include "platform/browser/BrowserPageOpener.h"
#include "platform/browser/CBrowserStandIn.h"

#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <oleauto.h>

#include <string>
#include <vector>

namespace {

// Records the pages handed to the system's browser for its lifetime.
class RecordingOpener final : public IBrowserPageOpener
{
public:
    // SetBrowserPageOpener returns the opener it replaces. Keeping that one and putting it back in
    // the destructor lets recorders nest, provided they end in the reverse order of their
    // creation.
    RecordingOpener() : m_pSaved(SetBrowserPageOpener(this)) {}
    ~RecordingOpener() override { SetBrowserPageOpener(m_pSaved); }
    bool OpenPage(const wchar_t* szAddress) override
    {
        // The text is copied, so the recorded page stays valid after the caller's string is gone.
        kPages.emplace_back(szAddress);
        return true;
    }
    std::vector<std::wstring> kPages;

private:
    IBrowserPageOpener* m_pSaved;
};

// The stand-in made by its programmatic name, held through IWebBrowser2 and IOleObject.
struct StandIn
{
    // If creation fails both pointers stay null, which is why each test asserts on the pointer it
    // needs before calling through it.
    explicit StandIn(const wchar_t* szProgId)
    {
        IUnknown* pUnknown = nullptr;
        if (FAILED(CreateBrowserStandIn(szProgId, &pUnknown)))
            return;
        pUnknown->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pBrowser));
        pUnknown->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pObject));
        // The two queries took references of their own, so the creation reference can go, and the
        // object then lives until the destructor releases both.
        pUnknown->Release();
    }
    ~StandIn()
    {
        if (pObject != nullptr)
            pObject->Release();
        if (pBrowser != nullptr)
            pBrowser->Release();
    }
    HRESULT Navigate2(const wchar_t* szAddress) const
    {
        VARIANT kAddress;
        VariantInit(&kAddress);
        kAddress.vt = VT_BSTR;
        kAddress.bstrVal = SysAllocString(szAddress);
        const HRESULT hResult = pBrowser->Navigate2(&kAddress, nullptr, nullptr, nullptr, nullptr);
        VariantClear(&kAddress);
        return hResult;
    }
    // Navigate takes a plain string where Navigate2 takes a variant; the optional arguments are
    // passed as empty variants here and as null pointers there.
    HRESULT Navigate(const wchar_t* szAddress) const
    {
        BSTR szText = SysAllocString(szAddress);
        VARIANT kEmpty;
        VariantInit(&kEmpty);
        const HRESULT hResult = pBrowser->Navigate(szText, &kEmpty, &kEmpty, &kEmpty, &kEmpty);
        SysFreeString(szText);
        return hResult;
    }
    IWebBrowser2* pBrowser = nullptr;
    IOleObject* pObject = nullptr;
};

std::wstring TextOf(HWND hWindow)
{
    // Holds up to 511 characters and the terminator, and longer text is cut. Being zeroed, it
    // yields an empty string if the call writes nothing.
    wchar_t szText[512] = {};
    GetWindowTextW(hWindow, szText, 512);
    return szText;
}

TEST(CBrowserStandIn, AnswersTheTwoProgrammaticNamesAndNoOther)
{
    // The lower-case spelling shows that letter case does not matter.
    for (const wchar_t* szName : {L"Shell.Explorer", L"shell.explorer", L"InternetExplorer.Application"}) {
        IUnknown* pObject = nullptr;
        ASSERT_EQ(CreateBrowserStandIn(szName, &pObject), S_OK);
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(pObject->Release(), 0u) << "the caller holds the only reference";
    }
    // The whole name has to match: "Shell.Explorer.2" begins with a known name and is still
    // refused.
    for (const wchar_t* szName : {L"Shell.Explorer.2", L"htmlfile", L""}) {
        // A non-null start value shows that the refusal clears the output; it is never
        // dereferenced.
        IUnknown* pObject = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(CreateBrowserStandIn(szName, &pObject), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(pObject, nullptr);
    }
}

TEST(CBrowserStandIn, EmbeddedItShowsTheAddressAndItsLinkOpensThePage)
{
    RecordingOpener kOpener;
    test::TestWindow kParent(400, 300);
    StandIn kStandIn(kEmbeddedBrowserProgId);
    ASSERT_NE(kStandIn.pObject, nullptr);
    // The rectangle passed to both verbs is empty, yet the pane is expected to fill the parent's
    // client area, so its size must come from the window.
    RECT kEmpty{};
    ASSERT_EQ(kStandIn.pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, kParent.Handle(), &kEmpty), S_OK);
    ASSERT_EQ(kStandIn.pObject->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, kParent.Handle(), &kEmpty), S_OK);
    const HWND hPane = FindWindowExW(kParent.Handle(), nullptr, kBrowserStandInPaneClass, nullptr);
    ASSERT_NE(hPane, nullptr) << "the pane is a child of the site's window";
    // Passing the first pane as the starting point continues the search behind it, so a second
    // pane of the class would be found.
    EXPECT_EQ(FindWindowExW(kParent.Handle(), hPane, kBrowserStandInPaneClass, nullptr), nullptr)
        << "a second verb makes no second pane";
    RECT kPane{};
    GetClientRect(hPane, &kPane);
    RECT kClient{};
    GetClientRect(kParent.Handle(), &kClient);
    EXPECT_EQ(kPane.right, kClient.right);
    EXPECT_EQ(kPane.bottom, kClient.bottom);

    // The escaped bytes must reach both the label and the opener as written, neither decoded nor
    // escaped again.
    ASSERT_EQ(kStandIn.Navigate2(L"https://a.example/rank?o=%EA%B0%80"), S_OK);
    const HWND hLabel = GetDlgItem(hPane, kBrowserStandInAddressId);
    const HWND hLink = GetDlgItem(hPane, kBrowserStandInLinkId);
    ASSERT_NE(hLabel, nullptr);
    ASSERT_NE(hLink, nullptr);
    EXPECT_EQ(TextOf(hLabel), L"https://a.example/rank?o=%EA%B0%80");
    EXPECT_EQ(TextOf(hLink), L"open in browser");
    EXPECT_TRUE(kOpener.kPages.empty()) << "showing the address opens nothing";

    // SendMessage returns after the click has been handled, so the recorder can be checked at once
    // without running a message loop.
    SendMessageW(hLink, BM_CLICK, 0, 0);
    ASSERT_EQ(kOpener.kPages.size(), 1u);
    EXPECT_EQ(kOpener.kPages[0], L"https://a.example/rank?o=%EA%B0%80");

    ASSERT_EQ(kStandIn.pObject->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_FALSE(IsWindow(hPane)) << "closing takes the pane down";
}

TEST(CBrowserStandIn, APaneTakenDownWithItsParentIsNotDestroyedTwice)
{
    StandIn kStandIn(kEmbeddedBrowserProgId);
    ASSERT_NE(kStandIn.pObject, nullptr);
    {
        test::TestWindow kParent(200, 100);
        ASSERT_EQ(kStandIn.pObject->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, kParent.Handle(), nullptr), S_OK);
    }
    IOleInPlaceObject* pInPlace = nullptr;
    ASSERT_EQ(kStandIn.pObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&pInPlace)), S_OK);
    HWND hPane = reinterpret_cast<HWND>(1);
    EXPECT_EQ(pInPlace->GetWindow(&hPane), E_FAIL);
    EXPECT_EQ(hPane, nullptr);
    // Deactivating with no pane left is a success, so a host may close in either order.
    EXPECT_EQ(pInPlace->InPlaceDeactivate(), S_OK);
    pInPlace->Release();
    EXPECT_EQ(kStandIn.pObject->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr), E_FAIL)
        << "no window to show in";
}

TEST(CBrowserStandIn, AsTheExternalBrowserBecomingVisibleOpensThePageOnce)
{
    RecordingOpener kOpener;
    StandIn kStandIn(kExternalBrowserProgId);
    ASSERT_NE(kStandIn.pBrowser, nullptr);
    test::TestWindow kParent(200, 100);
    // OLEOBJ_S_INVALIDVERB is a success code, so a FAILED check would not notice it and the exact
    // value is compared.
    EXPECT_EQ(kStandIn.pObject->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, kParent.Handle(), nullptr),
              OLEOBJ_S_INVALIDVERB);
    EXPECT_EQ(FindWindowExW(kParent.Handle(), nullptr, kBrowserStandInPaneClass, nullptr), nullptr);

    ASSERT_EQ(kStandIn.pBrowser->put_Visible(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(kOpener.kPages.empty()) << "no page yet";
    // Opening hangs on the change from hidden to visible. Without this step the object would still
    // count as visible, and the next put_Visible would open nothing.
    kStandIn.pBrowser->put_Visible(VARIANT_FALSE);

    ASSERT_EQ(kStandIn.Navigate(L"https://shop.example/charge"), S_OK);
    EXPECT_TRUE(kOpener.kPages.empty()) << "navigating alone opens nothing";
    ASSERT_EQ(kStandIn.pBrowser->put_Visible(VARIANT_TRUE), S_OK);
    ASSERT_EQ(kOpener.kPages.size(), 1u);
    EXPECT_EQ(kOpener.kPages[0], L"https://shop.example/charge");
    kStandIn.pBrowser->put_Visible(VARIANT_TRUE);
    EXPECT_EQ(kOpener.kPages.size(), 1u) << "already visible";
    // Quitting makes the object hidden again but keeps its address, so the next put_Visible opens
    // the same page and the total goes from 1 to 2.
    kStandIn.pBrowser->Quit();
    kStandIn.pBrowser->put_Visible(VARIANT_TRUE);
    EXPECT_EQ(kOpener.kPages.size(), 2u) << "visible again after quitting";
}

TEST(CBrowserStandIn, WithoutAnOpenerNothingIsOpened)
{
    // No recorder is alive in this test, so the page goes to the default opener, which returns
    // false. put_Visible still answers S_OK: an unopened page is not reported as an error.
    StandIn kStandIn(kExternalBrowserProgId);
    ASSERT_NE(kStandIn.pBrowser, nullptr);
    ASSERT_EQ(kStandIn.Navigate(L"https://shop.example/charge"), S_OK);
    EXPECT_EQ(kStandIn.pBrowser->put_Visible(VARIANT_TRUE), S_OK);
    EXPECT_FALSE(GetBrowserPageOpener().OpenPage(L"https://shop.example/charge")) << "the absent opener";
}

} // namespace
