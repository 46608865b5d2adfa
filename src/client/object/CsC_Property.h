#pragma once
// The base of the properties of an in-world object (path, animation, fade, attack, effects, scripted
// movement). Each kind has its own free list: CsC_AllocProperty takes one by kind, CsC_ReleaseProperty
// puts it back by the kind its constructor stored. The base bodies do nothing. Main thread.

#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_SequencePlayer.h"

#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>

class CsC_AvObject;

class CsC_Property : public NiMemObject
{
public:
    enum eKIND : int32_t {
        PATH = 0,
        ANIMATION = 1,
        ALPHA = 2,
        ATTACK = 3,
        EFFECT = 4,
        MOVE_CONTROL = 5,
        KIND_COUNT = 6,
    };

    explicit CsC_Property(int32_t nKind) : m_nKind(nKind) {}
    virtual ~CsC_Property() = default;
    CsC_Property(const CsC_Property&) = delete;
    CsC_Property& operator=(const CsC_Property&) = delete;

    virtual void Reset() {}                              // back to the pooled state
    virtual void Release() {}                            // the owner is being deleted
    virtual void FreeResource() {}                       // the owner changes its model
    virtual void SetOwner(CsC_AvObject* pOwner) { m_pOwner = pOwner; }
    virtual void OnLoaded() {}                           // the owner became fully loaded
    virtual void Update(float /*fDeltaTime*/) {}
    virtual void PostUpdate(float /*fDeltaTime*/) {}
    virtual void Render() {}
    // Whether the property moves its owner now (the scripted-movement property answers for its path).
    virtual bool IsMoving() const { return false; }

    // --- what the attack playback and the animation events ask of the animation property (slot 1);
    // --- the base answers as an animation that may always be interrupted and has no reactions
    virtual int32_t SetAnimation(int32_t /*nAniID*/, int32_t /*nFlag*/, float /*fSpeed*/) { return 0; }
    virtual bool IsFreeAni() const { return true; }
    virtual bool CanHitReact() const { return true; }
    virtual bool CanHitReactEx() const { return true; }
    virtual int32_t GetHitAniID() const { return -1; }
    virtual int32_t GetStrongHitAniID() const { return -1; }
    virtual int32_t GetKnockBackAniID() const { return -1; }
    virtual int32_t GetAniID() const { return -1; }
    virtual float GetAniSpeed() const { return 1.0f; }
    virtual CsC_SequencePlayer* GetPlayer() const { return nullptr; }

    // --- what they ask of the effect property (slot 4); the base adds nothing and holds nothing.
    // --- Each add answers the new effect object (owned by the property) or null.
    virtual CsC_AvObject* AddTableEffect(const char* /*szName*/) { return nullptr; }
    virtual CsC_AvObject* AddAttackEffect(const char* /*szFile*/, const CsC_LoadSequence::sTEXTKEY_EVENT* /*pEvent*/,
                                          const CsC_SequencePlayer::sPLAY_STATE* /*pPlacement*/, float /*fScale*/)
    {
        return nullptr;
    }
    virtual CsC_AvObject* AddEffectAt(const char* /*szFile*/, float /*fX*/, float /*fY*/, float /*fZ*/, float /*fScale*/)
    {
        return nullptr;
    }
    // Whether a free effect asks the attack playback to hold its event records (its m_bHoldEvents is 1).
    virtual bool HoldsEvents() const { return false; }

    int32_t GetKind() const { return m_nKind; }
    CsC_AvObject* GetOwner() const { return m_pOwner; }

protected:
    CsC_AvObject* m_pOwner = nullptr;

private:
    int32_t m_nKind;
};

// A property of a kind from its free list, or a new one; null for a kind whose class this layer does
// not build.
CsC_Property* CsC_AllocProperty(int32_t nKind);
// Puts a property back on its kind's free list (no destructor runs; the owner reset it already). A
// property of another kind is left where it is.
void CsC_ReleaseProperty(CsC_Property* pProperty);
// Destroys every property on the free lists (shutdown, after the loader threads stopped).
void CsC_DestroyPropertyPools();
// How many properties of a kind lie on its free list (0 for other kinds).
size_t CsC_PropertyPoolSize(int32_t nKind);
