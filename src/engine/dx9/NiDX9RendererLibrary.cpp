/*
 * Builds and tears down the process-wide state the Direct3D 9 renderer needs before a renderer can
 * work: display formats, object pools, the shader registry and the shader program creators. One
 * flag guards the pair, so start-up and shutdown take effect in alternation and a repeated call
 * returns at once. Start-up makes the pools before the registry and the creators; shutdown takes
 * the creators and the registry down before the pools. The creators are held in file-level
 * pointers because shutdown has to unregister and delete the same objects that start-up
 * registered.
 */
#include "engine/dx9/NiDX9RendererLibrary.h"

#include "engine/dx9/NiD3DAssemblyProgramCreator.h"
#include "engine/dx9/NiD3DCompiledProgramCreator.h"
#include "engine/dx9/NiD3DHLSLProgramCreator.h"
#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DRenderStateList.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiD3DShaderPass.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DStageStateList.h"
#include "engine/dx9/NiD3DTexCoordGeneration.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderRegistry.h"
#include "engine/dx9/NiSCMExtraData.h"

#include <d3d9.h>
#include <windows.h>

namespace {

bool s_bStarted = false;

// The program creators, one per kind of program file, registered for their extensions.
NiD3DAssemblyProgramCreator* s_pkAssemblyCreator = nullptr;
NiD3DCompiledProgramCreator* s_pkCompiledCreator = nullptr;
NiD3DHLSLProgramCreator* s_pkHLSLCreator = nullptr;

void CreateProgramCreators()
{
    s_pkAssemblyCreator = new NiD3DAssemblyProgramCreator;
    NiD3DShaderProgramFactory::RegisterCreator("vsh", s_pkAssemblyCreator);
    NiD3DShaderProgramFactory::RegisterCreator("psh", s_pkAssemblyCreator);
    s_pkCompiledCreator = new NiD3DCompiledProgramCreator;
    NiD3DShaderProgramFactory::RegisterCreator("vso", s_pkCompiledCreator);
    NiD3DShaderProgramFactory::RegisterCreator("pso", s_pkCompiledCreator);
    s_pkHLSLCreator = new NiD3DHLSLProgramCreator;
    NiD3DShaderProgramFactory::RegisterCreator("hlsl", s_pkHLSLCreator);
}

// Takes the pointer by reference, so the file-level variable itself becomes null. The creator is
// unregistered by its address before it is deleted; in the other order the factory would still be
// holding a pointer to freed memory.
template <typename Creator>
void DestroyCreator(Creator*& creator)
{
    NiD3DShaderProgramFactory::UnregisterCreator(creator);
    delete creator;
    creator = nullptr;
}

void DestroyProgramCreators()
{
    DestroyCreator(s_pkHLSLCreator);
    DestroyCreator(s_pkCompiledCreator);
    DestroyCreator(s_pkAssemblyCreator);
    // Runs after the three creators are gone, so none of them can be asked to compile while the
    // renderer pointer is null.
    NiD3DProgramCreator::SetD3DRenderer(nullptr);
    NiD3DShaderProgramFactory::ShutdownCreators();
}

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
    // A failure here is reported to the debugger output and start-up carries on; the library still
    // counts as started, so shutdown will run its full sequence.
    if (!NiDX9ShaderRegistry::Create()) {
        OutputDebugStringA("Failed to create shader factory!");
    }
    CreateProgramCreators();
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
    DestroyProgramCreators();
    NiDX9ShaderRegistry::Destroy();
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
