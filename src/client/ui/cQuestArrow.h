#pragma once
// The quest direction arrow: a 3D arrow model at the player's feet that turns towards a quest target (an
// NPC, the nearest spawn of a monster, a map, or a point the game's contents supply). On the target's map
// it points at the target; elsewhere at the portal through which the shortest known route leaves the
// current map, found by a depth-first search over the portal table. Its colour runs with the remaining
// distance (yellow near, through green and cyan, to blue far; red on another map), it shows the distance
// in metres as a floating text, and when the player comes within the target's reach radius it says so,
// plays a sound and is removed.
//
// One arrow (g_pQuestArrow) lives from the global set-up to the teardown. It holds its model node
// (counted) and colours and animates it through UI::ICameraView (which also gives the camera's place) and
// draws it through UI::IWorldView, which also gives the player's characters and the current map. The quest and map windows start it (SetArrow) and read the
// active flag and the target; flows and handlers stop it (ReleaseArrow). Main thread only.
//
// Files: cQuestArrow.cpp (model, targets, the frame and drawing), cQuestArrow_route.cpp (targets on the
// current map and the route search).

#include "engine/main/math/NiColor.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/scene/NiAVObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class cText3D;

class cQuestArrow
{
public:
    // Target types.
    enum eTARGET : int32_t {
        TARGET_NPC = 0, TARGET_MONSTER = 1, TARGET_NPC_WIDE = 2, TARGET_MAP = 3, TARGET_POINT = 4,
        TARGET_TYPES
    };
    static constexpr int kNameLength = 32;  // 31 characters and the terminator
    static constexpr int kNpcRadius = 300;
    static constexpr int kWideRadius = 500;
    static constexpr float kAlpha = 0.6f;
    static constexpr float kRaise = 30.0f;
    static constexpr int MSG_REACHED = 30112;
    static constexpr int MSG_SET_FIRST = 30114;
    static constexpr int MSG_SET_SECOND = 30115;
    static constexpr int EVENT_TARGET_POINT = 306;

    struct sTARGET
    {
        int32_t nType = 0;
        int32_t nID = 0;     // NPC id (types 0, 2) or monster id (type 1)
        int32_t nMapID = 0;
        NiPoint3 kPos{0.0f, 0.0f, 0.0f};
        int32_t nRadius = 0;
        wchar_t szName[kNameLength] = {};
    };

    cQuestArrow();
    ~cQuestArrow();
    cQuestArrow(const cQuestArrow&) = delete;
    cQuestArrow& operator=(const cQuestArrow&) = delete;

    // Clears the text, target and active flag, then reads "Data\EtcObject\QuestArrow.nif": its first
    // object is the arrow (controllers on application time, looping). A file that cannot be read shows
    // a box and leaves the arrow without a model.
    void LoadModel();
    // Replaces the target, restarts the animation, chooses the route (a map target on the current map is
    // reached at once); while still active tells the mini map and shows messages 30114 and 30115.
    // Returns the active flag.
    bool SetArrow(int32_t nTargetID, int32_t nMapID, int32_t nType, const wchar_t* pcName);
    // No target, inactive, no text; a shown zone map closes and forgets the arrow.
    void ReleaseArrow();
    // Chooses the waypoint: the target on its map, else the portal of the shortest route.
    void UpdateRoute();
    // Per frame while active: reach test, colour, heading and place at the moving character's feet.
    void Update();
    // While active: the node, then the distance text.
    void Render();
    void RenderDistance();

    // Resolves the target on the current map by its type.
    void SetTargetOnMap();
    // Depth-first: whether the target can be reached from nMapID entered from nFromMapID; fLength gains
    // the route's length inside the maps beyond.
    bool FindRoute(int32_t nMapID, int32_t nFromMapID, float& fLength);
    // The target monster's spawn nearest to (x, y) on the target's map becomes the target; fLength gains
    // its distance.
    void FindNearestSpawn(float x, float y, float& fLength);

    // --- what the map windows read ---
    bool IsActive() const { return m_bActive; }
    const sTARGET* GetTarget() const { return m_pTarget.get(); }
    // The place a map window resolved for the target (an NPC's placement, a monster's nearest spawn).
    void SetTargetPos(const NiPoint3& kPos)
    {
        if (m_pTarget != nullptr)
            m_pTarget->kPos = kPos;
    }
    const NiPoint3& GetWaypoint() const { return m_kWaypoint; }
    const NiPoint3& GetAnchor() const { return m_kAnchor; }
    float GetWaypointDistance() const { return m_fWaypointDistance; }
    float GetRouteRemainder() const { return m_fRouteRemainder; }
    NiAVObject* GetNode() const { return m_spNode; }
    cText3D* GetDistanceText() const { return m_pDistanceText.get(); }
    // The distance text for a route remainder and a waypoint distance: "%.2fm" of their sum / 100.
    static std::wstring FormatDistance(float fRemainder, float fWaypointDistance);
    // The colour on the target's map at a waypoint distance.
    static NiColor ColorAt(float fDistance);
    // The heading (radians, -pi..pi) that turns the arrow along v = tamer - waypoint, normalised.
    static float HeadingOf(const NiPoint3& kDir);

private:
    // Message 30112, the sound, then ReleaseArrow.
    void Reach();
    // The point a handler of event 306 answers (the default point without one).
    static NiPoint3 AskTargetPoint();
    bool IsTargetOnCurrentMap() const;

    bool m_bActive = false;
    NiPoint3 m_kAnchor{0.0f, 0.0f, 0.0f};
    std::unique_ptr<sTARGET> m_pTarget;
    NiPoint3 m_kWaypoint{0.0f, 0.0f, 0.0f};
    std::vector<std::pair<int32_t, int32_t>> m_kVisited;  // (map, from map)
    float m_fWaypointDistance = 0.0f;
    float m_fRouteRemainder = 0.0f;
    std::unique_ptr<cText3D> m_pDistanceText;
    NiAVObjectPtr m_spNode;
};

extern cQuestArrow* g_pQuestArrow;

// The arrow with its model (g_pQuestArrow).
void CreateQuestArrow();
void DestroyQuestArrow();
