/*
 * Passes one renderer pointer to the shader classes that hold their own copy of it. Attach and
 * Detach share BindClasses, Detach with null, so a class added there is both bound and unbound.
 * Attach creates the program factory before binding; Detach shuts it down before the pointers are
 * cleared.
 */
#include "engine/dx9/NiD3DShaderBinding.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DProgramCreator.h"
#include "engine/dx9/NiD3DRenderStateList.h"
#include "engine/dx9/NiD3DShaderPass.h"
#include "engine/dx9/NiD3DShaderProgram.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderRegistry.h"

namespace {

NiDX9Renderer* s_pkAttached = nullptr;

void BindClasses(NiDX9Renderer* renderer)
{
    NiD3DShaderPass::SetD3DRenderer(renderer);
    NiD3DPassStage::SetD3DRenderer(renderer);
    NiD3DRenderStateList::SetD3DRenderer(renderer);
    NiD3DShaderProgram::SetD3DRendererForAll(renderer);
    NiD3DProgramCreator::SetD3DRenderer(renderer);
    NiD3DShaderProgramFactory::SetD3DRenderer(renderer);
    // The registry is bound only if an instance exists at this moment.
    if (NiDX9ShaderRegistry* registry = NiDX9ShaderRegistry::GetDX9Instance()) {
        registry->SetRenderer(renderer);
    }
}

} // namespace

void NiD3DShaderBinding::Attach(NiDX9Renderer* renderer)
{
    s_pkAttached = renderer;
    NiD3DShaderProgramFactory::Create();
    BindClasses(renderer);
    // Attach may get null, or a renderer without a state manager; the defaults are then skipped.
    if (renderer && renderer->GetRenderState()) {
        renderer->GetRenderState()->InitializeDefaults();
    }
}

void NiD3DShaderBinding::Detach()
{
    s_pkAttached = nullptr;
    NiD3DShaderProgramFactory::Shutdown();
    BindClasses(nullptr);
}

NiDX9Renderer* NiD3DShaderBinding::GetAttachedRenderer()
{
    return s_pkAttached;
}
