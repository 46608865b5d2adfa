/*
 * Blends the vertices of a geometry from a set of weighted morph targets. Update only notes that a
 * morph is due; the work happens in OnPreDraw, which refreshes the weights from the interpolators,
 * sums the weighted targets into the model data's vertices and marks them as changed. The morph
 * data holds the target shapes, and m_kTargets runs parallel to it with one interpolator and one
 * weight per target, so attaching, loading and cloning all have to size that list from the morph
 * data. Loading accepts three layouts that differ in where weights and interpolators are stored,
 * and saving writes the newest.
 */
#include "engine/animation/controllers/NiGeomMorpherController.h"

#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/math/NiBound.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <algorithm>
#include <cfloat>

NI_IMPLEMENT_RTTI(NiGeomMorpherController, NiInterpController);

NiGeomMorpherController::~NiGeomMorpherController() = default;

void NiGeomMorpherController::AttachMorphData(NiMorphData* data, bool updateBound)
{
    m_spMorphBlock = data;
    // Clearing before the resize throws away the old entries, so weights and interpolators set for
    // the previous data do not carry over. Attach first, then fill in the targets.
    m_kTargets.clear();
    m_kTargets.resize(data ? data->GetNumTargets() : 0);
    if (updateBound) {
        UpdateTargetBound();
    }
}

float NiGeomMorpherController::GetWeight(uint16_t index) const
{
    return index < m_kTargets.size() ? m_kTargets[index].m_fWeight : 0.0f;
}

void NiGeomMorpherController::SetWeight(uint16_t index, float weight)
{
    if (index < m_kTargets.size()) {
        m_kTargets[index].m_fWeight = weight;
    }
}

NiGeometry* NiGeomMorpherController::GetGeometry() const
{
    return NiTypeCastTo<NiGeometry>(GetTarget());
}

NiPoint3* NiGeomMorpherController::GetTargetVertices() const
{
    const NiGeometry* geometry = GetGeometry();
    const NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    return data ? data->GetVertices() : nullptr;
}

// Gives the geometry a bound that encloses the bounds of all morph targets, so it need not be
// recomputed each time the weights move. If geometry data, morph data or vertices are missing, the
// present bound stays.
void NiGeomMorpherController::UpdateTargetBound()
{
    NiGeometry* geometry = GetGeometry();
    NiGeometryData* geometryData = geometry ? geometry->GetModelData() : nullptr;
    if (!geometryData || !m_spMorphBlock) {
        return;
    }
    const NiMorphData& morph = *m_spMorphBlock;
    const uint32_t vertices = morph.GetNumVertsPerTarget();
    // ComputeFromData takes the count as an int, so a larger one is turned away before the cast
    // below could make it negative.
    if (morph.GetNumTargets() == 0 || vertices == 0 || vertices > INT32_MAX) {
        return;
    }
    NiBound bound;
    for (uint32_t i = 0; i < morph.GetNumTargets(); ++i) {
        NiBound targetBound;
        targetBound.ComputeFromData(static_cast<int>(vertices), morph.GetTargetVerts(i));
        // The first target's bound replaces the default one, which therefore never takes part in
        // the merge.
        if (i == 0) {
            bound = targetBound;
        } else {
            bound.Merge(targetBound);
        }
    }
    geometryData->SetBound(bound);
}

void NiGeomMorpherController::Update(float time)
{
    if (!m_spMorphBlock) {
        return;
    }
    if (IsManagerControlled()) {
        // Under a manager the controller's own clock does not apply: the weights are later asked
        // for with NO_TIME, and a morph is requested on every update.
        m_fLastScaledTime = NiInterpolator::NO_TIME;
        m_bMorphPending = true;
        return;
    }
    // SkipUpdate also takes the new scaled time, so it runs whatever the flag says.
    if (!SkipUpdate(time) || m_bUpdateEveryTime) {
        m_bMorphPending = true;
    }
}

