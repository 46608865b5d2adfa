#pragma once
// The world object of a monster (class 15, kind 4 of the 16-bit object id). It rises out of the ground
// when it spawns (state 0, not pickable, 2 s), switches between idle and battle stance, shrinks back to
// its base scale after a growth buff, dies with an effect and a sound, colours its name by the level
// difference to the player's partner and keeps the HP numbers the target window shows.
//
// A monster id without a monster record or a model without a creature record leaves that record null:
// class scale 1, level 0, speeds 0 (so it neither walks nor turns), an empty name, no grade effect or
// attribute codes, ranges and attack type 0, distances 300.
//
// Files: CMonster.cpp (life, table binding, the answers of the records), CMonster_state.cpp (rise,
// stance, death, removal, name colour, the frame update). Main thread only.

#include "client/object/CsC_AvObject.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/characters/cStateFlags.h"

#include "engine/main/math/NiColor.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <memory>

class cCharImage;

class CMonster : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    enum eSTATE : int32_t { ST_RISING = 0, ST_IDLE = 1, ST_BATTLE = 2, ST_DEAD = 3 };
    static constexpr float kRiseTime = 2.0f;
    static constexpr float kRiseDepth = -1000.0f;
    static constexpr uint32_t kGrowthBuff = 40162;
    static constexpr float kShrinkStep = 0.03f;
    static constexpr int32_t kGradeSlot = 4;
    static constexpr int32_t kNameChars = 64;

    // Something attached to a monster and deleted with it.
    struct sATTACHED
    {
        virtual ~sATTACHED() = default;
    };

    CMonster();
    ~CMonster() override;
    CMonster(const CMonster&) = delete;
    CMonster& operator=(const CMonster&) = delete;

    // --- the base's operations ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    void ResetObject() override;
    void PreDelete() override;
    void Update(float fDeltaTime, int32_t nUnused = 0) override;
    void RenderLate() override;
    void SetDeleteType(int32_t nType) override;
    bool IsDeleting(float fUnused) override;
    void DeletePath() override;
    const char* GetSoundDir() override;
    void* PlaySound(const char* szFile) override;
    void* PlayStaticSound(const char* szFile) override;
    void SetIdleAni() override;
    void SetMoveAni() override;
    bool OnAniEnd(int32_t nAniID) override;
    void SetBattle() override;
    void SetBattleEnd() override;
    void SetDieStat() override;
    float GetAttackRange() override;
    float GetBodyRange() override;
    int32_t GetKind() override { return 4; }
    int32_t GetID() override;
    NiColor GetNameColor() override;
    uint32_t GetModelID() override;
    float GetIdleDelay() override;
    int32_t GetIdleAniID() override;
    int32_t GetAttackType() override;
    const wchar_t* GetName() override;
    bool IsShowName() override;
    float GetWalkDistance() override;
    float GetRunDistance() override;
    float GetBattleRunDistance() override;
    bool IsPickable() override;
    void OnCriticalHit(CsC_AvObject* pTarget) override;

    // --- added ---
    virtual void InitFromTable(uint32_t nIDX, uint32_t nMonsterID, float fX, float fY, float fZ, float fHeading,
                               const sCREATE_INFO* pCreate, int32_t nSpawnState);
    virtual void InitOnGround(uint32_t nIDX, uint32_t nMonsterID, int32_t nX, int32_t nY, float fHeading,
                              const sCREATE_INFO* pCreate, int32_t nSpawnState);

    void BindMonsterRecord(int32_t nSpawnState);
    void StartRise();
    void UpdateRise(float fDeltaTime);

    // The colour of a level difference (the monster's level minus the player's).
    static NiColor LevelDifferenceColor(int32_t nDifference);

    // --- accessors ---
    int32_t GetState() const { return m_nState; }
    float GetRiseTimer() const { return m_fRiseTimer; }
    const CsMonsterMng::sINFO* GetMonsterRecord() const { return m_pMonsterRecord; }
    const CsPelkoMng::sINFO* GetTableInfo() const { return m_pTableInfo; }
    cSkillList* GetSkillList() { return &m_kSkillList; }
    cBuffList* GetBuffList() { return &m_kBuffList; }
    cStateFlags* GetCondition() { return &m_kCondition; }
    void SetCondition(uint32_t nFlags) { m_kCondition.Set(nFlags); }
    cCharImage* GetPortrait() const { return m_pPortrait; }
    cCharLabel* GetLabel() { return &m_kLabel; }
    uint8_t GetFlag() const { return m_bFlag; }
    void SetFlag(uint8_t bFlag) { m_bFlag = bFlag; }
    void SetHPInfo(uint16_t nInfo) { m_nHPInfo = nInfo; }
    uint16_t GetHPInfo() const { return static_cast<uint16_t>(m_nHPInfo); }
    void SetMaxHPValue(int32_t nValue) { m_nMaxHPValue = nValue; }
    int32_t GetMaxHPValue() const { return m_nMaxHPValue; }
    void SetHPValue(int32_t nValue) { m_nHPValue = nValue; }
    int32_t GetHPValue() const { return m_nHPValue; }
    float GetBaseScale() const { return m_fBaseScale; }
    // Who tagged the monster (a 16-bit object id; 0: nobody), when it goes (server seconds; 0: never)
    // and how long it lives in all (seconds).
    void SetOwnerID(uint32_t nOwnerID) { m_nOwnerID = nOwnerID; }
    uint32_t GetOwnerID() const { return m_nOwnerID; }
    void SetExpiry(uint32_t nExpireTime, uint32_t nLifeTime)
    {
        m_nExpireTime = nExpireTime;
        m_nLifeTime = nLifeTime;
    }
    uint32_t GetExpireTime() const { return m_nExpireTime; }
    uint32_t GetLifeTime() const { return m_nLifeTime; }
    void SetAttached(std::unique_ptr<sATTACHED> pAttached) { m_pAttached = std::move(pAttached); }

    // The values of the monster record; 0 without one.
    int32_t RecordLevel() const;
    float RecordMoveSpeed() const;
    int32_t RecordAttackSpeed() const;
    float RecordAttackRange() const;

protected:
    bool IsPathMoving() const;
    // The world effect holder plays a file at the monster's position.
    void PlayWorldEffect(const char* szFile, float fScale);

    const CsMonsterMng::sINFO* m_pMonsterRecord = nullptr;
    const CsPelkoMng::sINFO* m_pTableInfo = nullptr;
    int32_t m_nState = ST_IDLE;
    uint8_t m_bFlag = 0;
    cSkillList m_kSkillList;
    cStateFlags m_kCondition;
    cBuffList m_kBuffList;
    float m_fRiseTimer = 0.0f;
    NiPoint3 m_kSpawnPos{ 0.0f, 0.0f, 0.0f };
    cCharImage* m_pPortrait = nullptr;
    cCharLabel m_kLabel;
    int32_t m_nHPInfo = 0;
    int32_t m_nMaxHPValue = 0;
    int32_t m_nHPValue = 0;
    std::unique_ptr<sATTACHED> m_pAttached;
    float m_fBaseScale = 1.0f;
    uint32_t m_nOwnerID = 0;
    uint32_t m_nExpireTime = 0;
    uint32_t m_nLifeTime = 0;
};

// The monster class of an object, or null.
CMonster* AsMonster(CsC_AvObject* pObject);
