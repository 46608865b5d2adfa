// CPelko's life, its creature-table binding and the base operations it answers from the record.
#include "client/world/characters/CPelko.h"

#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/formula/FormulaRecords.h"
#include "client/shell/formula/GameFormula.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/world/scenes/CEffectMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/GroundPoint.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cCharImage.h"
#include "client/world/characters/cType.h"

#include <cmath>

const CsC_ClassRTTI CPelko::ms_kRTTI = { CHAR_CLASS_PELKO, &CsC_AvObject::ms_kRTTI };

namespace {

constexpr float kSimplePartnerHeight = 117.0f;
constexpr const char* kLevelUpSound = "Game\\Character_levelup_01.wav";
constexpr const char* kLevelUpEffect = "System/levelup.nif";
constexpr NiColor kPartyPartnerColor{ 88.0f / 255.0f, 152.0f / 255.0f, 231.0f / 255.0f };
constexpr NiColor kPartnerColor{ 166.0f / 255.0f, 232.0f / 255.0f, 151.0f / 255.0f };

} // namespace

CPelko* AsPelko(CsC_AvObject* pObject)
{
    // A null pObject gives null too, since dynamic_cast passes it through.
    return dynamic_cast<CPelko*>(pObject);
}

CPelko::CPelko()
{
    // Tied to this object once, at construction, whereas the condition and the label are bound on
    // each InitFromTable.
    m_kBuffList.Init(this);
}

CPelko::~CPelko()
{
    // The queue holds raw pointers, so destroying the deque alone would not free the requests.
    FreeRequests();
}

int32_t CPelko::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CPelko::GetClassRTTI() const { return &ms_kRTTI; }

// --- initialisation ---

void CPelko::InitOnGround(uint32_t nIDX, uint32_t nCreatureID, int32_t nX, int32_t nY, float fHeading,
                          const wchar_t* pName, const sCREATE_INFO* pCreate)
{
    const NiPoint3 kAt = GroundPoint(nX, nY);
    InitFromTable(nIDX, nCreatureID, kAt.x, kAt.y, kAt.z, fHeading, pName, pCreate);
}

void CPelko::InitFromTable(uint32_t nIDX, uint32_t nCreatureID, float fX, float fY, float fZ, float fHeading,
                           const wchar_t* pName, const sCREATE_INFO* pCreate)
{
    // The record comes before the base Init so that overrides reading it, such as GetModelID,
    // already see the new creature.
    SetTableRecord(nCreatureID);
    m_kCondition.SetOwner(this);
    // Replaces an earlier record with one whose words are all 0. It lives until PreDelete, and
    // GetEnchantStat returns null after that.
    m_pEnchant = std::make_unique<sENCHANT_STAT>();
    CsC_AvObject::Init(nIDX, nCreatureID, fX, fY, fZ, fHeading, pCreate);
    m_kLabel.Init(this, pName);
    // Assigned directly rather than through LeaveBattleTo, which would keep a transition state
    // left over from an earlier use.
    m_nBattleState = BS_IDLE;
    m_nRestoreState = BS_IDLE;
    m_nRideState = RIDE_OFF;
}

void CPelko::SetTableRecord(uint32_t nCreatureID)
{
    m_pTableInfo = g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nCreatureID) : nullptr;
    if (m_pTableInfo != nullptr) {
        // Entry 0 takes the record's attribute and entries 1 to 3 its three natures.
        m_eAttribute[0] = static_cast<uint32_t>(m_pTableInfo->nAttribute);
        for (int i = 0; i < 3; ++i)
            m_eAttribute[i + 1] = static_cast<uint32_t>(m_pTableInfo->aNature[i]);
    }
    // The previous portrait is given back before the next one is fetched, so the object holds one
    // at a time however often the record changes.
    if (m_pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(m_pPortrait);
    m_pPortrait = GetWorldHost().GetPortrait(m_pTableInfo != nullptr ? m_pTableInfo->nModelId : 0);
    // Cleared even when no record was found, so the former creature's skills do not linger.
    m_kSkillList.Clear();
    if (m_pTableInfo != nullptr)
        m_kSkillList.BuildPartnerList(this, m_pTableInfo);
}

