/*
 * Turns a node about z at the speed given by the model's rotation record. Init chooses between
 * spinning and swinging and starts at angle 0; Update advances the angle through Turn and then
 * hands over to the base update. Without a rotation record or a node, Turn changes nothing.
 */
#include "client/map/CsGBObj_Rot.h"

#include "client/map/sUSER_DEFINE.h"

#include "engine/main/scene/NiNode.h"

#include <cmath>

void CsGBObj_Rot::Init(NiNode* pNode, int32_t nModelID, sINFO& kInfo, sUSER_DEFINE* pUserDefine)
{
    CsGBObject::Init(pNode, nModelID, kInfo, pUserDefine);
    m_fAngle = 0.0f;
    m_bForward = 1;
    m_bSwing = (GetUserFlags() & UD_ROTATION_LIMIT) != 0 ? 1 : 0;
    m_pRotation = pUserDefine != nullptr ? static_cast<const sUDD_Rotation*>(pUserDefine->Find(UDD_ROTATION)) : nullptr;
}

void CsGBObj_Rot::Turn(float fElapsed)
{
    if (m_pRotation == nullptr || GetNode() == nullptr)
        return;
    const float fStep = m_pRotation->fSpeed * fElapsed;
    if (m_bSwing == 0) {
        m_fAngle += fStep;
    } else if (m_bForward == 1) {
        m_fAngle += fStep;
        // At a bound the overshoot is cut and the direction flips: with fMax 1.0, 0.95 + 0.1 is
        // held at 1.0 and the next step of 0.1 gives 0.9.
        if (m_fAngle > m_pRotation->fMax) {
            m_bForward = 0;
            m_fAngle = m_pRotation->fMax;
        }
    } else {
        m_fAngle -= fStep;
        if (m_fAngle < m_pRotation->fMin) {
            m_bForward = 1;
            m_fAngle = m_pRotation->fMin;
        }
    }
    const float c = std::cos(m_fAngle);
    const float s = std::sin(m_fAngle);
    GetNode()->SetRotate(NiMat3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f));
}

void CsGBObj_Rot::Update(float fElapsed, bool bTestVisible)
{
    // A hidden or unvisited object does not turn; it resumes later from the same angle.
    if (m_bVisit == 0 || m_bShow == 0)
        return;
    Turn(fElapsed);
    CsGBObject::Update(fElapsed, bTestVisible);
}
