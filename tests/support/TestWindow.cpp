/*
 * Creates a hidden window, puts a Direct3D 9 device on it and reads single pixels back from the
 * back buffer. Each constructor works step by step and stops at the first failure, leaving the
 * remaining pointers null, so callers check IsValid() before using the result. The device class
 * also keeps a message naming the step that failed. Destruction runs in reverse: the device, then
 * the Direct3D object, then the window.
 */
#include "support/TestWindow.h"

#include <cstdio>

namespace test {

namespace {
const wchar_t kClassName[] = L"OrvantaTestWindow";

ATOM RegisterTestClass()
{
    // The static initialiser runs once per process, since registering the same class name a second
    // time would fail. A failed registration is remembered as 0 too.
    static ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        return RegisterClassExW(&wc);
    }();
    return atom;
}

std::string HresultText(const char* what, HRESULT hr)
{
    char text[128];
    // E_FAIL, for example, gives "CreateDevice failed: 0x80004005". Text beyond 127 characters is
    // cut off.
    std::snprintf(text, sizeof text, "%s failed: 0x%08lx", what, static_cast<unsigned long>(hr));
    return text;
}
} // namespace

TestWindow::TestWindow(int width, int height)
{
    if (RegisterTestClass() == 0)
        return;
    m_window = CreateWindowExW(0, kClassName, L"test", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
}

TestWindow::~TestWindow()
{
    if (m_window != nullptr)
        DestroyWindow(m_window);
}

void TestWindow::PumpMessages()
{
    MSG msg;
    // The null window handle takes messages for every window of the calling thread, not just this
    // one.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

TestD3D9Device::TestD3D9Device(int width, int height) : TestD3D9Device(Options{width, height})
{
}

TestD3D9Device::TestD3D9Device(const Options& options) : m_window(options.width, options.height)
{
    if (!m_window.IsValid()) {
        m_error = "window creation failed";
        return;
    }
    if (options.d3d != nullptr) {
        // The added reference lets the destructor release a supplied object and a newly created
        // one in the same way.
        options.d3d->AddRef();
        m_d3d = options.d3d;
    } else {
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
    }
    if (m_d3d == nullptr) {
        m_error = "Direct3DCreate9 failed";
        return;
    }
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.BackBufferFormat = D3DFMT_A8R8G8B8;
    pp.BackBufferWidth = static_cast<UINT>(options.width);
    pp.BackBufferHeight = static_cast<UINT>(options.height);
    pp.BackBufferCount = 1;
    pp.hDeviceWindow = m_window.Handle();
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    // A caller's own flags leave 0 in the second slot, which ends the loop, so there is no
    // fallback to another mode. With 0 requested, both slots are filled and software follows a
    // failed hardware attempt.
    const DWORD tries[] = {options.behaviorFlags != 0 ? options.behaviorFlags : DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING),
                           options.behaviorFlags != 0 ? 0 : DWORD(D3DCREATE_SOFTWARE_VERTEXPROCESSING)};
    HRESULT hr = E_FAIL;
    for (DWORD flags : tries) {
        if (flags == 0) {
            break;
        }
        // CreateDevice may write to the parameters it is given, so each attempt starts from a
        // fresh copy.
        D3DPRESENT_PARAMETERS attempt = pp;
        hr = m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_window.Handle(), flags, &attempt, &m_device);
        if (SUCCEEDED(hr)) {
            m_behaviorFlags = flags;
            break;
        }
    }
    if (FAILED(hr)) {
        m_device = nullptr;
        m_error = HresultText("CreateDevice", hr);
    }
}

TestD3D9Device::~TestD3D9Device()
{
    if (m_device != nullptr)
        m_device->Release();
    if (m_d3d != nullptr)
        m_d3d->Release();
}

bool TestD3D9Device::ReadBackBufferPixel(int x, int y, D3DCOLOR& out)
{
    if (m_device == nullptr)
        return false;
    IDirect3DSurface9* back = nullptr;
    if (FAILED(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return false;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    bool ok = false;
    // GetRenderTargetData needs a system-memory target of the same size and format as the source,
    // hence the values from the description.
    if (SUCCEEDED(m_device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                        &copy, nullptr))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(m_device->GetRenderTargetData(back, copy)) &&
            SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            // Rows are stepped in bytes by Pitch, which can be larger than width * 4. The caller
            // must keep x and y inside the back buffer.
            const auto* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
            out = reinterpret_cast<const D3DCOLOR*>(row)[x];
            copy->UnlockRect();
            ok = true;
        }
        copy->Release();
    }
    back->Release();
    return ok;
}

} // namespace test
