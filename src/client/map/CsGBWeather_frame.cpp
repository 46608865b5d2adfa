// The weather's frame: one level step per step interval, then snow or rain placed around the player and
// the camera, rain's lean with the camera's motion, its dimmed light and its splashes; the draw.
#include "client/map/CsGBWeather.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IRandomGenerator.h"

#include "engine/main/math/NiMath.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/scene/NiCamera.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kLowPitch = -0.8f;         // looking further down hides the far layers
constexpr float kNearScaleDistance = 1500.0f;
constexpr float kSplashRange = 800.0f;     // splashes fall this far around the centre
constexpr float kSplashHeight = 5.0f;      // above the ground
constexpr float kSplashAgeStep = 0.05f;    // per drawn frame
// Level 7 therefore allows 2800 splashes at once, and level 0 none.
constexpr int32_t kSplashesPerLevel = 400;

NiPoint3 CameraPosition()
{
    // Without a camera the layers are placed as if it stood at the origin.
    NiCamera* pCamera = g_pCamera != nullptr ? g_pCamera->GetActiveNiCamera() : nullptr;
    return pCamera != nullptr ? pCamera->GetWorldLocation() : NiPoint3(0.0f, 0.0f, 0.0f);
}

float CameraPitch()
{
    return g_pCamera != nullptr ? g_pCamera->m_fPitch : 0.0f;
}

// The rotation about z by the camera's heading turned half round.
NiMat3 HeadingRotation()
{
    NiMat3 kRotation;
    kRotation.MakeZRotation((g_pCamera != nullptr ? g_pCamera->m_fYaw : 0.0f) + NI_PI);
    return kRotation;
}

float Clamp(float fValue, float fLimit)
{
    return std::clamp(fValue, -fLimit, fLimit);
}

void Place(CsNodeObj& kLayer, const NiPoint3& kPosition, const NiMat3* pRotation, float fTime)
{
    NiNode* pNode = kLayer.GetNode();
    if (pNode == nullptr)
        return;
    pNode->SetTranslate(kPosition);
    // Without a rotation the node keeps the one it has.
    if (pRotation != nullptr)
        pNode->SetRotate(*pRotation);
    // Comes last so that the world transform takes in the new position, the rotation and any scale
    // the caller set beforehand.
    pNode->Update(fTime);
}

// low + (high - low) x (draw mod 10000) / 10000
float RandomIn(float fLow, float fHigh)
{
    // The draw takes 10000 values, so fHigh itself is not reached; over a range of 1600 the steps
    // are 0.16 wide.
    return fLow + (fHigh - fLow) * static_cast<float>(GetRandom() % 10000) * 0.0001f;
}

} // namespace

bool CsGBWeather::StepLevel()
{
    // The level rests only at a positive target. A target of 0 is passed by: from 2 the level goes
    // 1, 0, -1 and on down until the kind's update ends the weather.
    if (m_nLevel == m_nTargetLevel && m_nLevel > 0)
        return false;
    const uint32_t nNow = GetClientTick();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFF000 to
    // 0x00001000 it is 8192, which is past the 7000.
    if (nNow - m_nLastStepTick < static_cast<uint32_t>(m_nStepInterval))
        return false;
    m_nLastStepTick = nNow;
    // A negative level always goes further down, even though it lies below the target.
    if (m_nLevel >= m_nTargetLevel || m_nLevel < 0)
        --m_nLevel;
    else
        ++m_nLevel;
    ApplyTextures(false);
    return true;
}

void CsGBWeather::Update(float fDeltaTime, const float (&afView)[16])
{
    // The level is frozen while hidden. However long that lasts, the first frame afterwards makes
    // at most one step.
    if (!m_bActive || !m_bVisible)
        return;
    StepLevel();
    if (m_nKind == SNOW)
        UpdateSnow(fDeltaTime);
    else if (m_nKind == RAIN)
        UpdateRain(fDeltaTime, afView);
}

