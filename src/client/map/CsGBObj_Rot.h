#pragma once
// A map object that spins ("ro") or swings between two angles ("rol") about z; the turn replaces the
// placed rotation of its node each frame (the record keeps it).

#include "client/map/CsGBObject.h"

struct sUDD_Rotation;

class CsGBObj_Rot : public CsGBObject
{
public:
    int32_t GetType() const override { return ROTATION; }
    void Init(NiNode* pNode, int32_t nModelID, sINFO& kInfo, sUSER_DEFINE* pUserDefine) override;
    void Update(float fElapsed, bool bTestVisible) override;

    // One turn by the elapsed time; the node's local rotation follows.
    void Turn(float fElapsed);
    float GetAngle() const { return m_fAngle; } // radians

    uint8_t m_bSwing = 0;
    uint8_t m_bForward = 1;

private:
    float m_fAngle = 0.0f;
    const sUDD_Rotation* m_pRotation = nullptr;
};
