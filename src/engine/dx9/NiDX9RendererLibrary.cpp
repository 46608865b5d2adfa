#include "engine/dx9/NiDX9RendererLibrary.h"

#include "engine/dx9/NiDX9Renderer.h"

#include <d3d9.h>

namespace {

bool s_bStarted = false;

// The display formats the renderer looks for on every adapter, in the order it prefers them.
constexpr D3DFORMAT kDisplayFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5,
                                         D3DFMT_R5G6B5};

} // namespace

void NiDX9RendererLibraryStartup()
{
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
    for (D3DFORMAT format : kDisplayFormats) {
        NiDX9Renderer::AddDisplayFormat(format);
    }
}

void NiDX9RendererLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
    NiDX9Renderer::ReleaseDirect3DObjects();
}

bool NiDX9RendererLibraryIsStarted()
{
    return s_bStarted;
}