void CsGBWeather::UpdateSnow(float fDeltaTime)
{
    // The speed runs from 0.25 at level 0 to 0.60 at level 7.
    m_fSpeed = static_cast<float>(m_nLevel) * 0.05f + 0.25f;
    m_fAnimTime += m_fSpeed * fDeltaTime;
    const float fParticleTime = m_fAnimTime * 2.5f;
    if (m_nLevel < 0)
    {
        // At levels -1 and -2 the particle layers are still updated but far below the map, and
        // Render draws nothing else. This lasts two step intervals, 14 seconds, before -3 ends the
        // weather.
        const NiPoint3 kAway(0.0f, 0.0f, -50000.0f);
        Place(m_akLayers[PARTICLE_A], kAway, nullptr, fParticleTime);
        Place(m_akLayers[PARTICLE_B], kAway, nullptr, fParticleTime);
        if (m_nLevel < -2)
        {
            m_fAnimTime = 0.0f;
            m_bActive = false;
        }
        return;
    }
    const NiPoint3 kCamera = CameraPosition();
    const NiMat3 kHeading = HeadingRotation();
    Place(m_akLayers[PARTICLE_A], m_kCentre, &kHeading, fParticleTime);
    Place(m_akLayers[PARTICLE_B], NiPoint3(kCamera.x, kCamera.y, m_kCentre.z + 370.0f), nullptr, fParticleTime);
    Place(m_akLayers[OUTER_LAYER], m_kCentre, &kHeading, m_fAnimTime);
    Place(m_akLayers[FAR_LAYER], m_kCentre, &kHeading, m_fAnimTime);
    // The scale follows the distance from camera to centre: 750 gives 0.5. It is set ahead of
    // Place, whose update applies it.
    if (NiNode* pNear = m_akLayers[NEAR_LAYER].GetNode())
        pNear->SetScale((m_kCentre - kCamera).Length() / kNearScaleDistance);
    Place(m_akLayers[NEAR_LAYER], kCamera, &kHeading, m_fAnimTime);
}

NiMat3 CsGBWeather::RainLean(float fDeltaTime, const float (&afView)[16])
{
    const NiPoint3 kCamera = CameraPosition();
    // The first call has no earlier position to compare with, so it yields no motion and no lean.
    if (!m_bHasLastCamera)
    {
        m_kLastCamera = kCamera;
        m_bHasLastCamera = true;
    }
    // The position is remembered on each call, so the difference covers the time since the last
    // rain update. After frames without one it can be large, and the clamps below bound the lean.
    const NiPoint3 kMove = (kCamera - m_kLastCamera) * (fDeltaTime * 0.025f);
    m_kLastCamera = kCamera;
    // Into the camera's frame: the view matrix's rotation, row vector times matrix.
    const float fViewX = kMove.x * afView[0] + kMove.y * afView[4] + kMove.z * afView[8];
    const float fViewY = kMove.x * afView[1] + kMove.y * afView[5] + kMove.z * afView[9];
    const float fTiltY = Clamp(2.0f * fViewY, 0.75f);
    float fTiltX = Clamp(fViewX, 0.75f);
    // Small sideways tilts are doubled and large ones halved: 0.05 becomes 0.1, 0.3 stays, 0.75
    // becomes 0.375. The two tests cannot both apply, since a doubled value remains below 0.2.
    if (std::fabs(fTiltX) < 0.1f)
        fTiltX *= 2.0f;
    if (std::fabs(fTiltX) > 0.4f)
        fTiltX *= 0.5f;
    NiMat3 kAboutX;
    kAboutX.MakeXRotation(-fTiltY);
    NiMat3 kAboutY;
    kAboutY.MakeYRotation(fTiltX);
    return kAboutX * kAboutY;
}

