/*
 * Builds the input system through a replaceable factory, then checks it step by step and stops at
 * the first failure. A failed check does not drop the system: the pointer stays set, so Update and
 * GetInputSystem can still meet a system for which CreateInputSystem answered false. The factory
 * pointer is shared by all CInput objects and is never null, which is why it is called without a
 * test.
 */
#include "client/app/engine/CInput.h"

#include "client/app/engine/CEngine.h"
#include "client/app/startup/CWin32App.h"
#include "client/shell/TranslateKorToEng.h"

#include "engine/dx9/CsGBDX9Renderer.h"
#include "engine/input/NiDI8InputSystem.h"
#include "engine/system/EngineServices.h"

#include "base/CsMessage.h"

namespace {

// The enumeration answers that end the start-up.
constexpr uint32_t kEnumerationPending = 0x80000030;
constexpr uint32_t kEnumerationFailed = 0x80000032;

NiInputSystem* CreateEngineInputSystem(NiInputSystem::CreateParams* pParams)
{
    return NiInputSystem::Create(pParams);
}

CInput::SystemFactory g_pfnSystemFactory = &CreateEngineInputSystem;

} // namespace

CInput::SystemFactory CInput::SetSystemFactory(SystemFactory pfnFactory)
{
    const SystemFactory pfnPrevious = g_pfnSystemFactory;
    g_pfnSystemFactory = pfnFactory != nullptr ? pfnFactory : &CreateEngineInputSystem;
    return pfnPrevious;
}

bool CInput::CreateInputSystem()
{
    {
        NiDI8InputSystem::DI8CreateParams kParams;
        kParams.m_uiKeyboardFlags = kDeviceFlags;
        kParams.m_uiMouseFlags = kDeviceFlags;
        kParams.m_uiThirdWord = 0;
        kParams.m_iAxisLow = -100;
        kParams.m_iAxisHigh = 100;
        kParams.m_spRenderer = g_GameRenderer;
        // Without the application object the instance and window keep whatever the parameter type
        // starts with, and the factory is still called.
        if (g_pWin32App != nullptr) {
            kParams.m_hInstance = g_pWin32App->GetInstance();
            kParams.m_hWnd = g_pWin32App->GetHwnd();
        }
        m_spInputSystem = g_pfnSystemFactory(&kParams);
    }

    if (m_spInputSystem == nullptr) {
        EngineMessageHook("CreateInputSystem: Creation failed.", "NiApplication Error", nullptr);
        return false;
    }
    // Only the two listed values stop the start-up here; with any other status the code goes on to
    // open the devices.
    const uint32_t uStatus = m_spInputSystem->CheckEnumerationStatus();
    if (uStatus == kEnumerationPending) {
        CsMessageW(MB_OK, L"%s", L"EnumerateDevices failed?");
        return false;
    }
    if (uStatus == kEnumerationFailed) {
        CsMessageW(MB_OK, L"%s", L"CheckEnumerationStatus> FAILED!");
        return false;
    }
    // The returned device is only tested, not stored.
    if (m_spInputSystem->OpenMouse() == nullptr) {
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(L"마우스를 찾을 수 없습니다."));
        return false;
    }
    if (m_spInputSystem->OpenKeyboard() == nullptr) {
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(L"키보드를 찾을 수 없습니다."));
        return false;
    }
    return true;
}

void CInput::Update()
{
    if (m_spInputSystem == nullptr)
        return;
    // Only DEVICE_LOST leads to a new acquire; any other status is left alone until the next
    // update.
    if (m_spInputSystem->UpdateAllDevices() == NiInputStatus::DEVICE_LOST)
        m_spInputSystem->ReacquireDevices();
}
