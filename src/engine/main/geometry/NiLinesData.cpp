/*
 * Keeps one join flag per vertex beside the base vertex arrays and turns the flags into index
 * pairs. The object owns the flag array, whose length is the base's vertex count, so the two must
 * change together.
 */
#include "engine/main/geometry/NiLinesData.h"

#include "engine/main/object/NifStream.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiLinesData, NiGeometryData);

NiLinesData::NiLinesData(uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorRGBA* colors,
                         NiPoint2* textures, uint16_t textureSets, uint16_t nbtMethod, uint8_t* flags)
    : NiGeometryData(vertexCount, vertices, normals, colors, textures, textureSets, nbtMethod), m_pkFlags(flags)
{
}

NiLinesData::~NiLinesData()
{
    NiMemFree(m_pkFlags);
}

void NiLinesData::SetFlags(uint8_t* flags)
{
    // Passing the array already held must not free it, since it is kept.
    if (m_pkFlags != flags) {
        NiMemFree(m_pkFlags);
    }
    m_pkFlags = flags;
}

uint32_t NiLinesData::GetSegments(uint16_t* pairs) const
{
    // Zero vertices must leave here: the subtraction below would wrap to 65535.
    if (!m_pkFlags || m_usVertices == 0) {
        return 0;
    }
    uint32_t segments = 0;
    auto add = [&](uint16_t from, uint16_t to) {
        // With null `pairs` the segments are only counted, so a caller can size the buffer first.
        if (pairs) {
            pairs[2 * segments] = from;
            pairs[2 * segments + 1] = to;
        }
        ++segments;
    };
    const uint16_t last = static_cast<uint16_t>(m_usVertices - 1);
    for (uint16_t i = 0; i < last; ++i) {
        if (m_pkFlags[i]) {
            add(i, static_cast<uint16_t>(i + 1));
        }
    }
    // Three vertices with flags 1, 0, 1 give (0, 1) and (2, 0), and the result is 2. A single
    // flagged vertex gives (0, 0).
    if (m_pkFlags[last]) {
        add(last, 0);
    }
    return segments;
}

void NiLinesData::LoadFromStream(NifStream& stream)
{
    // Dropped before the base load changes the vertex count, so old flags never meet a new count.
    SetFlags(nullptr);
    NiGeometryData::LoadFromStream(stream);
    if (stream.HasReadError()) {
        return;
    }
    if (m_usVertices > stream.GetReadBytesLeft()) {
        stream.SetReadError("line flags reach past their block.");
        return;
    }
    m_pkFlags = static_cast<uint8_t*>(NiMemAlloc(m_usVertices));
    if (!m_pkFlags) {
        stream.SetReadError("out of memory for line flags.");
        return;
    }
    stream.ReadBytes(m_pkFlags, m_usVertices);
}

void NiLinesData::SaveToStream(NifStream& stream)
{
    NiGeometryData::SaveToStream(stream);
    if (m_pkFlags) {
        stream.WriteBytes(m_pkFlags, m_usVertices);
    } else {
        for (uint16_t i = 0; i < m_usVertices; ++i) {
            stream.Write(uint8_t{0});  // the field is always there: no flags join nothing
        }
    }
}

bool NiLinesData::IsEqualTo(const NiObject* other) const
{
    if (!NiGeometryData::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiLinesData*>(other);
    // Null flags differ from an array of zeros here, although both join nothing and both save as
    // zeros.
    if ((m_pkFlags == nullptr) != (data->m_pkFlags == nullptr)) {
        return false;
    }
    // Reads m_usVertices bytes from both arrays, so it depends on the base comparison having
    // matched the counts.
    return !m_pkFlags || std::memcmp(m_pkFlags, data->m_pkFlags, m_usVertices) == 0;
}

void NiLinesData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiGeometryData::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringPointer("m_pkFlags", m_pkFlags));
}
