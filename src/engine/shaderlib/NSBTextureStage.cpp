/*
 * Holds the settings of one texture stage and moves them through a binary shader stream. The two
 * state groups are made only when a caller asks to fill them or a file holds them, so an absent
 * group stays null and is saved as a flag alone. Saving and loading must keep the same field
 * order, since the records carry no field tags.
 */
#include "engine/shaderlib/NSBTextureStage.h"

#include "engine/shaderlib/NSBStream.h"

#include <cstring>

NSBTextureStage::NSBTextureStage()
{
    // The matrix member has no initialiser, so without this a new stage would hold indeterminate
    // floats.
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

bool NSBTextureStage::SaveBinary(NSBStream& stream) const
{
    return stream.WriteString(GetName()) && stream.WriteUInt(m_uiStage) && stream.WriteUInt(m_uiTextureFlags) &&
           stream.SaveStateGroup(m_pkTextureStageGroup.get()) && stream.SaveStateGroup(m_pkSamplerStageGroup.get()) &&
           stream.WriteBool(m_bTextureTransform) && stream.WriteFloats(m_afTextureTransformation, 16) &&
           stream.WriteUInt(m_uiTextureTransformFlags) && stream.WriteString(GetGlobalName()) &&
           stream.WriteUInt(m_usObjTextureFlags);
}

bool NSBTextureStage::LoadBinary(NSBStream& stream)
{
    if (!stream.ReadString(m_kName) || !stream.ReadUInt(m_uiStage) || !stream.ReadUInt(m_uiTextureFlags) ||
        !stream.LoadStateGroup(m_pkTextureStageGroup) || !stream.LoadStateGroup(m_pkSamplerStageGroup) ||
        !stream.ReadBool(m_bTextureTransform) || !stream.ReadFloats(m_afTextureTransformation, 16) ||
        !stream.ReadUInt(m_uiTextureTransformFlags) || !stream.ReadString(m_kGlobalName)) {
        return false;
    }
    // Older files end the record before this field, so reading it there would consume bytes of the
    // next record; the member then keeps its value.
    if (stream.IsAtLeast(NSBStream::VERSION_OBJECT_TEXTURE_FLAGS)) {
        uint32_t flags = 0;
        if (!stream.ReadUInt(flags)) {
            return false;
        }
        // Only the low half counts: 0x00030005 gives 5.
        m_usObjTextureFlags = static_cast<uint16_t>(flags & 0xFFFF);
    }
    return true;
}
