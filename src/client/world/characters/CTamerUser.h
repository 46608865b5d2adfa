#pragma once
// The player's own tamer (class 13): a tamer that carries the player's stat block and turns the
// player's intentions into requests: walking up to a target and then talking, opening a shop, picking
// up an item or attacking; skill use with a server time-out; following the partner; riding; portal
// detection; and the partner's spoken comments on the tamer's condition. One exists while in the game
// world, made by CCharMng::CreateTamerUser and never pooled.
//
// Files: CTamerUser.cpp (life, initialisation, the tamer operations it overrides), CTamerUser_stat.cpp
// (the user stat block), CTamerUser_frame.cpp (the frame update, skill time-out, the approach to an
// attack target, portal, item-use request and comments), CTamerUser_region.cpp (map regions and
// weather), CTamerUser_actions.cpp (moves, pending actions, the interaction at a path's end, following
// the partner, riding). Main thread only.

#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CTamer.h"

#include "client/shell/cTickTimer.h"

#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class CSound;
class cItemData;

class CTamerUser : public CTamer
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    // Pending action modes.
    enum eACTION : int32_t {
        ACT_NONE = 0,
        ACT_ATTACK = 1,      // approach and attack
        ACT_SKILL = 2,       // a skill request waits for its answer
        ACT_USE_ITEM = 3,    // use an item on reaching the target
        ACT_AFTER_RIDE = 4,  // act after dismounting
        ACT_KEYBOARD = 5,    // keyboard movement
        ACT_FOLLOW = 6,      // follow the partner (start value)
    };
    // States of the partner's comments.
    enum eCOMMENT : int32_t { CS_START = 0, CS_FELL = 1, CS_LOW = 2, CS_MIDDLE = 3, CS_HIGH = 4, CS_BATTLE = 5 };

    static constexpr uint32_t kSkillTimeoutMs = 5000;
    static constexpr uint32_t kCommentIntervalMs = 10000;
    static constexpr float kInteractRange = 500.0f;
    static constexpr const char* kDevSettingsFile = "qvn.ini";
    static constexpr const char* kRainSound = "game\\rain.mp3";
    // The region id of "no region found".
    static constexpr int32_t kNoRegion = -2;

    // The player's stat block: two gauges with their maxima, the condition value the partner comments
    // on, the experience and a few values the status windows keep.
    class sUSER_STAT : public CsC_AvObject::sBASE_STAT
    {
    public:
        static constexpr int32_t kStart = 2147483647;

        explicit sUSER_STAT(CsC_AvObject* pOwner) : sBASE_STAT(pOwner) {}

        int32_t GetMaxHP() const override { return m_nMaxGauge1; }
        int32_t GetMaxKV() const override { return m_nMaxGauge2; }
        int32_t GetHP() const override { return m_nGauge1; }
        int32_t GetKV() const override { return m_nGauge2; }
        float GetHPRate() const override { return Rate(m_nGauge1, m_nMaxGauge1); }
        float GetKVRate() const { return Rate(m_nGauge2, m_nMaxGauge2); }
        int32_t GetValue3() const { return m_nValue3; }
        float GetValue3Rate() const { return Rate(m_nValue3, m_nMaxGauge1); }
        void SetMaxHP(int32_t n) { m_nMaxGauge1 = n; }
        void SetMaxKV(int32_t n) { m_nMaxGauge2 = n; }
        void AddMaxHP(int32_t nDelta) override; // not below 0
        void SetHP(int32_t n) override;         // gauge 1, then the base's SetKV with the same value
        void SetGauge2(int32_t n) { m_nGauge2 = n; }
        void SetValue3(int32_t n);              // at most the current max gauge 1
        void AddValue3(int32_t nDelta) { m_nValue3 += nDelta; }
        void AddHP(int32_t nDelta) override;    // clamped to 0 .. max gauge 1
        void AddKV(int32_t nDelta) override;    // clamped to 0 .. max gauge 2
        void AddFirst(int32_t nDelta);          // the first value, clamped to 0 .. max gauge 2
        int32_t GetFirst() const { return m_nFirst; }
        int64_t GetInt64Value() const override { return m_nExp; }
        int64_t GetExp() const { return m_nExp; }
        void SetExp(int64_t n) { m_nExp = n; }

        // The X values the server reports (the X-gauge model keeps them): crystals and the gauge with
        // their maxima.
        uint16_t GetMaxCrystals() const { return m_nMaxCrystals; }
        uint16_t GetCrystals() const { return m_nCrystals; }
        uint32_t GetMaxXGauge() const { return m_nMaxXGauge; }
        uint32_t GetXGauge() const { return m_nXGauge; }
        void SetMaxXValues(uint32_t nMaxGauge, uint16_t nMaxCrystals)
        {
            m_nMaxXGauge = nMaxGauge;
            m_nMaxCrystals = nMaxCrystals;
        }
        void SetXValues(uint32_t nGauge, uint16_t nCrystals)
        {
            m_nXGauge = nGauge;
            m_nCrystals = nCrystals;
        }

        // The values the status windows set and read.
        int32_t m_anStatus[4] = {};
        int32_t m_nStatusExtra = 0;

    private:
        static float Rate(int32_t nValue, int32_t nMax);

        int32_t m_nFirst = 0;
        int32_t m_nMaxGauge1 = kStart;
        int32_t m_nMaxGauge2 = kStart;
        int32_t m_nGauge1 = kStart;
        int32_t m_nGauge2 = kStart;
        int32_t m_nValue3 = kStart;
        int64_t m_nExp = kStart;
        uint16_t m_nMaxCrystals = 0;
        uint16_t m_nCrystals = 0;
        uint32_t m_nMaxXGauge = 0;
        uint32_t m_nXGauge = 0;
    };

    CTamerUser();
    ~CTamerUser() override;

    // --- the tamer's operations ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    void ResetObject() override;
    void PreDelete() override;
    void Update(float fDeltaTime, int32_t nFull = 0) override;
    int32_t UpdateLoadState() override;
    bool IsUrgentLoad() override { return true; }
    void SetDestRotByDir(float fDX, float fDY, float fDZ) override;
    void DeletePath() override;
    void OnPathDropped() override;
    void OnPathEnd() override;
    bool UseSkill(int32_t nSkillIndex, int32_t nTargetUID) override;
    bool OnSkillResult(int32_t nSuccess, int32_t nSkillID) override;
    void OnAniStart(int32_t nAniID) override;
    bool OnAniEnd(int32_t nAniID) override;
    void SetLevel(int32_t nLevel) override;
    bool IsPlayVoice() override;
    NiColor GetNameColor() override;
    void InitTamer(uint32_t nIDX, uint32_t nTypeID, float fX, float fY, float fZ, float fHeading,
                   const wchar_t* pName, const sCREATE_INFO* pCreate, uint32_t nCondition) override;
    // A costume put on while the costume is hidden is announced; item 17004 also shows its snowman.
    void ChangePart(const sPART_RECORD& kRecord, bool bKeep) override;
    // One use of the inventory slot's item is gone (a slot outside the inventory changes nothing).
    void OnItemUsed(int32_t nSlot) override;
    void PlayGreeting() override;
    void PlayGetItemSound(int32_t nItemType) override;
    // An item the server gave: the inventory places it, the message of the code names it (a rare one
    // makes the partner remark on it) and the pick-up ends.
    void OnItemResult(const cItemData& kItem, int32_t nCode);
    // Money a tamer of the id picked up: when it is this tamer its pick-up ends with the coin sound and
    // the greeting; the purse grows by base + bonus, told by 30170 (no bonus) or 30222 (gain, base, bonus).
    void OnMoneyPicked(uint16_t nPickerID, uint64_t nBase, uint32_t nBonus);
    void Emote1() override;
    void Emote2() override;
    void Emote3() override;
    void Emote4() override;
    bool StartRide() override;
    bool EndRide() override;

    using CTamer::ChargeSpirit;
    // The spirit charge toward a target, with the charge sound of the creature's evolution type.
    void ChargeSpirit(CsC_AvObject* pTarget, uint32_t nCreatureID);
    // The file of the charge sound of an evolution type (appended to the sound folder), null for none.
    static const char* ChargeSoundFile(int32_t nEvoType);

    // --- entering the world ---
    // The developer speed of "qvn.ini" ([CHAR] "Tspeed") from the program folder; a missing file or key
    // leaves the speed.
    void ReadDevSpeed();
    void InitUserData();

    // Every running cooldown of the skill list ends at once; the chat hears of it.
    void ResetSkillCooldowns();

    // --- moves and actions ---
    // Plans a path to (x, y) stopping fRange short; true when the path was accepted.
    bool MoveTo(float fX, float fY, float fZ, float fRange, bool bOnGround, bool bKeepAction);
    void SetRideEndAction(int32_t nKind, CsC_AvObject* pTarget, const int32_t* pData);
    void SetPendingAction(int32_t nKind, CsC_AvObject* pTarget);
    void MoveToAttack(CsC_AvObject* pTarget);
    void CommandPartnerAttack(CsC_AvObject* pObject);
    void ApproachAndUseItem(CsC_AvObject* pObject, float fRange, int32_t nItemPos);
    void FollowPartner();
    void WalkToPartner();
    bool IsFarFromPartner();
    bool CanInteract();
    // An item move or a position request waits for the server: the inventory takes nothing new.
    static bool IsInventoryLocked();

    // --- answers of the server ---
    bool IsExpired();
    void SetExpireTime(uint32_t nServerTime);
    uint32_t GetExpireTime() const { return m_nExpireTime; }
    // The second word the start data hand the player's tamer (bit 0: the character's tutorial runs).
    uint32_t GetStartWord() const { return m_nStartWord; }
    void SetStartWord(uint32_t nWord) { m_nStartWord = nWord; }
    // The flag an item of type 194 sets, kept in the character record.
    uint8_t GetTamerFlag() const { return m_nTamerFlag; }
    void SetTamerFlag(uint8_t nFlag) { m_nTamerFlag = nFlag; }
    // The server time (seconds) from which the tamer may move to another server; 0 for none.
    uint32_t GetRelocateTimeStamp() const { return m_nRelocateTimeStamp; }
    void SetRelocateTimeStamp(uint32_t nServerTime) { m_nRelocateTimeStamp = nServerTime; }

    // --- per frame (CTamerUser_frame.cpp) ---
    // Keyboard movement: the walk animation while a key of the control in use is held.
    void UpdateKeyboardMove();
    void CheckSkillTimeout();
    // Action 1: the attack property's approach step decides between attacking, walking on and waiting.
    void UpdateApproach();
    void CheckItemUseRequest();
    // A changed map region: the zone map, the opened regions, the region's music and its notices.
    void UpdateRegion();
    // At most once per weather interval: the weather of the map at the tamer's position and the time.
    void UpdateWeather();
    void CheckPortal();
    void UpdateComments();

    // --- state ---
    sUSER_STAT* GetUserStat() const { return static_cast<sUSER_STAT*>(m_pBaseStat); }
    CMoveControl& GetMoveControl() { return m_kMoveControl; }
    int32_t GetAction() const { return m_nAction; }
    void SetAction(int32_t nAction) { m_nAction = nAction; }
    CsC_AvObject* GetActionTarget() const { return m_pActionTarget; }
    void SetActionTarget(CsC_AvObject* pTarget) { m_pActionTarget = pTarget; }
    CsC_AvObject* GetPickTarget() const { return m_pPickTarget; }
    void SetPickTarget(CsC_AvObject* pTarget) { m_pPickTarget = pTarget; }
    void SetUseItemPos(int32_t nPos) { m_nUseItemPos = nPos; }
    void SetAttackSkill(int32_t nSkill) { m_nAttackSkill = nSkill; }
    bool IsSkillInUse() const { return m_bSkillInUse != 0; }
    bool IsSkillPending() const { return m_bSkillPending != 0; }
    int32_t GetCommentState() const { return m_nCommentState; }
    int32_t GetCommentValue() const { return m_nCommentValue; }
    void SetCommentValue(int32_t nValue) { m_nCommentValue = nValue; }
    const void* GetPortal() const { return m_pPortal; }
    int32_t GetRegionID() const { return m_nRegionID; }
    const void* GetRegionRecord() const { return m_pRegionRecord; }
    // The music of the region the tamer stands in, as its last region look-up named it (null for none).
    const char* GetRegionMusic() const { return m_szRegionMusic; }
    float GetBoundRadius() const { return m_fBoundRadius; }
    void SetBoundRadius(float fRadius) { m_fBoundRadius = fRadius; }
    uint8_t GetFollowOffset() const { return m_bFollowOffset; }
    void SetFollowOffset(uint8_t bOffset) { m_bFollowOffset = bOffset; }
    int32_t GetRideEndAction() const { return m_nRideEndAction; }
    CsC_AvObject* GetRideEndTarget() const { return m_pRideEndTarget; }
    const int32_t* GetRideEndData() const { return m_anRideEndData; }
    int32_t GetAttackSkill() const { return m_nAttackSkill; }
    bool IsItemUseArmed() const { return m_pPortalObject != nullptr; }

