// NiPSysEmitterCtlr: its two interpolators, the stream with the old data block, equality, debug
// strings and cloning. The emission itself is in NiPSysEmitterCtlr_emit.cpp.
#include "engine/particle/NiPSysEmitterCtlr.h"

#include "engine/animation/interpolators/NiBlendBoolInterpolator.h"
#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiBoolInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysEmitterCtlrData.h"

#include <algorithm>

// Manages the two animated inputs of particle emission, a float birth rate in the inherited
// interpolator and a bool active state in a second one held here. The indexed methods map each
// input to its name, interpolator, default pose and blend type, and they must agree on the two
// indices. Loading takes one of two paths: newer streams link the active interpolator directly,
// while older ones link a data block whose keys ResolveLinks moves into freshly made
// interpolators. The names are shared by all controllers and have to be created before they are
// used for lookups.
NI_IMPLEMENT_RTTI(NiPSysEmitterCtlr, NiPSysModifierCtlr);

namespace {

// File-wide rather than per controller, so ReleaseInterpolatorNames takes them away from every
// controller at once.
NiSharedString s_kBirthRateName;
NiSharedString s_kEmitterActiveName;

} // namespace

NiPSysEmitterCtlr::~NiPSysEmitterCtlr() = default;

void NiPSysEmitterCtlr::CreateInterpolatorNames()
{
    s_kBirthRateName = "BirthRate";
    s_kEmitterActiveName = "EmitterActive";
}

void NiPSysEmitterCtlr::ReleaseInterpolatorNames()
{
    s_kBirthRateName.Release();
    s_kEmitterActiveName.Release();
}

void NiPSysEmitterCtlr::Stop()
{
    // Forgets the last emission, so that a later start does not count the stopped period as time
    // to emit for.
    m_fLastEmissionTime = EMISSION_TIME_UNSET;
    NiPSysModifierCtlr::Stop();
}

bool NiPSysEmitterCtlr::AcceptsInterpTarget(NiObjectNET* target) const
{
    return TargetModifierIsKindOf(target, NiPSysEmitter::ms_kRTTI);
}

// --- interpolators ---

uint16_t NiPSysEmitterCtlr::CountInterpolators() const
{
    // Has to match the cases in the switches below; a third input would need an entry in each of
    // them.
    return 2;
}

const char* NiPSysEmitterCtlr::InterpolatorNameAt(uint16_t index) const
{
    switch (index) {
    case BIRTH_RATE_INDEX:
        return s_kBirthRateName.CStr();
    case EMITTER_ACTIVE_INDEX:
        return s_kEmitterActiveName.CStr();
    default:
        return nullptr;
    }
}

// The reverse of InterpolatorNameAt; a name that matches neither input gives INVALID_INDEX.
uint16_t NiPSysEmitterCtlr::FindInterpolatorIndex(const char* name) const
{
    if (s_kBirthRateName.EqualsText(name)) {
        return BIRTH_RATE_INDEX;
    }
    if (s_kEmitterActiveName.EqualsText(name)) {
        return EMITTER_ACTIVE_INDEX;
    }
    return INVALID_INDEX;
}

NiInterpolator* NiPSysEmitterCtlr::InterpolatorAt(uint16_t index) const
{
    switch (index) {
    case BIRTH_RATE_INDEX:
        return m_spInterpolator;
    case EMITTER_ACTIVE_INDEX:
        return m_spActiveInterpolator;
    default:
        return nullptr;
    }
}

// An index other than the two known ones is ignored without notice.
void NiPSysEmitterCtlr::PutInterpolator(NiInterpolator* interpolator, uint16_t index)
{
    if (index == BIRTH_RATE_INDEX) {
        m_spInterpolator = interpolator;
    } else if (index == EMITTER_ACTIVE_INDEX) {
        m_spActiveInterpolator = interpolator;
    }
}