void NiGeomMorpherController::SetTarget(NiObjectNET* target)
{
    // An object that is not a geometry is stored as no target at all, which is what lets the later
    // steps rely on GetGeometry.
    NiInterpController::SetTarget(NiIsKindOf(NiGeometry::ms_kRTTI, target) ? target : nullptr);
    if (m_spMorphBlock) {
        // Runs after the base call because the bound is written to the newly set target.
        UpdateTargetBound();
    }
}

bool NiGeomMorpherController::ChangesVertices() const
{
    return true;
}

// Refreshes the weights at the last scaled time. The morph data is used without a null test, so
// the caller checks it first, as OnPreDraw does.
void NiGeomMorpherController::EvaluateWeights()
{
    const bool relative = m_spMorphBlock->GetRelativeTargets();
    for (size_t i = 0; i < m_kTargets.size(); ++i) {
        WeightedTarget& target = m_kTargets[i];
        // With relative targets, target 0 is the base shape and the others are offsets from it, so
        // its weight is fixed at 1 and its interpolator is not asked.
        if (relative && i == 0) {
            target.m_fWeight = 1.0f;
            continue;
        }
        float value = 0.0f;
        // A target without an interpolator, or whose interpolator gives no value, keeps its
        // weight; this is how a weight from SetWeight or the stream stays in force.
        if (target.m_spInterpolator && target.m_spInterpolator->UpdateFloat(GetLastScaledTime(), GetTarget(), value)) {
            target.m_fWeight = value;
        }
    }
}

// Carries out the morph that Update requested, at most once per request however often the geometry
// is drawn.
void NiGeomMorpherController::OnPreDraw()
{
    NiGeometry* geometry = GetGeometry();
    if (!geometry || !m_bMorphPending || !m_spMorphBlock) {
        return;
    }
    // Cleared before the checks below, so a shape that cannot be morphed is not tried again until
    // the next request.
    m_bMorphPending = false;
    NiGeometryData* data = geometry->GetModelData();
    NiPoint3* vertices = data ? data->GetVertices() : nullptr;
    const uint32_t count = data ? data->GetVertexCount() : 0;
    // Missing geometry data also ends here, since vertices is then null. The sizes need not match:
    // 80 vertices can use targets of 100, but 100 vertices would read past targets of 80.
    if (!vertices || count > m_spMorphBlock->GetNumVertsPerTarget()) {
        return;  // the targets cannot cover every vertex: leave the shape as it is
    }
    EvaluateWeights();

    // The loop below only adds, so last frame's result must go first. For example, a relative base
    // x of 10 with weight 1 and an offset of 4 with weight 0.5 give 0 + 10 + 2 = 12.
    std::fill(vertices, vertices + count, NiPoint3(0.0f, 0.0f, 0.0f));
    const size_t targets = std::min<size_t>(m_kTargets.size(), m_spMorphBlock->GetNumTargets());
    for (size_t i = 0; i < targets; ++i) {
        const float weight = m_kTargets[i].m_fWeight;
        // Weights this close to zero on either side are skipped to save a pass over all vertices;
        // larger negative weights do count.
        if (weight < MIN_WEIGHT && weight > -MIN_WEIGHT) {
            continue;
        }
        const NiPoint3* source = m_spMorphBlock->GetTargetVerts(static_cast<uint32_t>(i));
        for (uint32_t k = 0; k < count; ++k) {
            vertices[k].x += weight * source[k].x;
            vertices[k].y += weight * source[k].y;
            vertices[k].z += weight * source[k].z;
        }
    }
    // Announces the new positions only after the last target has been added.
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    if ((m_usMorphFlags & UPDATE_NORMALS_MASK) && data->GetNormals()) {
        // Normals are derived from the blended vertices, so this has to follow the sum. It is done
        // only when the flags ask for it and the geometry has normals.
        data->CalculateNormals();
    }
}

bool NiGeomMorpherController::AcceptsTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiGeometry::ms_kRTTI, target);
}

