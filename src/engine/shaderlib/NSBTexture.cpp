/*
 * Writes and reads a pass texture's record; both methods chain the same four fields in the same
 * order, and the first failed transfer ends the chain.
 */
#include "engine/shaderlib/NSBTexture.h"

#include "engine/shaderlib/NSBStream.h"

bool NSBTexture::SaveBinary(NSBStream& stream) const
{
    return stream.WriteString(GetName()) && stream.WriteUInt(m_uiStage) && stream.WriteUInt(m_uiTextureFlags) &&
           stream.WriteUShort(m_usObjTextureFlags);
}

bool NSBTexture::LoadBinary(NSBStream& stream)
{
    return stream.ReadString(m_kName) && stream.ReadUInt(m_uiStage) && stream.ReadUInt(m_uiTextureFlags) &&
           stream.ReadUShort(m_usObjTextureFlags);
}
