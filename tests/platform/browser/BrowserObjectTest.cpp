// The browser object's identity, count, connection point and the values its hosts set.
#include "platform/browser/CBrowserObject.h"

#include <gtest/gtest.h>

#include <oleauto.h>

namespace {

// A browser object the test owns: its last release is recorded, not a deletion.
class OwnedObject final : public CBrowserObject
{
public:
    ~OwnedObject() override = default;
    int nFinalReleases = 0;

protected:
    // The object lives on the test's stack, so reaching a count of zero must not free it. Counting
    // here also keeps the object readable afterwards, which lets a test check that the hook ran
    // exactly once.
    void OnFinalRelease() override { ++nFinalReleases; }
};

// A sink that counts its references.
class CountingSink final : public IDispatch
{
public:
    // Starts at 0 because the sink is a local that holds no reference to itself. The value is
    // therefore the number of references others hold, and 0 after an unadvise means the point has
    // let go.
    LONG nRefs = 0;
    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override
    {
        if (iid != IID_IUnknown && iid != IID_IDispatch) {
            *ppObject = nullptr;
            return E_NOINTERFACE;
        }
        *ppObject = this;
        // The reference handed out belongs to the caller, so a point that queries the sink has to
        // balance it before the tests compare nRefs.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++nRefs); }
    // Reaching zero frees nothing, since the sinks are locals of the test.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--nRefs); }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return S_OK;
    }
};

struct InterfaceCase
{
    const IID* pIID;
    const char* szName;
};

TEST(CBrowserObject, AnswersEveryInterfaceItsHostsAskForAndNoOther)
{
    // The count starts at 0, so the query for IUnknown below takes the first reference, and
    // pIdentity keeps the object in use until the end of the test.
    OwnedObject kObject;
    IUnknown* pIdentity = nullptr;
    ASSERT_EQ(kObject.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pIdentity)), S_OK);
    const InterfaceCase kCases[] = {
        {&IID_IOleObject, "IOleObject"},
        {&IID_IOleWindow, "IOleWindow"},
        {&IID_IOleInPlaceObject, "IOleInPlaceObject"},
        {&IID_IPersist, "IPersist"},
        {&IID_IPersistStreamInit, "IPersistStreamInit"},
        {&IID_IConnectionPointContainer, "IConnectionPointContainer"},
        {&IID_IDispatch, "IDispatch"},
        {&IID_IWebBrowser, "IWebBrowser"},
        {&IID_IWebBrowserApp, "IWebBrowserApp"},
        {&IID_IWebBrowser2, "IWebBrowser2"},
    };
    for (const InterfaceCase& kCase : kCases) {
        IUnknown* pPart = nullptr;
        ASSERT_EQ(kObject.QueryInterface(*kCase.pIID, reinterpret_cast<void**>(&pPart)), S_OK) << kCase.szName;
        // COM requires a query for IUnknown to give the same pointer from whichever interface it
        // starts, because clients compare these pointers to tell whether two interfaces belong to
        // one object.
        IUnknown* pBack = nullptr;
        ASSERT_EQ(pPart->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pBack)), S_OK) << kCase.szName;
        EXPECT_EQ(pBack, pIdentity) << kCase.szName << " leads back to the one identity";
        // Both references of the round are given back, so the count is 1 again before the next
        // case.
        pBack->Release();
        pPart->Release();
    }
    // Starts as a non-null value so that the null check proves the refusal itself clears the
    // output.
    void* pNone = &kObject;
    EXPECT_EQ(kObject.QueryInterface(IID_IStorage, &pNone), E_NOINTERFACE);
    EXPECT_EQ(pNone, nullptr);
    // The ten rounds cancelled out and the refused query added nothing, so pIdentity's reference
    // is what remains.
    EXPECT_EQ(kObject.GetRefCount(), 1);
    EXPECT_EQ(kObject.nFinalReleases, 0);
    pIdentity->Release();
    EXPECT_EQ(kObject.GetRefCount(), 0);
    EXPECT_EQ(kObject.nFinalReleases, 1) << "the last release reaches the final release once";
}

