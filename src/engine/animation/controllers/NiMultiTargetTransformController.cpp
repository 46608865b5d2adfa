/*
 * Plays many blended transforms through one controller, using two parallel arrays in which the
 * same index gives a blend and the object it drives. AllocateChannels must run first, since
 * binding, lookup and updating work only within the allocated count. Update then evaluates the
 * blend of each bound, selectively updated object and applies it to that object. Cloning and
 * loading both begin with unbound channels: CloneFixup binds copies made in the same operation,
 * while loading binds the linked objects and CompleteLoad drops those outside the controller's own
 * subtree.
 */
#include "engine/animation/controllers/NiMultiTargetTransformController.h"

#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"

#include <cfloat>
#include <cstring>

NI_IMPLEMENT_RTTI(NiMultiTargetTransformController, NiInterpController);

namespace {

// True when `object` is `root` or lies below it.
bool IsInSubtree(const NiAVObject* object, const NiAVObject* root)
{
    // The walk starts at the object itself, so the root counts as part of its own subtree. A null
    // root matches nothing, because the loop ends before null is compared.
    for (const NiAVObject* node = object; node; node = node->GetParent()) {
        if (node == root) {
            return true;
        }
    }
    return false;
}

} // namespace

NiMultiTargetTransformController::~NiMultiTargetTransformController()
{
    FreeChannels();
}

void NiMultiTargetTransformController::FreeChannels()
{
    NiDeleteArray(m_pkBlendInterps);  // last element first
    NiDeleteArray(m_ppkTargets);
    // The pointers and the count are reset together, so the object is consistent when
    // AllocateChannels stops early for a count of 0, and a later FreeChannels does not release the
    // arrays twice.
    m_pkBlendInterps = nullptr;
    m_ppkTargets = nullptr;
    m_usNumInterps = 0;
}

void NiMultiTargetTransformController::AllocateChannels(uint16_t count)
{
    // Existing blends and bindings are discarded even when the count is unchanged, so pointers
    // obtained earlier from GetBlendInterpolator are no longer valid.
    FreeChannels();
    m_usNumInterps = count;
    if (count == 0) {
        return;
    }
    m_pkBlendInterps = NiNewArray<NiBlendTransformInterpolator>(count);
    for (uint16_t i = 0; i < count; ++i) {
        m_pkBlendInterps[i].IncRefCount();  // never freed through a reference: the array owns it
    }
    // Channels have to start as null: AddTarget takes null as a free channel, and the loops over
    // targets skip it.
    m_ppkTargets = NiNewArray<NiAVObject*>(count);
}

NiAVObject* NiMultiTargetTransformController::GetChannelTarget(uint16_t channel) const
{
    return channel < m_usNumInterps ? m_ppkTargets[channel] : nullptr;
}

bool NiMultiTargetTransformController::SetChannelTarget(uint16_t channel, NiAVObject* object)
{
    if (channel >= m_usNumInterps) {
        return false;
    }
    // An existing binding is replaced without a check. Unlike AddTarget, this does not set the
    // object's selective-transform flag.
    m_ppkTargets[channel] = object;
    return true;
}

NiBlendTransformInterpolator* NiMultiTargetTransformController::GetBlendInterpolator(uint16_t channel) const
{
    return channel < m_usNumInterps ? &m_pkBlendInterps[channel] : nullptr;
}

uint16_t NiMultiTargetTransformController::AddTarget(NiAVObject* node)
{
    if (!node) {
        return INVALID_INDEX;
    }
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        // Takes the lowest free channel, so with channels bound as A, null, C the new node gets
        // index 1. Nodes already bound are not looked for: adding one twice uses two channels, and
        // a caller that wants one must ask FindTarget first.
        if (!m_ppkTargets[i]) {
            m_ppkTargets[i] = node;
            node->SetFlags(static_cast<uint16_t>(node->GetFlags() | NiAVObject::SELECTIVE_XFORMS_OVERRIDE_MASK));
            return i;
        }
    }
    return INVALID_INDEX;
}

uint16_t NiMultiTargetTransformController::FindTarget(const NiAVObject* node) const
{
    // The test on node is needed because unbound channels hold null; without it, a search for null
    // would return the first free channel.
    for (uint16_t i = 0; node && i < m_usNumInterps; ++i) {
        if (m_ppkTargets[i] == node) {
            return i;
        }
    }
    return INVALID_INDEX;
}

// --- update ---

