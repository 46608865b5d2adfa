/*
 * Watches the camera for a tutorial step: a turn is measured against the angles captured at the
 * start, a zoom by wheel movement summed over the tests. Init must come first, because the mode
 * decides both the threshold's unit and the branch tested.
 */
#include "client/windows/quest/tutorial/CTC_Conditions.h"

#include "client/map/CsGBCamera.h"
#include "client/ui/CCursor.h"

#include <cmath>
#include <cstdlib>

void CTC_CameraState::Init(const int32_t* pFirst, const int32_t* pSecond)
{
    if (pFirst != nullptr)
        m_nMode = *pFirst;
    if (pSecond != nullptr)
        m_fThreshold = static_cast<float>(*pSecond);
    // A turn's threshold is given in tenths of a radian.
    if (m_nMode == kModeTurn)
        m_fThreshold *= 0.1f;
}

bool CTC_CameraState::Begin()
{
    if (g_pCamera == nullptr)
        return false;
    m_fStartPitch = g_pCamera->m_fPitch;
    m_fStartYaw = g_pCamera->m_fYaw;
    m_fAccumulated = 0.0f;
    return IF_TRequireCondition::Begin();
}

void CTC_CameraState::Update(float /*fFrameTime*/) { UpdateWithTest(); }

void CTC_CameraState::Test()
{
    if (m_nMode == kModeTurn) {
        if (g_pCamera == nullptr)
            return;
        // Either angle alone is enough: a parameter of 5 gives 0.5 radians, so a pitch change of
        // 0.6 advances.
        if (std::fabs(g_pCamera->m_fPitch - m_fStartPitch) > m_fThreshold ||
            std::fabs(g_pCamera->m_fYaw - m_fStartYaw) > m_fThreshold)
            Advance();
    } else if (m_nMode == kModeZoom) {
        if (g_pCursor == nullptr)
            return;
        // Both directions add up: readings of 2 and -2 give 4.
        m_fAccumulated += static_cast<float>(std::abs(g_pCursor->GetWheel()));
        if (m_fAccumulated > m_fThreshold)
            Advance();
    }
}
