#pragma once
// Streamable classes that exist only in the tests: one with links (a single link and a link array),
// one that asks to be skipped by readers without its class, and one that carves its array from a
// data group. Registered by the test environment.

#include "engine/main/object/NiObject.h"

#include <cstdint>
#include <vector>

class NiGeometryDataGroup;

namespace test {

class TestLinkObject : public NiObject {
    NI_DECLARE_STREAMABLE(TestLinkObject)

public:
    uint32_t m_uiValue = 0;
    NiObjectPtr m_spSingle;
    std::vector<NiObjectPtr> m_kChildren;

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // u32 value, link, link array
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // value and linked objects, recursively
    void CloneFixup(NiCloneContext& context) override;

protected:
    void CopyMembers(TestLinkObject* copy, NiCloneContext& context);
};

class TestSkippableObject : public TestLinkObject {
    NI_DECLARE_STREAMABLE(TestSkippableObject)

public:
    NiObject* CreateClone(NiCloneContext& context) override;
    bool MaySkipOnLoad() const override { return true; }
};

class TestGroupedObject : public NiObject {
    NI_DECLARE_STREAMABLE(TestGroupedObject)

public:
    ~TestGroupedObject() override;

    void SetValues(const std::vector<float>& values);  // owned, not grouped
    std::vector<float> GetValues() const;
    bool IsGrouped() const { return m_pkGroup != nullptr; }

    // Files after 10.1.0.113 carry the group id in the block; older ones in the NiObject part.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    uint32_t GetLoadGroupSize() const override { return m_uiCount * 4; }
    NiGeometryDataGroup* GetLoadGroup() const override { return m_pkGroup; }
    void SetLoadGroup(NiGeometryDataGroup* group) override { m_pkPendingGroup = group; }

private:
    void FreeValues();

    NiGeometryDataGroup* m_pkPendingGroup = nullptr;  // named by the block, not yet carved from
    NiGeometryDataGroup* m_pkGroup = nullptr;         // the group the values were carved from
    uint32_t m_uiCount = 0;
    float* m_pfValues = nullptr;
};

// Registers the extra-data classes and the classes above (the environment does it at start-up).
void RegisterTestStreamClasses();

} // namespace test
