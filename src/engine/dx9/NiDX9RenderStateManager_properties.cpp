// The render-state manager's property steps: how the engine's render-state properties become
// Direct3D render states.
//
// The flag words come from model files, so a field can hold a value beyond the end of its conversion
// table (4-bit blend and comparison fields, 3-bit stencil actions). Such a field leaves its device
// state as it is.
#include "engine/dx9/NiDX9RenderStateManager.h"

#include "engine/main/scene/NiDitherProperty.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiShadeProperty.h"
#include "engine/main/scene/NiSpecularProperty.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/math/NiTransform.h"
#include "engine/main/scene/NiWireframeProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"

#include <bit>
#include <iterator>

namespace {

// The cast is unchecked, so `type` must be the constant that belongs to T. A slot without a
// property gives null, which the callers test before use.
template <class T>
const T* PropertyOf(const NiPropertyState* state, int type)
{
    return static_cast<const T*>(state->GetProperty(type));
}

// The table entry for `index`, or false when the index lies beyond the table.
template <size_t N>
bool Lookup(const DWORD (&table)[N], uint32_t index, DWORD& value)
{
    // A failed lookup leaves `value` untouched, so callers must use it only after a true result.
    // For a table of 8 entries, index 7 is the last one accepted and 8 is refused.
    if (index >= N) {
        return false;
    }
    value = table[index];
    return true;
}

// Render states travel as DWORDs, but Direct3D reads the fog distances and density as floats. The
// bits must pass unchanged: 1.0f has to arrive as 0x3F800000, where a numeric conversion would
// send 1.
DWORD FloatBits(float value)
{
    return std::bit_cast<DWORD>(value);
}

constexpr float kMinUnscaled = 0.99f;
constexpr float kMaxUnscaled = 1.01f;

} // namespace

