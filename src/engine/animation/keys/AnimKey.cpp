/*
 * Moves only the time between a key and a stream; the other fields of a record are not touched.
 */
#include "engine/animation/keys/AnimKey.h"

#include "engine/main/object/NifStream.h"

void ReadKeyTime(AnimKey& key, NifStream& stream)
{
    stream.Read(key.m_fTime);
}

void WriteKeyTime(const AnimKey& key, NifStream& stream)
{
    stream.Write(key.m_fTime);
}
