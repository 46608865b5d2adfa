// NiPSysData: adding, removing and committing particles, the deep copy, the NIF block, equality and
// debug lines.
#include "engine/particle/NiPSysData.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <algorithm>
#include <cstring>

NI_IMPLEMENT_RTTI(NiPSysData, NiParticlesData);

namespace {

constexpr uint32_t NIF_VERSION_10_3_0_5 = NifPackVersion(10, 3, 0, 5);  // the obsolete vector goes
constexpr uint32_t NIF_VERSION_20_0_0_2 = NifPackVersion(20, 0, 0, 2);  // rotation speeds
// Bytes in the file, not in memory: 12 for the velocity, 12 for the three floats and 4 for the two
// short integers. The obsolete vector adds another 12.
constexpr uint32_t INFO_BYTES = 28;       // velocity, age, life span, last update, generation, code
constexpr uint32_t OLD_INFO_BYTES = 40;   // with the obsolete vector

// Allocates at least one element, so an array of capacity 0 is still not null; a null pointer
// means that the particles lack that property. The elements are raw memory which the caller has to
// fill, and they are freed with NiMemFree.
template <class T>
T* NewArray(size_t count)
{
    return static_cast<T*>(NiMemAlloc(sizeof(T) * std::max<size_t>(count, 1)));
}

// A null source gives a null copy, so a property that is absent stays absent in the clone. The
// bytes are copied as they are, which suits only element types that own nothing.
template <class T>
T* CopyArray(const T* source, size_t count)
{
    if (!source) {
        return nullptr;
    }
    T* copy = NewArray<T>(count);
    if (copy && count) {
        std::memcpy(static_cast<void*>(copy), source, sizeof(T) * count);
    }
    return copy;
}

float* FilledFloats(size_t count, float value)
{
    float* array = NewArray<float>(count);
    if (array) {
        std::fill_n(array, count, value);
    }
    return array;
}

} // namespace

NiPSysData::NiPSysData() = default;

