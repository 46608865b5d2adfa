/*
 * Holds a polygon with its own arrays of positions, texture coordinates and colours, plus a
 * property state, and carries them through cloning, NIF files and comparison. The vertex count
 * sizes every array, so count and arrays have to change together. Loading takes two steps:
 * LoadFromStream reads the arrays and the link ids, and ResolveLinks later turns the ids into
 * properties. Saving also takes two: RegisterForSave announces the properties whose links
 * SaveToStream then writes.
 */
#include "engine/main/geometry/NiScreenPolygon.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>
#include <cstring>

NI_IMPLEMENT_RTTI(NiScreenPolygon, NiObject);

namespace {

// Returns null both for a missing source and for a failed allocation. Elements are copied into raw
// memory, so T has to be a plain value type.
template <class T>
T* CopyArray(const T* source, uint32_t count)
{
    if (!source) {
        return nullptr;
    }
    auto* copy = static_cast<T*>(NiMemAlloc(sizeof(T) * count));
    if (copy) {
        std::copy_n(source, count, copy);
    }
    return copy;
}

template <class T>
bool SameArrays(const T* a, const T* b, uint32_t count)
{
    if ((a == nullptr) != (b == nullptr)) {
        return false;
    }
    return !a || std::equal(a, a + count, b);
}

} // namespace

NiScreenPolygon::NiScreenPolygon() : m_spPropertyState(new NiPropertyState())
{
}

// The polygon takes over the arrays and later releases them with NiMemFree, so they must come from
// NiMemAlloc, hold vertexCount entries each, and not be freed by the caller. Null stands for an
// absent array.
NiScreenPolygon::NiScreenPolygon(uint16_t vertexCount, NiPoint3* vertices, NiPoint2* textures, NiColorRGBA* colors)
    : m_spPropertyState(new NiPropertyState()),
      m_usVertices(vertexCount),
      m_pkVertex(vertices),
      m_pkTexture(textures),
      m_pkColor(colors)
{
}

NiScreenPolygon::~NiScreenPolygon()
{
    FreeArrays();
}

// Pointers and count are cleared together, so the object is a valid empty polygon afterwards and
// can be loaded again.
void NiScreenPolygon::FreeArrays()
{
    NiMemFree(m_pkVertex);
    NiMemFree(m_pkTexture);
    NiMemFree(m_pkColor);
    m_pkVertex = nullptr;
    m_pkTexture = nullptr;
    m_pkColor = nullptr;
    m_usVertices = 0;
}

// Gives null for a property that is just the default of its type. RegisterForSave and SaveToStream
// both ask here, so a link is written only for a property that was also registered.
NiProperty* NiScreenPolygon::SavedProperty(int type) const
{
    NiProperty* property = m_spPropertyState->GetProperty(type);
    return property != NiProperty::GetDefaultOfType(type) ? property : nullptr;
}

NiObject* NiScreenPolygon::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiScreenPolygon();
    context.RegisterClone(this, copy);
    // The clone gets a property state and arrays of its own, so replacing a property or a vertex
    // in one polygon leaves the other as it was.
    copy->m_spPropertyState = new NiPropertyState(*m_spPropertyState);
    copy->m_usVertices = m_usVertices;
    copy->m_pkVertex = CopyArray(m_pkVertex, m_usVertices);
    copy->m_pkTexture = CopyArray(m_pkTexture, m_usVertices);
    copy->m_pkColor = CopyArray(m_pkColor, m_usVertices);
    return copy;
}

