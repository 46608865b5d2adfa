#pragma once
// The properties of a map object, chosen at its Init from its model's user flags: a fade between eye
// and player (alpha), the world volume of its collision data (bound volume), the two hidden pick meshes
// ("cap" and "tbp"), a repeating positional sound and a KFM actor. Each property is a small pooled
// object that knows its owner and the owner's scene node (not counted); the owner updates its
// properties every frame in ascending kind, and the camera, the terrain's picks and its named-object
// animations read them. A property whose target (volume, mesh or actor) could not be found keeps it
// null and every user skips it. Main thread.
//
// Files: CsGBObjProp.cpp (base, pools, alpha), CsGBObjProp_target.cpp (bound volume and hidden meshes),
// CsGBObjProp_Sound.cpp, CsGBObjProp_Actor.cpp; the owner's side is in CsGBObject_props.cpp.

#include "client/map/CsGBPool.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class CsGBObject;
class NiAVObject;
class NiBoundingVolume;
class NiGeometry;
class NiNode;
struct sUDD_ACTOR;

class CsGBObjProp : public NiMemObject
{
public:
    // The kinds, also the keys of the owner's property map (updated in this order).
    enum eTYPE : int32_t { ALPHA = 1, ABV = 2, AV_CAP = 3, AV_TBP = 4, SOUND = 5, ACTOR = 6 };
    static constexpr int32_t KIND_COUNT = 6;

    CsGBObjProp() = default;
    virtual ~CsGBObjProp() = default;
    CsGBObjProp(const CsGBObjProp&) = delete;
    CsGBObjProp& operator=(const CsGBObjProp&) = delete;

    // --- slots ---
    virtual int32_t GetType() const = 0;
    // Owner and node become null; 0.
    virtual int32_t Release();
    virtual void SetNode(NiNode* pNode) { m_pNode = pNode; }
    // Stores the owner and its scene node.
    virtual void Init(CsGBObject* pOwner);
    // Elapsed seconds and the owner's animation time.
    virtual void Update(float, float) {}

    // A property of the kind from its pool (grown when empty), not yet initialised; null for an unknown
    // kind or a missing pool (logged).
    static CsGBObjProp* Take(int32_t nKind);
    // Back to the pool of its kind; null is ignored. Release it first.
    static void Return(CsGBObjProp* pProperty);

    CsGBObject* GetOwner() const { return m_pOwner; }
    NiNode* GetNode() const { return m_pNode; }

protected:
    CsGBObject* m_pOwner = nullptr;
    NiNode* m_pNode = nullptr;
};

// Kind 1: the fade. The camera sets m_nFade; the owner draws its geometry blended while m_fAlpha is
// below 1.
class CsGBObjProp_Alpha : public CsGBObjProp
{
public:
    enum eFADE : int32_t { FADE_NONE = 0, FADE_IN = 1, FADE_OUT = 2 };
    static constexpr float MIN_ALPHA = 0.15f;
    static constexpr float FADE_SPEED = 0.85f / 0.7f; // per second: a full fade lasts 0.7 s

    int32_t GetType() const override { return ALPHA; }
    // The saved materials are dropped (not restored), then the base.
    int32_t Release() override;
    void SetNode(NiNode* pNode) override;
    void Init(CsGBObject* pOwner) override;
    // Fading in restores the saved materials once above 1; fading out saves and fades them at its first
    // step and stops at MIN_ALPHA.
    void Update(float fElapsed, float fTime) override;

    nsCSGBFUNC::CsBackupProperty m_Backup;
    int32_t m_nFade = FADE_NONE;
    float m_fAlpha = 1.0f;
};

// Kind 2: the world volume of the node's collision data; null without collision data.
class CsGBObjProp_ABV : public CsGBObjProp
{
public:
    int32_t GetType() const override { return ABV; }
    int32_t Release() override;
    void SetNode(NiNode* pNode) override;
    void Init(CsGBObject* pOwner) override;
    // The world volume of an object's collision data; null without one.
    static NiBoundingVolume* WorldVolume(NiAVObject* pObject);
    // The map object's collision volume: its bound-volume property's, else its node's; null without one.
    static NiBoundingVolume* VolumeOf(const CsGBObject& kObject);