void NiPSysEmitterCtlr::RefreshKeyTimeBounds()
{
    // Under a manager the key times are left as they are.
    if (IsManagerControlled()) {
        return;
    }
    float low = 0.0f;
    float high = 0.0f;
    if (m_spInterpolator) {
        m_spInterpolator->GetKeyTimeRange(low, high);
    }
    if (m_spActiveInterpolator) {
        float begin = 0.0f;
        float end = 0.0f;
        m_spActiveInterpolator->GetKeyTimeRange(begin, end);
        if (m_spInterpolator) {
            // The result covers both ranges: birth-rate keys over 0 to 2 and active keys over 1 to
            // 5 give 0 to 5.
            low = std::min(low, begin);
            high = std::max(high, end);
        } else {
            // Copied instead of merged, because low and high still hold their initial 0 here:
            // active keys over 1 to 5 must give 1 to 5, not 0 to 5. With no interpolator at all
            // the range is 0 to 0.
            low = begin;
            high = end;
        }
    }
    SetKeyTimes(low, high);
}

void NiPSysEmitterCtlr::EnsureInterpolatorKeysAtRange(float begin, float end)
{
    // The base call knows nothing of the active interpolator, which therefore gets the same range
    // separately.
    NiPSysModifierCtlr::EnsureInterpolatorKeysAtRange(begin, end);
    if (m_spActiveInterpolator) {
        m_spActiveInterpolator->EnsureKeysAtRange(begin, end);
    }
}

NiInterpolator* NiPSysEmitterCtlr::MakePoseInterpolator(uint16_t index)
{
    switch (index) {
    case BIRTH_RATE_INDEX:
        // The default poses are a birth rate of 0 and an inactive emitter. MatchPoseToTarget is
        // empty, so they are not adjusted to the target afterwards.
        return new NiFloatInterpolator(0.0f);
    case EMITTER_ACTIVE_INDEX:
        return new NiBoolInterpolator(false);
    default:
        return nullptr;
    }
}

void NiPSysEmitterCtlr::MatchPoseToTarget(NiInterpolator*, uint16_t)
{
}

// The unnamed bool is accepted for the shared signature and has no effect on either blend type.
NiBlendInterpolator* NiPSysEmitterCtlr::MakeBlendInterpolator(uint16_t index, bool managerControlled, bool,
                                                              float weightThreshold, uint8_t arraySize)
{
    switch (index) {
    case BIRTH_RATE_INDEX:
        return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
    case EMITTER_ACTIVE_INDEX:
        return new NiBlendBoolInterpolator(managerControlled, weightThreshold, arraySize);
    default:
        return nullptr;
    }
}

bool NiPSysEmitterCtlr::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const
{
    switch (index) {
    case BIRTH_RATE_INDEX:
        // Both the plain and the blend form are allowed, since MakePoseInterpolator and
        // MakeBlendInterpolator produce one of each for the same index.
        return NiIsKindOf(NiFloatInterpolator::ms_kRTTI, interpolator) ||
               NiIsKindOf(NiBlendFloatInterpolator::ms_kRTTI, interpolator);
    case EMITTER_ACTIVE_INDEX:
        return NiIsKindOf(NiBoolInterpolator::ms_kRTTI, interpolator) ||
               NiIsKindOf(NiBlendBoolInterpolator::ms_kRTTI, interpolator);
    default:
        return false;
    }
}

// --- stream ---

void NiPSysEmitterCtlr::LoadFromStream(NifStream& stream)
{
    NiPSysModifierCtlr::LoadFromStream(stream);
    // Older streams have no active link at this point, only the link to the data block. Reading on
    // would take the wrong bytes, so the method stops and ResolveLinks builds both interpolators
    // later.
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_104) {
        ReadOldDataLink(stream);
        return;
    }
    NiObject* linked = stream.ReadLinkedObject();
    // The kind test must come first, because the cast is valid only for an interpolator. A null
    // link is no error and leaves the controller without an active interpolator.
    if (linked && !(NiIsKindOf(NiInterpolator::ms_kRTTI, linked) &&
                    static_cast<NiInterpolator*>(linked)->SupportsBool())) {
        stream.SetReadError("an emitter controller's active link names an object that is not a bool interpolator.");
        return;
    }
    m_spActiveInterpolator = static_cast<NiInterpolator*>(linked);
}

