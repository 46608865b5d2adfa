/*
 * Sets the cull mode for a shadow write once the base shader has prepared the pipeline. The
 * stencil draw mode and the state manager's cull reversal together pick an entry of a fixed table.
 * The state is written only when it differs from the current one.
 */
#include "engine/dx9/NiDX9ShadowWriteShader.h"

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiStencilProperty.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiDX9ShadowWriteShader, NiDX9FragmentShader);

namespace {

// The reverse of the render-state manager's CULL table.
constexpr DWORD kShadowCull[][2] = {{D3DCULL_CCW, D3DCULL_CW},
                                    {D3DCULL_CCW, D3DCULL_CW},
                                    {D3DCULL_CW, D3DCULL_CCW},
                                    {D3DCULL_NONE, D3DCULL_NONE}};
// Each draw mode needs its own row, since GetCullMode bounds its index by the table's length.
static_assert(std::size(kShadowCull) == NiStencilProperty::DRAW_MAX);

} // namespace

NiDX9ShadowWriteShader::NiDX9ShadowWriteShader(const NiFragmentShaderInstanceDescriptor& descriptor)
    : NiDX9FragmentShader(descriptor)
{
}

NiDX9ShadowWriteShader::~NiDX9ShadowWriteShader() = default;

DWORD NiDX9ShadowWriteShader::GetCullMode(uint32_t drawMode, bool inverted)
{
    // A draw mode past the table falls back to row 0. Mode 2 gives D3DCULL_CW, or D3DCULL_CCW when
    // inverted.
    return kShadowCull[drawMode < std::size(kShadowCull) ? drawMode : 0][inverted ? 1 : 0];
}

uint32_t NiDX9ShadowWriteShader::PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                                    NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                                    const NiTransform& world, const NiBound& worldBound)
{
    // The base call comes first, so that its own state changes cannot overwrite the cull mode set
    // below.
    const uint32_t result = NiDX9FragmentShader::PreProcessPipeline(geometry, skin, renderData, propertyState,
                                                                    effectState, world, worldBound);
    NiDX9RenderStateManager* manager = GetD3DRenderState();
    if (!NiDX9Renderer::GetShadowWriteCulling() || !manager) {
        return result;
    }
    const auto* stencil =
        propertyState ? static_cast<const NiStencilProperty*>(propertyState->GetProperty(NiProperty::TYPE_STENCIL))
                      : nullptr;
    // Without a property state or a stencil property the object is treated as DRAW_CCW_OR_BOTH.
    const uint32_t drawMode = stencil ? stencil->GetDrawMode() : NiStencilProperty::DRAW_CCW_OR_BOTH;
    const DWORD cull = GetCullMode(drawMode, manager->GetCullReversal());
    if (manager->GetRenderState(D3DRS_CULLMODE) != cull) {
        manager->SetRenderState(D3DRS_CULLMODE, cull);
    }
    return result;
}
