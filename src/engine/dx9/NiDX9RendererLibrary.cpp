#include "engine/dx9/NiDX9RendererLibrary.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DRenderStateList.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiD3DShaderPass.h"
#include "engine/dx9/NiD3DStageStateList.h"
#include "engine/dx9/NiD3DTexCoordGeneration.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiSCMExtraData.h"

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
    NiD3DStageStateList::CreatePool();
    NiD3DRenderStateList::CreatePools();
    NiD3DPassStage::CreatePool();
    NiD3DShaderPass::CreatePool();
    NiD3DShaderDeclaration::InitPackingTable();
    NiSCMExtraData::CreateSharedName();
    NiD3DTexCoordGeneration::Initialize();
}

void NiDX9RendererLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
    // Passes hold stages and render-state lists, stages hold stage state lists: free in that order.
    NiD3DShaderDeclaration::ShutdownPackingTable();
    NiD3DTexCoordGeneration::Shutdown();
    NiSCMExtraData::ReleaseSharedName();
    NiD3DShaderPass::DestroyPool();
    NiD3DPassStage::DestroyPool();
    NiD3DRenderStateList::DestroyPools();
    NiD3DStageStateList::DestroyPool();
    NiDX9Renderer::ReleaseDirect3DObjects();
}

bool NiDX9RendererLibraryIsStarted()
{
    return s_bStarted;
}
