// NSBTextureStage and NSBTexture on Direct3D 9: a binary shader's stage copied into a pass stage.
#include "engine/shaderlib/NSBTexture.h"
#include "engine/shaderlib/NSBTextureStage.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DStageStateList.h"

#include <cstring>

namespace {

// Bit 28, masked out of the texture's flags and taken from the stage in
// NSBTexture::FillDirect3DStage.
constexpr uint32_t kKeptTextureFlag = 0x10000000;  // the stage's own, whatever the texture says

} // namespace

bool NSBTextureStage::FillDirect3DStage(NiD3DPassStage* stage) const
{
    if (!stage) {
        return false;
    }
    stage->SetStageIndex(m_uiStage);
    stage->SetTextureSource(m_uiTextureFlags);
    stage->SetTextureTransformFlags(m_uiTextureTransformFlags, m_kGlobalName.Get());
    stage->SetObjectTextureSelector(m_usObjTextureFlags);
    bool applied = true;
    // Missing and empty groups are skipped and count as applied; a failure here also skips the
    // sampler states.
    if (m_pkTextureStageGroup && m_pkTextureStageGroup->GetStateCount() > 0) {
        applied = m_pkTextureStageGroup->ApplyToStageStates(stage);
    }
    if (applied && m_pkSamplerStageGroup && m_pkSamplerStageGroup->GetStateCount() > 0) {
        applied = m_pkSamplerStageGroup->ApplyToSamplerStates(stage);
    }
    if (!applied) {
        // A half-applied set of states is dropped, but the index, texture source, transform flags
        // and selector set above stay on the stage.
        if (NiD3DStageStateList* states = stage->GetStateList()) {
            states->ClearAll();
        }
        return false;
    }
    D3DMATRIX transform;
    // The copy is bytewise, so both sides must be 16 floats of the same size.
    static_assert(sizeof(transform) == sizeof(m_afTextureTransformation));
    std::memcpy(&transform, m_afTextureTransformation, sizeof(transform));
    stage->SetTextureTransform(transform);
    return true;
}

bool NSBTexture::FillDirect3DStage(NiD3DPassStage* stage) const
{
    if (!stage) {
        return true;
    }
    // With texture flags 0x10000005 and a stage source of 0x00000002 the result is 0x00000005; a
    // stage source of 0x10000002 gives 0x10000005.
    stage->SetTextureSource((m_uiTextureFlags & ~kKeptTextureFlag) | (stage->GetTextureSource() & kKeptTextureFlag));
    stage->SetObjectTextureSelector(m_usObjTextureFlags);
    return true;
}
