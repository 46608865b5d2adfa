/*
 * Gives each live particle a colour by looking up its normalised age in a set of colour keys.
 * SetColorData caches the time range of the keys, and Update clamps to that range before it asks
 * for a value. Cloning and loading both go through SetColorData, so the cached times always belong
 * to the data held.
 */
#include "engine/particle/NiPSysColorModifier.h"

#include "engine/animation/keys/ColorKey.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"

NI_IMPLEMENT_RTTI(NiPSysColorModifier, NiPSysModifier);

NiPSysColorModifier::~NiPSysColorModifier() = default;

// The keys must be in time order, as the first and last are taken for the range. The times are
// read only here, so after a change to the keys of the same data this has to be called again.
void NiPSysColorModifier::SetColorData(NiColorData* data)
{
    m_spColorData = data;
    m_fFirstKeyTime = 0.0f;
    m_fLastKeyTime = 0.0f;
    if (data && data->GetNumKeys() > 0) {
        m_fFirstKeyTime = GetKeyAt(data->GetKeys(), 0, data->GetKeyStride())->m_fTime;
        m_fLastKeyTime = GetKeyAt(data->GetKeys(), data->GetNumKeys() - 1, data->GetKeyStride())->m_fTime;
    }
}

void NiPSysColorModifier::Update(float, NiPSysData* data)
{
    NiColorRGBA* colors = data->GetColors();
    if (!colors || !m_spColorData) {
        return;
    }
    uint32_t count = 0;
    AnimKeyType type{};
    uint8_t stride = 0;
    const AnimKey* keys = m_spColorData->KeyArrayView(count, type, stride);
    const NiParticleInfo* infos = data->GetParticleInfo();
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        const NiParticleInfo& info = infos[i];
        // Age 1 of a life span of 4 gives 0.25. The test also keeps a life span of 0 from becoming
        // a divisor.
        float x = info.m_fLifeSpan > 0.0f ? info.m_fAge / info.m_fLifeSpan : m_fLastKeyTime;
        // Written as a negation so that a NaN, for which every comparison is false, also ends up
        // at the first key's time.
        if (!(x > m_fFirstKeyTime)) {
            x = m_fFirstKeyTime;
        }
        if (x > m_fLastKeyTime) {
            x = m_fLastKeyTime;
        }
        // The search starts afresh for each particle, since neighbours in the array need not be
        // close in age.
        uint32_t hint = 0;
        colors[i] = ColorKey::KeyValueAtWithHint(x, keys, type, count, hint, stride);
    }
}

NiObject* NiPSysColorModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysColorModifier();
    CopyMembers(copy, context);
    // The copy shares the key data; the setter fills in its cached times as well.
    copy->SetColorData(m_spColorData);
    return copy;
}

void NiPSysColorModifier::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    stream.ReadLinkId();
}

void NiPSysColorModifier::ResolveLinks(NifStream& stream)
{
    NiPSysModifier::ResolveLinks(stream);
    NiObject* linked = stream.GetNextLinkedObject();
    if (linked && !NiIsKindOf(NiColorData::ms_kRTTI, linked)) {
        stream.SetReadError("a colour modifier links data that are not colour data.");
        return;
    }
    // A missing link arrives as null, which leaves the modifier without data and Update without
    // effect.
    SetColorData(static_cast<NiColorData*>(linked));
}

bool NiPSysColorModifier::RegisterForSave(NifStream& stream)
{
    if (!NiPSysModifier::RegisterForSave(stream)) {
        return false;
    }
    if (m_spColorData) {
        // The data are registered along with the modifier because SaveToStream writes only a link
        // to them.
        m_spColorData->RegisterForSave(stream);
    }
    return true;
}

void NiPSysColorModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.WriteLinkId(m_spColorData);
}

bool NiPSysColorModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    const auto* modifier = static_cast<const NiPSysColorModifier*>(other);
    if (!m_spColorData || !modifier->m_spColorData) {
        return !m_spColorData && !modifier->m_spColorData;
    }
    return m_spColorData->IsEqualTo(modifier->m_spColorData);
}

void NiPSysColorModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    if (m_spColorData) {
        m_spColorData->CollectDebugStrings(strings);
    }
}
