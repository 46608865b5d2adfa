/*
 * Carries out the bounding-volume operations by passing them on to an owned list of children in
 * index order. Both ways of reading a union end in LoadChildren, which hands the nesting depth on
 * to each child it creates. A world union made by CreateDefault has its model's children in the
 * same order, and UpdateWorldData relies on that because it pairs them by index.
 */
#include "engine/collision/NiUnionBV.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr unsigned int CHILDREN_CAPACITY = 2;
constexpr unsigned int CHILDREN_GROW_BY = 1;
// The children array counts in 16 bits.
constexpr uint32_t MAX_CHILDREN = 0xFFFF;
// The least a child's block takes: its kind.
constexpr uint32_t MIN_CHILD_BYTES = 4;

} // namespace

NiUnionBV::NiUnionBV() : m_kChildren(CHILDREN_CAPACITY, CHILDREN_GROW_BY)
{
}

NiUnionBV::~NiUnionBV()
{
    // The array holds plain pointers, so the children must be deleted explicitly.
    RemoveAllChildren();
}

NiBoundingVolume* NiUnionBV::GetChild(unsigned int index) const
{
    return index < m_kChildren.GetSize() ? m_kChildren.GetAt(index) : nullptr;
}

void NiUnionBV::AddChild(NiBoundingVolume* child)
{
    // Keeping null out is what lets the loops below use each child without a check.
    if (child) {
        m_kChildren.Add(child);
    }
}

void NiUnionBV::RemoveAllChildren()
{
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        delete m_kChildren.GetAt(i);
    }
    m_kChildren.RemoveAll();
}

void NiUnionBV::LoadFromStream(NifStream& stream)
{
    // Depth 1 marks the outermost union.
    LoadChildren(stream, 1);
}

void NiUnionBV::LoadChildren(NifStream& stream, unsigned int unionDepth)
{
    uint32_t count = 0;
    if (!stream.ReadCount(count, MIN_CHILD_BYTES)) {
        return;
    }
    // Refused before any child is read: 65535 children still fit, 65536 do not.
    if (count > MAX_CHILDREN) {
        stream.SetReadError("a union of bounding volumes has more children than it can hold.");
        return;
    }
    // A read error ends the loop; the children read so far stay in the union and are deleted with
    // it.
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        // A null result is dropped by AddChild, so the union can end up with fewer children than
        // the count.
        AddChild(CreateFromStream(stream, unionDepth));
    }
}

void NiUnionBV::SaveToStream(NifStream& stream) const
{
    NiBoundingVolume::SaveToStream(stream);
    stream.Write(static_cast<uint32_t>(m_kChildren.GetSize()));
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        m_kChildren.GetAt(i)->SaveToStream(stream);
    }
}

void NiUnionBV::UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world)
{
    // The type must be checked before the cast below.
    if (model.GetType() != UNION_BV) {
        return;
    }
    const auto& modelUnion = static_cast<const NiUnionBV&>(model);
    const unsigned int count = std::min(m_kChildren.GetSize(), modelUnion.m_kChildren.GetSize());
    for (unsigned int i = 0; i < count; ++i) {
        m_kChildren.GetAt(i)->UpdateWorldData(*modelUnion.m_kChildren.GetAt(i), world);
    }
}

NiBoundingVolume* NiUnionBV::CreateDefault() const
{
    auto* copy = new NiUnionBV();
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        copy->AddChild(m_kChildren.GetAt(i)->CreateDefault());
    }
    return copy;
}

NiBoundingVolume* NiUnionBV::Clone() const
{
    auto* copy = new NiUnionBV();
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        copy->AddChild(m_kChildren.GetAt(i)->Clone());
    }
    // Clone keeps the hit index, whereas a union from CreateDefault starts at 0.
    copy->m_uiHitChild = m_uiHitChild;
    return copy;
}

void NiUnionBV::CopyFrom(const NiBoundingVolume& other)
{
    // Copying from itself must stop here, since RemoveAllChildren would delete the source's
    // children.
    if (other.GetType() != UNION_BV || &other == this) {
        return;
    }
    const auto& source = static_cast<const NiUnionBV&>(other);
    RemoveAllChildren();
    for (unsigned int i = 0; i < source.m_kChildren.GetSize(); ++i) {
        // CreateDefault gives a child of the right kind, and CopyFrom then fills in its values.
        // For a nested union, CopyFrom replaces the default children with copies.
        NiBoundingVolume* child = source.m_kChildren.GetAt(i)->CreateDefault();
        child->CopyFrom(*source.m_kChildren.GetAt(i));
        AddChild(child);
    }
}

bool NiUnionBV::IsEqual(const NiBoundingVolume& other) const
{
    if (other.GetType() != UNION_BV) {
        return false;
    }
    const auto& otherUnion = static_cast<const NiUnionBV&>(other);
    // Equal sizes make the shared index below valid for both lists. The hit index takes no part in
    // equality.
    if (m_kChildren.GetSize() != otherUnion.m_kChildren.GetSize()) {
        return false;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (m_kChildren.GetAt(i)->IsNotEqual(*otherUnion.m_kChildren.GetAt(i))) {
            return false;
        }
    }
    return true;
}

void NiUnionBV::AddViewerStrings(const char* name, NiDebugStringList& strings) const
{
    strings.Add(DebugStringText(name, "UNION_BV"));
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        char childName[32];
        // The longest text is 9 characters plus 10 digits and the terminator, 20 in all, so 32 is
        // enough.
        SafeFormat(childName, sizeof(childName), "   child %u", i);
        m_kChildren.GetAt(i)->AddViewerStrings(childName, strings);
    }
}

NiBoundingVolume* NiUnionBV::CreateFromStreamBlock(NifStream& stream, unsigned int unionDepth)
{
    // unionDepth is the depth of the enclosing union. One already at the limit may not contain
    // another, which bounds the recursion that stream data can cause.
    if (unionDepth >= MAX_STREAM_UNION_DEPTH) {
        stream.SetReadError("bounding-volume unions are nested too deeply.");
        return nullptr;
    }
    auto* unionBV = new NiUnionBV();
    unionBV->LoadChildren(stream, unionDepth + 1);
    // Returned even after a read error, partly filled, so that the caller can take ownership of
    // it.
    return unionBV;
}
