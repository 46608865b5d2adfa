// The render-state manager's reset: the Direct3D 9 defaults of every render, texture-stage and
// sampler state, then the engine's own defaults on top.
#include "engine/dx9/NiDX9RenderStateManager.h"

#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"

#include <bit>
#include <iterator>

namespace {

// One row of the render-state table. The state doubles as the index into the mirror, so it must
// stay below MAX_RENDER_STATES.
struct StateValue {
    D3DRENDERSTATETYPE m_eState;
    DWORD m_uiValue;
};

// Direct3D takes floating-point states as the raw bits of the float in a DWORD. 1.0f is passed as
// 0x3F800000; the integer 1 would be read as a tiny fraction near zero.
constexpr DWORD kOne = std::bit_cast<DWORD>(1.0f);
constexpr DWORD kSixtyFour = std::bit_cast<DWORD>(64.0f);
constexpr DWORD kAll = 0xFFFFFFFF;

// Every render state Direct3D 9 defines, in ascending order. D3DRS_ZENABLE's value is the manager's
// (whether the renderer has a depth buffer).
constexpr StateValue kRenderStates[] = {
    {D3DRS_ZENABLE, 0},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, 1},
    {D3DRS_ALPHATESTENABLE, 0},
    {D3DRS_LASTPIXEL, 1},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_DITHERENABLE, 0},
    {D3DRS_ALPHABLENDENABLE, 0},
    {D3DRS_FOGENABLE, 0},
    {D3DRS_SPECULARENABLE, 0},
    {D3DRS_FOGCOLOR, 0},
    {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
    {D3DRS_FOGSTART, 0},
    {D3DRS_FOGEND, kOne},
    {D3DRS_FOGDENSITY, kOne},
    {D3DRS_RANGEFOGENABLE, 0},
    {D3DRS_STENCILENABLE, 0},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILREF, 0},
    {D3DRS_STENCILMASK, kAll},
    {D3DRS_STENCILWRITEMASK, kAll},
    {D3DRS_TEXTUREFACTOR, kAll},
    {D3DRS_WRAP0, 0},
    {D3DRS_WRAP1, 0},
    {D3DRS_WRAP2, 0},
    {D3DRS_WRAP3, 0},
    {D3DRS_WRAP4, 0},
    {D3DRS_WRAP5, 0},
    {D3DRS_WRAP6, 0},
    {D3DRS_WRAP7, 0},
    {D3DRS_CLIPPING, 1},
    {D3DRS_LIGHTING, 1},
    {D3DRS_AMBIENT, 0},
    {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
    {D3DRS_COLORVERTEX, 1},
    {D3DRS_LOCALVIEWER, 1},
    {D3DRS_NORMALIZENORMALS, 0},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_POINTSIZE, kOne},
    {D3DRS_POINTSIZE_MIN, kOne},
    {D3DRS_POINTSPRITEENABLE, 0},
    {D3DRS_POINTSCALEENABLE, 0},
    {D3DRS_POINTSCALE_A, kOne},
    {D3DRS_POINTSCALE_B, 0},
    {D3DRS_POINTSCALE_C, 0},
    {D3DRS_MULTISAMPLEANTIALIAS, 1},
    {D3DRS_MULTISAMPLEMASK, kAll},
    {D3DRS_PATCHEDGESTYLE, D3DPATCHEDGE_DISCRETE},
    {D3DRS_DEBUGMONITORTOKEN, 0},
    {D3DRS_POINTSIZE_MAX, kSixtyFour},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, 0},
    {D3DRS_COLORWRITEENABLE, 15},
    {D3DRS_TWEENFACTOR, 0},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_POSITIONDEGREE, D3DDEGREE_CUBIC},
    {D3DRS_NORMALDEGREE, D3DDEGREE_LINEAR},
    {D3DRS_SCISSORTESTENABLE, 0},
    {D3DRS_SLOPESCALEDEPTHBIAS, 0},
    {D3DRS_ANTIALIASEDLINEENABLE, 0},
    {D3DRS_MINTESSELLATIONLEVEL, kOne},
    {D3DRS_MAXTESSELLATIONLEVEL, kOne},
    {D3DRS_ADAPTIVETESS_X, 0},
    {D3DRS_ADAPTIVETESS_Y, 0},
    {D3DRS_ADAPTIVETESS_Z, kOne},
    {D3DRS_ADAPTIVETESS_W, 0},
    {D3DRS_ENABLEADAPTIVETESSELLATION, 0},
    {D3DRS_TWOSIDEDSTENCILMODE, 0},
    {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_COLORWRITEENABLE1, 15},
    {D3DRS_COLORWRITEENABLE2, 15},
    {D3DRS_COLORWRITEENABLE3, 15},
    {D3DRS_BLENDFACTOR, kAll},
    {D3DRS_SRGBWRITEENABLE, 0},
    {D3DRS_DEPTHBIAS, 0},
    {D3DRS_WRAP8, 0},
    {D3DRS_WRAP9, 0},
    {D3DRS_WRAP10, 0},
    {D3DRS_WRAP11, 0},
    {D3DRS_WRAP12, 0},
    {D3DRS_WRAP13, 0},
    {D3DRS_WRAP14, 0},
    {D3DRS_WRAP15, 0},
    {D3DRS_SEPARATEALPHABLENDENABLE, 0},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};
