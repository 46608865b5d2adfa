// CNpcMng's close-up view: the fade of the interaction target and the sub-camera rows by its height.
#include "client/world/CNpcMng.h"

#include <iterator>

namespace {

constexpr float kFadeSeconds = 0.22f;

// The last row has no bound: every height reaches it.
constexpr CNpcMng::sCLOSE_UP_CAMERA kCameraRows[] = {
    { 60.0f, 130.0f, 30.0f },   { 100.0f, 130.0f, 80.0f },  { 125.0f, 140.0f, 80.0f },
    { 140.0f, 140.0f, 95.0f },  { 160.0f, 140.0f, 95.0f },  { 180.0f, 140.0f, 120.0f },
    { 200.0f, 160.0f, 130.0f }, { 210.0f, 220.0f, 130.0f }, { 250.0f, 250.0f, 140.0f },
    { 305.0f, 350.0f, 170.0f }, { 0.0f, 370.0f, 210.0f },
};
static_assert(std::size(kCameraRows) == 11);

} // namespace

CNpcMng::sCLOSE_UP_CAMERA CNpcMng::CloseUpCamera(float fHeight)
{
    for (size_t i = 0; i + 1 < std::size(kCameraRows); ++i)
        if (fHeight < kCameraRows[i].fBelow)
            return kCameraRows[i];
    return kCameraRows[std::size(kCameraRows) - 1];
}

void CNpcMng::CloseCloseUp()
{
    m_nWindowType = kNoWindow;
    m_bFadeIn = false;
}

bool CNpcMng::AdvanceCloseUpFade(float fDeltaTime)
{
    if (m_pTarget == nullptr)
        return false;
    if (m_bFadeIn) {
        m_fAlpha += fDeltaTime / kFadeSeconds;
        if (m_fAlpha > 1.0f)
            m_fAlpha = 1.0f;
        return true;
    }
    m_fAlpha -= fDeltaTime / kFadeSeconds;
    if (m_fAlpha < 0.0f) {
        m_pTarget = nullptr;
        m_nWindowType = kNoWindow;
        return false;
    }
    return true;
}
