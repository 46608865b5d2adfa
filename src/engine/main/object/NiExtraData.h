#pragma once
// A small named value that tools and the game attach to named objects. The base class carries only
// the name; twelve concrete classes add the values. A plain NiExtraData is shared, not copied, when
// its owner is cloned (its CreateClone is NiObject's, which answers the object itself).

#include "engine/main/object/NiObject.h"
#include "engine/main/object/NiSharedString.h"

class NiExtraData : public NiObject {
    NI_DECLARE_STREAMABLE(NiExtraData)

public:
    NiExtraData() = default;

    const NiSharedString& GetName() const { return m_kName; }
    void SetName(const NiSharedString& name) { m_kName = name; }

    // --- virtual operations added after NiObject's, in this order ---
    virtual bool IsSavedWithOwner() const;   // true: the owner registers and saves the entry
    virtual bool IsCopiedWithOwner() const;  // true: the owner's clone copies the entry

    void LoadFromStream(NifStream& stream) override;  // NiObject part, then the name
    bool RegisterForSave(NifStream& stream) override;  // itself and its name
    void SaveToStream(NifStream& stream) override;     // the name
    bool IsEqualTo(const NiObject* other) const override;  // NiObject's answer and the same name
    // The "NiExtraData" header and "m_pcName", without the NiObject lines.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    // Registers (this, copy) in the clone map and copies the name.
    void CopyMembers(NiExtraData* copy, NiCloneContext& context) const;

private:
    NiSharedString m_kName;
};

using NiExtraDataPtr = NiPointer<NiExtraData>;
