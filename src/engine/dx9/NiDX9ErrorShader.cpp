/*
 * Draws an object in a flat random colour at a randomly shifted place. The constructor builds a
 * single stage that outputs just the texture factor, and Initialize declares positions as the sole
 * vertex input. For each draw UpdateForDraw writes a new colour into that factor, while
 * SetupTransformations shifts the world transform before handing it to the base class. Both keep
 * their last result in a member for the getters.
 */
#include "engine/dx9/NiDX9ErrorShader.h"

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"

#include <cstdlib>

NI_IMPLEMENT_RTTI(NiDX9ErrorShader, NiD3DShader);

namespace {

// rand() may give more than 15 bits; the colour and shake formulas expect 0-32767.
int Rand15()
{
    // The mask keeps the low 15 bits, so the largest result is 0x7FFF = 32767, the divisor used in
    // both formulas.
    return std::rand() & 0x7FFF;
}

} // namespace

NiDX9ErrorShader::NiDX9ErrorShader()
{
    SetName(NiSharedString("NiDX9ErrorShader"));
    SetDefaultImplementation(true);

    NiD3DShaderPass* pass = nullptr;
    NiD3DShaderPass::CreateNewPass(pass);
    AddD3DPass(pass);
    NiD3DPassStage* stage = nullptr;
    NiD3DPassStage::CreateNewStage(stage);
    NiD3DStageStateList* states = stage->GetStateList();
    // Colour and alpha both select the texture factor alone, so textures and vertex colours have
    // no influence and the object needs neither.
    states->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, false);
    states->SetStageState(D3DTSS_COLORARG1, D3DTA_TFACTOR, false);
    states->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
    states->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TFACTOR, false);
    states->SetStageState(D3DTSS_TEXCOORDINDEX, 0, false);
    states->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, false);
    states->SetSamplerState(0, D3DTADDRESS_CLAMP, false); // ADDRESSU
    states->SetSamplerState(1, D3DTADDRESS_CLAMP, false); // ADDRESSV
    states->SetSamplerState(4, D3DTEXF_LINEAR, false);    // MAGFILTER
    states->SetSamplerState(5, D3DTEXF_LINEAR, false);    // MINFILTER
    states->SetSamplerState(6, D3DTEXF_NONE, false);      // MIPFILTER
    pass->SetStage(0, stage);
    // The creation references are given up here; the pass keeps the stage and the shader keeps the
    // pass.
    stage->DecRefCount();
    pass->DecRefCount();
    SetPassCount(1);
}

bool NiDX9ErrorShader::Initialize()
{
    if (IsInitialized()) {
        return true;
    }
    if (!NiD3DShader::Initialize()) {
        return false;
    }
    NiShaderDeclarationPtr declaration = GetD3DRenderer()->CreateShaderDeclaration(1, 1);
    if (declaration) {
        declaration->DefineEntry(0, NiShaderDeclaration::SHADERPARAM_POSITION, NiShaderDeclaration::SPTYPE_FLOAT3, 0);
        SetVertexDeclaration(declaration);
    }
    return true;
}

uint32_t NiDX9ErrorShader::ChannelFrom(int value)
{
    // The division rounds down: 0 gives 128, 16384 gives 128 + 63 = 191 and 32767 gives 255. The
    // product stays below 4.2 million, well within an int.
    return 128u + static_cast<uint32_t>(value * 127 / 32767);
}

uint32_t NiDX9ErrorShader::UpdateForDraw(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState*,
                                         NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    const uint32_t red = ChannelFrom(Rand15());
    const uint32_t green = ChannelFrom(Rand15());
    const uint32_t blue = ChannelFrom(Rand15());
    // Alpha is fixed at 255. Red 128, green 191 and blue 255 pack to 0xFF80BFFF.
    m_uiLastColor = 0xFF000000u | red << 16 | green << 8 | blue;
    if (NiD3DShaderPass* pass = GetPass(0)) {
        NiD3DRenderStateList* states = pass->GetOrCreateRenderStateList();
        states->SetRenderState(D3DRS_TEXTUREFACTOR, m_uiLastColor, false);
        states->SetRenderState(D3DRS_SPECULARENABLE, FALSE, false);
        // Blending, alpha test and stencil are switched off so that states meant for the object's
        // own shader cannot hide the flat colour.
        states->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
        states->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE, false);
        states->SetRenderState(D3DRS_STENCILENABLE, FALSE, false);
    }
    return 0;
}

uint32_t NiDX9ErrorShader::SetupTransformations(NiGeometry* geometry, NiSkinInstance*, SkinPartition*,
                                                RenderData* renderData, NiPropertyState* propertyState,
                                                NiDynamicEffectState* effectState, const NiTransform& world,
                                                const NiBound& worldBound)
{
    NiTransform shaken = world;
    const float reach = 0.1f * worldBound.GetRadius();
    // Maps 0-32767 onto -1 to 1, then scales by the reach. With a bound radius of 50 the reach is
    // 5, so a draw of 0 moves an axis by -5 and 32767 by +5.
    auto shake = [&] { return (2.0f * static_cast<float>(Rand15()) / 32767.0f - 1.0f) * reach; };
    shaken.m_Translate.x += shake();
    shaken.m_Translate.y += shake();
    shaken.m_Translate.z += shake();
    m_kLastTransform = shaken;
    return NiD3DShader::SetupTransformations(geometry, nullptr, nullptr, renderData, propertyState, effectState, shaken,
                                             worldBound);
}
