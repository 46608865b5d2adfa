// CMonster's life, its table binding and the answers of its records.
#include "client/world/characters/CMonster.h"

#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/shell/cResist.h"
#include "client/shell/formula/FormulaRecords.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/world/scenes/CEffectMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/GroundPoint.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cType.h"

#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <string>

const CsC_ClassRTTI CMonster::ms_kRTTI = { CHAR_CLASS_MONSTER, &CsC_AvObject::ms_kRTTI };

namespace {

constexpr int32_t kAniStand = 901103;
constexpr int32_t kAniLook = 901104;
constexpr const char* kBossEffect = "system\\LevelEffect\\BossEffect.nif";
constexpr const char* kBlackWheelEffect = "system\\D_BlackWheel\\D_BlackWheel_E.nif";

// Grades without an effect give null, and InitFromTable then leaves the grade slot alone.
const char* GradeEffectFile(uint16_t nGrade)
{
    if (nGrade == 4)
        return kBossEffect;
    if (nGrade == 7 || nGrade == 8)
        return kBlackWheelEffect;
    return nullptr;
}

} // namespace

CMonster* AsMonster(CsC_AvObject* pObject)
{
    return dynamic_cast<CMonster*>(pObject);
}

CMonster::CMonster()
{
    // Bound at construction and not in InitFromTable, unlike the condition's owner, which is set
    // at each initialisation.
    m_kBuffList.Init(this);
}

CMonster::~CMonster() = default;

int32_t CMonster::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CMonster::GetClassRTTI() const { return &ms_kRTTI; }

// --- the record's values (the monster table's level, speed and range columns) ---

int32_t CMonster::RecordLevel() const
{
    return m_pMonsterRecord != nullptr ? m_pMonsterRecord->nCol7 : 0;
}

float CMonster::RecordMoveSpeed() const
{
    // Zero, from the table or for want of a record, makes InitFromTable lock the monster's
    // controls.
    return m_pMonsterRecord != nullptr ? static_cast<float>(m_pMonsterRecord->nCol8) : 0.0f;
}

int32_t CMonster::RecordAttackSpeed() const
{
    return m_pMonsterRecord != nullptr ? m_pMonsterRecord->nCol16 : 0;
}

float CMonster::RecordAttackRange() const
{
    return m_pMonsterRecord != nullptr ? static_cast<float>(m_pMonsterRecord->nCol18) : 0.0f;
}

// --- initialisation ---

void CMonster::InitOnGround(uint32_t nIDX, uint32_t nMonsterID, int32_t nX, int32_t nY, float fHeading,
                            const sCREATE_INFO* pCreate, int32_t nSpawnState)
{
    const NiPoint3 kAt = GroundPoint(nX, nY);
    InitFromTable(nIDX, nMonsterID, kAt.x, kAt.y, kAt.z, fHeading, pCreate, nSpawnState);
}

