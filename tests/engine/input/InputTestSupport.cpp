/*
 * Puts a scripted DirectInput under the input system: the constructor installs the fake and swaps
 * the create function, and Create then builds a system on the test window.
 */
#include "InputTestSupport.h"

namespace test {

NiDI8InputSystem::DI8CreateParams ApplicationParams(HWND window)
{
    NiDI8InputSystem::DI8CreateParams params;
    params.m_uiKeyboardFlags = 0x90000000;
    params.m_uiMouseFlags = 0x90000000;
    params.m_uiThirdWord = 0;
    params.m_iAxisLow = -100;
    params.m_iAxisHigh = 100;
    params.m_hInstance = GetModuleHandleA(nullptr);
    params.m_hWnd = window;
    return params;
}

FakeInputSetup::FakeInputSetup() : m_di(ComRef<FakeDirectInput8>::Adopt(FakeDirectInput8::Create()))
{
    FakeDirectInput8::Install(m_di.Get());
    m_previous = NiDI8InputSystem::SetCreateFunction(&FakeDirectInput8::CreateFunction);
}

FakeInputSetup::~FakeInputSetup()
{
    // The create function goes back first, so the fake's one is never current without a fake
    // installed.
    NiDI8InputSystem::SetCreateFunction(m_previous);
    FakeDirectInput8::Install(nullptr);
}

NiInputSystemPtr FakeInputSetup::Create()
{
    NiDI8InputSystem::DI8CreateParams params = ApplicationParams(Window());
    return NiInputSystem::Create(&params);
}

}  // namespace test