void NiMultiTargetTransformController::Update(float time)
{
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        NiAVObject* target = m_ppkTargets[i];
        if (!target || !target->GetSelectiveUpdate()) {
            continue;
        }
        NiQuatTransform value;
        // A blend that yields no value leaves the object's local transform as it was, rather than
        // resetting it to a default.
        if (m_pkBlendInterps[i].UpdateTransform(time, target, value)) {
            value.ApplyToLocalTransform(*target);
        }
    }
}

bool NiMultiTargetTransformController::AcceptsTarget(NiObjectNET* target) const
{
    return NiTransformController::IsTransformTarget(target);
}

void NiMultiTargetTransformController::OnTargetDestroyed()
{
    NiInterpController::OnTargetDestroyed();
    // Only the bindings are cleared. The channel count and the blends stay, so indices and blend
    // pointers held elsewhere remain valid.
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        m_ppkTargets[i] = nullptr;
    }
}

// --- interpolator queries ---

uint16_t NiMultiTargetTransformController::CountInterpolators() const
{
    return m_usNumInterps;
}

const char* NiMultiTargetTransformController::InterpolatorNameAt(uint16_t index) const
{
    const NiAVObject* target = GetChannelTarget(index);
    return target ? static_cast<const char*>(target->GetName()) : nullptr;
}

uint16_t NiMultiTargetTransformController::FindInterpolatorIndex(const char* name) const
{
    if (!name) {
        return INVALID_INDEX;
    }
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        const NiAVObject* target = m_ppkTargets[i];
        // The name may be null even for a bound object, and strcmp must not be given null; such
        // channels simply never match.
        const char* targetName = target ? static_cast<const char*>(target->GetName()) : nullptr;
        if (targetName && std::strcmp(targetName, name) == 0) {
            return i;
        }
    }
    return INVALID_INDEX;
}

NiInterpolator* NiMultiTargetTransformController::InterpolatorAt(uint16_t index) const
{
    return GetBlendInterpolator(index);
}

// Deliberately empty: the blends are elements of the controller's own array, so another
// interpolator cannot take the place of one.
void NiMultiTargetTransformController::PutInterpolator(NiInterpolator*, uint16_t)
{
}

void NiMultiTargetTransformController::RefreshKeyTimeBounds()
{
    if (IsManagerControlled()) {
        return;
    }
    // The limits start reversed so that the first channel replaces both. Ranges of 0.5 to 2 and 0
    // to 1.5 give 0 to 2.
    float low = FLT_MAX;
    float high = -FLT_MAX;
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        float begin = 0.0f;
        float end = 0.0f;
        m_pkBlendInterps[i].GetKeyTimeRange(begin, end);
        low = begin < low ? begin : low;
        high = end > high ? end : high;
    }
    // Without channels the loop never runs, and the reversed starting limits would otherwise be
    // stored as key times.
    if (m_usNumInterps == 0) {
        low = 0.0f;
        high = 0.0f;
    }
    SetKeyTimes(low, high);
}

NiInterpolator* NiMultiTargetTransformController::MakePoseInterpolator(uint16_t index)
{
    const NiAVObject* target = GetChannelTarget(index);
    // Each call allocates a new interpolator, which the caller has to take over. It holds the pose
    // of this moment and does not follow the object afterwards.
    return target ? new NiTransformInterpolator(NiQuatTransform::FromLocalTransform(*target)) : nullptr;
}

void NiMultiTargetTransformController::MatchPoseToTarget(NiInterpolator*, uint16_t)
{
}

// Only the index matters; the other settings are ignored because the blend already exists. An
// index outside the channels gives null.
NiBlendInterpolator* NiMultiTargetTransformController::MakeBlendInterpolator(uint16_t index, bool, bool, float,
                                                                             uint8_t)
{
    return GetBlendInterpolator(index);
}

void NiMultiTargetTransformController::EnsureInterpolatorKeysAtRange(float begin, float end)
{
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        m_pkBlendInterps[i].EnsureKeysAtRange(begin, end);
    }
}

// The index plays no part, since every channel holds the same kind of blend; null is refused.
bool NiMultiTargetTransformController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    return interpolator && interpolator->SupportsTransform();
}

// --- object operations ---

NiObject* NiMultiTargetTransformController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiMultiTargetTransformController();
    CopyMembers(copy, context);
    // The copy's blends must exist before CopyInto can fill them. Its targets stay null for now,
    // because the copies of the driven objects may not have been made yet.
    copy->AllocateChannels(m_usNumInterps);
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        m_pkBlendInterps[i].CopyInto(copy->m_pkBlendInterps[i], context);
    }
    return copy;
}

