// NiBoundingVolume: the base's stream block and the reader that makes a volume from a stream.
#include "engine/collision/NiBoundingVolume.h"

#include "engine/main/object/NifStream.h"

NiBoundingVolume::CreateFunction NiBoundingVolume::CreateFromStreamTable[KIND_COUNT] = {};

void NiBoundingVolume::LoadFromStream(NifStream&)
{
}

void NiBoundingVolume::SaveToStream(NifStream& stream) const
{
    // The kind must come first, because CreateFromStream reads it to choose the reader for the
    // rest.
    stream.Write(static_cast<int32_t>(GetType()));
}

NiBoundingVolume* NiBoundingVolume::CreateFromStream(NifStream& stream)
{
    // Depth 0 marks an outermost volume, one with no enclosing union.
    return CreateFromStream(stream, 0);
}

NiBoundingVolume* NiBoundingVolume::CreateFromStream(NifStream& stream, unsigned int unionDepth)
{
    int32_t kind = BASE_BV;
    stream.Read(kind);
    // The order matters: the kind is checked before it indexes the table, as a stored -1 would
    // otherwise read in front of it.
    if (stream.HasReadError() || !IsValidKind(kind) || !CreateFromStreamTable[kind]) {
        return nullptr;
    }
    return CreateFromStreamTable[kind](stream, unionDepth);
}