uint16_t NiGeomMorpherController::CountInterpolators() const
{
    // Interpolator indices are 16 bits wide, so 70000 targets would be reported as 65535 instead
    // of wrapping to 4464.
    return m_spMorphBlock ? static_cast<uint16_t>(std::min<uint32_t>(m_spMorphBlock->GetNumTargets(), 0xFFFF)) : 0;
}

const char* NiGeomMorpherController::InterpolatorNameAt(uint16_t index) const
{
    return m_spMorphBlock ? m_spMorphBlock->GetTargetName(index).CStr() : nullptr;
}

uint16_t NiGeomMorpherController::FindInterpolatorIndex(const char* name) const
{
    if (!name || !m_spMorphBlock) {
        return INVALID_INDEX;
    }
    const uint16_t count = CountInterpolators();
    for (uint16_t i = 0; i < count; ++i) {
        // The lowest index wins when two targets share a name.
        if (m_spMorphBlock->GetTargetName(i).EqualsText(name)) {
            return i;
        }
    }
    return INVALID_INDEX;
}

NiInterpolator* NiGeomMorpherController::InterpolatorAt(uint16_t index) const
{
    return index < m_kTargets.size() ? m_kTargets[index].m_spInterpolator : nullptr;
}

void NiGeomMorpherController::PutInterpolator(NiInterpolator* interpolator, uint16_t index)
{
    if (index < m_kTargets.size()) {
        m_kTargets[index].m_spInterpolator = interpolator;
    }
}

void NiGeomMorpherController::RefreshKeyTimeBounds()
{
    // A managed controller's key times are left as they are.
    if (IsManagerControlled()) {
        return;
    }
    // The limits start inverted so that the first range replaces both: ranges 0 to 2 and 1 to 5
    // end as 0 to 5.
    float low = FLT_MAX;
    float high = -FLT_MAX;
    for (const WeightedTarget& target : m_kTargets) {
        if (!target.m_spInterpolator) {
            continue;
        }
        float begin = 0.0f;
        float end = 0.0f;
        target.m_spInterpolator->GetKeyTimeRange(begin, end);
        low = std::min(low, begin);
        high = std::max(high, end);
    }
    if (low == FLT_MAX && high == -FLT_MAX) {
        low = 0.0f;  // no interpolator reported keys: an empty range, not an inverted one
        high = 0.0f;
    }
    SetKeyTimes(low, high);
}

NiInterpolator* NiGeomMorpherController::MakePoseInterpolator(uint16_t index)
{
    // The pose is the stored weight, not something measured from the vertices; an index beyond the
    // targets gives 0.
    return new NiFloatInterpolator(GetWeight(index));
}

void NiGeomMorpherController::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index)
{
    if (auto* floatInterpolator = NiTypeCastTo<NiFloatInterpolator>(interpolator)) {
        floatInterpolator->SetConstantValue(GetWeight(index));
    }
}

NiBlendInterpolator* NiGeomMorpherController::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                    float weightThreshold, uint8_t arraySize)
{
    return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

void NiGeomMorpherController::EnsureInterpolatorKeysAtRange(float begin, float end)
{
    for (WeightedTarget& target : m_kTargets) {
        if (target.m_spInterpolator) {
            target.m_spInterpolator->EnsureKeysAtRange(begin, end);
        }
    }
}

bool NiGeomMorpherController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    return interpolator && interpolator->SupportsFloat();
}

NiObject* NiGeomMorpherController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiGeomMorpherController();
    CopyMembers(copy, context);
    copy->m_usMorphFlags = m_usMorphFlags;
    copy->m_bUpdateEveryTime = m_bUpdateEveryTime;
    if (m_spMorphBlock) {
        // The copy shares the morph data and does not duplicate it. This call also sizes the
        // copy's target list, so it must come before the loop that fills it. The bound is
        // refreshed only if CopyMembers gave the copy a target.
        copy->AttachMorphData(m_spMorphBlock, copy->GetTarget() != nullptr);
    }
    // Without morph data the copy's list is empty and nothing is carried over.
    const size_t count = std::min(m_kTargets.size(), copy->m_kTargets.size());
    for (size_t i = 0; i < count; ++i) {
        const WeightedTarget& source = m_kTargets[i];
        if (source.m_spInterpolator) {
            copy->m_kTargets[i].m_spInterpolator =
                static_cast<NiInterpolator*>(source.m_spInterpolator->CreateSharedClone(context));
        }
        copy->m_kTargets[i].m_fWeight = source.m_fWeight;
    }
    return copy;
}