    NiBoundingVolume* m_pTarget = nullptr;
};

// Kinds 3 and 4: the first hidden (app-culled) geometry, depth first in child order, whose own name or
// whose parent's name begins with the kind's prefix; updated once at time 0 with its controllers.
class CsGBObjProp_HiddenMesh : public CsGBObjProp
{
public:
    int32_t Release() override;
    void SetNode(NiNode* pNode) override;
    void Init(CsGBObject* pOwner) override;

    // The search itself; null when the subtree holds no such mesh.
    static NiGeometry* FindHiddenMesh(NiAVObject* pRoot, const char* szPrefix);

    NiGeometry* m_pTarget = nullptr;

protected:
    virtual const char* GetPrefix() const = 0;

private:
    void FindTarget();
};

class CsGBObjProp_AvCap : public CsGBObjProp_HiddenMesh
{
public:
    int32_t GetType() const override { return AV_CAP; }

protected:
    const char* GetPrefix() const override { return "cap"; }
};

class CsGBObjProp_AvTbp : public CsGBObjProp_HiddenMesh
{
public:
    int32_t GetType() const override { return AV_TBP; }

protected:
    const char* GetPrefix() const override { return "tbp"; }
};

// Kind 5: the model's sound, played at the node's translation every m_fInterval seconds of updates,
// the first at the first update. Nothing plays without a sound manager or with an empty file name.
class CsGBObjProp_Sound : public CsGBObjProp
{
public:
    int32_t GetType() const override { return SOUND; }
    // The timer at 0; file, interval and ranges from the model's sound record (none: nothing plays).
    void Init(CsGBObject* pOwner) override;
    void Update(float fElapsed, float fTime) override;

    char szFile[64] = {};
    float m_fTimer = 0.0f;
    float m_fInterval = 0.0f;
    float m_fMinDist = 0.0f;
    float m_fMaxDist = 0.0f;
};

// Kind 6: the KFM actor of the model ("<model path without .nif>.kfm") over the owner's node.
class CsGBObjProp_Actor : public CsGBObjProp
{
public:
    static constexpr size_t KFM_PATH_SIZE = 260;
    static constexpr int32_t START_SEQUENCE = 1;

    int32_t GetType() const override { return ACTOR; }
    // The actor is released, then the base.
    int32_t Release() override;
    // The actor at the owner's animation time; nothing without one.
    void Update(float fElapsed, float fTime) override;

    // The name from the record; the actor from the KFM beside the model, re-attached to the node and
    // aimed at sequence 1 when it has one. A path shorter than ".nif", a KFM path that does not fit or a
    // KFM that cannot be made into an actor leaves no actor.
    void Load(const char* szModelPath, const sUDD_ACTOR* pRecord);
    // The actor's next sequence: the current target or an id the actor does not know (other than -2)
    // changes nothing; otherwise the id becomes the target and the actor moves towards it.
    void SetTargetAnimation(int32_t nSequenceID);

    // The KFM path of a model path; false when the model path is shorter than four characters or the
    // result does not fit.
    static bool MakeKfmPath(const char* szModelPath, char (&szOut)[KFM_PATH_SIZE]);
    // The map object has an actor property whose actor currently plays the sequence.
    static bool Plays(const CsGBObject& kObject, int32_t nSequenceID);

    NiKfmActorPtr spActor;
    char szName[32] = {};
};

// The pools of the six kinds (made by the world engine's start-up: 32, 32, 8, 8, 16 and 4 at first).
extern CsGBPool<CsGBObjProp_Alpha>* g_pPropAlphaPool;
extern CsGBPool<CsGBObjProp_ABV>* g_pPropABVPool;
extern CsGBPool<CsGBObjProp_AvCap>* g_pPropAvCapPool;
extern CsGBPool<CsGBObjProp_AvTbp>* g_pPropAvTbpPool;
extern CsGBPool<CsGBObjProp_Sound>* g_pPropSoundPool;
extern CsGBPool<CsGBObjProp_Actor>* g_pPropActorPool;
