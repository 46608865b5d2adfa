/*
 * Passes a key's time and text to the stream in the same order both ways; loading and saving
 * return nothing, so callers must ask the stream about errors.
 */
#include "engine/animation/sequences/NiTextKey.h"

#include "engine/main/object/NifStream.h"

void NiTextKey::AssignText(const NiSharedString& text)
{
    m_kText.Assign(text);
}

bool NiTextKey::RegisterTextForSave(NifStream& stream) const
{
    return stream.RegisterSaveString(m_kText);
}

void NiTextKey::LoadTextKey(NifStream& stream)
{
    stream.Read(m_fTime);
    stream.ReadSharedString(m_kText);
}

void NiTextKey::SaveTextKey(NifStream& stream) const
{
    stream.Write(m_fTime);
    stream.WriteSharedString(m_kText);
}