void NiScreenPolygon::LoadFromStream(NifStream& stream)
{
    FreeArrays();
    NiObject::LoadFromStream(stream);
    stream.Read(m_usVertices);
    // Reads perVertex floats for each vertex into a new array. It returns null if the stream has
    // already failed, since the vertex count cannot be relied on then, and checks the bytes left
    // before allocating.
    auto readFloats = [&](uint32_t perVertex) -> float* {
        const uint64_t floats = uint64_t{perVertex} * m_usVertices;
        if (stream.HasReadError()) {
            return nullptr;
        }
        if (floats * sizeof(float) > stream.GetReadBytesLeft()) {
            stream.SetReadError("a screen polygon reaches past its block.");
            return nullptr;
        }
        auto* array = static_cast<float*>(NiMemAlloc(sizeof(float) * static_cast<size_t>(floats)));
        if (!array) {
            stream.SetReadError("out of memory for a screen polygon.");
            return nullptr;
        }
        stream.ReadArray(array, static_cast<uint32_t>(floats));
        return array;
    };
    // Positions carry no presence flag, unlike the two arrays after them.
    m_pkVertex = reinterpret_cast<NiPoint3*>(readFloats(3));
    bool present = false;
    stream.Read(present);
    if (present) {
        m_pkTexture = reinterpret_cast<NiPoint2*>(readFloats(2));
    }
    present = false;
    stream.Read(present);
    if (present) {
        m_pkColor = reinterpret_cast<NiColorRGBA*>(readFloats(4));
    }
    // Only ids are read here; the objects they name may not be loaded yet, so they are fetched in
    // ResolveLinks.
    stream.ReadLinkIdArray();
}

void NiScreenPolygon::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    // The first value of the link array is its length, followed by one id per entry. Every entry
    // has to be consumed, even one that yields no property, to keep the stream's links in step.
    const uint32_t count = stream.GetNextLinkId();
    for (uint32_t i = 0; i < count; ++i) {
        // A null link or an object that is no property is passed over, and the state keeps what it
        // had for that type.
        if (auto* property = NiTypeCastTo<NiProperty>(stream.GetNextLinkedObject())) {
            m_spPropertyState->SetProperty(property);
        }
    }
}

bool NiScreenPolygon::RegisterForSave(NifStream& stream)
{
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
        if (NiProperty* property = SavedProperty(type)) {
            property->RegisterForSave(stream);
        }
    }
    return true;
}

void NiScreenPolygon::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(m_usVertices);
    if (m_pkVertex) {
        stream.WriteArray(&m_pkVertex->x, 3u * m_usVertices);
    } else {
        // The reader expects three floats per vertex without a flag, so a polygon of 4 vertices
        // without positions still writes 12 zeros.
        for (uint32_t i = 0; i < 3u * m_usVertices; ++i) {
            stream.Write(0.0f);  // the positions are always there
        }
    }
    stream.Write(m_pkTexture != nullptr);
    if (m_pkTexture) {
        stream.WriteArray(&m_pkTexture->x, 2u * m_usVertices);
    }
    stream.Write(m_pkColor != nullptr);
    if (m_pkColor) {
        stream.WriteArray(&m_pkColor->r, 4u * m_usVertices);
    }
    // One link is written per property type, null where the default is in use, so the count is
    // fixed.
    stream.Write(static_cast<uint32_t>(NiProperty::TYPE_COUNT));
    for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
        stream.WriteLinkId(SavedProperty(type));
    }
}

bool NiScreenPolygon::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* polygon = static_cast<const NiScreenPolygon*>(other);
    // The vertex counts are compared first, because they bound how far SameArrays reads into both
    // arrays.
    if (m_usVertices != polygon->m_usVertices || !SameArrays(m_pkVertex, polygon->m_pkVertex, m_usVertices) ||
        !SameArrays(m_pkTexture, polygon->m_pkTexture, m_usVertices) ||
        !SameArrays(m_pkColor, polygon->m_pkColor, m_usVertices)) {
        return false;
    }
    for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
        // Properties are compared type by type through the states, so defaults take part too.
        const NiProperty* mine = m_spPropertyState->GetProperty(type);
        const NiProperty* theirs = polygon->m_spPropertyState->GetProperty(type);
        // The same object, or (after a save and a load) an equal one.
        if (mine != theirs && (!mine || !mine->IsEqualTo(theirs))) {
            return false;
        }
    }
    return true;
}

void NiScreenPolygon::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUShort("m_usVertices", m_usVertices));
    strings.Add(DebugStringPointer("m_pkVertex", m_pkVertex));
    strings.Add(DebugStringPointer("m_pkTexture", m_pkTexture));
    strings.Add(DebugStringPointer("m_pkColor", m_pkColor));
    for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
        const NiProperty* property = m_spPropertyState->GetProperty(type);
        // A type without a property still gets a line, under the name NULL.
        strings.Add(DebugStringPointer(property ? property->GetType()->GetName() : "NULL", property));
    }
}
