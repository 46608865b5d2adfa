/*
 * Builds renderers for tests on a real or a scripted Direct3D object, and draws and reads back
 * simple frames. Both setups hand their object to the renderer through NiDX9Renderer::UseDirect3D
 * before creating it, and take it back when they end. That pointer is shared by the whole program,
 * so two setups alive together would replace each other's object. Creation problems surface as a
 * null renderer, with RealRenderer also keeping a message.
 */
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiD3DShaderInterface.h"

#include <cstring>

namespace test {

namespace {

class DefaultImplementationRegistry : public NiShaderRegistry {
public:
    bool IsDefaultImplementation(NiShader* shader) override
    {
        // The type test must come before the cast below, since static_cast checks nothing at run
        // time; a null or non-Direct3D shader gives false.
        if (!shader || !NiD3DShaderInterface::ms_kRTTI.IsBaseOf(shader->GetType())) {
            return false;
        }
        return static_cast<NiD3DShaderInterface*>(shader)->IsDefaultImplementation();
    }
};

} // namespace

ScopedRegistry::ScopedRegistry()
{
    // When a registry exists already, m_spRegistry stays null and the end of this scope leaves the
    // existing one alone.
    if (!NiShaderRegistry::GetInstance()) {
        m_spRegistry = new DefaultImplementationRegistry();
    }
}

NiDX9Renderer::CreationParameters WindowedParameters(HWND window, uint32_t width, uint32_t height)
{
    NiDX9Renderer::CreationParameters parameters;
    parameters.m_uiWidth = width;
    parameters.m_uiHeight = height;
    parameters.m_hDeviceWindow = window;
    parameters.m_hFocusWindow = window;
    parameters.m_uiDeviceDesc = NiDX9Renderer::DEVDESC_PURE;
    parameters.m_uiPresentationInterval = NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE;
    parameters.m_uiSwapEffect = D3DSWAPEFFECT_COPY;
    parameters.m_uiFrameBufferMode = NiDX9Renderer::FBMODE_LOCKABLE;
    // Direct3D 9 allows D3DSWAPEFFECT_COPY only with a single back buffer, so these two settings
    // must change together.
    parameters.m_uiBackBufferCount = 1;
    return parameters;
}

RealRenderer::RealRenderer(std::function<void(D3DCAPS9&)> editCaps, uint32_t width, uint32_t height,
                           uint32_t useFlags)
    : m_window(int(width), int(height))
{
    if (!m_window.IsValid()) {
        m_error = "no window";
        return;
    }
    IDirect3D9* real = Direct3DCreate9(D3D_SDK_VERSION);
    if (!real) {
        m_error = "Direct3DCreate9 failed on this display";
        return;
    }
    m_d3d = ComRef<FakeDirect3D9>::Adopt(FakeDirect3D9::PassThrough(real));
    // Gives up the reference from Direct3DCreate9; from here the object is reached through the
    // proxy.
    real->Release();
    if (editCaps) {
        // Must be installed before the renderer is created. The lambda holds its own copy of
        // editCaps, because it can be called after this constructor has returned.
        m_d3d->Answer().capsEditor = [editCaps](D3DDEVTYPE, D3DCAPS9& caps) { editCaps(caps); };
    }
    m_pkScope = new ScopedDirect3D(m_d3d.Get());
    // Cleared first so that a message read after a failure belongs to this attempt.
    NiDX9Renderer::ClearLastErrorString();
    NiDX9Renderer::CreationParameters parameters = WindowedParameters(m_window.Handle(), width, height);
    parameters.m_uiUseFlags = useFlags;
    m_spRenderer = CsGBDX9Renderer::Create(parameters);
    if (!m_spRenderer) {
        m_error = std::string("no renderer on Wine's device: ") + NiDX9Renderer::GetLastErrorString();
    }
}

RealRenderer::~RealRenderer()
{
    Destroy();
}

void RealRenderer::Destroy()
{
    // The renderer goes before the scope, so it is released while its Direct3D object is still the
    // one in use. Nulling both members lets the destructor run this again after an explicit call.
    // m_d3d stays, so the recordings remain reachable.
    m_spRenderer = nullptr;
    delete m_pkScope;
    m_pkScope = nullptr;
}

FakeRendererSetup::FakeRendererSetup() : m_window(256, 256), m_d3d(ComRef<FakeDirect3D9>::Adopt(FakeDirect3D9::Create()))
{
    m_d3d->Adapters().push_back(FakeAdapter::Default());
}

FakeRendererSetup::~FakeRendererSetup()
{
    // Runs before the members are destroyed, so the renderer lets go of the fake while m_d3d still
    // holds it.
    NiDX9Renderer::UseDirect3D(nullptr);
}

NiDX9RendererPtr FakeRendererSetup::Create(const NiDX9Renderer::CreationParameters& parameters)
{
    NiDX9Renderer::UseDirect3D(m_d3d.Get());  // adapter descriptions are rebuilt from the fake as it is
    NiDX9Renderer::ClearLastErrorString();
    return CsGBDX9Renderer::Create(parameters);
}

D3DPRESENT_PARAMETERS FakeRendererSetup::CreateDeviceParameters(size_t call) const
{
    const auto calls = m_d3d->Log().Calls("CreateDevice");
    D3DPRESENT_PARAMETERS parameters{};
    // Calls count from 0. With two recorded calls, 1 gives the second and 2 gives an all-zero
    // structure instead of an error.
    if (call < calls.size()) {
        const auto records = calls[call].DataAs<D3DPRESENT_PARAMETERS>();
        if (!records.empty()) {
            parameters = records[0];
        }
    }
    return parameters;
}

bool DrawClearedFrame(NiRenderer& renderer, const NiColorRGBA& color)
{
    renderer.SetBackgroundColor(color);
    if (!renderer.BeginFrame()) {
        return false;
    }
    const bool drawn = renderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL) &&
                       renderer.EndRenderTargetGroup();
    // The frame is ended even when the target group failed, so a failure does not leave it open;
    // it is presented only if every step succeeded.
    const bool ended = renderer.EndFrame();
    return drawn && ended && renderer.DisplayFrame();
}

uint32_t RgbAt(const NiPixelData& pixels, uint32_t x, uint32_t y)
{
    uint32_t value = 0;
    // Rows are taken as tightly packed. With width 256 and stride 4, pixel (3, 2) starts at 2 *
    // 256 * 4 + 3 * 4 = 2060. The caller must keep x and y inside the image.
    const uint8_t* row = pixels.GetPixels() + size_t(y) * pixels.GetWidth() * pixels.GetPixelStride();
    std::memcpy(&value, row + size_t(x) * pixels.GetPixelStride(), sizeof value);
    return value & 0x00FFFFFF;
}

} // namespace test