// Allocates every array at full capacity and fills it with neutral values, so that no slot is ever
// read uninitialised. Rotation angles, axes and speeds come together or not at all.
NiPSysData::NiPSysData(uint16_t capacity, bool hasColors, bool hasRadii, bool hasSizes, bool hasRotations)
    : NiParticlesData(capacity, NewArray<NiPoint3>(capacity), nullptr,
                      hasColors ? NewArray<NiColorRGBA>(capacity) : nullptr, nullptr, 0, 0)
{
    std::fill_n(m_pkVertex, capacity, NiPoint3(0.0f, 0.0f, 0.0f));
    if (m_pkColor) {
        std::fill_n(m_pkColor, capacity, NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    }
    m_pkParticleInfo = NewArray<NiParticleInfo>(capacity);
    std::fill_n(m_pkParticleInfo, capacity, NiParticleInfo());
    if (hasRadii) {
        SetRadii(FilledFloats(capacity, 1.0f));
    }
    if (hasSizes) {
        SetSizes(FilledFloats(capacity, 1.0f));
    }
    if (hasRotations) {
        SetRotationAngles(FilledFloats(capacity, 0.0f));
        auto* axes = NewArray<NiPoint3>(capacity);
        std::fill_n(axes, capacity, NiPoint3(1.0f, 0.0f, 0.0f));
        SetRotationAxes(axes);
        m_pfRotationSpeeds = FilledFloats(capacity, 0.0f);
    }
    // The slots exist but none is live yet; particles become live through AddParticle and
    // CommitAddedParticles.
    m_usActiveVertices = 0;
    m_usAddedParticlesBase = 0;
}

NiPSysData::~NiPSysData()
{
    NiMemFree(m_pkParticleInfo);
    NiMemFree(m_pfRotationSpeeds);
}

// Takes over `speeds`, which must come from NiMemAlloc, and frees the array held before. Passing
// the current array again is harmless, and null drops the speeds.
void NiPSysData::SetRotationSpeeds(float* speeds)
{
    if (speeds != m_pfRotationSpeeds) {
        NiMemFree(m_pfRotationSpeeds);
    }
    m_pfRotationSpeeds = speeds;
}

void NiPSysData::ClearParticles()
{
    SetActiveVertexCount(0);  // through the override: mesh data let their meshes go
    m_usNumAddedParticles = 0;
    m_usAddedParticlesBase = 0;
}

// Reserves the next slot behind the live particles without making it live. With 4 live and room
// for 10, two calls return 4 and 5 while the live count stays 4 until the commit. When the arrays
// are full it returns NO_PARTICLE and the number of added particles does not change.
uint16_t NiPSysData::AddParticle()
{
    // The base is fixed by the first addition, so removals before the commit do not shift the
    // indices already handed out.
    if (m_usNumAddedParticles == 0) {
        m_usAddedParticlesBase = m_usActiveVertices;
    }
    // Summed in 32 bits, because two 16-bit counts could wrap round and pass the capacity test.
    const uint32_t next = uint32_t{m_usAddedParticlesBase} + m_usNumAddedParticles;
    if (next >= m_usVertices) {
        return NO_PARTICLE;
    }
    ++m_usNumAddedParticles;
    return static_cast<uint16_t>(next);
}

// Makes the added particles live and leaves the live ones contiguous from index 0. Indices
// returned by AddParticle hold only until this call, since closing a gap moves particles.
void NiPSysData::CommitAddedParticles()
{
    const uint16_t active = m_usActiveVertices;
    const uint16_t base = m_usAddedParticlesBase;
    if (active >= base) {
        // Counts the whole range up to the last added particle as live for now, because
        // RemoveParticle ignores indices that are not live and fills a slot from the last live
        // one. With 4 live, base 6 and 3 added, the count becomes 9; slots 4 and 5 receive
        // particles 8 and 7, and 7 remain live.
        m_usActiveVertices = static_cast<uint16_t>(active + m_usNumAddedParticles);
    } else {
        // Removals after the additions left a gap between the live and the added particles: the
        // added ones (always the last) move down into it.
        m_usActiveVertices = static_cast<uint16_t>(base + m_usNumAddedParticles);
        uint16_t gap = active;
        for (; gap < base && m_usActiveVertices > base; ++gap) {
            RemoveParticle(gap);
        }
        // There were fewer added particles than free slots. With 4 live, base 6 and 1 added,
        // particle 6 moves to slot 4, the loop stops at gap 5, and 5 are live.
        if (gap < base) {
            m_usActiveVertices = gap;
        }
    }
    m_usNumAddedParticles = 0;
    m_usAddedParticlesBase = m_usActiveVertices;
}

// Fills the freed slot with the last live particle, so removal takes constant time but does not
// keep the order. A loop that removes particles has to test the same index again.
void NiPSysData::RemoveParticle(uint16_t index)
{
    if (index >= m_usActiveVertices) {
        return;  // not live: added particles are never touched
    }
    // Taken before the base call, which lowers the live count. The slot itself stays readable
    // afterwards, as the arrays do not shrink.
    const auto last = static_cast<uint16_t>(m_usActiveVertices - 1);
    NiParticlesData::RemoveParticle(index);
    if (index != last) {
        if (m_pkParticleInfo) {
            m_pkParticleInfo[index] = m_pkParticleInfo[last];
        }
        if (m_pfRotationSpeeds) {
            m_pfRotationSpeeds[index] = m_pfRotationSpeeds[last];
        }
    }
}

// --- copies ---

void NiPSysData::CopyParticleMembers(NiPSysData* copy) const
{
    // Whole arrays are copied, not just the live part, together with the pending additions, so a
    // clone made between an addition and its commit can still be committed.
    copy->m_usActiveVertices = m_usActiveVertices;
    copy->m_kBound = m_kBound;
    copy->m_usDataFlags = m_usDataFlags;
    copy->m_usDirtyFlags = m_usDirtyFlags;
    copy->SetKeepFlags(GetKeepFlags());
    copy->SetCompressFlags(GetCompressFlags());
    copy->SetRadii(CopyArray(GetRadii(), m_usVertices));
    copy->SetSizes(CopyArray(GetSizes(), m_usVertices));
    copy->SetRotations(CopyArray(GetRotations(), m_usVertices));
    copy->SetRotationAngles(CopyArray(GetRotationAngles(), m_usVertices));
    copy->SetRotationAxes(CopyArray(GetRotationAxes(), m_usVertices));
    copy->m_pkParticleInfo = CopyArray(m_pkParticleInfo, m_usVertices);
    copy->m_pfRotationSpeeds = CopyArray(m_pfRotationSpeeds, m_usVertices);
    copy->m_usNumAddedParticles = m_usNumAddedParticles;
    copy->m_usAddedParticlesBase = m_usAddedParticlesBase;
}

NiObject* NiPSysData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysData();
    CopyDataInto(copy, context);
    return copy;
}

