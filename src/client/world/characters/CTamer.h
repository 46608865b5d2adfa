#pragma once
// The tamer of another player (class 14, kind 2 of the 16-bit object id): a part object whose twelve
// equipment parts load separately, with its overhead label, portrait, skill list, buff list and state
// flags, a battle state that follows its partner, riding on that partner, one pet, the costume and aura
// effects and a few emotions. The player's own tamer derives from it.
//
// The costume option: condition bit 0 hides the costume. While it is set the costume part (5) is kept
// in hiddenCostume and not worn; clearing it puts exactly that costume back. A condition asked for while
// parts still load is only recorded and applied when the model is (OnModelApplied).
//
// Files: CTamer.cpp (life, initialisation, the base operations it answers), CTamer_parts.cpp (condition,
// parts, costume and aura effects, the part buffs), CTamer_actions.cpp (animations, battle, emotes,
// riding, the frame update, the pet). Main thread only.

#include "client/object/CsC_PartObject.h"
#include "client/table/CsTamerMng.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/characters/cStateFlags.h"

#include "engine/main/math/NiColor.h"

#include <cstdint>

class cCharImage;
class CPelko;

class CTamer : public CsC_PartObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    enum eBATTLE_STATE : int32_t { BS_IDLE = 0, BS_BATTLE = 1, BS_DEAD = 2 };
    enum eRIDE_STATE : int32_t { RIDE_OFF = 1000, RIDE_ON = 1001 };
    // Condition bit 0: the costume is hidden.
    static constexpr uint32_t kHideCostume = 1;
    // State-flag values.
    static constexpr uint32_t kSeatedFlag = 2;
    static constexpr uint32_t kShopFlag = 4;
    // Effect slots of the tamer's effects.
    static constexpr int32_t kTamerEffectSlot = 3;
    static constexpr int32_t kAuraSlot = 6;
    static constexpr int32_t kCostumeSlot = 7;
    // Buffs the parts grant.
    static constexpr uint32_t kPartBuffA = 50104;
    static constexpr uint32_t kPartBuffB = 50105;
    static constexpr uint32_t kEventCostumeBuff = 50115;
    static constexpr int32_t kEventCostumeValue = 2147483647;

    using sPART_RECORD = CsC_PartObject::sPART_ENTRY;

    CTamer();
    ~CTamer() override;
    CTamer(const CTamer&) = delete;
    CTamer& operator=(const CTamer&) = delete;

    // --- the base's operations ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    void PreDelete() override;
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    void RenderLate() override;
    void OnModelApplied() override;
    void DeletePath() override;
    const char* GetSoundDir() override;
    void* PlayStaticSound(const char* szFile) override;
    void SetIdleAni() override;
    void SetMoveAni() override;
    void OnAniStart(int32_t nAniID) override;
    bool OnAniEnd(int32_t nAniID) override;
    void SetBattle() override;
    void SetBattleEnd() override;
    void SetLevel(int32_t nLevel) override;
    int32_t GetServerTime() override;
    int32_t GetKind() override { return 2; }
    int32_t GetID() override;
    NiColor GetNameColor() override;
    float GetToolHeight() override;
    const wchar_t* GetName() override;
    bool IsShowName() override;
    void SetParts(const PartSet& kParts, bool bReloadModel) override;
    void RemovePart(int32_t nIndex) override;

    // --- added ---
    virtual void InitTamer(uint32_t nIDX, uint32_t nTypeID, float fX, float fY, float fZ, float fHeading,
                           const wchar_t* pName, const sCREATE_INFO* pCreate, uint32_t nCondition);
    virtual void InitTamerOnGround(uint32_t nIDX, uint32_t nTypeID, int32_t nX, int32_t nY, float fHeading,
                                   const wchar_t* pName, const sCREATE_INFO* pCreate, uint32_t nCondition);
    virtual void ChangePart(const sPART_RECORD& kRecord, bool bKeep);
    virtual void UpdateCostumeEffects();
    virtual void OnItemUsed(int32_t /*nSlot*/) {}
    virtual void PlayGreeting();
    virtual void PlayGetItemSound(int32_t /*nItemType*/) {}
    virtual void ChargeSpirit(CsC_AvObject* pTarget);
    virtual void Emote1();
    virtual void Emote2();
    virtual void Emote3();
    virtual void Emote4();
    // True when the ride state changed.
    virtual bool StartRide();
    virtual bool EndRide();

    // --- condition and state ---
    void SetCondition(uint32_t nBits);
    uint32_t GetCondition() const { return m_nCondition; }
    uint32_t GetRequestedCondition() const { return m_nRequestedCondition; }
    bool HasCondition(uint32_t nMask) const { return (m_nCondition & nMask) != 0; }
    cStateFlags* GetStateFlags() { return &m_kStateFlags; }
    void SetEventCostume(int32_t nItemID) { m_nEventCostume = nItemID; }
    int32_t GetEventCostume() const { return m_nEventCostume; }
    const sPART_RECORD& GetHiddenCostume() const { return m_kHiddenCostume; }
    void SetPartnerIndex(int32_t nIndex) { m_nPartnerIndex = nIndex; }
    int32_t GetPartnerIndex() const { return m_nPartnerIndex; }
    int32_t GetBaseModelID() const { return m_nBaseModelID; }
    cCharImage* GetPortrait() const { return m_pPortrait; }
    int32_t GetMarkKind() const { return m_nMarkKind; }
    void SetMarkKind(int32_t nKind) { m_nMarkKind = nKind; }
    CsC_AvObject* GetPet() const { return m_pPet; }
    bool IsRide() const { return m_nRideState == RIDE_ON; }
    // The animation playing (0 without an animation property).
    int32_t CurrentAniID() const;
    bool IsBattle() const { return m_nBattleState == BS_BATTLE; }
    bool IsDead() const { return m_nBattleState == BS_DEAD; }
    int32_t GetBattleState() const { return m_nBattleState; }
    void SetDead() { m_nBattleState = BS_DEAD; }
    cSkillList* GetSkillList() { return &m_kSkillList; }
    cBuffList* GetBuffList() { return &m_kBuffList; }
    cCharLabel* GetLabel() { return &m_kLabel; }
    // The busy flag (emotes wait for it), the alternate pose and the ride offset; nothing here sets them.
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }
    bool IsBusy() const { return m_bBusy; }
    // The steps every emote shares (the server's state animations play the same way): nothing while
    // busy; the path dropped, the animation, all locks set.
    void PlayEmote(int32_t nAniID);
    void SetAlternatePose(bool bOn) { m_bAlternatePose = bOn; }
    void SetRideOffset(float fOffset) { m_fRideOffset = fOffset; }
    float GetRideOffset() const { return m_fRideOffset; }

    // --- the pet and one-shot shows ---
    void CreatePet(uint32_t nTypeID, float fScale);
    void DeletePet();
    void SetAura(uint32_t nItemID);
    void PlayEventItem(uint32_t nItemID);
    void RefreshPartBuffs();

    // The file of the aura effect of an item (null for none) and of a costume's effect (null for none).
    static const char* AuraEffectFile(uint32_t nItemID);
    static const char* CostumeEffectFile(uint32_t nItemID);

    // The partner at partnerIndex, or null (index 0 and unused slots included).
    CPelko* FindPartner() const;

protected:
    bool IsPathMoving() const;
    void AddPartBuff(uint32_t nBuffID);

    CsC_AvObject* m_pPet = nullptr;
    sPART_RECORD m_kHiddenCostume{ 0, PART_COSTUME, 0 };
    int32_t m_nBaseModelID = 0;
    int32_t m_nEventCostume = 0;
    uint32_t m_nCondition = 0;
    uint32_t m_nRequestedCondition = 0;
    int32_t m_nBattleState = BS_IDLE;
    int32_t m_nRideState = RIDE_OFF;
    const CsTamerMng::sTAMER* m_pTamerRecord = nullptr;
    int32_t m_nPartnerIndex = 0;
    cSkillList m_kSkillList;
    cStateFlags m_kStateFlags;
    cBuffList m_kBuffList;
    cCharImage* m_pPortrait = nullptr;
    cCharLabel m_kLabel;
    int32_t m_nMarkKind = 0;
    bool m_bBusy = false;
    bool m_bAlternatePose = false;
    float m_fRideOffset = 0.0f;
};

// The tamer class of an object (the player's own tamer included), or null.
CTamer* AsTamer(CsC_AvObject* pObject);