void NiPSysEmitterCtlr::ResolveLinks(NifStream& stream)
{
    NiPSysModifierCtlr::ResolveLinks(stream);
    auto* data = static_cast<NiPSysEmitterCtlrData*>(ResolveOldDataLink(stream, NiPSysEmitterCtlrData::ms_kRTTI));
    // With no old data block there is nothing to convert, and the interpolators read from the
    // stream stay.
    if (!data) {
        return;
    }
    // The interpolators take the arrays over; the block is left empty and goes with the stream.
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    // Detaching sets count and type as well as returning the keys, so all three must be handed on
    // before the next detach overwrites them.
    AnimKey* keys = data->DetachBirthRateKeys(count, type);
    // Held by its concrete type because ReplaceKeys is needed before it is stored in the more
    // general inherited member.
    NiPointer<NiFloatInterpolator> birthRate = new NiFloatInterpolator();
    birthRate->ReplaceKeys(keys, count, type);
    m_spInterpolator = birthRate;

    keys = data->DetachActiveKeys(count, type);
    // Bool keys go into a data object first, which the new interpolator is then built on.
    NiBoolDataPtr activeData = new NiBoolData();
    activeData->ReplaceKeys(keys, count, type);
    m_spActiveInterpolator = new NiBoolInterpolator(activeData);
}

bool NiPSysEmitterCtlr::RegisterForSave(NifStream& stream)
{
    // A false answer from the base ends the call, so the active interpolator is not registered
    // from here.
    if (!NiPSysModifierCtlr::RegisterForSave(stream)) {
        return false;
    }
    if (m_spActiveInterpolator) {
        m_spActiveInterpolator->RegisterForSave(stream);
    }
    return true;
}

void NiPSysEmitterCtlr::SaveToStream(NifStream& stream)
{
    NiPSysModifierCtlr::SaveToStream(stream);
    // Follows the base data, where LoadFromStream expects the link. The old data block is never
    // written.
    stream.WriteLinkId(m_spActiveInterpolator);
}

// --- equality, debug strings, cloning ---

bool NiPSysEmitterCtlr::IsEqualTo(const NiObject* other) const
{
    // The explicit kind test protects the cast below.
    if (!NiPSysModifierCtlr::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* controller = static_cast<const NiPSysEmitterCtlr*>(other);
    if (!m_spActiveInterpolator || !controller->m_spActiveInterpolator) {
        // Two missing interpolators count as equal, one missing as different. When both exist
        // their contents are compared, not their addresses.
        return !m_spActiveInterpolator && !controller->m_spActiveInterpolator;
    }
    return m_spActiveInterpolator->IsEqualTo(controller->m_spActiveInterpolator);
}

void NiPSysEmitterCtlr::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifierCtlr::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    if (m_spActiveInterpolator) {
        m_spActiveInterpolator->CollectDebugStrings(strings);
    }
}

NiObject* NiPSysEmitterCtlr::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysEmitterCtlr();
    CopyMembers(copy, context);
    if (m_spActiveInterpolator) {
        // The birth-rate interpolator is not handled here, as it belongs to the inherited members
        // that CopyMembers deals with.
        copy->m_spActiveInterpolator = static_cast<NiInterpolator*>(m_spActiveInterpolator->CreateSharedClone(context));
    }
    return copy;
}

void NiPSysEmitterCtlr::CloneFixup(NiCloneContext& context)
{
    NiPSysModifierCtlr::CloneFixup(context);
    if (m_spActiveInterpolator) {
        // Passed on through the original's interpolator, matching CreateClone, which cloned from
        // it with the same kind of context.
        m_spActiveInterpolator->CloneFixup(context);
    }
}
