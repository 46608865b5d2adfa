#pragma once
// The in-game controller: the hub through which the in-game flows drive the world. It clears and
// enters maps, updates and draws the world once a frame in the scene mode of the shell (g_nSceneMode),
// shows the periodic shout-etiquette notice (two lines, 5 s apart, every 83 minutes), saves the settings
// every fifteen minutes after the last map change, picks the object under the mouse and finds world
// characters by name or by packed key. It drives the world's managers through the steps of
// GameWorldSteps.h, the terrain through GameTerrain.h and the shadow pass through ShadowPass.h. One
// instance (g_pInGameMng). Main thread only.
//
// Every period is measured as the unsigned 32-bit difference of two ticks of the client clock, so the
// timers survive the tick counter's wrap.
//
// Files: CInGameMng.cpp (timers, scene mode, Update), CInGameMng_map.cpp (ClearMap, EnterMap,
// OnMapLoaded, LoadMapNpcs, RefreshObjectShaders), CInGameMng_render.cpp (Render, RenderWithShadow,
// RenderPost, the shadow casters), CInGameMng_pick.cpp (PickObject and the character look-ups).

#include <cstdint>

class CsC_AvObject;
class cType;

class CInGameMng
{
public:
    static constexpr uint32_t kNoticePeriod = 4980000;   // ms, 83 minutes
    static constexpr uint32_t kNoticeSecondDelay = 5000; // ms
    static constexpr uint32_t kSavePeriod = 900000;      // ms, 15 minutes
    static constexpr int kNoticeMessageCode = 12000;
    static constexpr int32_t kMapLoadEvent = 24;          // fired with the progress before each enter step
    static constexpr int32_t kAlarmPcRoom = 2;
    static constexpr int32_t kAlarmPcRoomWidth = 310;
    static constexpr int32_t kLoadedState = 63;           // every part of an object loaded
    static constexpr uint32_t kKindIndexBits = 0x7FFFu;   // the type word's kind and index (bits 0-14)

    CInGameMng(); // both timers start now, scene mode 0

    // The scene the world frame drives; the data trade centre (4) counts as the normal world.
    static int32_t GetSceneMode();
    static void SetSceneMode(int32_t nMode);

    // --- maps ---
    void LoadMapNpcs(uint32_t nMapID);
    // The character, NPC and dropped-item managers re-apply the shaders of their loaded objects.
    void RefreshObjectShaders();
    // Leaves the current map: weather, per-map player data and world marks, characters, NPC objects,
    // dropped items and notice lines go; the save timer restarts.
    void ClearMap();
    // The map-enter steps, each after a map-load event (24) with its progress (62, 64, ..., 70).
    void EnterMap(uint32_t nMapID);
    // The world is ready: the world marks' map state, the area's blur into the post effect, the PC-room alarm.
    void OnMapLoaded(uint32_t nMapID);

    // --- frames ---
    // One frame: the notice lines, the periodic save, the player data and shader effects, then the world
    // of the scene mode.
    void Update(float fFrameTime, int nUIResult);
    void Render(uint32_t nFlag);
    // Render, with the shadow pass first in scene modes 0 and 1.
    void RenderWithShadow(uint32_t nFlag);
    // The screen pass: the capture animation in scene mode 2, then the sort list.
    void RenderPost();

    // --- look-ups ---
    // The world object of a packed type key's class and index (classes 1-5 and 7; null otherwise).
    CsC_AvObject* FindCharacterByUID(uint32_t nTypeKey);
    // The first partner (kind 12) or tamer (kind 14) of exactly that name; null for other kinds.
    CsC_AvObject* FindCharacterByName(int32_t nKind, const wchar_t* szName);
    // The object under the screen point, its kind and index written into the type word; null (kind and
    // index bits cleared, type id kept) when nothing is hit.
    CsC_AvObject* PickObject(uint32_t* pTypeWord, int32_t nX, int32_t nY, bool bIncludeOwn);

    // --- shadows ---
    void RenderShadowCasters();
    // Draws one object into the shadow map when every part of it is loaded.
    void RenderShadowCaster(CsC_AvObject* pObject);

private:
    void UpdateNotice(uint32_t nNow);
    void UpdateSave(uint32_t nNow);
    void UpdateWorld(float fFrameTime, int nUIResult);

    uint32_t m_nNoticeLast;
    uint32_t m_nSecondLineStart = 0;
    bool m_bSecondLinePending = false;
    uint32_t m_nSaveLast;
};

extern CInGameMng* g_pInGameMng;
