#pragma once
// A rectangle of Width x Height centred on the collider object, spanned by its x and y axes (in the
// object's space). A particle crossing it in an update collides; one lying on it (within 0.001)
// collides at once, and one hit right at the update time slides along it.

#include "engine/main/math/NiTransform.h"
#include "engine/particle/NiPSysCollider.h"

class NiAVObject;

class NiPSysPlanarCollider : public NiPSysCollider {
    NI_DECLARE_STREAMABLE(NiPSysPlanarCollider)

public:
    NiPSysPlanarCollider() = default;

    NiPSysCollider* FindCollision(float startTime, float& endTime, NiPSysData* data, uint16_t index) override;
    void Resolve(float time, NiPSysData* data, uint16_t index) override;
    // Without a collider object the plane is computed once, in the system's space.
    void PrepareFrame() override;

    NiAVObject* GetColliderObj() const { return m_pkColliderObj; }
    void SetColliderObj(NiAVObject* object) { m_pkColliderObj = object; }
    float GetWidth() const { return m_fWidth; }
    void SetWidth(float value) { m_fWidth = value; }
    float GetHeight() const { return m_fHeight; }
    void SetHeight(float value) { m_fHeight = value; }
    const NiPoint3& GetXAxis() const { return m_kXAxis; }
    void SetXAxis(const NiPoint3& axis) { m_kXAxis = axis; }
    const NiPoint3& GetYAxis() const { return m_kYAxis; }
    void SetYAxis(const NiPoint3& axis) { m_kYAxis = axis; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // a scene object, or the load fails
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

private:
    // On the plane, within the rectangle (strictly).
    bool InRectangle(const NiPoint3& point) const;

    NiAVObject* m_pkColliderObj = nullptr;  // not a reference
    float m_fWidth = 1.0f;
    float m_fHeight = 1.0f;
    NiPoint3 m_kXAxis = NiPoint3::UNIT_X;
    NiPoint3 m_kYAxis = NiPoint3::UNIT_Y;
    // Derived in the system's space by PrepareFrame; a zero normal means not computed yet.
    float m_fHalfWidthSquared = 0.5f;
    float m_fHalfHeightSquared = 0.5f;
    NiPoint3 m_kNormal;
    float m_fConstant = 0.0f;
    NiPoint3 m_kOrigin;
    NiMat3 m_kRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    NiTransform m_kLastColliderWorld;
    NiTransform m_kLastSystemWorld;
};

using NiPSysPlanarColliderPtr = NiPointer<NiPSysPlanarCollider>;
