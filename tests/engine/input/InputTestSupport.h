#pragma once
// Helpers of the input tests: a scripted DirectInput handed to the input system while the object
// lives, and the application's creation parameters on a test window.

#include "support/TestWindow.h"
#include "support/d3d9/ComRef.h"
#include "support/dinput/FakeDirectInput8.h"

#include "engine/input/NiDI8InputSystem.h"

namespace test {

// Parameters as the application fills them: flags 0x90000000 (non-exclusive, foreground), axes
// -100..100, this module and `window`.
NiDI8InputSystem::DI8CreateParams ApplicationParams(HWND window);

class FakeInputSetup {
public:
    FakeInputSetup();
    ~FakeInputSetup();
    FakeInputSetup(const FakeInputSetup&) = delete;
    FakeInputSetup& operator=(const FakeInputSetup&) = delete;

    FakeDirectInput8& DI() { return *m_di; }
    HWND Window() const { return m_window.Handle(); }
    // A system made with the application's parameters (null when Create refuses).
    NiInputSystemPtr Create();

private:
    TestWindow m_window;
    ComRef<FakeDirectInput8> m_di;
    NiDI8InputSystem::CreateFunction m_previous;
};

}  // namespace test
