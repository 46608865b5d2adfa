#pragma once
// The typed user-data records of a map-object model, filled from the keys of its "UserPropBuffer" text
// (CsGBObjectResMng::ParseUserDefine) and kept by the model's sUSER_DEFINE under their type code. Every
// record is made with new and deleted through the base; Release gives back what a record holds before
// that. Main thread.

#include <cstdint>
#include <list>

struct CsPathAgent;

// Type codes of the records; each is also the flag-word bit of the key that makes the record
// (rotation: "ro" 0x1000 or "rol" 0x2000).
enum : int32_t {
    UDD_ACTOR = 0x4,
    UDD_ROTATION = 0x3000,
    UDD_DARKMAP = 0x10000,
    UDD_ACT = 0x80000,
    UDD_ANI_RANDOM = 0x100000,
    UDD_SOUND = 0x200000,
    UDD_QUEST_ON = 0x4000000,
    UDD_QUEST_OFF = 0x8000000,
    UDD_PATH = 0x20000000,
};

struct sUDD_BASE
{
    sUDD_BASE() = default;
    virtual ~sUDD_BASE() = default;
    sUDD_BASE(const sUDD_BASE&) = delete;
    sUDD_BASE& operator=(const sUDD_BASE&) = delete;

    // Gives back what the record holds (nothing unless a record says otherwise).
    virtual void Release() {}
    virtual int32_t GetType() const = 0;
};

// "actor": the actor name (at most 31 characters).
struct sUDD_ACTOR : sUDD_BASE
{
    int32_t GetType() const override { return UDD_ACTOR; }
    char szName[32] = {};
};

// "ro" (a constant turn) or "rol" (a swing between two angles).
struct sUDD_Rotation : sUDD_BASE
{
    int32_t GetType() const override { return UDD_ROTATION; }
    float fSpeed = 0.0f; // radians per second
    float fMin = 0.0f;   // radians
    float fMax = 0.0f;   // radians
};

// The dark-map key: the side of the square dark-map texture in texels.
struct sUDD_DARKMAP : sUDD_BASE
{
    int32_t GetType() const override { return UDD_DARKMAP; }
    int32_t nSize = 0;
};

// "act": the key (PackPathHash) of the name by which the terrain removes the object.
struct sUDD_ACT : sUDD_BASE
{
    int32_t GetType() const override { return UDD_ACT; }
    int32_t nKey = 0;
};

// "anir": the range of the random animation start, in milliseconds.
struct sUDD_ANI_RANDOM : sUDD_BASE
{
    int32_t GetType() const override { return UDD_ANI_RANDOM; }
    int32_t nMin = 0;
    int32_t nMax = 0;
};

// "sd": a sound played at intervals. An empty file name plays nothing.
struct sUDD_Sound : sUDD_BASE
{
    int32_t GetType() const override { return UDD_SOUND; }
    char szFile[64] = {};   // "Map\<file>"
    float fInterval = 0.0f; // seconds
    float fMinDist = 0.0f;  // world units
    float fMaxDist = 0.0f;
};

// One condition of a quest record: met when any of its quest ids passes. Once met (nState 1, tested
// and set as a byte) it stays met.
struct sQUEST_CONDITION
{
    int32_t nState = 0;
    std::list<int32_t> m_QuestIDs;
};

// "queston" / "questoff": every condition must be met (a conjunction of disjunctions of quest ids).
struct sUDD_QuestBase : sUDD_BASE
{
    ~sUDD_QuestBase() override { Release(); }
    // Frees every condition.
    void Release() override;

    // Tests the conditions in order against the player's completed quests (the world's IsQuestCompleted;
    // none without player data): a condition not yet met is met by its first passing id; the first
    // condition that no id meets answers false at once.
    bool CheckConditions();
    // The same, where only the quest just completed passes.
    bool CheckCompleted(int32_t nCompleted);

    std::list<sQUEST_CONDITION*> m_List; // owned
};

struct sUDD_QuestOn : sUDD_QuestBase
{
    int32_t GetType() const override { return UDD_QUEST_ON; }
};

struct sUDD_QuestOff : sUDD_QuestBase
{
    int32_t GetType() const override { return UDD_QUEST_OFF; }
};

// "path": a box obstacle of the path finder, keyed by the name's PackPathHash; the four values are
// those of CsPathEngine::AddBoxObstacle, in order.
struct sUDD_PATH : sUDD_BASE
{
    ~sUDD_PATH() override { Release(); }
    // Takes the agent out of the path finder's obstacles and destroys it. Without a path finder the
    // agent went with it: the pointer is only forgotten.
    void Release() override;
    int32_t GetType() const override { return UDD_PATH; }

    int32_t nKey = 0;
    CsPathAgent* pAgent = nullptr; // owned
    int32_t nValue[4] = {};
};
