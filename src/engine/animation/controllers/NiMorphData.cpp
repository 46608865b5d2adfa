/*
 * Stores a set of equally sized vertex arrays with their names and moves them to and from a
 * stream. LoadFromStream reads the counts, checks them against what the file can hold, and only
 * then sizes the target list and lets LoadTarget fill each entry in the form its file version
 * uses. The weights and interpolators found in older files are kept for callers to fetch but are
 * neither saved nor compared. The shared vertex count sets the length of every read, write and
 * comparison, so it must match the arrays.
 */
#include "engine/animation/controllers/NiMorphData.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/main/object/NifStream.h"

#include <cstdio>

NI_IMPLEMENT_RTTI(NiMorphData, NiObject);

namespace {

// GetTargetName returns a reference, so an index outside the targets needs an object that outlives
// the call.
const NiSharedString NO_NAME;

} // namespace

NiMorphData::~NiMorphData() = default;

void NiMorphData::AllocateTargets(uint32_t targets, uint32_t vertices)
{
    m_uiNumVertsPerTarget = vertices;
    // Clearing before resizing makes every entry new, so no name, legacy weight or interpolator
    // survives from the earlier targets. The relative flag is left as it was.
    m_kTargets.clear();
    m_kTargets.resize(targets);
    for (TargetShape& target : m_kTargets) {
        target.m_kVerts.assign(vertices, NiPoint3(0.0f, 0.0f, 0.0f));
    }
}

NiPoint3* NiMorphData::GetTargetVerts(uint32_t target)
{
    // Null is also the answer for a valid target when the vertex count is 0.
    return target < m_kTargets.size() && m_uiNumVertsPerTarget > 0 ? m_kTargets[target].m_kVerts.data() : nullptr;
}

const NiPoint3* NiMorphData::GetTargetVerts(uint32_t target) const
{
    return target < m_kTargets.size() && m_uiNumVertsPerTarget > 0 ? m_kTargets[target].m_kVerts.data() : nullptr;
}

const NiSharedString& NiMorphData::GetTargetName(uint32_t target) const
{
    return target < m_kTargets.size() ? m_kTargets[target].m_kName : NO_NAME;
}

void NiMorphData::SetTargetName(uint32_t target, const NiSharedString& name)
{
    if (target < m_kTargets.size()) {
        m_kTargets[target].m_kName = name;
    }
}

float NiMorphData::GetLegacyWeight(uint32_t target) const
{
    return target < m_kTargets.size() ? m_kTargets[target].m_fLegacyWeight : 0.0f;
}

NiFloatInterpolator* NiMorphData::GetLegacyInterpolator(uint32_t target) const
{
    // The target keeps its own reference; the caller gets a plain pointer and must take a
    // reference to hold it longer than this data.
    return target < m_kTargets.size() ? m_kTargets[target].m_spLegacyInterp : nullptr;
}

bool NiMorphData::LoadTarget(NifStream& stream, uint32_t index, TargetShape& target)
{
    const uint32_t version = stream.GetFileVersion();
    if (version >= NIF_VERSION_10_1_0_104) {
        stream.ReadSharedString(target.m_kName);
        // Later files go straight from the name to the vertices; reading a weight there would
        // shift everything after it by four bytes. The weight then stays at 0.
        if (version <= LAST_LEGACY_WEIGHT_VERSION) {
            stream.Read(target.m_fLegacyWeight);
        }
    } else {
        // Sixteen bytes are enough for any index: three for the prefix, at most ten digits and the
        // terminator make 14.
        char name[16];
        std::snprintf(name, sizeof(name), "MT %u", index);
        target.m_kName = name;

        AnimKey* keys = nullptr;
        uint32_t count = 0;
        AnimKeyType type = AnimKeyType::None;
        uint8_t keySize = 0;
        if (!LoadKeyArray(stream, AnimKeyContent::Float, keys, count, type, keySize)) {
            return false;
        }
        // A track without keys leaves the legacy interpolator null, so callers of
        // GetLegacyInterpolator must expect that even for a valid target.
        if (count > 0) {
            NiPointer<NiFloatData> data(new NiFloatData());
            data->ReplaceKeys(keys, count, type);
            target.m_spLegacyInterp = new NiFloatInterpolator(data);
            target.m_spLegacyInterp->CollapseConstant();
        }
    }
    // Every target holds the stated vertex count: the rest of the file must hold it too.
    if (!stream.CheckCount(m_uiNumVertsPerTarget, 12)) {
        return false;
    }
    target.m_kVerts.resize(m_uiNumVertsPerTarget);
    if (m_uiNumVertsPerTarget > 0) {
        // The points are read as one flat run of floats, which relies on NiPoint3 being exactly x,
        // y and z with no padding. Two vertices are six floats, or 24 bytes. The vertex limit
        // checked in LoadFromStream keeps the multiplication by 3 from wrapping.
        stream.ReadArray(&target.m_kVerts[0].x, m_uiNumVertsPerTarget * 3);
    }
    return !stream.HasReadError();
}

