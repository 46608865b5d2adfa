#pragma once
// The tutorial conditions the client tests itself (condition kind 2 of a tutorial quest), by their
// tutorial condition type. P1, P2, P3 are the condition entry's three parameters.
//
//   1 CTC_QuestAccpet            the quest is taken: the first update after it is tracked counts
//   2 CTC_MovePosition (P1)      walk strictly inside a quarter of a map object's size from it
//   3 CTC_CameraState (P2, P3)   mode 1: turn the camera by more than P3 / 10 radians; mode 2: zoom by
//                                more than P3 wheel units in all
//   4 CTC_TargetTrace (P1, P2)   come nearer than 300 to an NPC (P1 1) or the nearest monster (P1 2) of
//                                table id P2
//   5 CTC_AttackState (P1, P2)   the selected target is of table id P2 and the partner attacks it (P1 0
//                                either attack state, 1 the first, 2 the second)
//   6 CTC_PelkoScanAndRetrieve   an egg scan (P1 1, game event 147) or sale (P1 2, game event 148) answer
//   7 CTC_PelkoHatch             a hatch result (game event 33)
//   8 CTC_PelkoEnchant           a partner enchant result (game event 34)
//   9 CTC_PelkoChange            nothing makes it advance: it is finished only when built finished
//
// A missing terrain, camera, tamer, partner, target or player data fails the frame's test silently; the
// condition tries again in later frames. The names keep the spellings the quest tools use.

#include "client/windows/quest/tutorial/IF_TRequireCondition.h"

#include <cstdint>
#include <memory>

// The condition object of a tutorial condition type (1 to 9); null for another type.
std::unique_ptr<IF_TRequireCondition> CreateTutorialCondition(int32_t nType);

class CTC_QuestAccpet : public IF_TRequireCondition
{
public:
    void Update(float fFrameTime) override;

private:
    void Test() override;
};

class CTC_MovePosition : public IF_TRequireCondition
{
public:
    // The sequences the map object plays while it is the goal and after.
    static constexpr int32_t kGoalSequence = 3;
    static constexpr int32_t kIdleSequence = 1;

    ~CTC_MovePosition() override; // the object back to its idle sequence (while the player data exist)
    // Finds the object on the loaded map: its place, a quarter of its size as the radius, the goal
    // sequence; false while the map, the object or the player data are missing.
    bool Begin() override;
    void Reset() override { m_bStarted = 0; } // the object is looked up again
    void Update(float fFrameTime) override;
    void Init(const int32_t* pFirst, const int32_t* pSecond) override; // P1: the map object id

    float GetRadius() const { return m_fRadius; }

private:
    void Test() override;

    int32_t m_nObjectID = 0;
    float m_fTargetX = 0.0f;
    float m_fTargetY = 0.0f;
    float m_fRadius = 0.0f;
};

class CTC_CameraState : public IF_TRequireCondition
{
public:
    static constexpr int32_t kModeTurn = 1;
    static constexpr int32_t kModeZoom = 2;

    bool Begin() override; // the camera's pitch and yaw now; false without a camera
    void Reset() override { m_bStarted = 0; } // pitch and yaw are taken again
    void Update(float fFrameTime) override;
    void Init(const int32_t* pFirst, const int32_t* pSecond) override; // P2 the mode, P3 the threshold

    float GetThreshold() const { return m_fThreshold; }

private:
    void Test() override;

    int32_t m_nMode = 0;
    float m_fThreshold = 0.0f; // radians for a turn, wheel units for a zoom
    float m_fStartPitch = 0.0f;
    float m_fStartYaw = 0.0f;
    float m_fAccumulated = 0.0f;
};

class CTC_TargetTrace : public IF_TRequireCondition
{
public:
    static constexpr int32_t kKindNpc = 1;
    static constexpr int32_t kKindMonster = 2;
    static constexpr float kNearDistance = 300.0f;

    ~CTC_TargetTrace() override; // the quest arrow is released
    void Update(float fFrameTime) override;
    void Init(const int32_t* pFirst, const int32_t* pSecond) override; // P1 the kind, P2 the table id

private:
    void Test() override;

    int32_t m_nTargetKind = 0;
    int32_t m_nTargetID = 0;
};

class CTC_AttackState : public IF_TRequireCondition
{
public:
    static constexpr int32_t kModeEither = 0;
    static constexpr int32_t kModeFirst = 1;
    static constexpr int32_t kModeSecond = 2;

    void Update(float fFrameTime) override;
    void Init(const int32_t* pFirst, const int32_t* pSecond) override; // P1 the mode, P2 the table id

private:
    void Test() override;

    int32_t m_nMode = 0;
    int32_t m_nTargetID = 0;
};

// The partner-creature conditions count a game event whatever its payload, from the first update on.
class CTC_GameEventCount : public IF_TRequireCondition
{
public:
    ~CTC_GameEventCount() override; // every handler of this condition goes
    void Update(float fFrameTime) override;

protected:
    // Subscribes the counting handler to the event and starts; false without the event bus.
    bool Listen(int nEventID);

private:
    void OnEvent(void* pPayload);
};

class CTC_PelkoScanAndRetrieve : public CTC_GameEventCount
{
public:
    static constexpr int32_t kModeScan = 1;
    static constexpr int32_t kModeSale = 2;
    static constexpr int kScanEvent = 147;
    static constexpr int kSaleEvent = 148;

    bool Begin() override; // false for another mode (tried every frame)
    void Init(const int32_t* pFirst, const int32_t* pSecond) override; // P1 the mode; P2 kept

private:
    int32_t m_nMode = 0;
    int32_t m_nSecond = 0;
};

class CTC_PelkoHatch : public CTC_GameEventCount
{
public:
    static constexpr int kHatchEvent = 33;
    bool Begin() override;
};

class CTC_PelkoEnchant : public CTC_GameEventCount
{
public:
    static constexpr int kEnchantEvent = 34;
    bool Begin() override;
};

class CTC_PelkoChange : public IF_TRequireCondition
{
public:
    void Update(float fFrameTime) override; // starts once; never advances
};
