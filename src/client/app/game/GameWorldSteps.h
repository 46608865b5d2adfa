#pragma once
// The steps the in-game controller (CInGameMng) takes of the world's managers when it leaves or enters a
// map and when it updates and draws a frame: the character, NPC and dropped-item managers, the notice
// panels, the event scenes, the talk scene, the capture animation, the enchant-card scene, the quest
// arrow, the billboards, the sort list and the world-map table. Each does nothing (or answers "none")
// while its object does not exist. The terrain's own steps are in GameTerrain.h, the shadow pass's in
// ShadowPass.h. Main thread only.

#include <cstdint>

class CsC_AvObject;
class NiPoint3;

// --- leaving a map ---
void RemoveCharacters();   // the character manager's characters leave the world
void ReleaseNpcObjects();  // the NPC manager's current target and display objects
void RemoveDropItems();
void ClearNoticeLines();   // every line of both notice panels expires

// --- entering a map ---
void ResetEventScenes();   // the running event scene is deleted
void SetTalkSceneMap(uint32_t nMapID);
// The world-map table's area record of the map: its three blur values. False without a record.
bool GetAreaBlur(uint32_t nMapID, float afBlur[3]);
// Whether the player plays from a PC room: the player data's PC-room flag is 1 (false without player data).
bool IsPcRoom();
// The alarm popups show an alarm of the kind, the width wide.
void ShowAlarm(int32_t nKind, int32_t nWidth);

// --- a frame's update, part by part ---
void UpdateCharacters(float fFrameTime);
void UpdateNpcs(float fFrameTime);
void UpdateDropItems(float fFrameTime);
void UpdateQuestArrow();
void UpdateBillboards(float fFrameTime);
void UpdateTalkScene(float fFrameTime);
void UpdateCapture(float fFrameTime);                       // the capture animation
void UpdateKestCenter(float fFrameTime, int32_t nUIResult);  // the enchant-card scene, with the UI result

// --- a frame's drawing, part by part ---
void RenderCharacters();
void RenderCharactersSecondPass();
void RenderNpcs();
void RenderNpcLabels();  // the NPCs' second pass
void RenderDropItems();
void RenderQuestArrow();
void RenderBillboards();
void RenderCapture();
void RenderKestCenter();
// The world sort list with the active camera; nothing without a camera.
void RenderSortList();
// A running event scene draws its own actors.
bool IsEventSceneRunning();

// --- picking ---
// Resets the shared pickers and turns the screen point into a world ray. False without a camera or for a
// point left of or above the screen.
bool MakePickRay(int32_t nX, int32_t nY, NiPoint3& kOrigin, NiPoint3& kDir);