void NiMorphData::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    uint32_t targets = 0;
    stream.Read(targets);
    stream.Read(m_uiNumVertsPerTarget);
    stream.Read(m_bTargetsRelative);
    // Each target takes at least a word (its name or its key count) and its vertices in the file.
    const uint64_t targetBytes = 4 + static_cast<uint64_t>(m_uiNumVertsPerTarget) * 12;
    // The size is worked out in 64 bits because it is narrowed for the check below. 357913940
    // vertices give 4294967284 bytes and still fit; one more gives 4294967296, which would narrow
    // to 0 and make the check meaningless.
    if (targetBytes > UINT32_MAX) {
        stream.SetReadError("a morph data block states more vertices per target than a file can hold.");
        return;
    }
    // This must come before the resize, so that a damaged count cannot cause a huge allocation.
    // Three targets of 100 vertices need at least 3 * 1204 = 3612 bytes.
    if (stream.HasReadError() || !stream.CheckCount(targets, static_cast<uint32_t>(targetBytes))) {
        return;
    }
    m_kTargets.resize(targets);
    for (uint32_t i = 0; i < targets; ++i) {
        if (!LoadTarget(stream, i, m_kTargets[i])) {
            return;
        }
    }
}

bool NiMorphData::RegisterForSave(NifStream& stream)
{
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    for (const TargetShape& target : m_kTargets) {
        // SaveToStream writes the names as shared strings, so they are registered in this earlier
        // pass.
        stream.RegisterSaveString(target.m_kName);
    }
    return true;
}

void NiMorphData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(GetNumTargets());
    stream.Write(m_uiNumVertsPerTarget);
    stream.Write(m_bTargetsRelative);
    // Names and vertices are all that is written per target. A legacy weight or interpolator still
    // held here is lost on saving, so it has to be taken over beforehand.
    for (const TargetShape& target : m_kTargets) {
        stream.WriteSharedString(target.m_kName);
        if (m_uiNumVertsPerTarget > 0) {
            stream.WriteArray(&target.m_kVerts[0].x, m_uiNumVertsPerTarget * 3);
        }
    }
}

bool NiMorphData::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* data = NiTypeCastTo<NiMorphData>(const_cast<NiObject*>(other));
    // Equal target and vertex counts are established first because the loops below index both
    // objects with this object's counts.
    if (!data || data->m_kTargets.size() != m_kTargets.size() ||
        data->m_uiNumVertsPerTarget != m_uiNumVertsPerTarget || data->m_bTargetsRelative != m_bTargetsRelative) {
        return false;
    }
    for (size_t i = 0; i < m_kTargets.size(); ++i) {
        const TargetShape& mine = m_kTargets[i];
        const TargetShape& theirs = data->m_kTargets[i];
        if (mine.m_kName != theirs.m_kName) {
            return false;
        }
        for (uint32_t k = 0; k < m_uiNumVertsPerTarget; ++k) {
            const NiPoint3& a = mine.m_kVerts[k];
            const NiPoint3& b = theirs.m_kVerts[k];
            // The comparison is exact, with no tolerance. A NaN component makes the blocks
            // unequal, even when a block is compared with itself.
            if (a.x != b.x || a.y != b.y || a.z != b.z) {
                return false;
            }
        }
    }
    return true;
}

void NiMorphData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_uiNumTargets", GetNumTargets()));
    strings.Add(DebugStringUInt("m_uiNumVertsPerTarget", m_uiNumVertsPerTarget));
    strings.Add(DebugStringHeader("MorphTargets"));
    for (const TargetShape& target : m_kTargets) {
        strings.Add(DebugStringText("m_pcName", target.m_kName.CStr()));
    }
}
