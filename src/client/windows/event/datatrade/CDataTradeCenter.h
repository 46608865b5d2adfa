#pragma once
// The 3D room behind the data trade pages while the data trade centre (flow 11) runs. The room stands
// far below the world (0, 0, -100000), so the map stays loaded. It holds two platforms on which the two
// partners chosen on an exchange page stand as small models, a centre where the exchange effect plays and
// an exit; the platforms and the exit light up under the mouse. The scene observes the data trade model:
// it shows and removes the models and plays the effects when told, hands the model the platform under
// the mouse (one frame later) and reports the end of the exchange effect. It moves the game camera into
// the room when it starts and gives the camera, the sound settings and the music back when it goes.
//
// Flow 11 owns it through its screen: BindContents, then (when bound) Init; Update and Render every
// frame; Reset on a device reset; deletion restores the game. While it runs the shell's scene mode is 4.
//
// A room, highlight or named object that is missing is told once (the file) and then skipped: nothing is
// picked or lit that is not there, the box size is 330 and the models stand relative to the room.
//
// Files: CDataTradeCenter.cpp (life, room, cameras, area music), CDataTradeCenter_update.cpp (the frame,
// picking, camera sweeps, removal timers), CDataTradeCenter_models.cpp (the notifications' models and
// effects, drawing). Main thread only; the models load on the character loader's thread and are drawn
// only once fully loaded.

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/windows/event/datatrade/DataTradeContents.h"

#include "engine/main/math/NiPoint3.h"
#include "engine/system/NiMemObject.h"

#include <array>
#include <cstdint>
#include <memory>

class CsC_AvObject;
class CsC_NodeHolder;
class NiAVObject;

class CDataTradeCenter : public NiMemObject, public IUIContentObserver<DataTradeContents>
{
public:
    static constexpr int32_t kSceneMode = 4; // the shell's scene mode while the centre runs
    static constexpr float kRoomDepth = -100000.0f;
    // What is under the mouse.
    enum eHOVER : int { HOVER_NONE = -1, HOVER_LEFT = 0, HOVER_RIGHT = 1, HOVER_EXIT = 2 };
    enum eSIDE : int { SIDE_LEFT = 0, SIDE_RIGHT = 1 };
    static constexpr int32_t kCentreCreature = 31001; // the model the exchange effect plays on
    static constexpr int32_t kModelAni = 901101;
    static constexpr float kDefaultBoxSize = 330.0f; // without the platform object
    static constexpr float kRemovalTime = 1.0f;      // a failing side's model stays this long (seconds)
    static constexpr float kOverviewDistance = 2000.0f;
    static constexpr float kCloseDistance = 300.0f;

    CDataTradeCenter();  // empty, then Reset
    ~CDataTradeCenter() override; // restores the game

    CDataTradeCenter(const CDataTradeCenter&) = delete;
    CDataTradeCenter& operator=(const CDataTradeCenter&) = delete;

    // --- the model ---
    // 0 Reset; 1 the exchange effect; 3 and 4 {int creature id} the left or right model; 5 and 6 the left or
    // right model failing.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    // Content 14, observed for notifications 0, 1, 3, 4, 5 and 6; false without it.
    virtual bool BindContents();

    // --- life (CDataTradeCenter.cpp) ---
    // Scene mode 4, the sounds and voices muted, the room music, the player's characters stopped, the room
    // and its three highlights loaded, the room camera, game event 97. A missing file is told and the rest
    // skipped.
    void Init();
    // The removal timers cleared, the three models removed, the overview camera.
    void Reset();
    // The camera eases to the whole room (2000) or to the platforms (300).
    void SetOverviewCamera();
    void SetCloseCamera();
    // The music for the player's tamer's place on the current map: the first region around it decides
    // (its music, or none of its own), else the map's music; null for a map not in the map list or
    // without music.
    static const char* GetPlayerAreaMusic();

    // --- the frame (CDataTradeCenter_update.cpp) ---
    // The frame by trade type with the window manager's mouse result (1: the mouse is over no window).
    void Update(float fDeltaTime, int nMouseResult);

