#pragma once
// The game's renderer: a NiDX9Renderer that adds only the factory the engine facade creates it with.
// It overrides nothing and answers to NiDX9Renderer's type.

#include "engine/dx9/NiDX9Renderer.h"

class CsGBDX9Renderer final : public NiDX9Renderer {
public:
    // A new renderer with its device, holding no reference yet (the caller takes the first), or null
    // with the reason in NiDX9Renderer::GetLastErrorString(). The parameters are those of
    // NiDX9Renderer::CreationParameters, in its order.
    static NiDX9Renderer* Create(uint32_t width, uint32_t height, uint32_t useFlags, HWND deviceWindow,
                                 HWND focusWindow, uint32_t adapter, uint32_t deviceDesc, uint32_t frameBufferFormat,
                                 uint32_t depthStencilFormat, uint32_t presentationInterval, uint32_t swapEffect,
                                 uint32_t frameBufferMode, uint32_t backBufferCount, uint32_t refreshRate);
    static NiDX9Renderer* Create(const CreationParameters& parameters);

private:
    CsGBDX9Renderer() = default;
};
