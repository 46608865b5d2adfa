/*
 * Runs each browser request on a worker thread, so that a slow browser start holds the caller up
 * only for a limited time. OpenBrowserPopup fills a heap request and hands it to the worker, which
 * asks the factory for the browser, and ShowPage sets it up, navigates and shows it. The request
 * has one owner at a time: the caller until the thread exists, the worker afterwards. The two
 * threads share no other state of this unit; the wait limit is read by the requesting side.
 */
#include "client/windows/commerce/OpenBrowserPopup.h"

#include "client/windows/commerce/IWebBrowserFactory.h"
#include "net/NetLog.h"
#include "net/NetText.h"

#include <windows.h>
#include <exdisp.h>
#include <oleauto.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr wchar_t kExternalProgId[] = L"InternetExplorer.Application";
constexpr unsigned int kAddressCodePage = 949;

// Atomic, so the limit can be changed from one thread while another starts a request.
std::atomic<unsigned long> s_ulWaitLimit{kBrowserPopupWaitLimit};

// One request, owned by its worker.
struct sBROWSER_POPUP_REQUEST
{
    char szAddress[kBrowserPopupAddressSize] = {};
    int nWidth = 0;
    int nHeight = 0;
    IWebBrowserFactory* pFactory = nullptr;
};

// The window is shown last, after its bars and size are set and the navigation was accepted, so a
// half-built browser is not seen. A failed navigation ends in Quit, because a browser that was
// never shown would otherwise stay running with no window to close it by.
void ShowPage(IWebBrowser2& kBrowser, const sBROWSER_POPUP_REQUEST& kRequest)
{
    kBrowser.put_ToolBar(0);
    kBrowser.put_AddressBar(VARIANT_FALSE);
    kBrowser.put_MenuBar(VARIANT_FALSE);
    kBrowser.put_StatusBar(VARIANT_FALSE);
    kBrowser.put_Width(kRequest.nWidth);
    kBrowser.put_Height(kRequest.nHeight);
    kBrowser.put_Resizable(VARIANT_FALSE);

    std::wstring strAddress;
    ToWideString(kRequest.szAddress, strAddress, kAddressCodePage);
    // COM needs a BSTR here, not a plain wide string. A failed allocation gives null, which is
    // turned into E_OUTOFMEMORY and takes the same Quit path; SysFreeString accepts null.
    BSTR szAddress = SysAllocString(strAddress.c_str());
    VARIANT kEmpty;
    VariantInit(&kEmpty);
    const HRESULT hNavigated = szAddress != nullptr ? kBrowser.Navigate(szAddress, &kEmpty, &kEmpty, &kEmpty, &kEmpty)
                                                    : E_OUTOFMEMORY;
    SysFreeString(szAddress);
    if (FAILED(hNavigated))
        kBrowser.Quit();
    else
        kBrowser.put_Visible(VARIANT_TRUE);
}

DWORD WINAPI BrowserPopupWorker(void* pParameter)
{
    // Taking ownership first frees the request on every way out, even when the caller has long
    // stopped waiting.
    const std::unique_ptr<sBROWSER_POPUP_REQUEST> pRequest(static_cast<sBROWSER_POPUP_REQUEST*>(pParameter));
    const HRESULT hOle = OleInitialize(nullptr);
    IUnknown* pObject = nullptr;
    if (SUCCEEDED(pRequest->pFactory->CreateBrowser(kExternalProgId, CLSCTX_SERVER, &pObject)) && pObject != nullptr) {
        // Passes the right to come to the foreground on to the browser's process, without which
        // Windows may leave the new window behind the game.
        CoAllowSetForegroundWindow(pObject, nullptr);
        IWebBrowser2* pBrowser = nullptr;
        const HRESULT hBrowser = pObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pBrowser));
        // The queried interface holds its own reference, so the first one can go at once, whether
        // or not the query succeeded.
        pObject->Release();
        if (SUCCEEDED(hBrowser) && pBrowser != nullptr) {
            ShowPage(*pBrowser, *pRequest);
            pBrowser->Release();
        }
    }
    // Only a successful OleInitialize is paired with OleUninitialize, and it comes after the
    // browser pointers are released.
    if (SUCCEEDED(hOle))
        OleUninitialize();
    return 0;
}

} // namespace

bool OpenBrowserPopup(const char* szAddress, int nWidth, int nHeight)
{
    auto pRequest = std::make_unique<sBROWSER_POPUP_REQUEST>();
    if (szAddress != nullptr) {
        // At most 1,023 bytes are copied, which leaves room for the terminator: an address of
        // 2,000 bytes keeps its first 1,023. A null address leaves the zeroed buffer, an empty
        // text.
        const size_t nLength = strnlen(szAddress, kBrowserPopupAddressSize - 1);
        std::memcpy(pRequest->szAddress, szAddress, nLength);
        pRequest->szAddress[nLength] = '\0';
    }
    pRequest->nWidth = nWidth;
    pRequest->nHeight = nHeight;
    pRequest->pFactory = &GetWebBrowserFactory();

    const HANDLE hWorker = CreateThread(nullptr, 0, &BrowserPopupWorker, pRequest.get(), 0, nullptr);
    if (hWorker == nullptr) {
        LogLine("OpenBrowserPopup: the browser thread could not start (%lu)", GetLastError());
        return false;
    }
    // The worker may already have deleted the request, so release() only forgets the pointer and
    // nothing may read pRequest below. When the thread could not start, the early return above
    // still frees it.
    pRequest.release(); // the worker's now
    const bool bEnded = WaitForSingleObject(hWorker, s_ulWaitLimit.load()) == WAIT_OBJECT_0;
    if (!bEnded)
        LogLine("OpenBrowserPopup: the browser did not start within %lu ms; the game goes on without waiting",
                s_ulWaitLimit.load());
    // Closing the handle does not stop the thread; after a timeout the worker runs on to its own
    // end.
    CloseHandle(hWorker);
    return bEnded;
}

unsigned long SetBrowserPopupWaitLimit(unsigned long ulMilliseconds)
{
    return s_ulWaitLimit.exchange(ulMilliseconds);
}