void CsGBWeather::UpdateRain(float fDeltaTime, const float (&afView)[16])
{
    const NiMat3 kLean = RainLean(fDeltaTime, afView);
    m_fSpeed = static_cast<float>(m_nLevel) * 0.02f + 0.32f;
    m_fAnimTime += fDeltaTime * m_fSpeed;
    // Rain ends at the first level below 0, without the particle phase snow has, and the light
    // must be restored here because no later update will do it.
    if (m_nLevel < 0)
    {
        m_fAnimTime = 0.0f;
        m_bActive = false;
        ResetLight();
        return;
    }
    const NiPoint3 kCamera = CameraPosition();
    const NiMat3 kHeading = HeadingRotation();
    // Only the far and near layers lean; the outer one below takes the plain heading.
    const NiMat3 kLeaning = kHeading * kLean;
    Place(m_akLayers[FAR_LAYER], kCamera, &kLeaning, m_fAnimTime);
    if (NiNode* pNear = m_akLayers[NEAR_LAYER].GetNode())
        pNear->SetScale((m_kCentre - kCamera).Length() / kNearScaleDistance);
    Place(m_akLayers[NEAR_LAYER], m_kCentre, &kLeaning, m_fAnimTime);
    Place(m_akLayers[OUTER_LAYER], m_kCentre, &kHeading, m_fAnimTime);
    // The target is 1 at level 0 and 0.58 at level 7, approached a little each frame.
    FadeLight(fDeltaTime * 0.01f, 1.0f - static_cast<float>(m_nLevel) * 0.06f);
    SpawnSplash();
}

void CsGBWeather::SpawnSplash()
{
    // At most one splash is added per call. When the level drops, those above the new limit are
    // not removed here but age out in RenderSplashes.
    if (static_cast<int64_t>(m_Splashes.size()) >= static_cast<int64_t>(m_nLevel) * kSplashesPerLevel)
        return;
    sSPLASH kSplash{};
    kSplash.fX = RandomIn(m_kCentre.x - kSplashRange, m_kCentre.x + kSplashRange);
    kSplash.fY = RandomIn(m_kCentre.y - kSplashRange, m_kCentre.y + kSplashRange);
    const float fGround = g_pTerrainRoot != nullptr ? g_pTerrainRoot->GetHeight(kSplash.fX, kSplash.fY) : 0.0f;
    kSplash.fZ = fGround + kSplashHeight;
    m_Splashes.push_back(kSplash);
}

void CsGBWeather::Render()
{
    if (!m_bActive || !m_bVisible)
        return;
    // The pitch is negative when looking down, so only a steep downward view drops the layers
    // tested with this.
    const bool bLookingAhead = CameraPitch() > kLowPitch;
    if (m_nKind == SNOW)
    {
        // While snow fades out below 0, only the particle layers are drawn.
        if (m_nLevel >= 0)
        {
            if (bLookingAhead)
            {
                m_akLayers[FAR_LAYER].Render();
                m_akLayers[OUTER_LAYER].Render();
            }
            m_akLayers[NEAR_LAYER].Render();
        }
        m_akLayers[PARTICLE_A].Render();
        m_akLayers[PARTICLE_B].Render();
    }
    else if (m_nKind == RAIN)
    {
        m_akLayers[OUTER_LAYER].Render();
        if (bLookingAhead)
            m_akLayers[FAR_LAYER].Render();
        m_akLayers[NEAR_LAYER].Render();
        RenderSplashes();
    }
}

// Draws all splashes with one shared model, moving it to each in turn. Ageing happens here and not
// in Update, so a splash's life depends on the number of frames drawn: a lifetime of 1.0 takes
// about 20.
void CsGBWeather::RenderSplashes()
{
    CsNodeObj& kModel = m_akLayers[SPLASH];
    NiNode* pNode = kModel.GetNode();
    for (size_t i = 0; i < m_Splashes.size();)
    {
        sSPLASH& kSplash = m_Splashes[i];
        if (kSplash.fAge > m_fSplashLifetime)
        {
            // The index is not advanced, because the next splash moves into the freed place.
            m_Splashes.erase(m_Splashes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Splashes age even without a model, so the list still empties.
        kSplash.fAge += kSplashAgeStep;
        if (pNode != nullptr)
        {
            // Placed before the update so the drawn world transform is this splash's.
            pNode->SetTranslate(NiPoint3(kSplash.fX, kSplash.fY, kSplash.fZ));
            pNode->Update(kSplash.fAge);
            kModel.Render();
        }
        ++i;
    }
}
