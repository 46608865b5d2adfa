#pragma once
// The base of controllers that animate an extra data of their target, named by the controller: the
// controller binds (holds a counted reference to) the target's extra data of that name when it gets
// a target, after a load and in a clone.

#include "engine/animation/controllers/NiSingleInterpController.h"
#include "engine/main/object/NiExtraData.h"
#include "engine/main/object/NiSharedString.h"

class NiExtraDataController : public NiSingleInterpController {
    NI_DECLARE_RTTI

public:
    ~NiExtraDataController() override;

    const NiSharedString& GetExtraDataName() const { return m_kExtraDataName; }
    // Takes the name; a controller that has a target binds again.
    void SetExtraDataName(const NiSharedString& name);
    NiExtraData* GetExtraData() const { return m_spExtraData; }  // null while unbound

    // Releases the bound extra data, sets the target, then binds to the new target's extra data of
    // the controller's name (none without a target or with no such extra data).
    void SetTarget(NiObjectNET* target) override;
    const char* GetControllerKey() const override;  // the extra-data name
    // True when the target carries extra data of the controller's name; false for null or without a name.
    bool AcceptsInterpTarget(NiObjectNET* target) const override;

    // --- NiObject operations ---
    // The NiSingleInterpController block, then the name: a shared string from 20.1.0.1 on, a
    // length-prefixed text before. Saving writes the shared string.
    void LoadFromStream(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // then the name
    void SaveToStream(NifStream& stream) override;
    void CompleteLoad(NifStream& stream) override;  // binds to the linked target
    // The NiSingleInterpController test, both extra data null or both equal, the same name handle.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiSingleInterpController lines, the header "NiExtraDataController", "Extra Data Name".
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    // A copy with a target binds to the copy of the bound extra data (by name on its own target when
    // that extra data was not copied).
    void CloneFixup(NiCloneContext& context) override;

protected:
    NiExtraDataController() = default;
    explicit NiExtraDataController(const NiSharedString& name) : m_kExtraDataName(name) {}

    void CopyMembers(NiExtraDataController* copy, NiCloneContext& context);  // then the name

    // The target's extra data of the controller's name, or null.
    void BindToTarget();

    // The key of a controller that animates entry `index` of its extra data: "%s[%d]" of the name and
    // the index, made once into `cache` and returned from it from then on; null without a name.
    const char* IndexedControllerKey(NiSharedString& cache, int32_t index) const;

    NiSharedString m_kExtraDataName;
    NiExtraDataPtr m_spExtraData;
};
