/*
 * Keeps the one slot through which the set-up, the teardown and the in-game controller reach the
 * game's neighbours, and supplies the inert base behaviour behind it. GetGameServices reads the
 * slot at the moment of the call, so a reference taken earlier does not follow a later
 * SetGameServices. GlobalGameRelease holds one reference for its whole run while its helper
 * fetches afresh, so the same implementation has to stay installed until that teardown ends.
 */
#include "client/app/GameServices.h"

#include "base/InstalledSeam.h"

namespace {

InstalledSeam<CGameServices> s_kServices;

} // namespace

CGameServices& GetGameServices()
{
    return s_kServices.Get();
}

CGameServices* SetGameServices(CGameServices* pServices)
{
    return s_kServices.Set(pServices);
}

// CreateService ignores this result, so false does not stop GlobalGameInit; the remaining steps
// still run.
bool CGameServices::Create(eSERVICE /*eService*/) { return false; }
// With false here, CreateService tries Create on each call and ReleaseService never reaches
// Release.
bool CGameServices::IsPresent(eSERVICE /*eService*/) { return false; }
void CGameServices::Release(eSERVICE /*eService*/) {}
// GlobalGameRelease calls this, ResetLoaderCache and DrainRecycledObjects without asking IsPresent
// first, so an override must cope with an absent object and a second teardown.
void CGameServices::ReleaseDataMng() {}
void CGameServices::ResetLoaderCache() {}
void CGameServices::DrainRecycledObjects() {}

void CGameServices::ResetWeather() {}
void CGameServices::ClearPlayerMapState() {}
void CGameServices::RemoveCharacters() {}
void CGameServices::ReleaseNpcObjects() {}
void CGameServices::RemoveDropItems() {}
void CGameServices::ClearNoticeLines() {}
void CGameServices::ResetEventScenes() {}
void CGameServices::SetTalkSceneMap(uint32_t /*nMapID*/) {}
void CGameServices::LoadMap(uint32_t /*nMapID*/) {}
void CGameServices::ScaleFog(float /*fRatio*/) {}
void CGameServices::LoadMapNpcs(uint32_t /*nMapID*/) {}
void CGameServices::RefreshShaders(eSERVICE /*eManager*/) {}
// afBlur is left unwritten, so its values count only after a true answer.
bool CGameServices::GetAreaBlur(uint32_t /*nMapID*/, float* /*afBlur*/) { return false; }
bool CGameServices::IsPcRoom() { return false; }
void CGameServices::ShowAlarm(int32_t /*nKind*/, int32_t /*nWidth*/) {}

void CGameServices::UpdatePlayerData() {}
void CGameServices::UpdateShaderEffects(float /*fFrameTime*/) {}
void CGameServices::UpdatePart(ePART /*ePart*/, float /*fFrameTime*/, int32_t /*nUIResult*/) {}
void CGameServices::RenderPart(ePART /*ePart*/, uint32_t /*nFlag*/) {}
bool CGameServices::IsEventSceneRunning() { return false; }

bool CGameServices::GetShadowCentre(NiPoint3& /*kCentre*/) { return false; }
int32_t CGameServices::BeginShadow(const NiPoint3& /*kCentre*/) { return 0; }
void CGameServices::EndShadow() {}
bool CGameServices::RenderSceneShadows() { return false; }
void CGameServices::RenderNpcShadows() {}
void CGameServices::DrawShadowCaster(CsC_AvObject* /*pObject*/) {}

bool CGameServices::MakePickRay(int32_t /*nX*/, int32_t /*nY*/, NiPoint3& /*kOrigin*/, NiPoint3& /*kDir*/)
{
    return false;
}
void CGameServices::PickObstacles(const NiPoint3& /*kOrigin*/, const NiPoint3& /*kDir*/, float& /*fNearest*/) {}
void CGameServices::PickDoors(const NiPoint3& /*kOrigin*/, const NiPoint3& /*kDir*/, float& /*fNearest*/) {}
// Null comes with kType and fNearest unchanged, so a hit found earlier in another list survives.
CsC_AvObject* CGameServices::PickIn(ePICK_LIST /*eList*/, const NiPoint3& /*kOrigin*/, const NiPoint3& /*kDir*/,
                                    cType& /*kType*/, float& /*fNearest*/, bool /*bIncludeOwn*/)
{
    return nullptr;
}

bool CGameServices::IsMessageBoxOpen() { return false; }
void CGameServices::UpdateMessageBoxes() {}
void CGameServices::RenderMessageBoxes() {}
void CGameServices::UpdateNoticePanel(int32_t /*nPanel*/) {}
void CGameServices::RenderNoticePanel(int32_t /*nPanel*/) {}
void CGameServices::UpdateTooltips() {}
void CGameServices::RenderTooltips() {}
void CGameServices::UpdateSharedElements() {}
void CGameServices::SetCameraOnRenderer() {}
void CGameServices::UpdateCamera(float /*fFrameTime*/) {}
void CGameServices::SaveCameraState() {}
void CGameServices::RestoreCameraState() {}
void CGameServices::ClearCameraOcclusion() {}
void CGameServices::UpdateSkyAndWeather(float /*fFrameTime*/) {}
void CGameServices::RefreshPlayerMapData() {}
void CGameServices::DropPlayerWorldState() {}
void CGameServices::ClearPlayerCharacter() {}
void CGameServices::StopQuestArrow() {}
void CGameServices::ClearLoaderQueues() {}
void CGameServices::ReleaseTerrain() {}
void CGameServices::ClearNpcTarget() {}
