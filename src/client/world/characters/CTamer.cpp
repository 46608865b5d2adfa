// CTamer's life, its initialisation and the base operations it answers.
#include "client/world/characters/CTamer.h"

#include "client/network/GameRules.h"
#include "client/object/CsC_AlphaProp.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/GroundPoint.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cType.h"

// Sets a tamer up, takes it down and answers the questions the base class asks about it. InitTamer
// binds the table record, skill list, label and portrait around the base initialisation, and
// PreDelete releases or clears them so that the object can be initialised again. The condition
// passed in is recorded first and applied by OnModelApplied once the model is there. The remaining
// methods derive ids, colours, heights and visibility from that state.
const CsC_ClassRTTI CTamer::ms_kRTTI = { CHAR_CLASS_TAMER, &CsC_PartObject::ms_kRTTI };

namespace {

constexpr const char* kLevelUpSound = "Game\\Character_levelup_01.wav";
constexpr const char* kLevelUpEffect = "System/Levelup.nif";
constexpr NiColor kPartyColor{ 0.1098039f, 0.4f, 0.7568628f };
constexpr NiColor kTamerColor{ 0.1568628f, 0.8431373f, 0.0f };
constexpr float kRidingHeightFactor = 0.6f;

} // namespace

// Gives null for a null pointer as well as for an object of another class.
CTamer* AsTamer(CsC_AvObject* pObject)
{
    return dynamic_cast<CTamer*>(pObject);
}

CTamer::CTamer()
{
    m_kBuffList.Init(this);
}

CTamer::~CTamer() = default;

int32_t CTamer::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CTamer::GetClassRTTI() const { return &ms_kRTTI; }

// --- initialisation ---

void CTamer::InitTamerOnGround(uint32_t nIDX, uint32_t nTypeID, int32_t nX, int32_t nY, float fHeading,
                               const wchar_t* pName, const sCREATE_INFO* pCreate, uint32_t nCondition)
{
    const NiPoint3 kAt = GroundPoint(nX, nY);
    // The call is virtual, so a derived tamer's own InitTamer also runs for ground placement.
    InitTamer(nIDX, nTypeID, kAt.x, kAt.y, kAt.z, fHeading, pName, pCreate, nCondition);
}

void CTamer::InitTamer(uint32_t nIDX, uint32_t nTypeID, float fX, float fY, float fZ, float fHeading,
                       const wchar_t* pName, const sCREATE_INFO* pCreate, uint32_t nCondition)
{
    m_nCondition = nCondition;
    // Recorded before the base initialisation, because OnModelApplied reads this value when the
    // model is applied.
    m_nRequestedCondition = nCondition;
    m_pTamerRecord = g_pTamerMng != nullptr ? FindRecord(g_pTamerMng->GetTamerMap(), static_cast<int32_t>(nTypeID)) : nullptr;
    m_kSkillList.Clear();
    // Without a table record the skill list stays empty and GetSoundDir returns null.
    if (m_pTamerRecord != nullptr)
        m_kSkillList.BuildTamerList(this, nullptr);
    m_kStateFlags.SetOwner(this);
    CsC_PartObject::Init(nIDX, nTypeID, fX, fY, fZ, fHeading, pCreate);
    m_kLabel.Init(this, pName);
    if (pName != nullptr)
        m_kLabel.SetMark(m_nMarkKind);
    // A portrait still held from an earlier initialisation is given back before a new one is
    // taken, so each one obtained is released once.
    if (m_pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(m_pPortrait);
    m_pPortrait = GetWorldHost().GetPortrait(GetModelID());
    m_nBattleState = BS_IDLE;
    m_nRideState = RIDE_OFF;
    m_nBaseModelID = static_cast<int32_t>(GetModelID());
    m_nEventCostume = 0;
}

// --- the end of an object's use ---

void CTamer::PreDelete()
{
    // The pet is removed through the manager under the tamer's own index. The pointer is cleared
    // below even when there is no manager to ask.
    if (m_pPet != nullptr && g_pCharMng != nullptr)
        g_pCharMng->DeletePat(m_nIDX);
    m_pPet = nullptr;
    if (m_pPortrait != nullptr) {
        GetWorldHost().ReleasePortrait(m_pPortrait);
        m_pPortrait = nullptr;
    }
    CsC_PartObject::PreDelete();
    m_kLabel.Delete();
    m_kSkillList.Clear();
    m_kStateFlags.Reset();
    m_kBuffList.Clear();
    m_nCondition = 0;
    // Emptied so that the next use of this object cannot put the former tamer's hidden costume
    // back on.
    m_kHiddenCostume = sPART_RECORD{ 0, PART_COSTUME, 0 };
    m_nPartnerIndex = 0;
    m_nEventCostume = 0;
}

// --- answers ---

const char* CTamer::GetSoundDir()
{
    return m_pTamerRecord != nullptr ? m_pTamerRecord->szNarrow : nullptr;
}

void* CTamer::PlayStaticSound(const char* szFile)
{
    if (g_pSoundMgr == nullptr || szFile == nullptr)
        return nullptr;
    return g_pSoundMgr->PlayStaticSound(szFile, m_vPos.x, m_vPos.y, m_vPos.z);
}

void CTamer::SetLevel(int32_t nLevel)
{
    CsC_AvObject::SetLevel(nLevel);
    PlayStaticSound(kLevelUpSound);
    // The effect grows with the shown height: a model height of 50 at scale 1.0 gives an effect
    // scale of 1.0.
    AddEffect(kLevelUpEffect, m_fModelHeight * m_fScale * 0.02f, 16, true);
}

int32_t CTamer::GetServerTime()
{
    return net::GetGameServerTime();
}

// Packs the kind above the low 12 bits of the index: kind 2 with index 5 gives 0x2005. Indexes
// from 4096 up lose their higher bits, so 4097 yields the same id as 1.
int32_t CTamer::GetID()
{
    return static_cast<int32_t>((static_cast<uint32_t>(cType::TAMER) << 12) | (m_nIDX & 0xFFFu));
}

// Asks by event whether this id belongs to the party. The answer is read as soon as the event call
// returns, so a handler has to fill in the query during the call, while the local object exists.
NiColor CTamer::GetNameColor()
{
    cCharLabel::sPARTY_QUERY kQuery;
    kQuery.nObjectID = static_cast<uint32_t>(GetID());
    FireGameEvent(GE_PARTY_NAME_COLOR, &kQuery);
    return kQuery.bPartyMember ? kPartyColor : kTamerColor;
}

// While riding, the height is reduced to 60 percent: 100 units become 60.
float CTamer::GetToolHeight()
{
    const float fHeight = m_fModelHeight * m_fScale;
    return IsRide() ? fHeight * kRidingHeightFactor : fHeight;
}

const wchar_t* CTamer::GetName()
{
    return m_kLabel.GetName();
}

bool CTamer::IsShowName()
{
    // Without an options object names count as switched on, though the render flag can still hide
    // them.
    const bool bOptionOn = g_pResist == nullptr || g_pResist->m_Global.bNameOtherPlayers != 0;
    return bOptionOn && m_bEnableRender != 0;
}

void CTamer::RenderLate()
{
    const CsC_AlphaProp* pAlpha = GetAlphaProp();
    if (pAlpha != nullptr && pAlpha->IsOutOfRange())
        return;
    m_kLabel.Render();
}

// Applies the latest condition asked for while parts were loading; earlier ones were overwritten
// and are not replayed.
void CTamer::OnModelApplied()
{
    SetCondition(m_nRequestedCondition);
}
