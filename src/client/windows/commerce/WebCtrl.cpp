/*
 * Hosts a web-browser object in a child window and steers it through window messages. WM_CREATE
 * builds a WebCtrlState and hangs it on the window as a property, later messages fetch it from
 * there, and WM_DESTROY releases what it holds and deletes it. The window class has to be
 * registered before the first control is created.
 */
#include "client/windows/commerce/WebCtrl.h"

#include "client/windows/commerce/CWebContainer.h"

#include <exdisp.h>
#include <oleauto.h>

namespace {

HINSTANCE ProgramModule()
{
    return GetModuleHandleW(nullptr);
}

// A null or empty text keeps the current page.
void Navigate(IWebBrowser2* pBrowser, const wchar_t* szAddress)
{
    if (pBrowser == nullptr || szAddress == nullptr || *szAddress == L'\0')
        return;
    VARIANT kAddress;
    VariantInit(&kAddress);
    kAddress.vt = VT_BSTR;
    // VT_BSTR needs a string from the BSTR allocator, not a plain wide pointer; VariantClear below
    // frees this copy.
    kAddress.bstrVal = SysAllocString(szAddress);
    if (kAddress.bstrVal == nullptr)
        return;
    VARIANT kEmpty;
    VariantInit(&kEmpty);
    pBrowser->Navigate2(&kAddress, &kEmpty, &kEmpty, &kEmpty, &kEmpty);
    VariantClear(&kAddress);
}

void OnCreate(HWND hWindow, const CREATESTRUCTW& kCreate)
{
    auto* pState = new WebCtrlState;
    pState->hWindow = hWindow;
    // The property is set before the browser is embedded, so a message that reaches the window
    // during embedding already finds its state.
    SetPropW(hWindow, kWebCtrlStateProperty, pState);
    pState->pContainer = new CWebContainer(hWindow);
    pState->pContainer->AddRef();
    // On failure the window is still created: pBrowser stays null, and Navigate then ignores every
    // text.
    if (!pState->pContainer->Embed())
        return;
    IUnknown* pObject = pState->pContainer->GetBrowserObject();
    if (FAILED(pObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pState->pBrowser))))
        pState->pBrowser = nullptr;
    Navigate(pState->pBrowser, kCreate.lpszName);
}

void OnDestroy(HWND hWindow, WebCtrlState* pState)
{
    // The browser reference goes before the container is torn down, and the property goes before
    // the state is deleted, so a later message finds null instead of a freed pointer.
    if (pState->pBrowser != nullptr) {
        pState->pBrowser->Release();
        pState->pBrowser = nullptr;
    }
    pState->pContainer->TearDown();
    pState->pContainer->Release();
    pState->pContainer = nullptr;
    RemovePropW(hWindow, kWebCtrlStateProperty);
    delete pState;
}

LRESULT CALLBACK WebCtrlProc(HWND hWindow, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    if (uMessage == WM_CREATE) {
        OnCreate(hWindow, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    }
    WebCtrlState* pState = GetWebCtrlState(hWindow);
    // WM_NCCREATE comes before WM_CREATE and WM_NCDESTROY after WM_DESTROY, so both arrive without
    // a state and need the default handling.
    if (pState == nullptr)
        return DefWindowProcW(hWindow, uMessage, wParam, lParam);
    switch (uMessage) {
    case WM_DESTROY:
        OnDestroy(hWindow, pState);
        return 0;
    // The text is not passed on to DefWindowProcW, so the window's stored name stays as it was at
    // creation.
    case WM_SETTEXT:
        Navigate(pState->pBrowser, reinterpret_cast<const wchar_t*>(lParam));
        return 0;
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_ERASEBKGND:
    case WM_NCHITTEST:
        return 0;
    default:
        return DefWindowProcW(hWindow, uMessage, wParam, lParam);
    }
}

} // namespace

bool RegisterWebCtrlClass()
{
    // The embedded browser needs COM on the game window's thread; a thread that has it already keeps it.
    CoInitialize(nullptr);
    WNDCLASSW kExisting{};
    // Registering a class name twice in one module fails, so an existing class counts as success.
    if (GetClassInfoW(ProgramModule(), kWebCtrlClassName, &kExisting))
        return true;
    WNDCLASSW kClass{};
    kClass.style = CS_GLOBALCLASS | CS_NOCLOSE | CS_DBLCLKS;
    kClass.lpfnWndProc = &WebCtrlProc;
    kClass.hInstance = ProgramModule();
    kClass.lpszClassName = kWebCtrlClassName;
    return RegisterClassW(&kClass) != 0;
}

HWND CreateWebCtrlWindow(const wchar_t* szName, DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hParent,
                         HMENU hMenu)
{
    return CreateWindowExW(0, kWebCtrlClassName, szName, dwStyle, x, y, nWidth, nHeight, hParent, hMenu,
                           ProgramModule(), nullptr);
}

WebCtrlState* GetWebCtrlState(HWND hWindow)
{
    return static_cast<WebCtrlState*>(GetPropW(hWindow, kWebCtrlStateProperty));
}
