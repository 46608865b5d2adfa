/*
 * Fills the display-mode list with what Direct3D 9 reports for the default adapter.
 * CreateResolution takes the IDirect3D9 object from the game renderer's device, wraps it in a
 * short-lived adapter and lets the list query it through the IDisplayAdapter interface. The
 * adapter only borrows the pointer, so it is usable just for the duration of Build.
 */
#include "client/app/engine/CreateResolution.h"

#include "client/app/engine/CEngine.h"
#include "client/shell/cResolution.h"

#include "engine/dx9/CsGBDX9Renderer.h"

#include "base/CsMessage.h"

#include <d3d9.h>

namespace {

// The default adapter's X8R8G8B8 modes and windowed hardware multisampling, over Direct3D 9.
class Direct3DAdapter final : public cResolution::IDisplayAdapter
{
public:
    explicit Direct3DAdapter(IDirect3D9* pD3D) : m_pD3D(pD3D) {}

    uint32_t GetModeCount() override { return m_pD3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8); }

    // On failure, such as an index at or past GetModeCount, kMode is left untouched.
    bool GetMode(uint32_t nIndex, sDISPLAY_MODE& kMode) override
    {
        D3DDISPLAYMODE kD3DMode{};
        if (FAILED(m_pD3D->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, nIndex, &kD3DMode)))
            return false;
        kMode = {kD3DMode.Width, kD3DMode.Height, kD3DMode.RefreshRate, static_cast<uint32_t>(kD3DMode.Format)};
        return true;
    }

    bool SupportsMultiSample(uint32_t nSamples) override
    {
        // Counts 0 and 1 both ask for no multisampling; 1 must not be cast, because that enum
        // value means the non-maskable type. From 2 up the count equals the enum value, so 4
        // becomes D3DMULTISAMPLE_4_SAMPLES.
        const D3DMULTISAMPLE_TYPE eType = nSamples < 2 ? D3DMULTISAMPLE_NONE : static_cast<D3DMULTISAMPLE_TYPE>(nSamples);
        return SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                            eType, nullptr));
    }

private:
    IDirect3D9* m_pD3D;
};

} // namespace

void CreateResolution()
{
    // Made before the device is looked at, so g_pResolution is set even when the function returns
    // early.
    g_pResolution = new cResolution;

    IDirect3D9* pD3D = nullptr;
    IDirect3DDevice9* pDevice = g_GameRenderer != nullptr ? g_GameRenderer->GetD3DDevice() : nullptr;
    if (pDevice == nullptr || FAILED(pDevice->GetDirect3D(&pD3D)) || pD3D == nullptr) {
        CsMessageW(MB_OK, L"Resolution : GetDevice Failed! ( ErrorCode = %d )", static_cast<int>(GetLastError()));
        return;
    }
    Direct3DAdapter kAdapter(pD3D);
    g_pResolution->Build(kAdapter);
    // GetDirect3D added a reference, which this gives back.
    pD3D->Release();
}

void ReleaseResolution()
{
    delete g_pResolution;
    g_pResolution = nullptr;
}
