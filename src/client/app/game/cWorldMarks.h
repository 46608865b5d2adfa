#pragma once
// Everything the game draws into the world to mark things rather than to be things, and the state that
// goes with it: the current target and its ring kind, the mouse-over outline strength, the click-to-move
// point, running gate effects, the figures and NPC marks queued for this frame, the character light and
// the shared portrait cache. One instance (g_pWorldMarks), created by the global set-up. Main thread
// only, except RecycleObject (the loader's delete thread).
//
// Every mark is a model loaded once by Init into a node holder of the world (CsC_World::CreateNodeHolder)
// and drawn at its place each frame. Files: cWorldMarks.cpp (life cycle, per-frame state),
// cWorldMarks_load.cpp (the mark files), cWorldMarks_render.cpp (the two drawing passes),
// cWorldMarks_objects.cpp (objects leaving the world, the loader), cWorldMarks_effects.cpp (gate
// effects, figures, NPC marks), cWorldMarks_target.cpp (target and rings), cWorldMarks_portrait.cpp.

#include "client/app/game/cMarkPool.h"
#include "client/object/CsC_NodeHolder.h"

#include "engine/main/math/NiPoint3.h"
#include "engine/main/scene/NiDirectionalLight.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class CSound;
class NiAVObject;
class CsC_AvObject;
class cCharImage;
struct sTCUnit;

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
    static constexpr const char* kGateSound = "System\\MONSTER_GATE.wav";

    // The single mark models, in the order Init loads them.
    enum eMARK : int32_t {
        MARK_GATE = 0,
        MARK_MOVE_POINT,
        MARK_RING_GREEN,
        MARK_RING_RED,
        MARK_RING_BLUE,
        MARK_COUNT
    };
    // Figure kinds (IWorldHost::eFIGURE); each has its own model.
    static constexpr int32_t kFigureKinds = 4;
    static constexpr int32_t kNpcMarkModels = 10;
    // What the mouse is over, as the interface reports it each frame: 0 and 2 leave no world object under
    // the cursor.
    static bool IsWorldUnderCursor(int32_t nUIResult) { return nUIResult != 0 && nUIResult != 2; }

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
    // Starts the character loader when it is not yet (its host recycles game objects through
    // RecycleObject), makes the world's effect holder, the character light and the mark pool, loads the mark
    // files and sets the portrait sweep period.
    void Init();
    // Drops every mark, the target, the light and every portrait, destroys the effect holder and last
    // stops the character loader.
    void Release();
    void ClearMapState();
    // A map is ready: the figures take the map's lights.
    void ResetMapMarks();
    void OnDeviceReset();

    // --- per frame ---
    // The effect holder, the mouse-over under the cursor for this frame's UI result (see UpdateMouseOver),
    // the dead monsters, the portrait sweep.
    void Update(float fFrameTime, int32_t nUIResult = 0);
    // The first pass: the effect holder, the move point, the gate effects (advanced by the frame
    // time, g_fDeltaTime), the figures.
    void Render();
    // The second pass: the mouse-over outline, the shader effects, the NPC marks, the target ring.
    void RenderSecondPass();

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

    // --- objects leaving the world, the loader ---
    // Hands the object to the loader's delete thread (QueueObjectDelete).
    void DeleteObject(CsC_AvObject* pObject);
    // A prepared load request onto the loader's load thread (back to its list without a loader).
    static void QueueLoaderUnit(sTCUnit* pUnit);
    // The delete thread's callback: the unit's game object is destroyed or goes back to its class's
    // list by its class id (9-18); true for those classes, false for any other object.
    static bool RecycleObject(sTCUnit* pUnit);

    // --- dead monsters ---
    void QueueDeadMonster(CsC_AvObject* pMonster);
    size_t GetDeadMonsterCount() const { return m_kDeadMonsters.size(); }
    // Every queued monster leaves the character manager with fade kind 1; the queue is emptied.
    void FlushDeadMonsters();

    // --- mouse-over outline ---
    // The object under the mouse this frame (null: none); a new object restarts the outline at 0.6, the
    // same one fades it over 3.5 s.
    void SetMouseOver(CsC_AvObject* pObject, float fFrameTime);
    // The frame's mouse-over with the object picked under the cursor: nothing for UI results 0 and 2
    // (default cursor); else the cursor takes the object's shape, and an object the global settings
    // draw simplified is not outlined.
    void UpdateMouseOver(int32_t nUIResult, CsC_AvObject* pUnderCursor, float fFrameTime);
    // Objects the simplified-display settings keep from the mouse-over.
    static bool IsMouseOverSuppressed(CsC_AvObject* pObject);
    // The character under the cursor (the in-game controller's pick without the own characters); null
    // when the UI holds the mouse or nothing is there.
    static CsC_AvObject* PickUnderCursor(int32_t nUIResult);
    CsC_AvObject* GetHighlightObject() const { return m_pHighlight; }
    float GetHighlightStrength() const { return m_fHighlight; }

    // --- move point ---
    void ShowMovePoint(float x, float y, float z);
    void HideMovePoint();
    bool IsMovePointShown() const { return m_bMovePoint; }
    const NiPoint3& GetMovePoint() const { return m_kMovePoint; }

    // --- gate effects and figures ---
    void SetGateEffectLength(float fSeconds) { m_fGateLength = fSeconds; }
    float GetGateEffectLength() const { return m_fGateLength; }
    // Starts a gate effect and plays the gate sound at the place for the object; the sound (null
    // without a sound manager or with effect sounds off).
    CSound* AddGateEffect(const NiPoint3& kPos, float fScale, CsC_AvObject* pObject = nullptr);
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
    // A mark kind's place in the load order (-1 for a kind without a mark) and its file.
    static int32_t NpcMarkIndex(uint32_t nKind);
    static const char* NpcMarkFile(int32_t nIndex);
    // Scale t and the raised height of a mark at camera distance d (the perspective factor of labels).
    static void NpcMarkPlacement(float fDistance, float fPerspective, float fSizeFactor, float fZ, float& fScale,
                                 float& fHeight);
    void AddNpcMark(uint32_t nNpcID, const NiPoint3& kPos, uint32_t nKind);
    size_t GetNpcMarkCount() const { return m_kNpcMarks.size(); }
    // Hands the queued marks to the caller's drawing and gives every record back to the pool.
    void FlushNpcMarks(std::vector<sNPC_MARK>& kOut);

    // --- character light ---
    NiDirectionalLight* GetCharacterLight() const { return m_spLight; }

    // --- mark models ---
    // Null only for a model whose file did not load.
    CsC_NodeHolder* GetMarkNode(eMARK eMark) const { return m_apMarks[eMark].get(); }
    CsC_NodeHolder* GetFigureNode(int32_t nKind) const;
    CsC_NodeHolder* GetNpcMarkNode(uint32_t nKind) const;

    // --- the quest arrow ---
    // Draws the arrow's node through a node holder of the world, made on first use, that takes each new
    // node; the holder goes with Release (it must not outlive the engine).
    void RenderQuestArrow(NiAVObject* pNode);

    // --- portraits ---
    cCharImage* GetPortrait(uint32_t nModelID);
    void ReleasePortrait(cCharImage** ppImage);
    void ReleaseExpiredPortraits();
    size_t GetPortraitCount() const { return m_kPortraits.size(); }

    // --- drawing (the passes call them) ---
    void RenderHighlight();
    void RenderTargetMark();
    void RenderGateEffects();
    void RenderFigures();
    void RenderNpcMarks();
    void CreateCharacterLight();

private:
    // The mark files; each stops at its first missing file (later ones stay unloaded).
    void LoadGateEffect();
    void LoadMovePoint();
    void LoadTargetMarks();
    void LoadNpcMarks();
    void LoadFigures();
    void ReleaseMarkModels();
    cCharImage* BuildPortrait(uint32_t nModelID);
    void ForgetMouseOver(CsC_AvObject* pObject);

    // Between Init and Release: the marks hold the loader and the effect holder.
    bool m_bInitialised = false;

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

    std::array<std::unique_ptr<CsC_NodeHolder>, MARK_COUNT> m_apMarks;
    std::array<std::unique_ptr<CsC_NodeHolder>, kFigureKinds> m_apFigures;
    std::array<std::unique_ptr<CsC_NodeHolder>, kNpcMarkModels> m_apNpcMarks; // NpcMarkIndex order
    std::unique_ptr<CsC_NodeHolder> m_pArrowHolder;
};

extern cWorldMarks* g_pWorldMarks;
