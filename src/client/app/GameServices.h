#pragma once
// What the global set-up, the teardown and the in-game controller ask of the game's neighbours that this
// library does not make itself: the pet behaviour manager, the billboards, the notice panels, the quest
// arrow, the capture animation, the character, NPC and dropped-item managers, the terrain manager with
// its weather and sort list, the scripted talk scenes, the enchant-card scene, the shadow map, the
// camera's picks and the alarm. Each operation's base body answers as if the neighbour did not exist
// (nothing made, nothing hit, nothing drawn), so the controller runs every step in order whatever is
// installed. The application installs its implementation (SetGameServices); tests install a recording
// fake. Main thread only.

#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class CsC_AvObject;
class cType;

class CGameServices
{
public:
    // The objects the global set-up makes through the services, in the order it makes them.
    enum eSERVICE : int32_t {
        PET_AI,        // the pet behaviour manager
        BILLBOARDS,    // the floating-number billboard set and its pool (g_pDamageNumberMng)
        NOTICE_LINES,  // the two notice-line panels, laid out
        QUEST_ARROW,   // the quest direction arrow
        TACTICS_ANI,   // the capture animation
        CHAR_MNG,      // the character manager with its tables
        NPC_MNG,       // the NPC manager
        DROP_ITEM_MNG, // the dropped-item manager (g_pDropItemMng)
        TERRAIN_MNG,   // the world engine's terrain manager, initialised (CsGBTerrainMng)
        TALK_SCENE,    // the scripted talk scenes with their sprites (g_pTalkScene)
        KEST_CENTER,   // the enchant-card scene (made on demand, never by the set-up)
        SERVICE_COUNT
    };
    static constexpr const char* kServiceNames[] = {"PetAI",       "Billboards", "NoticeLines", "QuestArrow",
                                                    "TacticsAni",  "CharMng",    "NpcMng",      "DropItemMng",
                                                    "TerrainMng",  "TalkScene",  "KestCenter"};
    static_assert(sizeof(kServiceNames) / sizeof(kServiceNames[0]) == SERVICE_COUNT);

    // The parts of the world a frame updates or draws one after another.
    enum ePART : int32_t {
        TERRAIN,          // the terrain root (update; drawing: begin, render with the flag, object pass)
        CHARACTERS,       // the character manager
        NPCS,             // the NPC manager
        DROP_ITEMS,       // the dropped items
        QUEST_ARROW_PART, // the quest arrow
        BILLBOARDS_PART,  // the billboards
        TALK,             // the scripted talk scene
        CAPTURE,          // the capture animation
        EFFECTS,          // the effect manager
        KEST,             // the enchant-card scene (update with the UI result)
        MY_TAMER,         // the player's own tamer (update with the flag 1)
        MY_PELKO,         // the player's own partner (update with the flag 1)
        NPCS_SECOND,      // the NPCs' second pass
        CHARACTERS_SECOND, // the characters' second pass
        WEATHER,          // the weather
        SORT_LIST,        // the world sort list with the active camera
        PART_COUNT
    };
    static constexpr const char* kPartNames[] = {"Terrain",    "Characters", "Npcs",       "DropItems",
                                                 "QuestArrow", "Billboards", "Talk",       "Capture",
                                                 "Effects",    "Kest",       "MyTamer",    "MyPelko",
                                                 "NpcsSecond", "CharactersSecond", "Weather", "SortList"};
    static_assert(sizeof(kPartNames) / sizeof(kPartNames[0]) == PART_COUNT);

    // The lists a pick asks, in the order the controller asks them.
    enum ePICK_LIST : int32_t { PICK_MONSTERS, PICK_NPCS, PICK_ITEMS, PICK_EMPLOYEES, PICK_PELKOS, PICK_TAMERS };

    virtual ~CGameServices() = default;

    // --- life of the neighbours ---
    // Makes (and initialises) the object; true when it exists afterwards. Base: nothing made.
    virtual bool Create(eSERVICE eService);
    virtual bool IsPresent(eSERVICE eService);
    // Frees the object (the managers are cleared first); the caller asks only for a present one.
    virtual void Release(eSERVICE eService);
    // The player data manager's teardown (made later by the application). Base: nothing.
    virtual void ReleaseDataMng();
    // The character loader: its character-light pointer cleared under its lock, then its resource cache
    // reset; then the recycled objects destroyed, list by list.
    virtual void ResetLoaderCache();
    virtual void DrainRecycledObjects();