TEST(CBrowserObject, TheEventPointTakesOneSinkAndEndsItOnlyByItsCookie)
{
    OwnedObject kObject;
    // Raises the count from 0 to 1, so that releasing the connection point later does not run the
    // final release in the middle of the test.
    kObject.AddRef();
    IConnectionPoint* pPoint = nullptr;
    EXPECT_EQ(kObject.FindConnectionPoint(IID_IPropertyNotifySink, &pPoint), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(pPoint, nullptr);
    ASSERT_EQ(kObject.FindConnectionPoint(DIID_DWebBrowserEvents2, &pPoint), S_OK);
    // One reference comes from the AddRef above and one from FindConnectionPoint. Releasing the
    // point therefore releases the object.
    EXPECT_EQ(kObject.GetRefCount(), 2) << "the point shares the object's count";
    IID kInterface{};
    ASSERT_EQ(pPoint->GetConnectionInterface(&kInterface), S_OK);
    EXPECT_EQ(kInterface, DIID_DWebBrowserEvents2);

    CountingSink kSink;
    CountingSink kSecond;
    DWORD dwCookie = 0;
    ASSERT_EQ(pPoint->Advise(&kSink, &dwCookie), S_OK);
    EXPECT_NE(dwCookie, 0u);
    // Exactly one reference is kept for the connection; whatever Advise takes besides must be
    // returned before it ends.
    EXPECT_EQ(kSink.nRefs, 1);
    EXPECT_EQ(kObject.GetEventSink(), &kSink);
    // A non-zero start shows that the refused call writes 0 to the cookie instead of leaving it
    // alone.
    DWORD dwRefused = 7;
    EXPECT_EQ(pPoint->Advise(&kSecond, &dwRefused), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(dwRefused, 0u);
    EXPECT_EQ(kSecond.nRefs, 0);
    // A cookie that was not handed out must leave the existing connection and its reference
    // untouched.
    EXPECT_EQ(pPoint->Unadvise(dwCookie + 1), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(kSink.nRefs, 1);
    EXPECT_EQ(pPoint->Unadvise(dwCookie), S_OK);
    EXPECT_EQ(kSink.nRefs, 0);
    EXPECT_EQ(pPoint->Unadvise(dwCookie), CONNECT_E_NOCONNECTION) << "a cookie ends its connection once";

    DWORD dwNext = 0;
    ASSERT_EQ(pPoint->Advise(&kSecond, &dwNext), S_OK);
    // Were cookies reused, a host still holding the old one could end a connection it did not
    // make.
    EXPECT_NE(dwNext, dwCookie) << "a new connection gets a new cookie";
    pPoint->Release();
    kObject.Release();
    EXPECT_EQ(kObject.GetRefCount(), 0);
}

TEST(CBrowserObject, KeepsTheSiteTheAddressTheSizeAndTheBars)
{
    OwnedObject kObject;
    kObject.AddRef();
    // A variant of the wrong type is refused by its type, so its number is never filled in.
    VARIANT kNumber;
    VariantInit(&kNumber);
    kNumber.vt = VT_I4;
    EXPECT_EQ(kObject.Navigate2(&kNumber, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(kObject.Navigate(nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);

    VARIANT kAddress;
    VariantInit(&kAddress);
    kAddress.vt = VT_BSTR;
    kAddress.bstrVal = SysAllocString(L"https://a.example/x");
    ASSERT_EQ(kObject.Navigate2(&kAddress, nullptr, nullptr, nullptr, nullptr), S_OK);
    // The caller's string is freed before the address is read back, so the object must have kept
    // its own copy.
    VariantClear(&kAddress);
    BSTR szLocation = nullptr;
    ASSERT_EQ(kObject.get_LocationURL(&szLocation), S_OK);
    EXPECT_STREQ(szLocation, L"https://a.example/x");
    // The getter hands over a string that the caller has to free.
    SysFreeString(szLocation);

    EXPECT_TRUE(kObject.IsToolBarOn() && kObject.IsAddressBarOn() && kObject.IsMenuBarOn() && kObject.IsStatusBarOn());
    // IWebBrowser2 declares this setter with an int, unlike the other bars, which take a
    // VARIANT_BOOL.
    kObject.put_ToolBar(0);
    kObject.put_AddressBar(VARIANT_FALSE);
    kObject.put_MenuBar(VARIANT_FALSE);
    kObject.put_StatusBar(VARIANT_FALSE);
    kObject.put_Width(700);
    kObject.put_Height(800);
    kObject.put_Resizable(VARIANT_FALSE);
    // Joined with "or", so one bar left on is enough to fail the check.
    EXPECT_FALSE(kObject.IsToolBarOn() || kObject.IsAddressBarOn() || kObject.IsMenuBarOn() || kObject.IsStatusBarOn());
    EXPECT_EQ(kObject.GetWidthSet(), 700);
    EXPECT_EQ(kObject.GetHeightSet(), 800);
    EXPECT_FALSE(kObject.IsResizableSet());

    // Just a non-null value to be overwritten; it is never used as an IDispatch.
    IDispatch* pNoDocument = reinterpret_cast<IDispatch*>(&kObject);
    EXPECT_EQ(kObject.get_Document(&pNoDocument), E_NOTIMPL);
    EXPECT_EQ(pNoDocument, nullptr) << "an unused getter clears its output";
    kObject.Release();
}

} // namespace
