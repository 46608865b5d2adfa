#pragma once
// The path property (slot 0 of an in-world object): walks its owner along a route from the world's path
// finder at the owner's move speed, keeps it on the terrain, turns it toward each new waypoint and drops
// the route at its end. Knock-back moves run at their own speed and cannot be interrupted by a new
// route. In tracking mode (objects that report their movement) the property keeps the last destination,
// the facing direction and the remaining route length. Main thread only.

#include "client/object/CsC_PathFinder.h"
#include "client/object/CsC_Property.h"

#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class CsC_PathProp : public CsC_Property
{
public:
    static constexpr float kKnockBackSpeed = 2000.0f;
    static constexpr float kShortestTrackedRoute = 20.0f;

    CsC_PathProp();
    ~CsC_PathProp() override;

    // --- slots ---
    void Reset() override;
    void Release() override;
    void Update(float fDeltaTime) override;

    // Owner, the address of its move speed (may be null: speed 0) and the tracking mode; places a new
    // agent at the owner's position.
    void Init(CsC_AvObject* pOwner, float* pMoveSpeed, bool bTracking);
    // A route to (x, y); false during a knock-back, without a route, and in tracking mode for a route
    // shorter than 20 (which also drops the current one).
    bool SetPath(float fX, float fY);
    // A route to (x, y) walked at the given speed as a knock-back.
    bool KnockBackTo(float fX, float fY, float fSpeed);
    // The move speed, a quarter of it in slow mode.
    float GetSpeed() const;
    // Drops the route (the agent stays) and tells the owner (OnPathDropped).
    void DeletePath();
    // A new agent at the owner's position.
    void ResetPath();
    // The point from which the owner reaches (x, y) with the given range, walking around doors and
    // blocked cells. False when no walk is needed (the current route is then dropped) or none is
    // possible.
    bool GetApproachPoint(NiPoint3& kOut, float fTargetX, float fTargetY, float fRange);

    bool HasPath() const { return m_kRoute.pPath != nullptr; }
    bool IsKnockBack() const { return m_bKnockBack != 0; }
    bool IsTracking() const { return m_bTracking != 0; }
    void SetSlow(bool bSlow) { m_nSlow = bSlow ? 1 : 0; }
    bool IsSlow() const { return m_nSlow == 1; }
    void SetAdvanceFlag() { m_bAdvanceFlag = 1; }
    CsPath& GetRoute() { return m_kRoute; }
    const NiPoint3& GetLastPoint() const { return m_vLastPoint; }
    const NiPoint3& GetDirection() const { return m_vDirection; }
    float GetRemaining() const { return m_fRemaining; }

private:
    // lastPoint = the owner's (x, y), direction = its facing, normalised.
    void TrackOwner();
    // Puts the owner on the reported point at the terrain height there.
    void MoveOwnerTo(float fX, float fY);

    float* m_pMoveSpeed = nullptr;
    int32_t m_nSlow = 0;
    CsPath m_kRoute;
    uint8_t m_bKnockBack = 0;
    float m_fKnockSpeed = 0.0f;
    uint8_t m_bAdvanceFlag = 0;
    uint8_t m_bTracking = 0;
    NiPoint3 m_vLastPoint{ 0.0f, 0.0f, 0.0f };
    NiPoint3 m_vDirection{ 0.0f, 0.0f, 0.0f };
    float m_fRemaining = 0.0f;
};

// The owner's path property, or null.
CsC_PathProp* CsC_GetPathProp(const CsC_AvObject* pObject);
// Whether the owner has a path property with a path on it.
inline bool CsC_HasPath(const CsC_AvObject* pObject)
{
    const CsC_PathProp* pPath = CsC_GetPathProp(pObject);
    return pPath != nullptr && pPath->HasPath();
}

// Normalises (x, y) in place and returns its former length; a vector of length 1e-6 or less becomes
// (0, 0) and gives 0.
float CsC_Normalize2D(NiPoint3& kVector);

// Whether (x, y) lies on a free cell of the terrain's walkability grid; false without a grid, outside
// it and for negative coordinates.
bool IsWalkableCell(float fX, float fY);

// Where a knock-back of the given distance away from the source ends: straight there when the agent can
// move there, else the first free point before the obstacle, else the owner's own position (also
// without a path property and when the source stands on the owner's own point).
void CsC_GetKnockBackPoint(NiPoint3& kOut, float fSourceX, float fSourceY, float fOwnerX, float fOwnerY,
                           CsC_PathProp* pPathProp, float fDistance);
