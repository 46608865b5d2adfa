// NiD3D10RenderStateManager: the engine's alpha, stencil, wireframe and Z-buffer properties as
// fields of the current descriptions.
#include "engine/d3d10/NiD3D10RenderStateManager.h"

#include "engine/d3d10/NiD3D10Error.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/scene/NiWireframeProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"

// Translates scene properties into fields of the accumulated descriptions, using the table
// conversions for blend, stencil and depth values. ApplyProperties drives the four appliers, each
// of which can also be called alone. The stencil and Z-buffer appliers share the depth-stencil
// description, and the stencil and wireframe appliers share the rasterizer description, but they
// write different fields, so neither undoes the other. Fields an applier does not write keep
// whatever an earlier call left there.
bool NiD3D10RenderStateManager::ApplyAlphaProperty(const NiAlphaProperty* property)
{
    if (!property) {
        NiD3D10Error::ReportWarning("Cannot apply alpha state with NULL alpha property.");
        return false;
    }
    const BOOL blending = property->GetAlphaBlending() ? TRUE : FALSE;
    for (BOOL& enable : m_kBlendDesc.BlendEnable) {
        enable = blending;
    }
    // With blending off the factors and operation keep their earlier values, which have no effect
    // while the enables are clear.
    if (blending) {
        m_kBlendDesc.SrcBlend = ConvertQzBlendToD3D10Blend(property->GetSrcBlendMode());
        m_kBlendDesc.DestBlend = ConvertQzBlendToD3D10Blend(property->GetDestBlendMode());
        m_kBlendDesc.BlendOp = D3D10_BLEND_OP_ADD;
    }
    return true;
}

// Writes two descriptions: the stencil fields of the depth-stencil one, and the winding and
// culling of the rasterizer one, which change even when stencilling is off.
bool NiD3D10RenderStateManager::ApplyStencilProperty(const NiStencilProperty* property)
{
    if (!property) {
        NiD3D10Error::ReportWarning("Cannot apply stencil state with NULL stencil property.");
        return false;
    }
    D3D10_DEPTH_STENCIL_DESC& desc = m_kDepthStencilDesc;
    if (property->GetStencilOn()) {
        desc.StencilEnable = TRUE;
        // Direct3D 10 stencil masks are 8 bits wide, so a mask of 0x1FF becomes 0xFF.
        desc.StencilReadMask = static_cast<UINT8>(property->GetStencilMask() & 0xFF);
        desc.StencilWriteMask = desc.StencilReadMask;
        // Kept outside the description because Direct3D 10 takes the reference as a separate
        // argument when the state is bound.
        m_uiStencilRef = property->GetStencilReference();
        desc.FrontFace.StencilFunc = ConvertQzStencilFuncToD3D10Comparison(property->GetStencilFunction());
        desc.FrontFace.StencilDepthFailOp =
            ConvertQzStencilActionToD3D10StencilOp(property->GetStencilPassZFailAction());
        desc.FrontFace.StencilPassOp = ConvertQzStencilActionToD3D10StencilOp(property->GetStencilPassAction());
        desc.FrontFace.StencilFailOp = ConvertQzStencilActionToD3D10StencilOp(property->GetStencilFailAction());
        // The property holds one set of stencil settings for both faces. The copy has to follow
        // all four front-face assignments, or the back face would keep stale values.
        desc.BackFace = desc.FrontFace;
    } else {
        desc.StencilEnable = FALSE;
    }
    m_kRasterizerDesc.FrontCounterClockwise = TRUE;
    // Modes 2 and 3 are the special cases; any other value, 0 and 1 included, culls back faces
    // without a warning.
    switch (property->GetDrawMode()) {
    case 2:
        m_kRasterizerDesc.CullMode = D3D10_CULL_FRONT;
        break;
    case 3:
        m_kRasterizerDesc.CullMode = D3D10_CULL_NONE;
        break;
    default:
        m_kRasterizerDesc.CullMode = D3D10_CULL_BACK;
        break;
    }
    return true;
}

bool NiD3D10RenderStateManager::ApplyWireframeProperty(const NiWireframeProperty* property)
{
    if (!property) {
        NiD3D10Error::ReportWarning("Cannot apply wireframe state with NULL wireframe property.");
        return false;
    }
    m_kRasterizerDesc.FillMode = property->GetWireframe() ? D3D10_FILL_WIREFRAME : D3D10_FILL_SOLID;
    return true;
}

bool NiD3D10RenderStateManager::ApplyZBufferProperty(const NiZBufferProperty* property)
{
    if (!property) {
        NiD3D10Error::ReportWarning("Cannot apply Z buffer state with NULL Z buffer property.");
        return false;
    }
    const bool test = property->GetZBufferTest();
    const bool write = property->GetZBufferWrite();
    // Direct3D writes no depth while DepthEnable is off, so writing without testing still needs it
    // on. With test false and write true the result is enabled, mask ALL and ALWAYS: each pixel
    // passes this test and stores its depth.
    m_kDepthStencilDesc.DepthEnable = (test || write) ? TRUE : FALSE;
    m_kDepthStencilDesc.DepthWriteMask = write ? D3D10_DEPTH_WRITE_MASK_ALL : D3D10_DEPTH_WRITE_MASK_ZERO;
    // The test function is converted only when testing is on, so an invalid value stays unreported
    // otherwise.
    m_kDepthStencilDesc.DepthFunc =
        test ? ConvertQzDepthFuncToD3D10Comparison(property->GetTestFunction()) : D3D10_COMPARISON_ALWAYS;
    return true;
}

// Nothing is rolled back on failure: if the stencil property is missing, the alpha changes remain
// and the wireframe and Z-buffer fields are not touched.
bool NiD3D10RenderStateManager::ApplyProperties(const NiPropertyState* state)
{
    if (!state) {
        // Borrows the null-property path for its warning and false result, so a null state is
        // reported as a missing alpha property.
        return ApplyAlphaProperty(nullptr);
    }
    // The casts are unchecked, so each type constant must match the class it is cast to.
    return ApplyAlphaProperty(static_cast<const NiAlphaProperty*>(state->GetProperty(NiProperty::TYPE_ALPHA))) &&
           ApplyStencilProperty(static_cast<const NiStencilProperty*>(state->GetProperty(NiProperty::TYPE_STENCIL))) &&
           ApplyWireframeProperty(
               static_cast<const NiWireframeProperty*>(state->GetProperty(NiProperty::TYPE_WIREFRAME))) &&
           ApplyZBufferProperty(static_cast<const NiZBufferProperty*>(state->GetProperty(NiProperty::TYPE_ZBUFFER)));
}