// --- the end of an object's use ---

void CPelko::LeaveBattleTo(int32_t nState)
{
    // The event fires while the state is still BS_BATTLE, so a listener that asks IsBattle gets
    // true. A transition (states 2 to 6) is not cut short: LeaveBattleTo(BS_IDLE) during
    // BS_EVOLUTION leaves the state at 2 and sets just the restore state to 0. From BS_DEAD the
    // state changes at once, without an event.
    if (m_nBattleState == BS_BATTLE) {
        FireGameEvent(GE_PARTNER_BATTLE_END, this);
        m_nBattleState = nState;
    } else if (m_nBattleState < BS_EVOLUTION || m_nBattleState > BS_CHANGE_END) {
        m_nBattleState = nState;
    }
    m_nRestoreState = nState;
}

void CPelko::ResetObject()
{
    if (m_nBattleState != BS_IDLE)
        LeaveBattleTo(BS_IDLE);
    CsC_AvObject::ResetObject();
}

void CPelko::PreDelete()
{
    // Comes first so that listeners of the battle-end event receive a partner whose label, skills
    // and portrait are still in place.
    if (m_nBattleState != BS_IDLE)
        LeaveBattleTo(BS_IDLE);
    if (m_pPortrait != nullptr) {
        GetWorldHost().ReleasePortrait(m_pPortrait);
        m_pPortrait = nullptr;
    }
    CsC_AvObject::PreDelete();
    m_kLabel.Delete();
    m_kSkillList.Clear();
    m_kCondition.Reset();
    m_kBuffList.Clear();
    m_pEnchant.reset();
    FreeRequests();
    m_nOwnerTamerIDX = 0;
    m_pRideRecord = nullptr;
    m_nRideState = RIDE_OFF;
}

void CPelko::ChangeModel(uint32_t nModelID)
{
    // The argument is a creature id for the table lookup; GetModelID then maps it to the record's
    // model. The record therefore has to change before the base reloads the model.
    SetTableRecord(nModelID);
    CsC_AvObject::ChangeModel(nModelID);
}

void CPelko::ChangeModelEx(uint32_t nModelID, int32_t)
{
    // Forwards to the virtual name form, so a class overriding that form handles both calls. The
    // null name leaves the label as it is.
    ChangeModelEx(nModelID, static_cast<const wchar_t*>(nullptr));
}

void CPelko::ChangeModelEx(uint32_t nModelID, const wchar_t* pName)
{
    SetTableRecord(nModelID);
    CsC_AvObject::ChangeModel(nModelID);
    if (pName != nullptr)
        m_kLabel.SetName(pName);
}

// --- the record's answers ---

uint32_t CPelko::GetModelID()
{
    return m_pTableInfo != nullptr ? m_pTableInfo->nModelId : 0;
}

const char* CPelko::GetSoundDir()
{
    return m_pTableInfo != nullptr ? m_pTableInfo->GetSoundDir() : nullptr;
}

float CPelko::GetAttackRange()
{
    // Without a record the range is 0; otherwise the formula gets the record's own id along with
    // the current scale.
    return m_pTableInfo != nullptr ? GameFormula::GetAttackRange(m_pTableInfo->nId, m_fScale) : 0.0f;
}

void CPelko::SpawnAbsorbEffect(int32_t nKind, CsC_AvObject* pTarget, int32_t nCount)
{
    if (g_pEffectMng != nullptr)
        g_pEffectMng->AddMarbles(nKind == 1 ? 0 : nKind, m_vPos.x, m_vPos.y, m_vPos.z, pTarget, nCount);
}

float CPelko::GetBodyRange()
{
    return m_pTableInfo != nullptr ? static_cast<float>(m_pTableInfo->GetBodyRangeValue()) * m_fScale : 0.0f;
}

int32_t CPelko::GetAttackType()
{
    return m_pTableInfo != nullptr ? GameFormula::Records::BaseStatKind(*m_pTableInfo) : 0;
}

float CPelko::GetWalkDistance()
{
    return DistanceOf(m_pTableInfo, 0);
}

