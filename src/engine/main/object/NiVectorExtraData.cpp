/*
 * Carries four floats through cloning, streaming, comparison and debug output. Load and save both
 * run the NiExtraData part first and then move the four components in one array call, so the two
 * must stay in step or a saved block no longer reads back.
 */
#include "engine/main/object/NiVectorExtraData.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"

NI_IMPLEMENT_RTTI(NiVectorExtraData, NiExtraData);

void NiVectorExtraData::SetValue(float x, float y, float z, float w)
{
    m_afVector[0] = x;
    m_afVector[1] = y;
    m_afVector[2] = z;
    m_afVector[3] = w;
}

NiObject* NiVectorExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiVectorExtraData();
    CopyMembers(copy, context);
    copy->SetValue(m_afVector[0], m_afVector[1], m_afVector[2], m_afVector[3]);
    return copy;
}

void NiVectorExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    stream.ReadArray(m_afVector, 4);
}

void NiVectorExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    stream.WriteArray(m_afVector, 4);
}

bool NiVectorExtraData::IsEqualTo(const NiObject* other) const
{
    // The kind test has to come before the unchecked static_cast. Only the components are
    // compared, not the base members, and a NaN component makes even identical objects unequal.
    if (!NiIsExactKind(ms_kRTTI, other)) {
        return false;
    }
    const auto* data = static_cast<const NiVectorExtraData*>(other);
    for (int i = 0; i < 4; ++i) {
        if (data->m_afVector[i] != m_afVector[i]) {
            return false;
        }
    }
    return true;
}

void NiVectorExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    // The fixed text takes 14 characters and the terminator one, which leaves 40, or 10 per
    // component: "-12345.678" just fits.
    constexpr size_t size = 55;
    auto* line = static_cast<char*>(NiMemAlloc(size));
    SafeFormat(line, size, "Vector = (%5.3f,%5.3f,%5.3f,%5.3f)", m_afVector[0], m_afVector[1], m_afVector[2],
               m_afVector[3]);
    strings.Add(line);
}
