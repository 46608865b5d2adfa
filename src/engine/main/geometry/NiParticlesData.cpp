// NiParticlesData: the particle arrays, particle removal, the NIF stream form (with the conversion of
// old quaternion rotations), equality and debug lines.
#include "engine/main/geometry/NiParticlesData.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiParticlesData, NiGeometryData);

// LoadOptionalArray and WriteOptional treat a quaternion array as a plain run of floats, four to
// an entry, so padding in the type would shift every entry after the first.
static_assert(sizeof(NiQuaternion) == 16, "rotations are streamed as four packed floats");

namespace {

constexpr uint32_t NIF_VERSION_10_3_0_5 = NifPackVersion(10, 3, 0, 5);  // angles and axes

// Handing back the array already held is allowed and changes nothing. Without the test the block
// would be freed and then kept as a dangling pointer; LoadFromStream depends on this when it
// passes m_pfRadii and m_pfSizes through its fill step.
template <class T>
void Take(T*& held, T* given)
{
    if (held != given) {
        NiMemFree(held);
    }
    held = given;
}

// Optional arrays that are absent are skipped, so RemoveParticle can call this for each one
// without testing it first.
template <class T>
void MoveLast(T* array, uint16_t to, uint16_t last)
{
    if (array) {
        array[to] = array[last];
    }
}

// Two absent arrays are equal, while an absent and a present one differ whatever the values. The
// count must hold for both arrays, as only one count is given.
template <class T>
bool SameArrays(const T* a, const T* b, uint32_t count)
{
    if ((a == nullptr) != (b == nullptr)) {
        return false;
    }
    return !a || std::equal(a, a + count, b);
}

// Writes the presence flag and then the raw floats, the form LoadOptionalArray reads back. The
// count is in floats, not in particles.
template <class T>
void WriteOptional(NifStream& stream, const T* array, uint32_t floats)
{
    stream.Write(array != nullptr);
    if (array) {
        stream.WriteArray(reinterpret_cast<const float*>(array), floats);
    }
}

} // namespace

NiParticlesData::NiParticlesData()
{
    SetConsistency(VOLATILE);
}

NiParticlesData::NiParticlesData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                                 NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod)
    : NiGeometryData(vertexCount, vertices, normals, colors, textures, textureSets, nbtMethod)
{
    SetConsistency(VOLATILE);
}

NiParticlesData::~NiParticlesData()
{
    FreeParticleArrays();
}

void NiParticlesData::FreeParticleArrays()
{
    // Each setter frees through Take and leaves its member null, so this may run again on data
    // already emptied, as happens when a load is followed by destruction.
    SetRadii(nullptr);
    SetSizes(nullptr);
    SetRotations(nullptr);
    SetRotationAngles(nullptr);
    SetRotationAxes(nullptr);
}

void NiParticlesData::SetRadii(float* radii)
{
    Take(m_pfRadii, radii);
}

void NiParticlesData::SetSizes(float* sizes)
{
    Take(m_pfSizes, sizes);
}

void NiParticlesData::SetRotations(NiQuaternion* rotations)
{
    Take(m_pkRotations, rotations);
}

void NiParticlesData::SetRotationAngles(float* angles)
{
    Take(m_pfRotationAngles, angles);
}

void NiParticlesData::SetRotationAxes(NiPoint3* axes)
{
    Take(m_pkRotationAxes, axes);
}

void NiParticlesData::SetActiveVertexCount(uint16_t count)
{
    // With 10 vertices a request for 12 gives 10, which keeps the live count inside every array
    // sized by the vertex count.
    m_usActiveVertices = std::min(count, m_usVertices);
}

void NiParticlesData::RemoveParticle(uint16_t index)
{
    if (index >= m_usActiveVertices) {
        return;  // not a live particle (and nothing to drop when none is live)
    }
    // With 5 live particles, removing index 1 copies entry 4 over entry 1 and leaves 4 live. Entry
    // 4 keeps its old values but is no longer live. A caller looping upwards has to look at the
    // same index again, since it now holds another particle.
    const auto last = static_cast<uint16_t>(m_usActiveVertices - 1);
    if (index != last) {
        MoveLast(m_pkVertex, index, last);
        MoveLast(m_pkColor, index, last);
        MoveLast(m_pkNormal, index, last);
        MoveLast(m_pfRadii, index, last);
        MoveLast(m_pfSizes, index, last);
        MoveLast(m_pkRotations, index, last);
        MoveLast(m_pfRotationAngles, index, last);
        MoveLast(m_pkRotationAxes, index, last);
    }
    m_usActiveVertices = last;
}

// --- NIF stream ---

template <class T>
T* NiParticlesData::LoadOptionalArray(NifStream& stream, uint32_t elementFloats)
{
    bool present = false;
    stream.Read(present);
    if (!present || stream.HasReadError()) {
        return nullptr;
    }
    // The size is checked against the bytes left in the block before anything is allocated, so a
    // corrupt count cannot ask for a huge array. For 100 vertices a quaternion array takes 400
    // floats, or 1600 bytes.
    const uint64_t floats = uint64_t{elementFloats} * m_usVertices;
    if (floats * sizeof(float) > stream.GetReadBytesLeft()) {
        stream.SetReadError("particle arrays reach past their block.");
        return nullptr;
    }
    auto* array = static_cast<T*>(NiMemAlloc(sizeof(float) * static_cast<size_t>(floats)));
    if (!array) {
        stream.SetReadError("out of memory for particle arrays.");
        return nullptr;
    }
    // The block is returned even if this read fails, so that the setter receiving it becomes its
    // owner and it is freed later; the failure itself stays on the stream.
    stream.ReadArray(reinterpret_cast<float*>(array), static_cast<uint32_t>(floats));
    return array;
}

