#pragma once
// The holder of the world's effects that belong to no character (g_pEffectMng): one-shot effect models
// played once at a world position (through its own effect property), and the marbles: small glowing
// models that burst from a point, arc down to the ground around it, then fly into a target character
// and vanish. It is an in-world object (class kind 2) entered in no table, so that it can use the object
// layer's effect property and drawing. Its owner creates, updates, draws, resets and destroys it. Main
// thread only.
//
// Marble records and their cloned nodes are pooled: a node is cloned from the template only when the
// pool is empty. Without the marble model (no template) no marble is made.
//
// Files: CEffectMng.cpp (life cycle, effects at a position, the per-frame calls), CEffectMng_marbles.cpp
// (making, moving and drawing the marbles).

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_Object.h"

#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CsC_EffectObject;

class CEffectMng : public CsC_AvObject
{
public:
    static constexpr const char* kMarbleFile = "Data\\EtcObject\\Marble_Evo.nif";
    static constexpr int32_t kMarbleKinds = 1; // callers use kind 0
    static constexpr float kLaunchRate = 2.4f;   // the launch arc takes 1 / 2.4 s
    static constexpr float kArriveWait = 0.2f;   // seconds a marble sits in its target before it goes

    enum eMARBLE_STATE : int32_t {
        MARBLE_LAUNCH = 0,  // arcing from the start point down to its landing point
        MARBLE_HOMING = 2,  // flying into the target, ever faster
        MARBLE_ARRIVED = 3, // sitting in the target until the wait is over
    };

    // One flying marble.
    struct sMARBLE
    {
        int32_t nKind = 0;
        int32_t nState = MARBLE_LAUNCH;
        CsC_ObjectRef<CsC_AvObject> kTarget; // reads as null once the target went back to its pool
        std::unique_ptr<CsC_NodeHolder> pNode; // holds a clone of the template node
        float fTime = 0.0f;                  // seconds in the current state
        float fArriveTime = 0.0f;            // remaining wait while arrived
        NiPoint3 kStart{0.0f, 0.0f, 0.0f};
        NiPoint3 kLanding{0.0f, 0.0f, 0.0f};
        NiPoint3 kLaunchGuide{0.0f, 0.0f, 0.0f};  // the outer control point before the start
        NiPoint3 kLandingGuide{0.0f, 0.0f, 0.0f}; // the outer control point after the landing point
        NiPoint3 kPos{0.0f, 0.0f, 0.0f};
    };

    // --- life cycle ---
    // Makes the holder (g_pEffectMng) at the origin with heading 0 and loads the marble model; answers
    // the one already made when there is one.
    static CEffectMng* Create();
    // Resets, frees the pooled marbles and the template, and destroys g_pEffectMng (nothing without one).
    static void Destroy();
    // Loads kMarbleFile into the template with its time controllers started; false (template empty)
    // when the file does not load.
    bool LoadMarble();
    // Every effect removed and every active marble back in its pool (a map change).
    void Reset();

    // --- effects ---
    // Plays the effect file once at the point (the effect property's AddEffectAt); null without the
    // property.
    CsC_EffectObject* AddEffectAt(const char* szFile, float fX, float fY, float fZ, float fScale);
    // Adds nCount marbles of the kind bursting from the point toward the target. Nothing for a count of
    // 0 or less, an unknown kind, no target or no template.
    void AddMarbles(int32_t nKind, float fX, float fY, float fZ, CsC_AvObject* pTarget, int32_t nCount);

    // --- per frame ---
    // The effect property's update, then the marbles'.
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    // The effect property's drawing, then the marbles'.
    int32_t Render() override;
    void UpdateMarbles(float fDeltaTime);
    // Draws each active marble whose node the world camera sees.
    void RenderMarbles();

    // --- reading ---
    NiNode* GetMarbleTemplate() const { return m_pMarbleTemplate->GetRoot(); }
    int32_t GetMarbleCount() const { return static_cast<int32_t>(m_kMarbles.size()); }
    // The active marble at an index in creation order (0 to GetMarbleCount() - 1).
    const sMARBLE& GetMarble(int32_t nIndex) const { return *m_kMarbles[static_cast<size_t>(nIndex)]; }
    // Free records of a kind (0 for an unknown kind).
    int32_t GetPooledMarbleCount(int32_t nKind) const;

private:
    CEffectMng();
    ~CEffectMng() override;

    // A holder from the world, or one that only keeps its root when the world makes none.
    static std::unique_ptr<CsC_NodeHolder> NewNodeHolder();
    // A record from the kind's pool, or a new one holding a clone of the template.
    std::unique_ptr<sMARBLE> TakeMarble(int32_t nKind);
    // Start point, landing point and the two guide points of a new marble.
    static void PlaceMarble(sMARBLE& kMarble, const NiPoint3& kStart, const NiPoint3& kTargetPos);
    // One marble's step; false when it has arrived and waited (it leaves the active list).
    bool StepMarble(sMARBLE& kMarble, float fDeltaTime);
    static void MoveNode(sMARBLE& kMarble);

    std::unique_ptr<CsC_NodeHolder> m_pMarbleTemplate;
    std::vector<std::unique_ptr<sMARBLE>> m_kMarbles; // creation order
    std::deque<std::unique_ptr<sMARBLE>> m_kMarblePool[kMarbleKinds];
};

// x raised to n by repeated squaring; a negative n gives 1 / x^|n|.
float PowInt(float fX, int32_t nPower);

extern CEffectMng* g_pEffectMng;