void NiGeomMorpherController::CloneFixup(NiCloneContext& context)
{
    NiInterpController::CloneFixup(context);
    for (WeightedTarget& target : m_kTargets) {
        if (target.m_spInterpolator) {
            // The interpolators are held by this class alone, so the base call cannot reach them
            // and the fixup is passed on here.
            target.m_spInterpolator->CloneFixup(context);
        }
    }
}

void NiGeomMorpherController::LoadFromStream(NifStream& stream)
{
    NiInterpController::LoadFromStream(stream);
    stream.Read(m_usMorphFlags);
    // Only the id is taken here; ResolveLinks fetches the object, and must ask for its links in
    // the order they were read.
    stream.ReadLinkId();  // the morph data
    stream.Read(m_bUpdateEveryTime);
    const uint32_t version = stream.GetFileVersion();
    if (version >= NIF_VERSION_10_1_0_104 && version <= NiMorphData::LAST_LEGACY_WEIGHT_VERSION) {
        stream.ReadLinkIdArray();  // the interpolators, resolved in the link step
        return;
    }
    if (version <= NiMorphData::LAST_LEGACY_WEIGHT_VERSION) {
        return;
    }
    uint32_t count = 0;
    if (!stream.ReadCount(count, 8)) {
        return;
    }
    m_kTargets.resize(count);
    for (WeightedTarget& target : m_kTargets) {
        NiObject* linked = stream.ReadLinkedObject();
        // The type is tested before the static_cast below, which checks nothing itself. An empty
        // link is accepted as a target without an interpolator.
        if (linked && !NiIsKindOf(NiInterpolator::ms_kRTTI, linked)) {
            stream.SetReadError("a morph controller's interpolator link names an object that is not an interpolator.");
            return;
        }
        target.m_spInterpolator = static_cast<NiInterpolator*>(linked);
        stream.Read(target.m_fWeight);
    }
}

// Connects the morph data and brings m_kTargets to one entry per target. The data must be resolved
// first, because the count, the old weights and the oldest interpolators all come from it.
void NiGeomMorpherController::ResolveLinks(NifStream& stream)
{
    NiInterpController::ResolveLinks(stream);
    NiObject* linked = stream.GetNextLinkedObject();
    if (linked && !NiIsKindOf(NiMorphData::ms_kRTTI, linked)) {
        stream.SetReadError("a morph controller's data link names an object that is not morph data.");
        return;
    }
    m_spMorphBlock = static_cast<NiMorphData*>(linked);
    const uint32_t targets = m_spMorphBlock ? m_spMorphBlock->GetNumTargets() : 0;
    const uint32_t version = stream.GetFileVersion();
    if (version <= NiMorphData::LAST_LEGACY_WEIGHT_VERSION) {
        m_kTargets.clear();
        m_kTargets.resize(targets);
        for (uint32_t i = 0; i < targets; ++i) {
            // Up to this version the weights are kept with the morph data, not in the controller's
            // block.
            m_kTargets[i].m_fWeight = m_spMorphBlock->GetLegacyWeight(i);
        }
    } else {
        // One entry per morph target, whatever count the controller's block stated.
        m_kTargets.resize(targets);
    }
    if (version < NIF_VERSION_10_1_0_104) {
        for (uint32_t i = 0; i < targets; ++i) {
            // The oldest files keep the interpolators with the morph data too, so there are no
            // further links to take from the stream.
            m_kTargets[i].m_spInterpolator = m_spMorphBlock->GetLegacyInterpolator(i);
        }
    } else if (version <= NiMorphData::LAST_LEGACY_WEIGHT_VERSION) {
        // The length of the list read by ReadLinkIdArray comes first in the queue, followed by the
        // links.
        const uint32_t count = stream.GetNextLinkId();
        for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
            NiObject* interpolator = stream.GetNextLinkedObject();
            if (interpolator && !NiIsKindOf(NiInterpolator::ms_kRTTI, interpolator)) {
                stream.SetReadError("a morph controller's interpolator link names an object that is not an "
                                    "interpolator.");
                return;
            }
            // Links beyond the targets are still taken from the stream, only not stored: with 5
            // links and 3 targets all 5 are consumed, so whatever is resolved next starts at its
            // own link.
            if (i < m_kTargets.size()) {
                m_kTargets[i].m_spInterpolator = static_cast<NiInterpolator*>(interpolator);
            }
        }
    }
    // The base class has resolved the target by now; without one there is no geometry to give a
    // bound.
    if (GetTarget()) {
        UpdateTargetBound();
    }
}