void NiMultiTargetTransformController::CloneFixup(NiCloneContext& context)
{
    NiInterpController::CloneFixup(context);
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        // The embedded blends are fixed up through this loop because the controller holds them by
        // value and not as separately linked objects.
        m_pkBlendInterps[i].CloneFixup(context);
    }
    auto* copy = NiTypeCastTo<NiMultiTargetTransformController>(context.FindClone(this));
    // Both arrays are indexed with this controller's count below, so a copy whose channel count
    // differs is left alone, as is the case where no separate copy exists.
    if (!copy || copy == this || copy->m_usNumInterps != m_usNumInterps) {
        return;
    }
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        // Only a target copied in the same operation: the copy never points into the source's scene.
        copy->m_ppkTargets[i] = m_ppkTargets[i] ? NiTypeCastTo<NiAVObject>(context.FindClone(m_ppkTargets[i])) : nullptr;
    }
}

void NiMultiTargetTransformController::LoadFromStream(NifStream& stream)
{
    NiInterpController::LoadFromStream(stream);
    uint16_t count = 0;
    stream.Read(count);
    // Each channel takes one four-byte link, so 10 channels need 40 more bytes. Checking this
    // before allocating keeps a damaged count from creating blends for links the file cannot
    // contain.
    if (stream.HasReadError() || !stream.CheckCount(count, sizeof(int32_t))) {
        return;
    }
    AllocateChannels(count);
    for (uint16_t i = 0; i < count && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.ReadLinkedObject();
        // A null link is allowed and leaves the channel unbound. The kind test is what makes the
        // static_cast below valid; after an error the remaining channels stay null.
        if (linked && !NiIsKindOf(NiAVObject::ms_kRTTI, linked)) {
            stream.SetReadError("a multi-target controller's target is not a scene object.");
            return;
        }
        m_ppkTargets[i] = static_cast<NiAVObject*>(linked);
    }
}

void NiMultiTargetTransformController::CompleteLoad(NifStream& stream)
{
    NiInterpController::CompleteLoad(stream);
    // The targets are not counted: only objects that the controller's own target (which holds the
    // controller) keeps alive may stay bound. Anything else the load may free when it ends.
    const auto* root = NiTypeCastTo<NiAVObject>(GetTarget());
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        // With no target of its own, or one that is not a scene object, root is null and every
        // channel is unbound.
        if (m_ppkTargets[i] && !IsInSubtree(m_ppkTargets[i], root)) {
            m_ppkTargets[i] = nullptr;
        }
    }
}

void NiMultiTargetTransformController::SaveToStream(NifStream& stream)
{
    NiInterpController::SaveToStream(stream);
    stream.Write(m_usNumInterps);
    // Unbound channels are written too, so each target returns to the same index on loading.
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        stream.WriteLinkId(m_ppkTargets[i]);
    }
}

bool NiMultiTargetTransformController::IsEqualTo(const NiObject* other) const
{
    if (m_bComparing) {
        return true;  // this comparison is already under way further up
    }
    if (!NiInterpController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiMultiTargetTransformController>(const_cast<NiObject*>(other));
    if (!controller || controller->m_usNumInterps != m_usNumInterps) {
        return false;
    }
    // The flag is raised only after the early returns, and the loop ends through its condition
    // instead of returning, so the reset below is always reached. If it stayed set, every later
    // comparison would report equality.
    m_bComparing = true;
    bool equal = true;
    for (uint16_t i = 0; i < m_usNumInterps && equal; ++i) {
        const NiAVObject* mine = m_ppkTargets[i];
        const NiAVObject* theirs = controller->m_ppkTargets[i];
        // Two unbound channels match, and a bound one never matches an unbound one. Bound targets
        // are compared by content, so controllers in two separate but equal scenes can be equal.
        // The blends are not compared.
        equal = (!mine || !theirs) ? (!mine && !theirs) : mine->IsEqualTo(theirs);
    }
    m_bComparing = false;
    return equal;
}

void NiMultiTargetTransformController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_usNumInterps", m_usNumInterps));
    for (uint16_t i = 0; i < m_usNumInterps; ++i) {
        if (m_ppkTargets[i]) {
            // The label has room for the largest index: six letters, five digits and the
            // terminator take 12 bytes. Unbound channels are skipped but keep their number, so
            // Target0 may be followed by Target2.
            char label[16];
            SafeFormat(label, sizeof(label), "Target%d", static_cast<int>(i));
            strings.Add(DebugStringPointer(label, m_ppkTargets[i]));
        }
    }
}
