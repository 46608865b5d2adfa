/*
 * Writes and reads one requirements record as a plain run of fields with no tags or lengths, so
 * both methods must keep the same order. Saving puts out every field; loading asks the stream for
 * the file's version, which must be set beforehand, and passes over fields that older files lack.
 */
#include "engine/shaderlib/NSBRequirements.h"

#include "engine/shaderlib/NSBStream.h"

bool NSBRequirements::SaveBinary(NSBStream& stream) const
{
    // The chain stops at the first failed write. Pixel comes before vertex, unlike the member
    // order.
    return stream.WriteUInt(m_uiPSVersion) && stream.WriteUInt(m_uiVSVersion) && stream.WriteUInt(m_uiGSVersion) &&
           stream.WriteUInt(m_uiUserVersion) && stream.WriteUInt(m_uiPlatformFlags) &&
           stream.WriteBool(m_bUsesNiRenderState) && stream.WriteBool(m_bUsesNiLightState) &&
           stream.WriteUInt(m_uiBonesPerPartition) && stream.WriteUInt(m_uiBoneMatrixRegisters) &&
           stream.WriteUInt(m_uiBoneCalcMethod) && stream.WriteUInt(m_uiBinormalTangentMethod) &&
           stream.WriteUInt(m_uiBinormalTangentUVSource) && stream.WriteBool(m_bSoftwareVPAcceptable) &&
           stream.WriteBool(m_bSoftwareVPRequired);
}

bool NSBRequirements::LoadBinary(NSBStream& stream)
{
    if (!stream.ReadUInt(m_uiPSVersion) || !stream.ReadUInt(m_uiVSVersion)) {
        return false;
    }
    // For an older file nothing is read here: the next value is already the user version. A
    // failure leaves earlier fields changed.
    if (stream.IsAtLeast(NSBStream::VERSION_GEOMETRY) && !stream.ReadUInt(m_uiGSVersion)) {
        return false;
    }
    if (!stream.ReadUInt(m_uiUserVersion) || !stream.ReadUInt(m_uiPlatformFlags) ||
        !stream.ReadBool(m_bUsesNiRenderState) || !stream.ReadBool(m_bUsesNiLightState) ||
        !stream.ReadUInt(m_uiBonesPerPartition) || !stream.ReadUInt(m_uiBoneMatrixRegisters) ||
        !stream.ReadUInt(m_uiBoneCalcMethod) || !stream.ReadUInt(m_uiBinormalTangentMethod)) {
        return false;
    }
    if (stream.IsAtLeast(NSBStream::VERSION_BINORMAL_TANGENT_UV) && !stream.ReadUInt(m_uiBinormalTangentUVSource)) {
        return false;
    }
    // Both flags arrived with one version, so they are read together or not at all.
    if (stream.IsAtLeast(NSBStream::VERSION_SOFTWARE_VP) &&
        (!stream.ReadBool(m_bSoftwareVPAcceptable) || !stream.ReadBool(m_bSoftwareVPRequired))) {
        return false;
    }
    return true;
}