// Needs m_pkRotations to be present, which the caller tests. The quaternions are released last
// because the loop reads them.
void NiParticlesData::ConvertRotationsToAngleAxis()
{
    auto* angles = static_cast<float*>(NiMemAlloc(sizeof(float) * m_usVertices));
    auto* axes = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * m_usVertices));
    for (uint16_t i = 0; angles && axes && i < m_usVertices; ++i) {
        m_pkRotations[i].ToAngleAxis(angles[i], axes[i]);
    }
    SetRotationAngles(angles);
    SetRotationAxes(axes);
    SetRotations(nullptr);
}

void NiParticlesData::LoadFromStream(NifStream& stream)
{
    // The old arrays go first because they were sized by the previous vertex count. The base load
    // must then run before any particle array is read, since LoadOptionalArray takes its length
    // from m_usVertices.
    FreeParticleArrays();
    NiGeometryData::LoadFromStream(stream);

    // Every particle has a radius and a size, 1.0 when the file leaves them out.
    auto filled = [this](float* array) {
        if (!array) {
            array = static_cast<float*>(NiMemAlloc(sizeof(float) * m_usVertices));
            // A failed allocation turns the fill count into 0, so nothing is written through null
            // and null is returned.
            std::fill_n(array, array ? m_usVertices : 0, 1.0f);
        }
        return array;
    };
    SetRadii(LoadOptionalArray<float>(stream, 1));
    // The live count sits between the radii and the sizes in the stream, so these reads cannot be
    // regrouped.
    stream.Read(m_usActiveVertices);
    // A larger live count would let RemoveParticle index past the arrays, so it is reported as a
    // stream error.
    if (m_usActiveVertices > m_usVertices) {
        stream.SetReadError("more live particles than particles.");
    }
    SetSizes(LoadOptionalArray<float>(stream, 1));
    SetRotations(LoadOptionalArray<NiQuaternion>(stream, 4));
    // Older files have no angle and axis fields, and reading them there would consume the bytes of
    // whatever follows. Newer files may carry quaternions as well, and those are kept as they are.
    if (stream.GetFileVersion() >= NIF_VERSION_10_3_0_5) {
        SetRotationAngles(LoadOptionalArray<float>(stream, 1));
        SetRotationAxes(LoadOptionalArray<NiPoint3>(stream, 3));
    } else if (m_pkRotations) {
        ConvertRotationsToAngleAxis();
    }
    // Defaults are filled in only after an error-free read. An array that was loaded comes back
    // from the fill step unchanged, and Take then leaves it in place.
    if (!stream.HasReadError()) {
        SetRadii(filled(m_pfRadii));
        SetSizes(filled(m_pfSizes));
    }
}

// Writes the layout with separate angles and axes, in the order LoadFromStream reads it. All
// particles up to the vertex count are written, not just the live ones, so 10 particles with
// quaternions give 40 floats.
void NiParticlesData::SaveToStream(NifStream& stream)
{
    NiGeometryData::SaveToStream(stream);
    WriteOptional(stream, m_pfRadii, m_usVertices);
    stream.Write(m_usActiveVertices);
    WriteOptional(stream, m_pfSizes, m_usVertices);
    WriteOptional(stream, m_pkRotations, 4u * m_usVertices);
    WriteOptional(stream, m_pfRotationAngles, m_usVertices);
    WriteOptional(stream, m_pkRotationAxes, 3u * m_usVertices);
}

bool NiParticlesData::IsEqualTo(const NiObject* other) const
{
    if (!NiGeometryData::IsEqualTo(other)) {
        return false;
    }
    // The cast relies on the base comparison having accepted the other object, so that test has to
    // stay first. Entries beyond the live count are compared too.
    const auto* data = static_cast<const NiParticlesData*>(other);
    return SameArrays(m_pfRadii, data->m_pfRadii, m_usVertices) &&
           SameArrays(m_pfSizes, data->m_pfSizes, m_usVertices) &&
           SameArrays(m_pkRotations, data->m_pkRotations, m_usVertices) &&
           SameArrays(m_pfRotationAngles, data->m_pfRotationAngles, m_usVertices) &&
           SameArrays(m_pkRotationAxes, data->m_pkRotationAxes, m_usVertices);
}

void NiParticlesData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiGeometryData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringPointer("m_pfRadii", m_pfRadii));
    strings.Add(DebugStringPointer("m_pfSizes", m_pfSizes));
    strings.Add(DebugStringPointer("m_pkRotations", m_pkRotations));
    strings.Add(DebugStringPointer("m_pfRotationAngles", m_pfRotationAngles));
    strings.Add(DebugStringPointer("m_pkRotationAxes", m_pkRotationAxes));
}