// A row lost from the table would leave that state's mirror and device value out of the reset
// without any error, so the count is checked at compile time.
static_assert(std::size(kRenderStates) == 103);

struct StageValue {
    D3DTEXTURESTAGESTATETYPE m_eState;
    DWORD m_uiValue;
};

// Has to be a value that no stage state in the table uses for real, because the reset replaces
// every occurrence of it with the stage number.
constexpr DWORD kStageNumber = 0xFFFFFFFF;  // stands for the stage's own number

// The texture-stage defaults of stage 0; later stages disable COLOROP and ALPHAOP.
constexpr StageValue kStageStates[] = {
    {D3DTSS_COLOROP, D3DTOP_MODULATE},
    {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_CURRENT},
    {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
    {D3DTSS_BUMPENVMAT00, 0},
    {D3DTSS_BUMPENVMAT01, 0},
    {D3DTSS_BUMPENVMAT10, 0},
    {D3DTSS_BUMPENVMAT11, 0},
    {D3DTSS_TEXCOORDINDEX, kStageNumber},
    {D3DTSS_BUMPENVLSCALE, 0},
    {D3DTSS_BUMPENVLOFFSET, 0},
    {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {D3DTSS_COLORARG0, D3DTA_CURRENT},
    {D3DTSS_ALPHAARG0, D3DTA_CURRENT},
    {D3DTSS_RESULTARG, D3DTA_CURRENT},
};
static_assert(std::size(kStageStates) == 17);

// Names the Direct3D sampler type directly, so these rows do not pass through the SAMPLER_STATE
// mapping that SetSamplerState applies.
struct SamplerValue {
    D3DSAMPLERSTATETYPE m_eState;
    DWORD m_uiValue;
};

// Covers types 1 to 13. Entry 0 of each sampler's 14 mirror entries, the one engine index 13 maps
// to, is not written by the reset.
constexpr SamplerValue kSamplerStates[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP},
    {D3DSAMP_BORDERCOLOR, 0},
    {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
    {D3DSAMP_MINFILTER, D3DTEXF_POINT},
    {D3DSAMP_MIPFILTER, D3DTEXF_NONE},
    {D3DSAMP_MIPMAPLODBIAS, 0},
    {D3DSAMP_MAXMIPLEVEL, 0},
    {D3DSAMP_MAXANISOTROPY, 1},
    {D3DSAMP_SRGBTEXTURE, 0},
    {D3DSAMP_ELEMENTINDEX, 0},
    {D3DSAMP_DMAPOFFSET, 256},
};
static_assert(std::size(kSamplerStates) == 13);

} // namespace

// Works in two passes. The first writes the tables to mirror and device without comparing, because
// after a device reset the mirror no longer describes the device. The second applies the engine's
// values through the cached setter, which can be relied on only once the first pass has made both
// sides agree.
void NiDX9RenderStateManager::InitializeDefaults()
{
    // May be null; the mirror is then filled alone, and the method has to run again once a device
    // is attached.
    IDirect3DDevice9* device = m_pkDevice;

    for (const StateValue& entry : kRenderStates) {
        // The table's 0 for D3DRS_ZENABLE is only a placeholder; the value chosen in Create takes
        // its place.
        const DWORD value = entry.m_eState == D3DRS_ZENABLE ? m_uiZEnableDefault : entry.m_uiValue;
        // Current and saved both get the value, so no sentinel is left for RestoreRenderState to
        // send to the device.
        m_akRenderStates[entry.m_eState] = {value, value};
        if (device) {
            device->SetRenderState(entry.m_eState, value);
        }
    }

    // These are dropped from the mirror without telling the device, which relies on the device
    // having nothing bound at this point. The next real shader, FVF or declaration differs from
    // the cleared mirror and is sent, whereas a request for a null shader would be skipped.
    m_bDeclarationCurrent = false;
    m_uiFVF = 0;
    m_pkDeclaration = nullptr;
    m_pkVertexShader = nullptr;
    m_pkPixelShader = nullptr;

    // Only stages the device supports are written; mirror entries of higher stages keep what they
    // held before.
    const uint32_t stages = GetBlendStageCount();
    for (uint32_t stage = 0; stage < stages; ++stage) {
        for (const StageValue& entry : kStageStates) {
            DWORD value = entry.m_uiValue;
            if (value == kStageNumber) {
                // Makes each stage read the texture coordinate set of its own number, so stage 3
                // uses set 3.
                value = stage;
            } else if (stage > 0 && (entry.m_eState == D3DTSS_COLOROP || entry.m_eState == D3DTSS_ALPHAOP)) {
                // Direct3D stops blending at the first stage whose colour operation is disabled,
                // so by default only stage 0 contributes.
                value = D3DTOP_DISABLE;
            }
            m_auiStageStates[stage * STAGE_STATES + entry.m_eState] = value;
            if (device) {
                device->SetTextureStageState(stage, entry.m_eState, value);
            }
        }
    }
    // Counted separately because it can exceed the stage count: a device with 8 blend stages and
    // pixel shader 3.0 has 8 stages but 16 samplers to reset.
    const uint32_t samplers = GetSamplerCount();
    for (uint32_t sampler = 0; sampler < samplers; ++sampler) {
        for (const SamplerValue& entry : kSamplerStates) {
            m_auiSamplerStates[sampler * SAMPLER_STATES + entry.m_eState] = entry.m_uiValue;
            if (device) {
                device->SetSamplerState(sampler, entry.m_eState, entry.m_uiValue);
            }
        }
    }

    // Clears all MAX_STAGES entries, not just the supported ones. As with the shaders above, only
    // the mirror changes.
    for (IDirect3DBaseTexture9*& texture : m_apkTextures) {
        texture = nullptr;
    }

    m_kMaterials.SetMaterial(NiMaterialProperty::GetDefault());
    m_kMaterials.SetDirty();

    // From here on the cached setter is used, so only values that differ from the first pass reach
    // the device: culling changes from CCW to CW, while the solid fill mode that follows is
    // skipped. The saved values keep the Direct3D defaults.
    SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // Blending is off at this point, but the factors are already those of ordinary transparency,
    // so switching it on is enough to get that blend.
    SetRenderState(D3DRS_SRCBLEND, BLEND[NiAlphaProperty::ALPHA_SRCALPHA]);
    SetRenderState(D3DRS_DESTBLEND, BLEND[NiAlphaProperty::ALPHA_INVSRCALPHA]);
    SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ALPHAREF, 0);
    // Together with the write flag below, this makes depth neutral: even with D3DRS_ZENABLE on,
    // every pixel passes and no depth is stored until a later setter changes these states.
    SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ZWRITEENABLE, 0);
    SetRenderState(D3DRS_DITHERENABLE, 0);
    SetRenderState(D3DRS_SPECULARENABLE, 0);
    SetRenderState(D3DRS_FOGENABLE, 0);
    // Linear table fog is chosen only when Create found both capability bits. Vertex fog is set to
    // linear in either case.
    SetRenderState(D3DRS_FOGTABLEMODE, (m_uiCapsFlags & CAPS_TABLE_FOG) ? D3DFOG_LINEAR : D3DFOG_NONE);
    SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    SetRenderState(D3DRS_RANGEFOGENABLE, 0);
    // Already 0 from the first pass, so no device call follows. Once this method returns,
    // GetRenderState gives 0 for this state, while GetFogColor gives the packed default colour.
    SetRenderState(D3DRS_FOGCOLOR, 0);
    SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    // Reaches the device only when the manager was created without a depth buffer, since the first
    // pass has otherwise written 1 already.
    SetRenderState(D3DRS_ZENABLE, 1);
    SetRenderState(D3DRS_COLORVERTEX, 1);

    // The mirror remembers the default fog colour packed while the device holds 0, so the first fog
    // property of exactly that colour writes it.
    m_kLastFogColor = NiFogProperty::DEFAULT_FOG_COLOR;
    m_uiLastFogColor = PackFogColor(m_kLastFogColor);
}