    // --- maps ---
    virtual void ResetWeather();
    virtual void ClearPlayerMapState();
    virtual void RemoveCharacters();
    // The NPC manager's current target and display objects, then every dropped item, leave the world.
    virtual void ReleaseNpcObjects();
    virtual void RemoveDropItems();
    virtual void ClearNoticeLines();
    virtual void ResetEventScenes();
    virtual void SetTalkSceneMap(uint32_t nMapID);
    virtual void LoadMap(uint32_t nMapID);
    // Each of the terrain root's three fog distances becomes its base value times fRatio, then the root
    // recomputes its fog property.
    virtual void ScaleFog(float fRatio);
    virtual void LoadMapNpcs(uint32_t nMapID);
    // Re-applies the object shaders of every fully loaded object of the manager (CHAR_MNG, NPC_MNG,
    // DROP_ITEM_MNG).
    virtual void RefreshShaders(eSERVICE eManager);
    // The world-map table's area record of the map: its three blur values. False without a record.
    virtual bool GetAreaBlur(uint32_t nMapID, float afBlur[3]);
    virtual bool IsPcRoom();
    virtual void ShowAlarm(int32_t nKind, int32_t nWidth);

    // --- frames ---
    virtual void UpdatePlayerData();
    virtual void UpdateShaderEffects(float fFrameTime);
    virtual void UpdatePart(ePART ePart, float fFrameTime, int32_t nUIResult);
    virtual void RenderPart(ePART ePart, uint32_t nFlag);
    virtual bool IsEventSceneRunning();

    // --- shadows ---
    // The centre of the shadow pass: the character the movement control drives, or the running event
    // scene's current object. False without either.
    virtual bool GetShadowCentre(NiPoint3& kCentre);
    // 1 when the shadow pass began at the centre.
    virtual int32_t BeginShadow(const NiPoint3& kCentre);
    virtual void EndShadow();
    // The running event scene's objects, each drawn into the shadow map. False without a running scene.
    virtual bool RenderSceneShadows();
    // The NPCs whose shown flag is 1, and the pets (the character manager's pets and local-only characters
    // come from the manager itself).
    virtual void RenderNpcShadows();
    // Draws one loaded object into the shadow map: when its node draws and lies inside sub-camera 0's
    // frustum, with the shadow materials, then its own shaders again.
    virtual void DrawShadowCaster(CsC_AvObject* pObject);

    // --- picking ---
    // Resets the shared pickers and turns the screen point into a world ray. False without a camera.
    virtual bool MakePickRay(int32_t nX, int32_t nY, NiPoint3& kOrigin, NiPoint3& kDir);
    // The objects held directly by the terrain root, then the map's "door" objects of state 1: a hit
    // nearer than fNearest lowers it.
    virtual void PickObstacles(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest);
    virtual void PickDoors(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fNearest);
    // The nearest object of the list hit nearer than fNearest (lowered to it), its kind and index written
    // into kType; null when none.
    virtual CsC_AvObject* PickIn(ePICK_LIST eList, const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType,
                                 float& fNearest, bool bIncludeOwn);

    // --- what the flows frame and draw ---
    virtual bool IsMessageBoxOpen();
    virtual void UpdateMessageBoxes();
    virtual void RenderMessageBoxes();
    // The notice panels: 0 the first (lines), 1 the second.
    virtual void UpdateNoticePanel(int32_t nPanel);
    virtual void RenderNoticePanel(int32_t nPanel);
    virtual void UpdateTooltips();
    virtual void RenderTooltips();
    virtual void UpdateSharedElements(); // the user interface's shared elements
    // The camera: put on the renderer, its frame, its state kept across a special screen, its
    // occlusion data dropped when the world is left.
    virtual void SetCameraOnRenderer();
    virtual void UpdateCamera(float fFrameTime);
    virtual void SaveCameraState();
    virtual void RestoreCameraState();
    virtual void ClearCameraOcclusion();
    // The world's sky and weather, at the player character's position, when they exist.
    virtual void UpdateSkyAndWeather(float fFrameTime);
    // The player data: its map data refreshed, its world state dropped, its own character let go.
    virtual void RefreshPlayerMapData();
    virtual void DropPlayerWorldState();
    virtual void ClearPlayerCharacter();
    virtual void StopQuestArrow();
    virtual void ClearLoaderQueues();    // the character loader's queues emptied
    virtual void ReleaseTerrain();       // the loaded map's terrain, when a map is loaded
    virtual void ClearNpcTarget();       // the NPC manager's current target
};

// The installed services, or the base ones; never null.
CGameServices& GetGameServices();
// Installs an implementation (null restores the base) and returns the one it replaces.
CGameServices* SetGameServices(CGameServices* pServices);
