// NiCollisionData: the NIF block, equality and debug lines.
#include "engine/collision/NiCollisionData.h"

#include "engine/collision/NiBoundingVolume.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

namespace {

// Files before this version number the collision modes 0, 1, 2, 3 (and 4 for the engine bound).
constexpr uint32_t NIF_VERSION_20_3_0_5 = NifPackVersion(20, 3, 0, 5);

// Mode 3 and any number without a case fall through to NOTEST, so an unknown stored mode switches
// testing off instead of leaving a value outside the enum. A stored 1, for example, comes back as
// USE_TRI.
uint32_t TranslateOldCollisionMode(uint32_t stored)
{
    switch (stored) {
    case 0:
        return NiCollisionData::USE_OBB;
    case 1:
        return NiCollisionData::USE_TRI;
    case 2:
        return NiCollisionData::USE_ABV;
    case 4:
        return NiCollisionData::USE_NIBOUND;
    default:
        return NiCollisionData::NOTEST;
    }
}

} // namespace

// Reads the fields in the order SaveToStream writes them: base block, propagation mode, collision
// mode, one flag byte, then the volume if flagged. The stream is read by position, so a change to
// one method needs the same change in the other.
void NiCollisionData::LoadFromStream(NifStream& stream)
{
    NiCollisionObject::LoadFromStream(stream);
    stream.Read(m_ePropagationMode);
    stream.Read(m_eCollisionMode);
    // The translation has to stay behind this version test. A newer file already holds the enum's
    // own values, and mapping those again would turn them into other modes.
    if (stream.GetFileVersion() < NIF_VERSION_20_3_0_5) {
        m_eCollisionMode = TranslateOldCollisionMode(m_eCollisionMode);
    }
    uint8_t hasVolume = 0;
    stream.Read(hasVolume);
    if (hasVolume != 0) {
        // A kind no volume class has gives none; a malformed union fails the load (the reader says so).
        SetModelSpaceABV(NiBoundingVolume::CreateFromStream(stream));
    }
}

void NiCollisionData::SaveToStream(NifStream& stream)
{
    NiCollisionObject::SaveToStream(stream);
    stream.Write(m_ePropagationMode);
    stream.Write(m_eCollisionMode);
    // The flag byte is written even without a volume, because the loader reads it unconditionally
    // to decide whether a volume follows.
    stream.Write(static_cast<uint8_t>(m_pkModelABV ? 1 : 0));
    if (m_pkModelABV) {
        m_pkModelABV->SaveToStream(stream);
    }
}

// The velocities take no part in the comparison, nor are they written to the stream, so an object
// that was saved and read back can equal its source while moving differently.
bool NiCollisionData::IsEqualTo(const NiObject* other) const
{
    // The kind test must pass before the cast below, which is unchecked.
    if (!NiCollisionObject::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* data = static_cast<const NiCollisionData*>(other);
    if (m_eCollisionMode != data->m_eCollisionMode || m_ePropagationMode != data->m_ePropagationMode) {
        return false;
    }
    // With at least one volume absent, the two are equal only if both are absent. This also keeps
    // the dereferences below away from null.
    if (!m_pkModelABV || !data->m_pkModelABV) {
        return !m_pkModelABV && !data->m_pkModelABV;
    }
    // Comparing the kinds alone would call a damaged volume (another radius, say) equal.
    return m_pkModelABV->GetType() == data->m_pkModelABV->GetType() && m_pkModelABV->IsEqual(*data->m_pkModelABV);
}

void NiCollisionData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiCollisionObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    AddViewerStrings(strings);
}

void NiCollisionData::AddViewerStrings(NiDebugStringList& strings) const
{
    strings.Add(DebugStringText("m_ePropagationMode", GetPropagationModeLabel(m_ePropagationMode)));
    strings.Add(DebugStringText("m_eCollisionMode", GetCollisionModeLabel(m_eCollisionMode)));
    if (m_pkModelABV) {
        m_pkModelABV->AddViewerStrings("m_pkModelABV->Type", strings);
    }
    strings.Add(m_kLocalVelocity.DebugString("m_kLocalVelocity"));
    strings.Add(m_kWorldVelocity.DebugString("m_kWorldVelocity"));
}
