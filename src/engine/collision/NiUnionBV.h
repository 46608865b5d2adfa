#pragma once
// A union volume (kind 4): the set of its child volumes, which it owns. Children are kept without
// empty slots; `hitChild` is written by the union tests with the index of the child that decided the
// last successful test. Default: no children, hitChild 0.

#include "engine/collision/NiBoundingVolume.h"
#include "engine/system/NiTArray.h"

class NiUnionBV : public NiBoundingVolume {
public:
    NiUnionBV();
    ~NiUnionBV() override;

    unsigned int GetChildCount() const { return m_kChildren.GetSize(); }
    NiBoundingVolume* GetChild(unsigned int index) const;  // null when out of range
    void AddChild(NiBoundingVolume* child);  // takes ownership; null is ignored
    void RemoveAllChildren();                // deletes them
    void SetHitChild(unsigned int index) { m_uiHitChild = index; }

    // Block after the kind: the child count (32 bits), then each child's whole block. A child of
    // unknown kind is dropped.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) const override;
    int GetType() const override { return UNION_BV; }
    unsigned int GetHitChild() const override { return m_uiHitChild; }
    // Child i from the model's child i (as many as both have).
    void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) override;
    // A union of the children's CreateDefault, so that a world union has its model's shape.
    NiBoundingVolume* CreateDefault() const override;
    NiBoundingVolume* Clone() const override;
    // From another union only: its children copied in order (CreateDefault, then CopyFrom).
    void CopyFrom(const NiBoundingVolume& other) override;
    // The same number of children, equal in the same order.
    bool IsEqual(const NiBoundingVolume& other) const override;
    // The kind line, then each child's lines under "   child <i>".
    void AddViewerStrings(const char* name, NiDebugStringList& strings) const override;

    static NiBoundingVolume* CreateFromStreamBlock(NifStream& stream, unsigned int unionDepth);

private:
    // Reads the children of a union that is itself inside `unionDepth` - 1 unions.
    void LoadChildren(NifStream& stream, unsigned int unionDepth);

    NiTPrimitiveArray<NiBoundingVolume*> m_kChildren;
    unsigned int m_uiHitChild = 0;
};
