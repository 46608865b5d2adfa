/*
 * Creates the game's Direct3D 9 renderer in a fixed order: bring up Direct3D, construct the
 * object, initialize it under the creation lock, then register the create function for persistent
 * texture data. The long overload only packs its arguments into CreationParameters and forwards
 * them. If Direct3D or Initialize fails, the result is null.
 */
#include "engine/dx9/CsGBDX9Renderer.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9PersistentSrcTextureRendererData.h"

NiDX9Renderer* CsGBDX9Renderer::Create(uint32_t width, uint32_t height, uint32_t useFlags, HWND deviceWindow,
                                       HWND focusWindow, uint32_t adapter, uint32_t deviceDesc,
                                       uint32_t frameBufferFormat, uint32_t depthStencilFormat,
                                       uint32_t presentationInterval, uint32_t swapEffect, uint32_t frameBufferMode,
                                       uint32_t backBufferCount, uint32_t refreshRate)
{
    CreationParameters parameters;
    parameters.m_uiWidth = width;
    parameters.m_uiHeight = height;
    parameters.m_uiUseFlags = useFlags;
    parameters.m_hDeviceWindow = deviceWindow;
    parameters.m_hFocusWindow = focusWindow;
    parameters.m_uiAdapter = adapter;
    parameters.m_uiDeviceDesc = deviceDesc;
    parameters.m_uiFrameBufferFormat = frameBufferFormat;
    parameters.m_uiDepthStencilFormat = depthStencilFormat;
    parameters.m_uiPresentationInterval = presentationInterval;
    parameters.m_uiSwapEffect = swapEffect;
    parameters.m_uiFrameBufferMode = frameBufferMode;
    parameters.m_uiBackBufferCount = backBufferCount;
    parameters.m_uiRefreshRate = refreshRate;
    return Create(parameters);
}

NiDX9Renderer* CsGBDX9Renderer::Create(const CreationParameters& parameters)
{
    // Comes first, so that a failure here leaves no renderer to clean up.
    if (!CreateDirect3D()) {
        SetLastErrorString("Creation failed: Could not initialize DirectX9");
        NiDX9Trace("NiDX9Renderer::Create> Invalid device ID specified - FAILING\n");
        return nullptr;
    }
    auto* renderer = new CsGBDX9Renderer();
    bool created;
    {
        // Held for Initialize alone: the block ends before the result is tested, so a failed
        // renderer is destroyed with this lock released.
        NiCriticalSectionLock lock(GetCreationLock());
        created = renderer->Initialize(parameters);
    }
    // Returning here skips the registration below, so a failed attempt leaves the registered
    // create function as it was.
    if (!created) {
        NiDX9RendererPtr discard = renderer;  // releasing it destroys what Initialize made
        return nullptr;
    }
    // Persistent texture data read from now on is made in this renderer's kind.
    NiDX9PersistentSrcTextureRendererData::RegisterCreateFunction();
    return renderer;
}
