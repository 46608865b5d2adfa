#pragma once
// Helpers of the renderer tests: renderers made on Wine's device (on a hidden window, their device
// calls recorded) or on the scripted IDirect3D9 (standalone recording devices), the creation
// parameters the tests use, frames that clear to a colour, and reading pixels of a read-back image.

#include "support/TestWindow.h"
#include "support/d3d9/ComRef.h"
#include "support/d3d9/FakeDirect3D9.h"
#include "support/d3d9/RecordingDevice.h"

#include "engine/dx9/CsGBDX9Renderer.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <d3d9.h>

#include <cstdint>
#include <functional>
#include <string>

namespace test {

// Hands the renderer a Direct3D object while it lives; afterwards the renderer makes its own again.
class ScopedDirect3D {
public:
    explicit ScopedDirect3D(IDirect3D9* d3d) { NiDX9Renderer::UseDirect3D(d3d); }
    ~ScopedDirect3D() { NiDX9Renderer::UseDirect3D(nullptr); }
    ScopedDirect3D(const ScopedDirect3D&) = delete;
    ScopedDirect3D& operator=(const ScopedDirect3D&) = delete;
};

// Windowed on `window`, chosen formats, a lockable back buffer (so it can be read back), the copy
// swap effect (so a presented frame stays readable), immediate presentation, one back buffer.
NiDX9Renderer::CreationParameters WindowedParameters(HWND window, uint32_t width = 256, uint32_t height = 256);

// A renderer on Wine's Direct3D 9 device on a hidden window; its device is a recording proxy.
// `editCaps` changes the capabilities the device reports (before the renderer reads them).
class RealRenderer {
public:
    // A windowed renderer whose hidden window and back buffer are width x height, created with the use flags
    // (NiDX9Renderer::USE_STENCIL asks for a depth buffer with stencil bits, as the game does).
    explicit RealRenderer(std::function<void(D3DCAPS9&)> editCaps = {}, uint32_t width = 256, uint32_t height = 256,
                          uint32_t useFlags = 0);
    ~RealRenderer();
    RealRenderer(const RealRenderer&) = delete;
    RealRenderer& operator=(const RealRenderer&) = delete;

    bool IsValid() const { return m_spRenderer != nullptr; }
    const std::string& Error() const { return m_error; }  // why there is none
    NiDX9Renderer* Renderer() const { return m_spRenderer; }
    RecordingDevice* Device() const { return m_d3d ? m_d3d->LastDevice() : nullptr; }
    FakeDirect3D9* D3D() const { return m_d3d.Get(); }
    HWND Window() const { return m_window.Handle(); }
    void Destroy();  // drops the renderer now

private:
    TestWindow m_window;
    ComRef<FakeDirect3D9> m_d3d;
    ScopedDirect3D* m_pkScope = nullptr;
    NiDX9RendererPtr m_spRenderer;
    std::string m_error;
};

// The scripted IDirect3D9 with one default adapter (1024x768 X8R8G8B8 desktop, HAL only), handed to
// the renderer while the object lives. Set it up, then Create.
class FakeRendererSetup {
public:
    FakeRendererSetup();
    ~FakeRendererSetup();
    FakeRendererSetup(const FakeRendererSetup&) = delete;
    FakeRendererSetup& operator=(const FakeRendererSetup&) = delete;

    FakeDirect3D9& D3D() { return *m_d3d; }
    FakeAdapter& Adapter() { return m_d3d->Adapters()[0]; }
    HWND Window() const { return m_window.Handle(); }
    // Creates with `parameters` (adapter descriptions are taken from the fake as it is now).
    NiDX9RendererPtr Create(const NiDX9Renderer::CreationParameters& parameters);
    // The presentation parameters of the n-th CreateDevice call (as passed).
    D3DPRESENT_PARAMETERS CreateDeviceParameters(size_t call) const;

private:
    TestWindow m_window;
    ComRef<FakeDirect3D9> m_d3d;
};

// The one answer of the Direct3D 9 shader registry that the default material needs: a Direct3D
// shader is the default implementation when its flag says so. Made the registry while it lives,
// unless the program has one already.
class ScopedRegistry {
public:
    ScopedRegistry();
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

private:
    NiShaderRegistryPtr m_spRegistry;
};

// One frame that clears the default group (colour, depth, stencil) to `color` and presents it.
bool DrawClearedFrame(NiRenderer& renderer, const NiColorRGBA& color);
// The 32-bit pixel (x, y) of a read-back image in a 32-bit format, alpha ignored (0xRRGGBB).
uint32_t RgbAt(const NiPixelData& pixels, uint32_t x, uint32_t y);

} // namespace test