void CMonster::InitFromTable(uint32_t nIDX, uint32_t nMonsterID, float fX, float fY, float fZ, float fHeading,
                             const sCREATE_INFO* pCreate, int32_t nSpawnState)
{
    m_nMaxHPValue = 0;
    m_nHPValue = 0;
    // The lookup has two steps: the monster id finds the monster record, and that record's
    // nModelId finds the creature record. If the first is missing the second is not tried, so
    // m_pTableInfo is never set without m_pMonsterRecord here.
    m_pMonsterRecord = g_pMonsterMng != nullptr ? g_pMonsterMng->FindMonster(static_cast<int32_t>(nMonsterID)) : nullptr;
    m_pTableInfo = m_pMonsterRecord != nullptr && g_pPelkoMng != nullptr
                       ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(m_pMonsterRecord->nModelId))
                       : nullptr;
    if (m_pTableInfo != nullptr) {
        m_eAttribute[0] = static_cast<uint32_t>(m_pTableInfo->nAttribute);
        // The three natures go to entries 1 to 3, behind the main attribute in entry 0. Without a
        // creature record the array is not written.
        for (int i = 0; i < 3; ++i)
            m_eAttribute[i + 1] = static_cast<uint32_t>(m_pTableInfo->aNature[i]);
    }
    m_fClassScale = m_pMonsterRecord != nullptr ? m_pMonsterRecord->fScale : 1.0f;
    // Cleared even when no creature record follows, so a reused monster does not keep the skills
    // of its last use.
    m_kSkillList.Clear();
    if (m_pTableInfo != nullptr)
        m_kSkillList.BuildPartnerList(this, m_pTableInfo);
    m_kCondition.SetOwner(this);
    // Both records are set by now, so overrides such as GetModelID() can answer during the base
    // initialisation. The base is given the monster id in place of a model id; GetModelID()
    // supplies the real model from the record.
    CsC_AvObject::Init(nIDX, nMonsterID, fX, fY, fZ, fHeading, pCreate);
    if (m_pMonsterRecord != nullptr)
        if (const char* szGrade = GradeEffectFile(m_pMonsterRecord->nGrade))
            if (CsC_EffectProp* pEffects = GetEffectProp())
                pEffects->SetSlotEffect(kGradeSlot, szGrade);
    // This follows the base initialisation because it fills the base stats and reads m_nModelID
    // for the label's icons.
    BindMonsterRecord(nSpawnState);
    m_fBaseScale = m_fUserScale;
    m_bFlag = 0;
    // The speed is converted from the table's value, so the exact comparison with 0 holds. A
    // monster that cannot move gets controls 0 and 2 locked.
    if (RecordMoveSpeed() == 0.0f) {
        SetControlLock(0, 1);
        SetControlLock(2, 1);
    }
}

