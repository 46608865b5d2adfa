/*
 * Implements streaming, cloning and comparison for the test classes. Links load in two steps:
 * LoadFromStream reads plain values and link ids, then ResolveLinks fetches the objects in the
 * order the ids were read. Saving mirrors this, with RegisterForSave walking the links before
 * SaveToStream writes them. The grouped class holds one float array that lives either in its own
 * allocation or inside a data group, and m_pkGroup tells which way to release it.
 */
#include "NifTestClasses.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/geometry/NiGeometryDataGroup.h"
#include "engine/main/object/NifStream.h"

#include <cstring>

namespace test {

NI_IMPLEMENT_RTTI(TestLinkObject, NiObject);
NI_IMPLEMENT_RTTI(TestSkippableObject, TestLinkObject);
NI_IMPLEMENT_RTTI(TestGroupedObject, NiObject);

NiObject* TestLinkObject::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestLinkObject();
    CopyMembers(copy, context);
    return copy;
}

// The copy is registered before any link is followed, so the context already knows the pair if a
// link leads back to this object.
void TestLinkObject::CopyMembers(TestLinkObject* copy, NiCloneContext& context)
{
    context.RegisterClone(this, copy);
    copy->m_uiValue = m_uiValue;
    copy->m_spSingle = m_spSingle ? m_spSingle->CreateSharedClone(context) : nullptr;
    for (const NiObjectPtr& child : m_kChildren) {
        // Null children are copied as null, which keeps size and positions equal to the
        // original's; IsEqualTo compares by index.
        copy->m_kChildren.emplace_back(child ? child->CreateSharedClone(context) : nullptr);
    }
}

void TestLinkObject::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    stream.Read(m_uiValue);
    stream.ReadLinkId();
    stream.ReadLinkIdArray();
}

void TestLinkObject::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    m_spSingle = stream.GetNextLinkedObject();
    // The array's length comes back through the same id queue, ahead of its links, so it must be
    // taken after the single link and before the children.
    const uint32_t count = stream.GetNextLinkId();
    for (uint32_t i = 0; i < count; ++i) {
        m_kChildren.emplace_back(stream.GetNextLinkedObject());
    }
}

bool TestLinkObject::RegisterForSave(NifStream& stream)
{
    // A false from the base returns before any link is followed, so links that form a loop do not
    // recurse without end.
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    if (m_spSingle) {
        m_spSingle->RegisterForSave(stream);
    }
    for (const NiObjectPtr& child : m_kChildren) {
        if (child) {
            child->RegisterForSave(stream);
        }
    }
    return true;
}

void TestLinkObject::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(m_uiValue);
    stream.WriteLinkId(m_spSingle);
    // Count first, then one link per child, null ones included; otherwise the count would not
    // match the ids that follow.
    stream.Write(static_cast<uint32_t>(m_kChildren.size()));
    for (const NiObjectPtr& child : m_kChildren) {
        stream.WriteLinkId(child);
    }
}

namespace {

bool SameObject(const NiObject* a, const NiObject* b)
{
    return (!a && !b) || (a && a->IsEqualTo(b));
}

} // namespace

bool TestLinkObject::IsEqualTo(const NiObject* other) const
{
    // The kind check has to hold before the cast below. It accepts derived classes too.
    if (!NiObject::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* data = static_cast<const TestLinkObject*>(other);
    if (data->m_uiValue != m_uiValue || !SameObject(m_spSingle, data->m_spSingle) ||
        data->m_kChildren.size() != m_kChildren.size()) {
        return false;
    }
    for (size_t i = 0; i < m_kChildren.size(); ++i) {
        if (!SameObject(m_kChildren[i], data->m_kChildren[i])) {
            return false;
        }
    }
    return true;
}

void TestLinkObject::CloneFixup(NiCloneContext& context)
{
    NiObject::CloneFixup(context);
    for (const NiObjectPtr& child : m_kChildren) {
        if (child && !context.IsProcessed(child)) {
            child->CloneFixup(context);
        }
    }
}

// Needed although no member is added: the inherited version would create a plain TestLinkObject.
NiObject* TestSkippableObject::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestSkippableObject();
    CopyMembers(copy, context);
    return copy;
}

TestGroupedObject::~TestGroupedObject()
{
    FreeValues();
}

// Grouped values are part of the group's memory, so only the use of the group is given up.
// Clearing all three fields keeps a later call, such as the destructor's, from releasing the same
// thing twice.
void TestGroupedObject::FreeValues()
{
    if (m_pkGroup) {
        m_pkGroup->ReleaseUser();
    } else {
        NiMemFree(m_pfValues);
    }
    m_pkGroup = nullptr;
    m_pfValues = nullptr;
    m_uiCount = 0;
}

void TestGroupedObject::SetValues(const std::vector<float>& values)
{
    FreeValues();
    if (values.empty()) {
        return;
    }
    m_pfValues = static_cast<float*>(NiMemAlloc(values.size() * sizeof(float)));
    std::memcpy(m_pfValues, values.data(), values.size() * sizeof(float));
    m_uiCount = static_cast<uint32_t>(values.size());
}

std::vector<float> TestGroupedObject::GetValues() const
{
    return std::vector<float>(m_pfValues, m_pfValues + m_uiCount);
}

void TestGroupedObject::LoadFromStream(NifStream& stream)
{
    FreeValues();
    // Cleared before the base part is read, because for older files that part may name the group
    // through SetLoadGroup.
    m_pkPendingGroup = nullptr;
    NiObject::LoadFromStream(stream);
    if (stream.GetFileVersion() > NIF_VERSION_10_1_0_113) {
        uint32_t groupId = 0;
        stream.Read(groupId);
        SetLoadGroup(stream.GetGroupById(groupId));
    }
    // Moved to a local so that no early return below leaves a pending group behind.
    NiGeometryDataGroup* group = m_pkPendingGroup;
    m_pkPendingGroup = nullptr;
    uint32_t count = 0;
    if (!stream.ReadCount(count, 4) || count == 0) {
        return;
    }
    if (group) {
        // Three values ask the group for 12 bytes. On failure m_pkGroup and m_uiCount stay unset,
        // so no use is released that was never gained.
        m_pfValues = static_cast<float*>(group->Allocate(count * 4));
        if (!m_pfValues) {
            stream.SetReadError("a data group is too small for its arrays.");
            return;
        }
        m_pkGroup = group;
    } else {
        m_pfValues = static_cast<float*>(NiMemAlloc(count * 4));
    }
    m_uiCount = count;
    stream.ReadArray(m_pfValues, count);
}

// The group id is written whatever the version, which is the layout the loader expects after
// 10.1.0.113.
void TestGroupedObject::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(stream.GetGroupId(m_pkGroup));
    stream.Write(m_uiCount);
    stream.WriteArray(m_pfValues, m_uiCount);
}

// Only the values count: a grouped and an ungrouped object with equal floats are equal.
bool TestGroupedObject::IsEqualTo(const NiObject* other) const
{
    return NiObject::IsEqualTo(other) && NiIsExactKind(ms_kRTTI, other) &&
           static_cast<const TestGroupedObject*>(other)->GetValues() == GetValues();
}

} // namespace test
