#pragma once
// Everything the game draws into the world to mark things rather than to be things, and the state that
// goes with it: the current target and its ring kind, the mouse-over outline strength, the click-to-move
// point, running gate effects, the figures and NPC marks queued for this frame, the character light and
// the shared portrait cache. One instance (g_pWorldMarks), created by the global set-up. Main thread only.

#include "client/app/cMarkPool.h"

#include "engine/main/math/NiPoint3.h"
#include "engine/main/scene/NiDirectionalLight.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class CsC_AvObject;
class cCharImage;

class cWorldMarks
{
public:
    // Ring drawn under the target.
    enum eRING : int32_t { RING_NONE = 0, RING_HOSTILE = 1, RING_FRIENDLY = 2 };
    // The object kinds (CsC_AvObject::GetKind) a target can have.
    enum eOBJECT_KIND : int32_t { KIND_PARTNER = 1, KIND_TAMER = 2, KIND_MONSTER = 4, KIND_NPC = 5, KIND_EMPLOYEE = 7 };

    static constexpr uint32_t kPortraitSweepPeriod = 180000; // ms
    static constexpr float kHighlightStart = 0.6f;
    static constexpr float kHighlightFadeSeconds = 3.5f;
    static constexpr int32_t kTargetChangedEvent = 224;
    static constexpr int32_t kTargetClearedEvent = 225;

    struct sGATE_EFFECT
    {
        NiPoint3 kPos;
        float fElapsed = 0.0f;
        float fScale = 1.0f;
    };
    struct sFIGURE
    {
        int32_t nKind = 0;
        NiPoint3 kPos;
        float fHeading = 0.0f;
        float fAniTime = 0.0f;
    };

    cWorldMarks() = default;
    ~cWorldMarks();
    cWorldMarks(const cWorldMarks&) = delete;
    cWorldMarks& operator=(const cWorldMarks&) = delete;

    // --- life cycle ---
    void Init();    // the character light, the mark pool, the portrait sweep period
    void Release(); // drops every mark, the target, the light and every portrait
    void ClearMapState();
    void OnDeviceReset();

    // --- per frame ---
    void Update(float fFrameTime);

    // --- target ---
    // The ring kind of an object kind in a play mode; bSameTeam: a partner of the own partner's team.
    static eRING RingKindFor(int32_t nObjectKind, int32_t nPlayMode, bool bSameTeam);
    void SetTarget(CsC_AvObject* pObject, bool bNotify);
    void ClearTarget();
    CsC_AvObject* GetTarget() const { return m_pTarget; }
    eRING GetRingKind() const { return m_eRing; }
    float GetTargetCentreHeight() const { return m_fTargetCentreHeight; }
    // The object leaves the world: it stops being the target or the mouse-over object.
    void ReleaseObject(CsC_AvObject* pObject);

    // --- dead monsters ---
    void QueueDeadMonster(CsC_AvObject* pMonster);
    size_t GetDeadMonsterCount() const { return m_kDeadMonsters.size(); }

    // --- mouse-over outline ---
    // The object under the mouse this frame (null: none); a new object restarts the outline at 0.6, the
    // same one fades it over 3.5 s.
    void SetMouseOver(CsC_AvObject* pObject, float fFrameTime);
    CsC_AvObject* GetHighlightObject() const { return m_pHighlight; }
    float GetHighlightStrength() const { return m_fHighlight; }

    // --- move point ---
    void ShowMovePoint(float x, float y, float z);
    void HideMovePoint();
    bool IsMovePointShown() const { return m_bMovePoint; }
    const NiPoint3& GetMovePoint() const { return m_kMovePoint; }

    // --- gate effects and figures ---
    void SetGateEffectLength(float fSeconds) { m_fGateLength = fSeconds; }
    void AddGateEffect(const NiPoint3& kPos, float fScale);
    // Advances every running gate effect by the frame time; those still running are returned (to draw),
    // the finished ones go back to the free list.
    const std::vector<sGATE_EFFECT*>& AdvanceGateEffects(float fFrameTime);
    size_t GetGateEffectCount() const { return m_kGates.size(); }
    void AddFigure(const NiPoint3& kPos, float fHeading, float fAniTime, int32_t nKind);
    size_t GetFigureCount() const { return m_kFigures.size(); }
    // Hands the queued figures to the caller's drawing and empties the queue.
    void FlushFigures(std::vector<sFIGURE>& kOut);

    // --- NPC marks ---
    // The size factor of a mark kind (0 for a kind without a mark).
    static float NpcMarkSizeFactor(uint32_t nKind);
    // Scale t and the raised height of a mark at camera distance d (the perspective factor of labels).
    static void NpcMarkPlacement(float fDistance, float fPerspective, float fSizeFactor, float fZ, float& fScale,
                                 float& fHeight);
    void AddNpcMark(uint32_t nNpcID, const NiPoint3& kPos, uint32_t nKind);
    size_t GetNpcMarkCount() const { return m_kNpcMarks.size(); }
    // Hands the queued marks to the caller's drawing and gives every record back to the pool.
    void FlushNpcMarks(std::vector<sNPC_MARK>& kOut);

    // --- character light ---
    NiDirectionalLight* GetCharacterLight() const { return m_spLight; }

    // --- portraits ---
    cCharImage* GetPortrait(uint32_t nModelID);
    void ReleasePortrait(cCharImage** ppImage);
    void ReleaseExpiredPortraits();
    size_t GetPortraitCount() const { return m_kPortraits.size(); }

private:
    void CreateCharacterLight();
    cCharImage* BuildPortrait(uint32_t nModelID);
    void ForgetMouseOver(CsC_AvObject* pObject);

    std::deque<CsC_AvObject*> m_kDeadMonsters;
    CsC_AvObject* m_pMouseOver = nullptr;
    CsC_AvObject* m_pHighlight = nullptr;
    float m_fHighlight = 0.0f;

    std::map<uint32_t, cCharImage*> m_kPortraits; // owned
    uint32_t m_nLastSweep = 0;
    uint32_t m_nSweepPeriod = 0;

    NiPointer<NiDirectionalLight> m_spLight;

    bool m_bMovePoint = false;
    NiPoint3 m_kMovePoint;

    CsC_AvObject* m_pTarget = nullptr;
    eRING m_eRing = RING_NONE;
    float m_fTargetCentreHeight = 0.0f;

    std::vector<sNPC_MARK*> m_kNpcMarks;

    float m_fGateLength = 0.0f;
    std::vector<sGATE_EFFECT*> m_kGates;
    std::vector<sGATE_EFFECT*> m_kGateFree;
    std::vector<sGATE_EFFECT*> m_kGatesDrawn;

    std::vector<sFIGURE> m_kFigures;
};

extern cWorldMarks* g_pWorldMarks;
