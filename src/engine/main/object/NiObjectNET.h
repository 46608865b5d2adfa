#pragma once
// The base of every engine object that can be named, animated and annotated (scene objects,
// properties, textures, dynamic effects): a shared-string name, a chain of time controllers and an
// array of extra data.
//
// Extra data are kept sorted by the address of their name handle, so a lookup by name is a binary
// search over handles; no two entries share a name. The controller chain is singly linked: the
// object holds the first controller, each controller the next. Controllers point back at their
// target without a reference, so a controller leaves an object through NiTimeController::SetTarget
// or RemoveController.

#include "engine/main/object/NiExtraData.h"
#include "engine/main/object/NiObject.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/scene/NiTimeController.h"

#include <cstdint>

class NiObjectNET : public NiObject {
    NI_DECLARE_RTTI

public:
    // Removes the extra data and releases the controller chain and the name; a controller of the
    // chain that someone else still holds forgets this object as its target.
    ~NiObjectNET() override;

    const NiSharedString& GetName() const { return m_kName; }
    void SetName(const NiSharedString& name) { m_kName = name; }

    // --- extra data ---
    // False for a null name or extra data, or when the extra data carries a different name, or when
    // an entry of that name exists. An unnamed extra data takes the name.
    bool AddExtraData(const NiSharedString& name, NiExtraData* extraData);
    // False for null or when an entry of its name exists. An unnamed extra data is named first: the
    // part of its type name before "ExtraData" followed by "ED%03d" of the present count
    // (NiStringED002 for a NiStringExtraData added third).
    bool AddExtraDataAutoNamed(NiExtraData* extraData);
    NiExtraData* FindExtraDataByName(const NiSharedString& name) const;  // null handle: nothing
    bool RemoveExtraDataByName(const NiSharedString& name);
    void RemoveExtraDataAt(uint32_t position);  // later entries move down; nothing when out of range
    void RemoveAllExtraData();                  // last to first; frees the array
    // Capacity n (ignored when 0 or below the count).
    void SetExtraDataCapacity(uint32_t capacity);
    uint32_t GetExtraDataCount() const { return m_usExtraDataCount; }
    uint32_t GetExtraDataCapacity() const { return m_usExtraDataCapacity; }
    NiExtraData* GetExtraDataAt(uint32_t position) const;  // null when out of range

    // --- controllers ---
    NiTimeController* GetControllers() const;  // the first of the chain
    void PrependController(NiTimeController* controller);  // null: nothing
    // Unlinks the controller and clears its next pointer; nothing when it is not in the chain.
    void RemoveController(NiTimeController* controller);
    void RemoveAllControllers();
    // Puts `controller` directly after `after`, unlinking it first when it is already in the chain
    // (the controller should target this object). Nothing when `after` is not in the chain, either
    // is null, or both are the same.
    void InsertControllerAfter(NiTimeController* controller, NiTimeController* after);
    // The first controller of the chain that is a kind of `type`, or null.
    NiTimeController* GetController(const NiRunTimeType& type) const;

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;  // name, extra-data links, controller link
    void ResolveLinks(NifStream& stream) override;
    // Leaves out every extra data whose class is exactly NiVertWeightsExtraData.
    void CompleteLoad(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    // The NiObject lines, "NiObjectNET" with "m_kName", then each extra data's and each controller's.
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

protected:
    NiObjectNET() = default;  // abstract: only subclasses are created

    // Registers (this, copy), names the copy by the context's copy type, copies the extra data that
    // are copied with their owner and clones the controller chain.
    void CopyMembers(NiObjectNET* copy, NiCloneContext& context);

private:
    bool InsertExtraData(NiExtraData* extraData);
    int FindExtraDataPosition(const char* handle) const;  // -1 when absent
    NiTimeController* FirstSavedController() const;

    NiSharedString m_kName;
    NiTimeControllerPtr m_spControllers;
    NiExtraDataPtr* m_ppkExtra = nullptr;  // NiNewArray of m_usExtraDataCapacity slots
    uint16_t m_usExtraDataCount = 0;
    uint16_t m_usExtraDataCapacity = 0;
};

using NiObjectNETPtr = NiPointer<NiObjectNET>;