void NiPSysData::CopyDataInto(NiPSysData* copy, NiCloneContext& context)
{
    // Each texture set holds one coordinate per vertex, and the product is formed in size_t
    // because it can exceed 16 bits.
    const size_t textures = size_t{GetTextureSets()} * m_usVertices;
    // Replace comes first: it gives the copy its capacity and basic arrays, and
    // CopyParticleMembers then adds the particle state on top.
    copy->Replace(m_usVertices, CopyArray(m_pkVertex, m_usVertices), CopyArray(m_pkNormal, GetNormalCount()),
                  CopyArray(m_pkColor, m_usVertices), CopyArray(m_pkTexture, textures), GetTextureSets(),
                  GetNormalBinormalTangentMethod());
    context.RegisterClone(this, copy);
    CopyParticleMembers(copy);
}

// --- NIF block ---

void NiPSysData::LoadFromStream(NifStream& stream)
{
    // Drops what an earlier use left behind. The pointer is cleared at once because the early
    // returns below would otherwise leave the destructor a freed array.
    NiMemFree(m_pkParticleInfo);
    m_pkParticleInfo = nullptr;
    SetRotationSpeeds(nullptr);
    NiParticlesData::LoadFromStream(stream);
    if (stream.HasReadError()) {
        return;
    }
    // Every modifier reads and writes the positions of the particles it moves.
    if (m_usVertices != 0 && !GetVertices()) {
        stream.SetReadError("particles without positions.");
        return;
    }

    const bool obsoleteVector = stream.GetFileVersion() < NIF_VERSION_10_3_0_5;
    // Tested before the allocation, so a count that the stream refuses never leads to an array of
    // that size.
    if (!stream.CheckCount(m_usVertices, obsoleteVector ? OLD_INFO_BYTES : INFO_BYTES)) {
        return;
    }
    m_pkParticleInfo = NewArray<NiParticleInfo>(m_usVertices);
    for (uint16_t i = 0; i < m_usVertices; ++i) {
        NiParticleInfo& info = m_pkParticleInfo[i];
        info = NiParticleInfo();
        info.m_kVelocity.LoadBinary(stream);
        if (obsoleteVector) {
            // Read and thrown away to keep the stream in step; the age follows directly after it.
            NiPoint3 unused;
            unused.LoadBinary(stream);
        }
        stream.Read(info.m_fAge);
        stream.Read(info.m_fLifeSpan);
        stream.Read(info.m_fLastUpdate);
        stream.Read(info.m_usGeneration);
        stream.Read(info.m_usCode);
    }

    if (stream.GetFileVersion() >= NIF_VERSION_20_0_0_2) {
        bool hasSpeeds = false;
        stream.Read(hasSpeeds);
        if (hasSpeeds && stream.CheckCount(m_usVertices, 4)) {
            m_pfRotationSpeeds = NewArray<float>(m_usVertices);
            stream.ReadArray(m_pfRotationSpeeds, m_usVertices);
        }
    } else if (GetRotationAngles()) {
        // Older files hold no speeds, so rotating particles get an array of zeros and keep their
        // angles until speeds are set.
        m_pfRotationSpeeds = FilledFloats(m_usVertices, 0.0f);
    }
    stream.Read(m_usNumAddedParticles);
    stream.Read(m_usAddedParticlesBase);
    // The next commit makes the added range live: it adds them after the live ones, or after the base
    // when removals left a gap; either way the result must lie inside the arrays.
    const uint32_t firstAdded = std::max(m_usAddedParticlesBase, m_usActiveVertices);
    // With 10 slots, 4 live and base 6, 3 added particles end at 9 and pass, while 5 would end at
    // 11 and fail. The sum is 32 bits wide and cannot wrap.
    if (firstAdded + m_usNumAddedParticles > m_usVertices) {
        stream.SetReadError("added particles reach past the particle arrays.");
    }
}

