#pragma once
// Drag placed by a scene object: removes Percentage of the velocity component along the drag axis
// per 1/30 second, fully up to Range from the object, falling off linearly to nothing at
// RangeFalloff. Changes velocities only, so it must come before the position modifier in Order.

#include "engine/main/math/NiPoint3.h"
#include "engine/particle/NiPSysModifier.h"

class NiAVObject;

class NiPSysDragModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysDragModifier)

public:
    NiPSysDragModifier() = default;

    // Nothing unless Percentage > 0, there are live particles and a drag object. A zero axis
    // removes nothing.
    void Update(float time, NiPSysData* data) override;

    NiAVObject* GetDragObj() const { return m_pkDragObj; }
    void SetDragObj(NiAVObject* object) { m_pkDragObj = object; }
    const NiPoint3& GetDragAxis() const { return m_kDragAxis; }
    void SetDragAxis(const NiPoint3& axis) { m_kDragAxis = axis; }
    float GetPercentage() const { return m_fPercentage; }
    void SetPercentage(float value) { m_fPercentage = value; }
    float GetRange() const { return m_fRange; }
    void SetRange(float value) { m_fRange = value; }
    float GetRangeFalloff() const { return m_fRangeFalloff; }
    void SetRangeFalloff(float value) { m_fRangeFalloff = value; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // a scene object, or the load fails
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

private:
    NiAVObject* m_pkDragObj = nullptr;  // not a reference
    NiPoint3 m_kDragAxis = NiPoint3::UNIT_X;
    float m_fPercentage = 0.05f;
    float m_fRange = 3.402823466e+38f;
    float m_fRangeFalloff = 3.402823466e+38f;
};

using NiPSysDragModifierPtr = NiPointer<NiPSysDragModifier>;
