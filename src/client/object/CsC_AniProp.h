#pragma once
// The animation property (slot 1 of an in-world object): owns the object's animated actor and its
// sequence player, keeps the current animation id, plays requested ids, scales the walk and run
// animations with the movement speed, varies the idle animation at random intervals and advances the
// actor every frame. Main thread, except SetActorManager, which runs in the owner's apply step under the
// owner's load-state lock.
//
// Before the model is loaded (no player) a requested id is only remembered, so OnLoaded starts it;
// attacks and the actions 902902, 902906 and 902908 are not remembered. With nothing requested the
// object starts with the idle animation 901101.

#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_Property.h"

#include "engine/main/object/NiPointer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CsC_SequencePlayer;
class NiControllerSequence;
class NiKfmActor;

// 0 while the character manager runs an update pass in which visible actors are not advanced.
extern uint8_t g_bAniUpdateVisible;

class CsC_AniProp : public CsC_Property
{
public:
    static constexpr int32_t kNoAni = -1;
    static constexpr float kDefaultMoveFactor = 0.002f;
    static constexpr float kMoveFactor = 1.0f / 550.0f;
    static constexpr float kDefaultMoveSpeed = 400.0f;

    CsC_AniProp();
    ~CsC_AniProp() override;

    // --- slots ---
    void Reset() override;
    void FreeResource() override;
    void SetOwner(CsC_AvObject* pOwner) override;
    void OnLoaded() override;
    void PostUpdate(float fDeltaTime) override;

    // Plays an animation (the second argument has no effect); always 0.
    int32_t SetAnimation(int32_t nAniID, int32_t nUnused, float fSpeed) override;
    // The loaded actor (this property keeps one reference) and the model's sequence table.
    void SetActorManager(NiKfmActor* pActor, CsC_LoadSequence* pTable);
    // With a player and a loaded owner: the current animation restarts, and its engine sequence is
    // returned with its last time at the lowest float. Else the clock goes to 0 and the answer is null.
    NiControllerSequence* RestartAnimation();
    // The playback factor of the current animation: for 901201 to 901203 the movement speed times that
    // animation's move factor over the owner's scale, else 1.
    float GetMoveAniSpeed();

    // --- queries on the sequence table ---
    // The sequence's length over (divisor x 0.99); 0 for an id without sequence.
    float GetAniLength(int32_t nAniID, float fDivisor);
    // The id's events and their count; false when the id has no sequence information.
    bool GetAniEvents(int32_t nAniID, const std::vector<CsC_LoadSequence::sTEXTKEY_EVENT*>*& pEvents,
                      int32_t& nCount);
    // The time of the index-th event over the divisor; 0 for an index the id lacks.
    float GetEventTime(int32_t nAniID, int32_t nIndex, float fDivisor);

    // --- tests on the current and the playing animation ---
    bool IsFreeAni() const override;
    bool CanBreakAni() const;
    bool CanBreakAniEx() const;
    bool CanHitReact() const override;
    bool CanHitReactEx() const override;
    int32_t GetHitAniID() const override;
    int32_t GetStrongHitAniID() const override;
    int32_t GetKnockAniID() const;
    int32_t GetKnockBackAniID() const override;
    bool IsActionRunning() const;
    bool IsGroupAni() const;

    static bool IsAttackAni(int32_t nAniID);
    static bool IsSkillAni(int32_t nAniID);

    int32_t GetAniID() const override { return m_nAniID; }
    float GetAniTime() const { return m_fAniTime; }
    // Puts the animation clock at a time (a display model that starts or holds a pose there).
    void SetAniTime(float fTime) { m_fAniTime = fTime; }
    float GetAniSpeed() const override { return m_fAniSpeed; }
    void SetAniSpeed(float fSpeed) { m_fAniSpeed = fSpeed; }  // the playback factor of the current animation
    float GetMoveFactor(int32_t nIndex) const { return m_fMoveFactor[nIndex]; }
    float GetIdleTimer() const { return m_fIdleTimer; }
    NiKfmActor* GetActor() const { return m_spActor; }
    CsC_SequencePlayer* GetPlayer() const override { return m_pPlayer.get(); }
    CsC_LoadSequence* GetSequenceTable() const { return m_pTable; }

    uint8_t m_bRandomIdle = 1; // the idle variation is on
    uint8_t m_bNextFlag = 1;

private:
    // The move factors of 901201 to 901203 from the owner's distances and the sequence lengths.
    void SetMoveFactors();
    // Drops the actor and the player (and with them the table).
    void DropModel();
    // The player's current animation, -1 without a player.
    int32_t PlayingAni() const;

    NiPointer<NiKfmActor> m_spActor;
    float m_fAniTime = 0.0f;
    float m_fAniSpeed = 1.0f;
    int32_t m_nAniID = kNoAni;
    std::unique_ptr<CsC_SequencePlayer> m_pPlayer;
    CsC_LoadSequence* m_pTable = nullptr; // the cache entry's, shared
    std::recursive_mutex m_csAni;
    float m_fMoveFactor[3] = { kDefaultMoveFactor, kDefaultMoveFactor, kDefaultMoveFactor };
    float m_fIdleTimer = 0.0f;
};
