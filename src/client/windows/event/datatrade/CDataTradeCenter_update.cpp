// CDataTradeCenter's frame: by trade type the exit or the platforms picked, the camera swept toward the
// room or the platforms, the failing sides' removal timers; then the camera, the room and the models
// updated and the end of the exchange effect reported.
#include "client/windows/event/datatrade/CDataTradeCenter.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cGameInterface.h"

#include "engine/main/scene/NiNode.h"

#include <algorithm>

namespace {

constexpr const char* kLeftPlatform = "Pelko_Box03";
constexpr const char* kRightPlatform = "Pelko_Box04";
constexpr const char* kExit = "exit";
constexpr float kSweepFactor = 1.8f;
// The room view turns up to these angles, the platform view down to those.
constexpr float kRoomHeading = 0.27f;
constexpr float kRoomPitch = -0.02f;
constexpr float kPlatformHeading = 0.0f;
constexpr float kPlatformPitch = 0.0f;

float GameTime()
{
    return static_cast<float>(CsC_GetWorld().GetGameTime());
}

} // namespace

void CDataTradeCenter::Update(float fDeltaTime, int nMouseResult)
{
    const int nType = m_kContents != nullptr ? m_kContents->GetTradeType() : DataTradeContents::DT_TYPE_NONE;
    switch (nType) {
    case DataTradeContents::DT_TYPE_SELECT:
        if (nMouseResult != cGameInterface::MOUSE_FREE)
            m_nHover = HOVER_NONE;
        else if (!m_kContents->IsBusy()) // nothing is picked while the exchange effect plays
            PickExit();
        SweepOut(fDeltaTime);
        break;
    case DataTradeContents::DT_TYPE_SCALE:
    case DataTradeContents::DT_TYPE_UPGRADE:
    case DataTradeContents::DT_TYPE_EVOLUTION:
        SetCloseCamera();
        if (!m_kContents->IsBusy())
            PickPlatforms();
        RunRemovalTimers(fDeltaTime);
        SweepIn(fDeltaTime);
        break;
    default:
        break;
    }
    UpdateObjects(fDeltaTime);
}

bool CDataTradeCenter::PickObject(const char* szName, eLIGHT eLight)
{
    NiAVObject* pObject = FindRoomObject(szName);
    if (pObject == nullptr || g_pCursor == nullptr)
        return false;
    const CsPoint kPoint = g_pCursor->GetPos();
    if (!CsC_GetWorld().PickRay(pObject, kPoint.x, kPoint.y))
        return false;
    m_nHover = eLight;
    CsC_NodeHolder* pLight = m_apLight[static_cast<size_t>(eLight)].get();
    if (NiNode* pRoot = pLight != nullptr ? pLight->GetRoot() : nullptr)
        pRoot->Update(GameTime());
    return true;
}

void CDataTradeCenter::PickExit()
{
    if (!PickObject(kExit, LIGHT_EXIT)) {
        m_nHover = HOVER_NONE;
        return;
    }
    // A click on the exit leaves the centre.
    if (g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_UP) {
        m_nHover = HOVER_NONE;
        m_kContents->LeaveTradeCenter();
    }
}

void CDataTradeCenter::PickPlatforms()
{
    // The pages read the platform the mouse was over in the frame before.
    m_kContents->SetLeftPlatformHovered(m_nHover == HOVER_LEFT);
    m_kContents->SetRightPlatformHovered(m_nHover == HOVER_RIGHT);
    if (PickObject(kLeftPlatform, LIGHT_LEFT) || PickObject(kRightPlatform, LIGHT_RIGHT))
        return;
    PickExit();
}

void CDataTradeCenter::SweepOut(float fDeltaTime)
{
    UI::ICameraView& kCamera = UI::GetCameraView();
    if (kCamera.GetCameraDistance() >= m_fTargetDistance)
        return;
    const float fStep = fDeltaTime * kSweepFactor;
    kCamera.SetCameraRotation(std::min(kCamera.GetCameraHeading() + m_fHeadingRate * fStep, kRoomHeading),
                              std::min(kCamera.GetCameraPitch() + m_fPitchRate * fStep, kRoomPitch));
}

void CDataTradeCenter::SweepIn(float fDeltaTime)
{
    UI::ICameraView& kCamera = UI::GetCameraView();
    if (kCamera.GetCameraDistance() <= m_fTargetDistance)
        return;
    const float fStep = fDeltaTime * kSweepFactor;
    kCamera.SetCameraRotation(std::max(kCamera.GetCameraHeading() - m_fHeadingRate * fStep, kPlatformHeading),
                              std::max(kCamera.GetCameraPitch() - m_fPitchRate * fStep, kPlatformPitch));
}

void CDataTradeCenter::RunRemovalTimers(float fDeltaTime)
{
    for (int nSide : {SIDE_LEFT, SIDE_RIGHT}) {
        const auto i = static_cast<size_t>(nSide);
        if (m_abRemoval[i] == 0)
            continue;
        m_afRemovalTime[i] -= fDeltaTime;
        if (m_afRemovalTime[i] > 0.0f)
            continue;
        m_abRemoval[i] = 0;
        m_afRemovalTime[i] = 0.0f;
        RemoveModel(m_apSide[i]);
    }
}

void CDataTradeCenter::UpdateObjects(float fDeltaTime)
{
    UI::ICameraView& kCamera = UI::GetCameraView();
    kCamera.UpdateCameraNode();
    if (NiNode* pRoot = m_pRoom != nullptr ? m_pRoom->GetRoot() : nullptr)
        pRoot->Update(GameTime());
    for (CsC_AvObject* pModel : {m_apSide[SIDE_LEFT], m_apSide[SIDE_RIGHT], m_pCentre}) {
        if (pModel != nullptr)
            pModel->Update(fDeltaTime);
    }
    if (m_pCentre == nullptr)
        return;
    // The exchange effect has played out when the centre model holds no effect any more.
    const CsC_EffectProp* pEffects = m_pCentre->GetEffectProp();
    if (pEffects != nullptr && pEffects->GetFreeEffectCount() > 0)
        return;
    if (m_kContents != nullptr)
        m_kContents->OnExchangeEffectEnd();
    RemoveCentre();
}