void CMonster::BindMonsterRecord(int32_t nSpawnState)
{
    if (sBASE_STAT* pStat = GetBaseStat()) {
        pStat->m_nLevel = RecordLevel();
        pStat->SetMoveSpeed(RecordMoveSpeed());
        pStat->SetAttackSpeed(RecordAttackSpeed());
    }
    m_nState = nSpawnState;
    // The state is stored before StartRise runs, and while it is ST_RISING the monster cannot be
    // picked.
    if (m_nState == ST_RISING)
        StartRise();
    std::wstring strName;
    if (m_pMonsterRecord != nullptr) {
        // The record's texts need not end inside their fields.
        const auto& kFirst = m_pMonsterRecord->szName;
        const auto& kSecond = m_pMonsterRecord->szSecondName;
        strName.assign(kFirst, wcsnlen(kFirst, std::size(kFirst)));
        strName += L' ';
        strName.append(kSecond, wcsnlen(kSecond, std::size(kSecond)));
        // Cuts the joined name to kNameChars - 1 characters, which leaves room for the terminator.
        if (strName.size() > kNameChars - 1)
            strName.resize(kNameChars - 1);
    }
    m_kLabel.Init(this, strName.c_str());
    m_kLabel.SetMonsterIcons(static_cast<int32_t>(m_nModelID));
    m_nHPInfo = 0;
    // A monster initialised again without PreDelete still holds its earlier portrait, which is
    // given back before the new one is fetched.
    if (m_pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(m_pPortrait);
    m_pPortrait = GetWorldHost().GetPortrait(GetModelID());
}

// --- the end of an object's use ---

void CMonster::ResetObject()
{
    // After this the record answers fall back to 0, and GetModelID() does too, until InitFromTable
    // binds a record again.
    CsC_AvObject::ResetObject();
    m_pMonsterRecord = nullptr;
    m_nMaxHPValue = 0;
    m_nHPValue = 0;
}

void CMonster::PreDelete()
{
    if (m_pPortrait != nullptr) {
        GetWorldHost().ReleasePortrait(m_pPortrait);
        // Nulled so that neither a second PreDelete nor the next BindMonsterRecord releases the
        // same portrait twice.
        m_pPortrait = nullptr;
    }
    CsC_AvObject::PreDelete();
    m_kBuffList.Clear();
    m_kLabel.Delete();
    m_kSkillList.Clear();
    m_kCondition.Reset();
    m_pAttached.reset();
}

// --- answers ---

uint32_t CMonster::GetModelID()
{
    // Without a record this is 0, unlike CEmployment, which falls back to the id it was made with.
    return m_pMonsterRecord != nullptr ? static_cast<uint32_t>(m_pMonsterRecord->nModelId) : 0;
}

const char* CMonster::GetSoundDir()
{
    return m_pTableInfo != nullptr ? m_pTableInfo->GetSoundDir() : nullptr;
}

float CMonster::GetAttackRange()
{
    // The range grows with the monster: a table value of 200 at a scale of 1.5 gives 300.
    // GetBodyRange scales in the same way.
    return RecordAttackRange() * m_fScale;
}

float CMonster::GetBodyRange()
{
    return m_pTableInfo != nullptr ? static_cast<float>(m_pTableInfo->GetBodyRangeValue()) * m_fScale : 0.0f;
}

int32_t CMonster::GetAttackType()
{
    return m_pTableInfo != nullptr ? GameFormula::Records::BaseStatKind(*m_pTableInfo) : 0;
}

float CMonster::GetWalkDistance() { return DistanceOf(m_pTableInfo, 0); }
float CMonster::GetRunDistance() { return DistanceOf(m_pTableInfo, 1); }
float CMonster::GetBattleRunDistance() { return DistanceOf(m_pTableInfo, 2); }

float CMonster::GetIdleDelay()
{
    // Gives 3 or 4, never a value in between, since rand() % 2 is 0 or 1.
    return static_cast<float>(std::rand() % 2 + 3);
}

int32_t CMonster::GetIdleAniID()
{
    // One remainder in five picks kAniStand; the other four pick kAniLook.
    return std::rand() % 5 == 0 ? kAniStand : kAniLook;
}

int32_t CMonster::GetID()
{
    // The index fills the low 12 bits and the type class sits above them; the mask stops a larger
    // index from altering the class.
    return static_cast<int32_t>((static_cast<uint32_t>(cType::MONSTER) << 12) | (m_nIDX & 0xFFFu));
}

const wchar_t* CMonster::GetName()
{
    return m_kLabel.GetName();
}

bool CMonster::IsShowName()
{
    // Without the options object the names count as switched on. A monster that is not rendered
    // shows no name either way.
    const bool bOptionOn = g_pResist == nullptr || g_pResist->m_Global.bNameMonsters != 0;
    return bOptionOn && m_bEnableRender != 0;
}

bool CMonster::IsPickable()
{
    // FindNearestTarget asks this too, so rising and dead monsters are skipped when targets are
    // cycled as well as when they are picked.
    return CsC_AvObject::IsPickable() && m_nState != ST_RISING && m_nState != ST_DEAD;
}

void* CMonster::PlaySound(const char* szFile)
{
    if (g_pSoundMgr == nullptr || szFile == nullptr)
        return nullptr;
    // The monster itself is passed along with its position, whereas PlayStaticSound hands over the
    // position alone.
    return g_pSoundMgr->PlaySound3D(szFile, m_vPos.x, m_vPos.y, m_vPos.z, this);
}

void* CMonster::PlayStaticSound(const char* szFile)
{
    if (g_pSoundMgr == nullptr || szFile == nullptr)
        return nullptr;
    return g_pSoundMgr->PlayStaticSound(szFile, m_vPos.x, m_vPos.y, m_vPos.z);
}

void CMonster::PlayWorldEffect(const char* szFile, float fScale)
{
    if (g_pEffectMng != nullptr)
        g_pEffectMng->AddEffectAt(szFile, m_vPos.x, m_vPos.y, m_vPos.z, fScale);
}

bool CMonster::IsPathMoving() const
{
    return CsC_HasPath(this);
}
