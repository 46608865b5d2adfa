#pragma once
// The base of the collision data a scene object can carry. The owner holds it with a counted
// reference (NiAVObject::SetCollisionObject); it points back without one. The collision library
// derives the real classes.

#include "engine/main/object/NiObject.h"

#include <cstdint>

class NiAVObject;

class NiCollisionObject : public NiObject {
    NI_DECLARE_RTTI

public:
    ~NiCollisionObject() override = default;

    // --- the virtual operations added after NiObject's, in this order ---
    // Records the owner and, when it does not hold this object yet, attaches itself to it.
    virtual void SetSceneGraphObject(NiAVObject* owner);
    virtual void UpdateWorldData() = 0;    // the owner's world transform changed
    virtual void RecreateWorldData() = 0;  // the owner's geometry data were replaced
    virtual void Initialize(void* creationData);  // nothing here; the collision library's record
    // Called by the owner after linking a loaded file; nothing here.
    virtual void ConvertForVersion(uint32_t fileVersion, uint32_t flag);

    NiAVObject* GetSceneGraphObject() const { return m_pkSceneObject; }

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;  // the owner link
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // registers the owner too
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // owners both null or both present
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    explicit NiCollisionObject(NiAVObject* owner = nullptr);

    // Registers (this, copy). The copy gets its owner when it is attached.
    void CopyMembers(NiCollisionObject* copy, NiCloneContext& context);

private:
    friend class NiAVObject;  // forgets itself when the owner goes

    NiAVObject* m_pkSceneObject = nullptr;  // not counted
};

using NiCollisionObjectPtr = NiPointer<NiCollisionObject>;