float CPelko::GetRunDistance()
{
    return DistanceOf(m_pTableInfo, 1);
}

float CPelko::GetBattleRunDistance()
{
    return DistanceOf(m_pTableInfo, 2);
}

const CsEvolutionMng::sEVO_SLOT* CPelko::FindEvolutionSlot(uint32_t nCreatureID)
{
    return g_pEvolutionMng != nullptr ? g_pEvolutionMng->FindSlotInAnyTree(static_cast<int32_t>(nCreatureID)) : nullptr;
}

bool CPelko::IsTableType(int32_t nType) const
{
    return m_pTableInfo != nullptr && m_pTableInfo->GetCreatureType() == nType;
}

int32_t CPelko::GetID()
{
    // The index is cut to 12 bits to stay clear of the kind above it: 0x1234 contributes 0x234.
    return static_cast<int32_t>((static_cast<uint32_t>(cType::PELKO) << 12) | (m_nIDX & 0xFFFu));
}

const wchar_t* CPelko::GetName()
{
    return m_kLabel.GetName();
}

bool CPelko::IsShowName()
{
    // Missing options count as switched on, so then the render flag alone decides.
    const bool bOptionOn = g_pResist == nullptr || g_pResist->m_Global.bNameOtherPlayers != 0;
    return bOptionOn && m_bEnableRender != 0;
}

float CPelko::GetToolHeight()
{
    // With simple partners on, the height is a fixed 117 whatever the model, and the scale is not
    // applied.
    if (g_pResist != nullptr && g_pResist->m_Global.bSimplePartners != 0)
        return kSimplePartnerHeight;
    return m_fModelHeight * m_fScale;
}

NiColor CPelko::GetNameColor()
{
    // The query lives on the stack and is read right after the event, so a listener must fill
    // nResult during the call and must not keep the pointer. If nobody answers, nResult stays 0
    // and the ordinary partner colour is used.
    sNAME_COLOR_QUERY kQuery;
    kQuery.nObjectID = static_cast<uint32_t>(GetID());
    FireGameEvent(GE_PARTNER_NAME_COLOR, &kQuery);
    return kQuery.nResult != 0 ? kPartyPartnerColor : kPartnerColor;
}

// --- sounds and effects ---

void* CPelko::PlaySound(const char* szFile)
{
    if (g_pSoundMgr == nullptr || szFile == nullptr)
        return nullptr;
    // Passes the partner itself as well as its position; PlayStaticSound passes just the position.
    return g_pSoundMgr->PlaySound3D(szFile, m_vPos.x, m_vPos.y, m_vPos.z, this);
}

void* CPelko::PlayStaticSound(const char* szFile)
{
    if (g_pSoundMgr == nullptr || szFile == nullptr)
        return nullptr;
    return g_pSoundMgr->PlayStaticSound(szFile, m_vPos.x, m_vPos.y, m_vPos.z);
}

void CPelko::SetLevel(int32_t nLevel)
{
    CsC_AvObject::SetLevel(nLevel);
    PlaySound(kLevelUpSound);
    // The effect has scale 1 at a scaled model size of 50 (50 * 0.02) and grows in proportion, so
    // a size of 100 gives 2.
    AddEffect(kLevelUpEffect, m_fModelSize * m_fScale * 0.02f, 16, true);
    // Called after the base has been given the new level, so the level decoration is refreshed
    // last.
    ShowLevelEffect();
}

float CPelko::EffectScale(float fFactor) const
{
    // The square root damps growth: with a factor of 0.04, a scaled size of 100 gives 2 and a size
    // of 400 gives 4, so four times the size doubles the effect.
    return std::sqrt(m_fModelSize * m_fScale * fFactor);
}

void CPelko::ClearAttackIntent()
{
    // An object without an attack property has nothing to clear. Otherwise the attacking flag and
    // the hit target are dropped together.
    if (CsC_AttackProp* pAttack = CsC_GetAttackProp(this)) {
        pAttack->m_bAttacking = 0;
        pAttack->ClearHitTarget();
    }
}

bool CPelko::IsPathMoving() const
{
    return CsC_HasPath(this);
}