// A property missing from `state` leaves its device states as the previous call set them; nothing
// here falls back to defaults.
void NiDX9RenderStateManager::UpdateRenderState(const NiPropertyState* state)
{
    if (!state) {
        return;
    }
    if (const auto* wireframe = PropertyOf<NiWireframeProperty>(state, NiProperty::TYPE_WIREFRAME)) {
        SetRenderState(D3DRS_FILLMODE, wireframe->GetWireframe() ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    }
    if (const auto* shade = PropertyOf<NiShadeProperty>(state, NiProperty::TYPE_SHADE)) {
        SetRenderState(D3DRS_SHADEMODE, shade->GetSmooth() ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
    }
    SetAlpha(PropertyOf<NiAlphaProperty>(state, NiProperty::TYPE_ALPHA));
    SetZBuffer(PropertyOf<NiZBufferProperty>(state, NiProperty::TYPE_ZBUFFER));
    if (const auto* dither = PropertyOf<NiDitherProperty>(state, NiProperty::TYPE_DITHER)) {
        SetRenderState(D3DRS_DITHERENABLE, dither->GetDithering() ? 1 : 0);
    }
    if (const auto* specular = PropertyOf<NiSpecularProperty>(state, NiProperty::TYPE_SPECULAR)) {
        SetRenderState(D3DRS_SPECULARENABLE, specular->GetSpecular() ? 1 : 0);
    }
    SetStencil(PropertyOf<NiStencilProperty>(state, NiProperty::TYPE_STENCIL));
    // PropertyOf would return a const pointer, so the material is fetched with its own cast to
    // stay writable for SetMaterial.
    auto* material = static_cast<NiMaterialProperty*>(state->GetProperty(NiProperty::TYPE_MATERIAL));
    if (material) {
        m_kMaterials.SetMaterial(material);
        m_kMaterials.Apply(m_pkDevice);
    }
    SetFog(PropertyOf<NiFogProperty>(state, NiProperty::TYPE_FOG));
}

void NiDX9RenderStateManager::SetAlpha(const NiAlphaProperty* alpha)
{
    if (!alpha) {
        return;
    }
    DWORD value;
    if (alpha->GetAlphaBlending()) {
        SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        // Source and destination are looked up separately, so one factor can change while the
        // other, out of range, keeps its earlier value.
        if (Lookup(BLEND, alpha->GetSrcBlendMode(), value)) {
            SetRenderState(D3DRS_SRCBLEND, value);
        }
        if (Lookup(BLEND, alpha->GetDestBlendMode(), value)) {
            SetRenderState(D3DRS_DESTBLEND, value);
        }
    } else {
        // The blend factors stay as they were, since they have no effect while blending is off.
        // The same holds for the alpha function and reference below.
        SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    if (alpha->GetAlphaTesting()) {
        SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        if (Lookup(ALPHA_TEST, alpha->GetTestMode(), value)) {
            SetRenderState(D3DRS_ALPHAFUNC, value);
        }
        SetRenderState(D3DRS_ALPHAREF, alpha->GetTestRef());
    } else {
        SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    }
}

void NiDX9RenderStateManager::SetZBuffer(const NiZBufferProperty* zbuffer)
{
    if (!zbuffer) {
        return;
    }
    const bool test = zbuffer->GetZBufferTest();
    const bool write = zbuffer->GetZBufferWrite();
    // Direct3D writes no depth while D3DRS_ZENABLE is off, so a write-only property must still
    // turn it on. With test false and write true, the result is ZENABLE 1, ZFUNC ALWAYS and
    // ZWRITEENABLE 1: every pixel passes and stores its depth.
    if (test || write) {
        SetRenderState(D3DRS_ZENABLE, 1);
        DWORD function = D3DCMP_ALWAYS;
        // The order of the two conditions matters. Without a test the lookup is skipped and
        // `function` is still D3DCMP_ALWAYS; with a test, an index beyond the table skips the call
        // and the device keeps its comparison.
        if (!test || Lookup(DEPTH_TEST, zbuffer->GetTestFunction(), function)) {
            SetRenderState(D3DRS_ZFUNC, function);
        }
    } else {
        SetRenderState(D3DRS_ZENABLE, 0);
    }
    SetRenderState(D3DRS_ZWRITEENABLE, write ? 1 : 0);
}

void NiDX9RenderStateManager::SetStencil(const NiStencilProperty* stencil)
{
    if (!stencil) {
        return;
    }
    if (stencil->GetStencilOn()) {
        DWORD value;
        SetRenderState(D3DRS_STENCILENABLE, 1);
        if (Lookup(STENCIL_TEST, stencil->GetStencilFunction(), value)) {
            SetRenderState(D3DRS_STENCILFUNC, value);
        }
        SetRenderState(D3DRS_STENCILREF, stencil->GetStencilReference());
        SetRenderState(D3DRS_STENCILMASK, stencil->GetStencilMask());
        if (Lookup(STENCIL_ACTION, stencil->GetStencilFailAction(), value)) {
            SetRenderState(D3DRS_STENCILFAIL, value);
        }
        if (Lookup(STENCIL_ACTION, stencil->GetStencilPassZFailAction(), value)) {
            SetRenderState(D3DRS_STENCILZFAIL, value);
        }
        if (Lookup(STENCIL_ACTION, stencil->GetStencilPassAction(), value)) {
            SetRenderState(D3DRS_STENCILPASS, value);
        }
    } else {
        SetRenderState(D3DRS_STENCILENABLE, 0);
    }
    // The draw mode is part of the stencil property but concerns culling, so it applies even when
    // the stencil test is off. It selects the row, and m_uiCullReversal selects the column for the
    // current winding.
    SetRenderState(D3DRS_CULLMODE, CULL[stencil->GetDrawMode()][m_uiCullReversal]);
}

void NiDX9RenderStateManager::SetFog(const NiFogProperty* fog)
{
    if (!fog) {
        return;
    }
    if (!fog->GetFog()) {
        SetRenderState(D3DRS_FOGENABLE, 0);
        return;
    }
    SetRenderState(D3DRS_FOGENABLE, 1);
    // `b` is the depth of the fog band in front of the far plane. With a depth range of 1000, a
    // far distance of 1000 and a fog depth of 0.5, b is 500: density becomes 0.002, fog starts at
    // 500, and it ends at 1000 + 500 * m_fMaxFogFactor.
    const float b = m_fCameraDepthRange * fog->GetDepth();
    SetRenderState(D3DRS_FOGDENSITY, FloatBits(1.0f / b));
    SetRenderState(D3DRS_FOGSTART, FloatBits(m_fCameraFar - b));
    SetRenderState(D3DRS_FOGEND, FloatBits(m_fCameraFar + b * m_fMaxFogFactor));

    switch (fog->GetFogFunction()) {
    case NiFogProperty::FOG_Z_LINEAR:
        // Table and vertex fog are set as a pair, so that one is linear and the other is off.
        // Without the capability flag neither mode is touched.
        if (m_uiCapsFlags & CAPS_TABLE_FOG) {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, 0);
        break;
    case NiFogProperty::FOG_RANGE_SQ:
        if (m_uiCapsFlags & CAPS_TABLE_FOG) {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        }
        // Range fog measures the distance from the eye instead of the depth. Direct3D works it out
        // per vertex, which is why this case goes with the vertex mode.
        SetRenderState(D3DRS_RANGEFOGENABLE, 1);
        break;
    default:  // vertex alpha: the vertices carry the fog
        // Undoes the enable made before the switch. The distances above and the colour below are
        // still sent, but have no effect while fog is off.
        SetRenderState(D3DRS_FOGENABLE, 0);
        break;
    }

    const NiColor& color = fog->GetFogColor();
    // The packed colour is kept between calls and rebuilt only when the property's colour differs
    // from the last one, so the two cached fields must change together.
    if (color != m_kLastFogColor) {
        m_kLastFogColor = color;
        m_uiLastFogColor = PackFogColor(color);
    }
    SetRenderState(D3DRS_FOGCOLOR, m_uiLastFogColor);
}

void NiDX9RenderStateManager::UpdateNormalization(const NiTransform& world)
{
    const float scale = world.m_fScale;
    const bool unscaled = scale >= kMinUnscaled && scale <= kMaxUnscaled;
    // The whole && chain is the condition of the ?:, so 0 needs a scale within the band and both
    // force flags clear. A scale of 1.005 gives 0, while 1.02 gives 1, because lighting needs unit
    // normals and a scaled world matrix changes their length.
    SetRenderState(D3DRS_NORMALIZENORMALS, unscaled && !m_bForceNormalization && !m_bForceNormalizationOther ? 0 : 1);
}
