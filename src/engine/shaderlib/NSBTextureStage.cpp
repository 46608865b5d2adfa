#include "engine/shaderlib/NSBTextureStage.h"

#include <cstring>

NSBTextureStage::NSBTextureStage()
{
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    SetTextureTransformation(kIdentity);
}

NSBTextureStage::~NSBTextureStage() = default;

NSBStateGroup* NSBTextureStage::GetTextureStageGroup()
{
    if (!m_pkTextureStageGroup) {
        m_pkTextureStageGroup.reset(new NSBStateGroup);
    }
    return m_pkTextureStageGroup.get();
}

NSBStateGroup* NSBTextureStage::GetSamplerStageGroup()
{
    if (!m_pkSamplerStageGroup) {
        m_pkSamplerStageGroup.reset(new NSBStateGroup);
    }
    return m_pkSamplerStageGroup.get();
}

void NSBTextureStage::SetTextureTransformation(const float matrix[16])
{
    std::memcpy(m_afTextureTransformation, matrix, sizeof(m_afTextureTransformation));
}
