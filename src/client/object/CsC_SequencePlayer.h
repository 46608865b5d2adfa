#pragma once
// Plays an object's animations against its sequence table: advances the play time, fires the timed
// events through the owner's OnAniEvent (once-per-playing and once-per-player events included), repeats
// and loops, and reports starts and ends through OnAniStart / OnAniEnd. The time left over when an
// animation ends carries, times 1.1, into the next one. Main thread only; owned by the animation
// property.

#include "client/object/CsC_LoadSequence.h"

#include <cstdint>
#include <vector>

class CsC_AvObject;
class NiKfmActor;

class CsC_SequencePlayer
{
public:
    static constexpr float kPendingStart = 3.4028235e38f;

    // The eight values handed to OnAniEvent with every event; the attack property replaces them when
    // it plays a hit.
    struct sPLAY_STATE
    {
        int32_t anValue[5] = { 0, 0, 1, -1, 0 };
        float fRate = 1.0f;
        int32_t anExtra[2] = { 0, 0 };
    };

    CsC_SequencePlayer();

    void Init(CsC_AvObject* pOwner, CsC_LoadSequence* pTable);
    void Reset();
    void SetNext(int32_t nAniID) { m_nNextAni = nAniID; }
    void Restart();
    // The event at the cursor (and the cursor moves on), or null past the last.
    const CsC_LoadSequence::sTEXTKEY_EVENT* NextEvent();
    void Start(float fStartTime);
    // True when an animation was started in this call.
    bool Update(float fDeltaTime);
    // 901505 for a partner creature (kind 12) whose table has it, else 901301 or 901302 by rand().
    int32_t PickAttackAni(int32_t nObjectKind);

    // The owner's actor, whose engine sequence is restarted for each repetition (may be null).
    void SetActor(NiKfmActor* pActor) { m_pActor = pActor; }

    int32_t GetCurAni() const { return m_nCurAni; }
    int32_t GetReqAni() const { return m_nReqAni; }
    int32_t GetNextAni() const { return m_nNextAni; }
    float GetTime() const { return m_fTime; }
    float GetEndTime() const { return m_fEndTime; }
    float GetStartTime() const { return m_fStartTime; }
    float GetCarry() const { return m_fCarry; }
    bool IsLoop() const { return m_bLoop != 0; }
    int32_t GetRepeatLeft() const { return m_nRepeatLeft; }
    int32_t GetEventCursor() const { return m_nEventCursor; }
    int32_t GetHitCount() const { return m_nHitCount; }
    int32_t GetHitSoundIndex() const { return m_nHitSoundIndex; }
    const std::vector<int32_t>* GetHitEvents() const { return m_pHitEvents; }
    int32_t GetLastEndedAni() const { return m_nLastEndedAni; }
    CsC_LoadSequence::sSEQUENCE_INFO* GetInfo() const { return m_pInfo; }
    CsC_LoadSequence* GetTable() const { return m_pTable; }
    sPLAY_STATE& PlayState() { return m_kPlayState; }

    // Shader key types and the entry flags they set.
    enum : int32_t { SHADER_KEY_OUTLINE = 1, SHADER_KEY_BLUR = 2 };
    static constexpr uint32_t kOutlineFlag = 0x2000;
    static constexpr uint32_t kBlurFlag = 0x4000;

private:
    // The current animation's shader keys on the owner's geometry entries (a loaded owner only): the
    // previous keys undone, outline keys on every entry, blur keys on the entry of the named node.
    void ApplyShaderKeys();
    void FireEvent(const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent, int32_t nIndex);

    CsC_AvObject* m_pOwner = nullptr;
    CsC_LoadSequence* m_pTable = nullptr;
    NiKfmActor* m_pActor = nullptr;
    int32_t m_nCurAni = -1;
    int32_t m_nReqAni = -1;
    int32_t m_nNextAni = -1;
    float m_fTime = 0.0f;
    uint8_t m_bLoop = 0;
    int32_t m_nRepeatLeft = 0;
    float m_fCarry = 0.0f;
    float m_fStartTime = 0.0f;
    float m_fEndTime = 0.0f;
    int32_t m_nEventCursor = -1;
    int32_t m_nHitCount = 0;
    const std::vector<int32_t>* m_pHitEvents = nullptr;
    int32_t m_nHitSoundIndex = 0;
    CsC_LoadSequence::sSEQUENCE_INFO* m_pInfo = nullptr;
    int32_t m_nLastEndedAni = 0;
    std::vector<int32_t> m_kOnceKeys;
    uint8_t m_bShaderApplied = 0;
    sPLAY_STATE m_kPlayState;
};