    // --- models and drawing (CDataTradeCenter_models.cpp) ---
    void StartExchangeEffect();
    // The side's model of the creature on its platform, with the success effect.
    void ShowSideModel(int nSide, int32_t nCreatureID);
    // The side's model plays the fail effect and is removed a second later.
    void FailSide(int nSide);
    void Render();

    // --- state ---
    int GetHover() const { return m_nHover; }
    float GetTargetDistance() const { return m_fTargetDistance; }
    CsC_AvObject* GetCentreModel() const { return m_pCentre; }
    CsC_AvObject* GetSideModel(int nSide) const { return m_apSide[nSide]; }
    CsC_AvObject* GetCentreEffect() const { return m_pCentreEffect; }
    bool IsRemovalPending(int nSide) const { return m_abRemoval[nSide] != 0; }
    CsC_NodeHolder* GetRoom() const { return m_pRoom.get(); }
    DataTradeContents* GetContents() const { return m_kContents; }

private:
    // The highlights, in the order they load.
    enum eLIGHT : int { LIGHT_LEFT = 0, LIGHT_RIGHT = 1, LIGHT_EXIT = 2, LIGHT_COUNT = 3 };

    // --- CDataTradeCenter.cpp ---
    bool LoadRoom();
    // A room file at the room's position with its animations started; null after the box when it is
    // missing.
    std::unique_ptr<CsC_NodeHolder> LoadAnimated(const char* szFile) const;
    // A named object of the room; null without the room or the object.
    NiAVObject* FindRoomObject(const char* szName) const;
    // The object's place (the room position plus its local translation; the room position without it) and
    // its size (twice its world bound radius; 330 without it).
    NiPoint3 BoxPosition(const char* szName) const;
    float BoxSize(const char* szName) const;
    // --- CDataTradeCenter_update.cpp (bound, not busy) ---
    void PickExit();
    void PickPlatforms();
    // A hit of the named object lights the highlight (its animation runs); false without a hit.
    bool PickObject(const char* szName, eLIGHT eLight);
    // The camera eases to the distance at the sweeps' rates.
    void AimCamera(float fDistance);
    void SweepOut(float fDeltaTime);
    void SweepIn(float fDeltaTime);
    void RunRemovalTimers(float fDeltaTime);
    void UpdateObjects(float fDeltaTime);
    // --- CDataTradeCenter_models.cpp ---
    // A display model of the creature (the scene's creation record); null when none is made.
    CsC_AvObject* MakeModel(int32_t nCreatureID, const NiPoint3& kPos) const;
    // An effect on the model playing the model animation; null without the model's effect property.
    static CsC_AvObject* AddModelEffect(CsC_AvObject* pModel, const char* szFile);
    void RemoveCentre();
    void RemoveSide(int nSide);
    static void RemoveModel(CsC_AvObject*& pModel);

    ContentsBinding<DataTradeContents> m_kContents;
    std::unique_ptr<CsC_NodeHolder> m_pRoom;
    std::array<std::unique_ptr<CsC_NodeHolder>, LIGHT_COUNT> m_apLight;
    int m_nHover = HOVER_NONE;
    NiPoint3 m_kRoomPos{0.0f, 0.0f, kRoomDepth};
    float m_fTargetDistance = 0.0f;
    float m_fHeadingRate = 0.0f;
    float m_fPitchRate = 0.0f;
    // What Init saved, given back on deletion only when Init saved it.
    bool m_bSaved = false;
    uint8_t m_bSavedAmbient = 0;
    float m_fSavedMinDistance = 0.0f;
    float m_fSavedMaxDistance = 0.0f;
    std::array<uint8_t, 2> m_abRemoval{};
    std::array<float, 2> m_afRemovalTime{};
    std::array<uint32_t, 3> m_adwLoadOptions{}; // property flags, load option, geometry option
    CsC_AvObject* m_pCentre = nullptr;
    std::array<CsC_AvObject*, 2> m_apSide{};
    CsC_AvObject* m_pCentreEffect = nullptr;
};