bool NiGeomMorpherController::RegisterForSave(NifStream& stream)
{
    // A false from the base class ends the walk here, before the morph data and interpolators are
    // registered.
    if (!NiInterpController::RegisterForSave(stream)) {
        return false;
    }
    if (m_spMorphBlock) {
        m_spMorphBlock->RegisterForSave(stream);
    }
    for (const WeightedTarget& target : m_kTargets) {
        if (target.m_spInterpolator) {
            target.m_spInterpolator->RegisterForSave(stream);
        }
    }
    return true;
}

void NiGeomMorpherController::SaveToStream(NifStream& stream)
{
    NiInterpController::SaveToStream(stream);
    stream.Write(m_usMorphFlags);
    stream.WriteLinkId(m_spMorphBlock);
    stream.Write(m_bUpdateEveryTime);
    // The count comes from the morph data, not from m_kTargets, so the file has one pair per
    // target. A target without an entry is written as an empty link and weight 0.
    const uint32_t count = m_spMorphBlock ? m_spMorphBlock->GetNumTargets() : 0;
    stream.Write(count);
    for (uint32_t i = 0; i < count; ++i) {
        const bool held = i < m_kTargets.size();
        stream.WriteLinkId(held ? m_kTargets[i].m_spInterpolator.Get() : nullptr);
        stream.Write(held ? m_kTargets[i].m_fWeight : 0.0f);
    }
}

bool NiGeomMorpherController::IsEqualTo(const NiObject* other) const
{
    if (!NiInterpController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiGeomMorpherController>(const_cast<NiObject*>(other));
    if (!controller) {
        return false;
    }
    // Two controllers without morph data agree on this point; if just one has it they differ. When
    // both do, the contents are compared, so separate but equal blocks match.
    if (!m_spMorphBlock || !controller->m_spMorphBlock) {
        if (m_spMorphBlock || controller->m_spMorphBlock) {
            return false;
        }
    } else if (!m_spMorphBlock->IsEqualTo(controller->m_spMorphBlock)) {
        return false;
    }
    // Equal sizes are also what keeps the index valid for both lists in the loop below.
    if (m_kTargets.size() != controller->m_kTargets.size()) {
        return false;
    }
    for (size_t i = 0; i < m_kTargets.size(); ++i) {
        const NiInterpolator* mine = m_kTargets[i].m_spInterpolator;
        const NiInterpolator* theirs = controller->m_kTargets[i].m_spInterpolator;
        if (!mine || !theirs) {
            if (mine || theirs) {
                return false;
            }
        } else if (!mine->IsEqualTo(theirs)) {
            return false;
        }
        // The weights are compared exactly, without a tolerance, so the slightest rounding
        // difference makes the controllers unequal.
        if (m_kTargets[i].m_fWeight != controller->m_kTargets[i].m_fWeight) {
            return false;
        }
    }
    return true;
}
