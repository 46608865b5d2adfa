#pragma once
// A pet (class 18): a small creature model that sits on its owner's shoulder and moves with the owner
// every frame. It has no object id of its own (kind and id 0) and is never picked. Its creature id is
// looked up in the creature table; without a record the model is 0 and the distances 300. Main thread
// only; the owner's load state is read under the owner's lock.

#include "client/object/CsC_AvObject.h"
#include "client/table/CsPelkoMng.h"

#include <cstdint>

class CPat : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;
    static constexpr const char* kShoulderBone = "Bip01 L Clavicle";

    CPat() = default;
    ~CPat() override = default;
    CPat(const CPat&) = delete;
    CPat& operator=(const CPat&) = delete;

    // --- the base's operations ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    void ResetObject() override;
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    void DeletePath() override { SetIdleAni(); }
    void SetMoveAni() override;
    uint32_t GetModelID() override;
    float GetIdleDelay() override;
    int32_t GetIdleAniID() override;
    float GetWalkDistance() override;
    float GetRunDistance() override;
    float GetBattleRunDistance() override;
    bool IsPickable() override { return false; }

    // --- added ---
    virtual void InitFromTable(CsC_AvObject* pOwner, uint32_t nIDX, uint32_t nCreatureID, float fX, float fY,
                               float fZ, float fHeading, const sCREATE_INFO* pCreate);
    // Creation: the random idle on; above the owner, two owner sizes along y, at its tool height.
    void PlaceOnOwner();
    // Each frame while the owner is loaded: 10 units behind its shoulder bone and 30 to its left, or at the
    // owner's position when the bone is missing.
    void FollowOwnerBone();

    CsC_AvObject* GetOwner() const { return m_pOwner; }
    const CsPelkoMng::sINFO* GetTableInfo() const { return m_pTableInfo; }

private:
    CsC_AvObject* m_pOwner = nullptr;
    const CsPelkoMng::sINFO* m_pTableInfo = nullptr;
};