void NiPSysData::SaveToStream(NifStream& stream)
{
    NiParticlesData::SaveToStream(stream);
    // All slots are written, live or not, because the loader reads one record per vertex. Without
    // an info array default records take their place, so the block keeps its length.
    for (uint16_t i = 0; i < m_usVertices; ++i) {
        const NiParticleInfo info = m_pkParticleInfo ? m_pkParticleInfo[i] : NiParticleInfo();
        info.m_kVelocity.SaveBinary(stream);
        stream.Write(info.m_fAge);
        stream.Write(info.m_fLifeSpan);
        stream.Write(info.m_fLastUpdate);
        stream.Write(info.m_usGeneration);
        stream.Write(info.m_usCode);
    }
    // The flag tells the loader whether an array of speeds follows.
    stream.Write(m_pfRotationSpeeds != nullptr);
    if (m_pfRotationSpeeds) {
        stream.WriteArray(m_pfRotationSpeeds, m_usVertices);
    }
    stream.Write(m_usNumAddedParticles);
    stream.Write(m_usAddedParticlesBase);
}

bool NiPSysData::IsEqualTo(const NiObject* other) const
{
    if (!NiParticlesData::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiPSysData*>(other);
    // Presence and counts are compared first, so that the loop can index both objects with one
    // range and test only this object's pointers.
    if ((m_pfRotationSpeeds == nullptr) != (data->m_pfRotationSpeeds == nullptr) ||
        (m_pkParticleInfo == nullptr) != (data->m_pkParticleInfo == nullptr) ||
        m_usActiveVertices != data->m_usActiveVertices ||
        m_usNumAddedParticles != data->m_usNumAddedParticles ||
        m_usAddedParticlesBase != data->m_usAddedParticlesBase) {
        return false;
    }
    // Only live particles are compared; the slots behind them may hold leftovers of removed ones.
    // Added particles count by their number and base, not by their contents.
    for (uint16_t i = 0; i < m_usActiveVertices; ++i) {
        if (m_pkParticleInfo && !(m_pkParticleInfo[i] == data->m_pkParticleInfo[i])) {
            return false;
        }
        if (m_pfRotationSpeeds && m_pfRotationSpeeds[i] != data->m_pfRotationSpeeds[i]) {
            return false;
        }
    }
    return true;
}

void NiPSysData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiParticlesData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringPointer("m_pkParticleInfo", m_pkParticleInfo));
    strings.Add(DebugStringPointer("m_pfRotationSpeeds", m_pfRotationSpeeds));
    strings.Add(DebugStringUShort("NumAddedParticles", m_usNumAddedParticles));
    strings.Add(DebugStringUShort("AddedParticlesBase", m_usAddedParticlesBase));
}
