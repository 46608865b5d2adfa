#pragma once
// A hidden top-level window for tests, and optionally a Direct3D 9 device on it (Xvfb in the test run).

#include <windows.h>
#include <d3d9.h>

#include <string>

namespace test {

class TestWindow {
public:
    TestWindow(int width = 640, int height = 480);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() const { return m_window; }
    bool IsValid() const { return m_window != nullptr; }
    void PumpMessages();  // dispatches whatever is queued, without waiting

private:
    HWND m_window = nullptr;
};

// A windowed A8R8G8B8 HAL device on a hidden window. `Error()` says why creation failed.
class TestD3D9Device {
public:
    struct Options {
        int width = 640;
        int height = 480;
        // Vertex processing to ask for; 0 tries hardware, then software.
        DWORD behaviorFlags = 0;
        // The object that makes the device (a reference is taken), for example a pass-through fake whose
        // devices record their calls; null makes a real one with Direct3DCreate9.
        IDirect3D9* d3d = nullptr;
    };

    TestD3D9Device(int width = 640, int height = 480);
    explicit TestD3D9Device(const Options& options);
    ~TestD3D9Device();
    TestD3D9Device(const TestD3D9Device&) = delete;
    TestD3D9Device& operator=(const TestD3D9Device&) = delete;

    bool IsValid() const { return m_device != nullptr; }
    const std::string& Error() const { return m_error; }
    IDirect3D9* D3D() const { return m_d3d; }
    IDirect3DDevice9* Device() const { return m_device; }
    HWND Window() const { return m_window.Handle(); }
    DWORD BehaviorFlags() const { return m_behaviorFlags; }  // what the device was created with

    // Reads one pixel of the back buffer through a system-memory surface (A8R8G8B8).
    bool ReadBackBufferPixel(int x, int y, D3DCOLOR& out);

private:
    TestWindow m_window;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    DWORD m_behaviorFlags = 0;
    std::string m_error;
};

} // namespace test
