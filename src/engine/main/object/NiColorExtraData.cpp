/*
 * Stores four colour floats beside the inherited name and clones, streams, compares and prints
 * them. Each override except the comparison lets the base class or CopyMembers deal with the name
 * first.
 */
#include "engine/main/object/NiColorExtraData.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"

NI_IMPLEMENT_RTTI(NiColorExtraData, NiExtraData);

void NiColorExtraData::SetValue(float r, float g, float b, float a)
{
    m_afColor[0] = r;
    m_afColor[1] = g;
    m_afColor[2] = b;
    m_afColor[3] = a;
}

NiObject* NiColorExtraData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiColorExtraData();
    CopyMembers(copy, context);
    copy->SetValue(m_afColor[0], m_afColor[1], m_afColor[2], m_afColor[3]);
    return copy;
}

void NiColorExtraData::LoadFromStream(NifStream& stream)
{
    NiExtraData::LoadFromStream(stream);
    // The order r, g, b, a must match SaveToStream, as the floats carry no tags.
    stream.ReadArray(m_afColor, 4);
}

void NiColorExtraData::SaveToStream(NifStream& stream)
{
    NiExtraData::SaveToStream(stream);
    stream.WriteArray(m_afColor, 4);
}

bool NiColorExtraData::IsEqualTo(const NiObject* other) const
{
    // Guards the cast below; the base comparison is not called, so two colours with different
    // names can be equal.
    if (!NiIsExactKind(ms_kRTTI, other)) {
        return false;
    }
    const auto* data = static_cast<const NiColorExtraData*>(other);
    for (int i = 0; i < 4; ++i) {
        // Exact float comparison: 0 equals -0, and a NaN component makes the objects unequal, even
        // an object to itself.
        if (data->m_afColor[i] != m_afColor[i]) {
            return false;
        }
    }
    return true;
}

void NiColorExtraData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    // Four floats of at most 47 characters each in %5.3f, the label and the punctuation.
    constexpr size_t size = 5 + 4 + 4 * 48 + 6;
    // The size comes to 5 + 4 + 192 + 6 = 207 bytes. The default colour prints as "Color =
    // (0.000,0.000,0.000,1.000)".
    auto* line = static_cast<char*>(NiMemAlloc(size));
    SafeFormat(line, size, "%s = (%5.3f,%5.3f,%5.3f,%5.3f)", "Color", m_afColor[0], m_afColor[1], m_afColor[2],
               m_afColor[3]);
    strings.Add(line);
}