protected:
    // The pending action ends at once when dead or busy; else the target is kept; action 4 either way.
    void ArmAfterRide(CsC_AvObject* pTarget);
    // The partner's line (partner talk) and the comment state it belongs to.
    void SayComment(int32_t nState, int32_t nLine);
    // The state that a rise of the condition value picks (2, 3 or 4 by its rate).
    int32_t RiseState() const;
    // The interaction with the action target on reaching it (within 500).
    void InteractWith(CsC_AvObject* pTarget);
    void PickUp(CsC_AvObject* pItem);
    void SendItemUseRequest();
    // The point beside the partner's path target the tamer follows to.
    NiPoint3 FollowPoint(const CsC_AvObject* pPartner) const;
    // The camera turn toward the heading when the fixed view asks for it.
    void AutoTurnCamera(float fHeading);
    float RemainingPath() const;

    const void* m_pPortal = nullptr;
    uint32_t m_nSkillRequestTick = 0;
    uint32_t m_nSkillTimeout = kSkillTimeoutMs;
    uint8_t m_bSkillPending = 0;
    int32_t m_nAction = ACT_FOLLOW;
    int32_t m_nCommentState = CS_START;
    int32_t m_nCommentValue = 0;
    cTickTimer m_kCommentTimer{ kCommentIntervalMs };
    int32_t m_nUseItemPos = 0;
    uint8_t m_bSkillInUse = 0;
    int32_t m_nAttackSkill = 0;
    float m_fBoundRadius = 0.0f;
    uint8_t m_bFirstRegion = 1;
    const void* m_apRegion[2] = {}; // the map and region records last found
    const void* m_pRegionRecord = nullptr; // the region whose music plays
    const char* m_szRegionMusic = nullptr;  // its music's name (lives as long as the tables)
    int32_t m_nRegionID = kNoRegion;
    CMoveControl m_kMoveControl;
    CsC_AvObject* m_pActionTarget = nullptr;
    CsC_AvObject* m_pPickTarget = nullptr;
    uint16_t m_nPortalRequestID = 0;
    float m_fPortalRange = 0.0f;
    NiPoint3 m_vPortalPos{ 0.0f, 0.0f, 0.0f };
    CsC_AvObject* m_pPortalObject = nullptr;
    uint8_t m_bFollowOffset = 0;
    int32_t m_nRideEndAction = 0;
    CsC_AvObject* m_pRideEndTarget = nullptr;
    int32_t m_anRideEndData[3] = {};
    uint32_t m_nExpireTime = 0;
    uint32_t m_nStartWord = 0;
    uint8_t m_nTamerFlag = 0;
    uint32_t m_nRelocateTimeStamp = 0;
    CSound* m_pRainSound = nullptr; // the sound manager's; only compared until the manager still holds it
};

// The player's tamer class of an object, or null.
CTamerUser* AsTamerUser(CsC_AvObject* pObject);
