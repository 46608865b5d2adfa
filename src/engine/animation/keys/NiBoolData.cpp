/*
 * Bool key block: replacing keys and copying a range go to the base's key track, while loading
 * splits on the file version.
 */
#include "engine/animation/keys/NiBoolData.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

NI_IMPLEMENT_RTTI(NiBoolData, NiKeyTrackData);

void NiBoolData::ReplaceKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kKeys.Replace(keys, count, type);
}

NiPointer<NiBoolData> NiBoolData::CopyForTimeRange(float begin, float end) const
{
    NiPointer<NiBoolData> copy(new NiBoolData());
    CopyKeysInRangeTo(begin, end, *copy);
    return copy;
}

void NiBoolData::LoadFromStream(NifStream& stream)
{
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_104) {
        NiKeyTrackData::LoadFromStream(stream);
        return;
    }
    // NiKeyTrackData's loader is bypassed here because its Load expects a stored type; Step is
    // supplied instead.
    NiObject::LoadFromStream(stream);
    m_kKeys.LoadWithType(stream, AnimKeyType::Step);
}
