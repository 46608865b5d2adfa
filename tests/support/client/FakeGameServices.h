#pragma once
// The one recording fake of CGameServices: installed for its lifetime (the implementation it replaced is
// put back when it goes), it writes every operation it is asked into kLog as a short line ("Create
// CharMng", "Update Terrain", "LoadMap 7", ...) and answers with what the test sets: which services
// exist (bPresent: every one by default), the area blur values, the PC-room answer, the shadow centre, the
// pick ray and, per pick list, the distance of the object it holds (an object is hit only when it lies
// nearer than the running nearest distance, as the real lists do), and whether a message box is open. The obstacle and door distances lower
// the nearest distance like the real walls and doors.

#include "client/app/GameServices.h"
#include "client/world/cType.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test {

class FakeGameServices final : public CGameServices
{
public:
    struct sPICK_ANSWER
    {
        CsC_AvObject* pObject = nullptr;
        float fDistance = 0.0f;
        uint32_t uIDX = 0;
        uint32_t uClass = 0;
    };

    FakeGameServices() : m_pReplaced(SetGameServices(this)) {}
    ~FakeGameServices() override { SetGameServices(m_pReplaced); }
    FakeGameServices(const FakeGameServices&) = delete;
    FakeGameServices& operator=(const FakeGameServices&) = delete;

    std::vector<std::string> kLog;
    bool bAllPresent = true;
    std::map<eSERVICE, bool> kPresent; // made or released by the operations; IsPresent reads it
    std::optional<NiPoint3> kAreaBlur;
    bool bPcRoom = false;
    bool bEventScene = false;
    std::optional<NiPoint3> kShadowCentre;
    int32_t nBeginShadow = 1;
    bool bRay = true;
    std::optional<float> fObstacle;
    std::optional<float> fDoor;
    std::map<ePICK_LIST, sPICK_ANSWER> kPicks;
    std::vector<CsC_AvObject*> kShadowCasters;

    bool Create(eSERVICE e) override
    {
        Log(std::string("Create ") + kServiceNames[e]);
        kPresent[e] = bAllPresent;
        return bAllPresent;
    }
    bool IsPresent(eSERVICE e) override
    {
        const auto it = kPresent.find(e);
        return it != kPresent.end() && it->second;
    }
    void Release(eSERVICE e) override
    {
        Log(std::string("Release ") + kServiceNames[e]);
        kPresent[e] = false;
    }
    void ReleaseDataMng() override { Log("ReleaseDataMng"); }
    void ResetLoaderCache() override { Log("ResetLoaderCache"); }
    void DrainRecycledObjects() override { Log("DrainRecycledObjects"); }

    void ResetWeather() override { Log("ResetWeather"); }
    void ClearPlayerMapState() override { Log("ClearPlayerMapState"); }
    void RemoveCharacters() override { Log("RemoveCharacters"); }
    void ReleaseNpcObjects() override { Log("ReleaseNpcObjects"); }
    void RemoveDropItems() override { Log("RemoveDropItems"); }
    void ClearNoticeLines() override { Log("ClearNoticeLines"); }
    void ResetEventScenes() override { Log("ResetEventScenes"); }
    void SetTalkSceneMap(uint32_t nMapID) override { Log("SetTalkSceneMap " + std::to_string(nMapID)); }
    void LoadMap(uint32_t nMapID) override { Log("LoadMap " + std::to_string(nMapID)); }
    void ScaleFog(float fRatio) override { Log("ScaleFog " + std::to_string(fRatio)); }
    void LoadMapNpcs(uint32_t nMapID) override { Log("LoadMapNpcs " + std::to_string(nMapID)); }
    void RefreshShaders(eSERVICE e) override { Log(std::string("RefreshShaders ") + kServiceNames[e]); }
    bool GetAreaBlur(uint32_t /*nMapID*/, float afBlur[3]) override
    {
        if (!kAreaBlur)
            return false;
        afBlur[0] = kAreaBlur->x;
        afBlur[1] = kAreaBlur->y;
        afBlur[2] = kAreaBlur->z;
        return true;
    }
    bool IsPcRoom() override { return bPcRoom; }
    void ShowAlarm(int32_t nKind, int32_t nWidth) override
    {
        Log("ShowAlarm " + std::to_string(nKind) + " " + std::to_string(nWidth));
    }

