#pragma once
// An item lying on the ground (class 10, kind 3 of the 16-bit object id, so its id is 0x3000 | slot).
// It stands on the terrain where the server dropped it; who may pick it up is its owner word: 0 anyone,
// a value with any of bits 12-15 set the object id of the one character, any other value a party id.
// The dropped-item table takes it from its free list and places it (Init). Main thread only.

#include "client/object/CsC_AvObject.h"

#include "engine/main/math/NiColor.h"

#include <cstdint>

class CItem : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    CItem() = default;
    ~CItem() override = default;
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // --- the base's operations ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    int32_t GetKind() override { return 3; }
    int32_t GetID() override;
    NiColor GetNameColor() override;
    uint32_t GetModelID() override { return static_cast<uint32_t>(-1); }

    // Places the item on the terrain at whole-number x and y with its owner. False, with a line in the
    // critical log and the item left uninitialised, without a terrain or outside its bounds (inclusive).
    bool Init(uint32_t nIDX, uint32_t nItemID, int32_t nX, int32_t nY, const sCREATE_INFO* pCreate, uint32_t nOwner);
    // The base update with the visible test.
    void UpdateItem(float fDeltaTime) { CsC_AvObject::Update(fDeltaTime, 1); }
    uint32_t GetOwner() const { return m_nOwner; }

private:
    using CsC_AvObject::Init;

    uint32_t m_nOwner = 0;
};

// The item class of an object, or null.
CItem* AsItem(CsC_AvObject* pObject);