    void UpdatePlayerData() override { Log("UpdatePlayerData"); }
    void UpdateShaderEffects(float /*fFrameTime*/) override { Log("UpdateShaderEffects"); }
    void UpdatePart(ePART e, float /*fFrameTime*/, int32_t /*nUIResult*/) override
    {
        Log(std::string("Update ") + kPartNames[e]);
    }
    void RenderPart(ePART e, uint32_t /*nFlag*/) override { Log(std::string("Render ") + kPartNames[e]); }
    bool IsEventSceneRunning() override { return bEventScene; }

    bool GetShadowCentre(NiPoint3& kCentre) override
    {
        if (!kShadowCentre)
            return false;
        kCentre = *kShadowCentre;
        return true;
    }
    int32_t BeginShadow(const NiPoint3& /*kCentre*/) override
    {
        Log("BeginShadow");
        return nBeginShadow;
    }
    void EndShadow() override { Log("EndShadow"); }
    bool RenderSceneShadows() override { return bEventScene; }
    void RenderNpcShadows() override { Log("RenderNpcShadows"); }
    void DrawShadowCaster(CsC_AvObject* pObject) override { kShadowCasters.push_back(pObject); }

    bool MakePickRay(int32_t /*nX*/, int32_t /*nY*/, NiPoint3& kOrigin, NiPoint3& kDir) override
    {
        kOrigin = NiPoint3(0.0f, 0.0f, 0.0f);
        kDir = NiPoint3(1.0f, 0.0f, 0.0f);
        return bRay;
    }
    void PickObstacles(const NiPoint3& /*kOrigin*/, const NiPoint3& /*kDir*/, float& fNearest) override
    {
        if (fObstacle && *fObstacle < fNearest)
            fNearest = *fObstacle;
    }
    void PickDoors(const NiPoint3& /*kOrigin*/, const NiPoint3& /*kDir*/, float& fNearest) override
    {
        if (fDoor && *fDoor < fNearest)
            fNearest = *fDoor;
    }
    CsC_AvObject* PickIn(ePICK_LIST eList, const NiPoint3& /*kOrigin*/, const NiPoint3& /*kDir*/, cType& kType,
                         float& fNearest, bool /*bIncludeOwn*/) override
    {
        Log("PickIn " + std::to_string(eList));
        const auto it = kPicks.find(eList);
        if (it == kPicks.end() || it->second.fDistance >= fNearest)
            return nullptr;
        fNearest = it->second.fDistance;
        kType.Set(it->second.uIDX, it->second.uClass);
        return it->second.pObject;
    }

    bool bMessageBoxOpen = false;
    bool IsMessageBoxOpen() override { return bMessageBoxOpen; }
    void UpdateMessageBoxes() override { Log("UpdateMessageBoxes"); }
    void RenderMessageBoxes() override { Log("RenderMessageBoxes"); }
    void UpdateNoticePanel(int32_t nPanel) override { Log("UpdateNoticePanel " + std::to_string(nPanel)); }
    void RenderNoticePanel(int32_t nPanel) override { Log("RenderNoticePanel " + std::to_string(nPanel)); }
    void UpdateTooltips() override { Log("UpdateTooltips"); }
    void RenderTooltips() override { Log("RenderTooltips"); }
    void UpdateSharedElements() override { Log("UpdateSharedElements"); }
    void SetCameraOnRenderer() override { Log("SetCameraOnRenderer"); }
    void UpdateCamera(float /*fFrameTime*/) override { Log("UpdateCamera"); }
    void SaveCameraState() override { Log("SaveCameraState"); }
    void RestoreCameraState() override { Log("RestoreCameraState"); }
    void ClearCameraOcclusion() override { Log("ClearCameraOcclusion"); }
    void UpdateSkyAndWeather(float /*fFrameTime*/) override { Log("UpdateSkyAndWeather"); }
    void RefreshPlayerMapData() override { Log("RefreshPlayerMapData"); }
    void DropPlayerWorldState() override { Log("DropPlayerWorldState"); }
    void ClearPlayerCharacter() override { Log("ClearPlayerCharacter"); }
    void StopQuestArrow() override { Log("StopQuestArrow"); }
    void ClearLoaderQueues() override { Log("ClearLoaderQueues"); }
    void ReleaseTerrain() override { Log("ReleaseTerrain"); }
    void ClearNpcTarget() override { Log("ClearNpcTarget"); }

private:
    void Log(std::string kLine) { kLog.push_back(std::move(kLine)); }

    CGameServices* m_pReplaced;
};

} // namespace test
