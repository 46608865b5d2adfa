// CTamerUser's life, initialisation and the tamer operations it answers for the player.
#include "client/world/characters/CTamerUser.h"

#include "client/network/GameRules.h"
#include "client/network/ItemPayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/IGameWindows.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_World.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/cItemData.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"

#include "engine/main/scene/NiNode.h"

#include <climits>
#include <cstring>
#include <string>
#include <windows.h>

// The record points to the base class's record, which lets a class check climb from this class to
// CTamer. Only the address is taken, so the order in which the two statics are initialised does
// not matter.
const CsC_ClassRTTI CTamerUser::ms_kRTTI = { CHAR_CLASS_TAMER_USER, &CTamer::ms_kRTTI };

namespace {

constexpr int32_t kAniIdleFirstRandom = 901103;
constexpr int32_t kAniIdleLastRandom = 901104;
constexpr int32_t kAniGreeting = 901105;
constexpr int32_t kAniActionFirst = 901311;
constexpr int32_t kAniActionLast = 901315;
constexpr int32_t kMsgSkillFailed = 30015;
constexpr int32_t kMsgLevelUp = 19001;
constexpr int32_t kEventLevelUp = 272;
constexpr uint32_t kAchieveLevel = 100;
// PlayGetItemSound plays the coin sound for this type and the ordinary pick-up sound for every
// other. OnMoneyPicked passes it itself, since money arrives without an item.
constexpr int32_t kGetCoinItemType = 9514;
constexpr int32_t kMsgMoneyPicked = 30170;
constexpr int32_t kMsgMoneyPickedBonus = 30222;
constexpr int32_t kMsgCostumeHidden = 20070;
constexpr uint32_t kSnowmanItem = 17004;
constexpr NiColor kOwnNameColor{ 0.5450981f, 0.9725490f, 0.0313726f };

// The charge-sound files by evolution type 3 to 17 (null: none).
constexpr const char* kChargeSounds[] = {
    "\\KV_Charge01.wav", "\\KV_Charge01.wav", "\\KV_Charge02.wav", "\\KV_Charge03.wav", "\\KV_Charge04.wav",
    "\\KV_Charge04.wav", "\\KV_Charge02.wav", nullptr,             "\\KV_Charge01.wav", "\\KV_Charge01.wav",
    "\\KV_Charge02.wav", "\\KV_Charge03.wav", "\\KV_Charge04.wav", "\\KV_Charge04.wav", nullptr,
};
constexpr int32_t kFirstChargeType = 3;
constexpr int32_t kLastChargeType = 17;
// ChargeSoundFile indexes the table by type minus 3, so the table needs exactly 17 - 3 + 1 = 15
// entries. A type added to the range without its entry stops the build here.
static_assert(sizeof(kChargeSounds) / sizeof(kChargeSounds[0]) == kLastChargeType - kFirstChargeType + 1);

} // namespace

// A null object gives null, as does an object of another class, so callers need only test the
// result.
CTamerUser* AsTamerUser(CsC_AvObject* pObject)
{
    return dynamic_cast<CTamerUser*>(pObject);
}

CTamerUser::CTamerUser() = default;
CTamerUser::~CTamerUser() = default;

int32_t CTamerUser::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CTamerUser::GetClassRTTI() const { return &ms_kRTTI; }

// --- life ---

void CTamerUser::InitTamer(uint32_t nIDX, uint32_t nTypeID, float fX, float fY, float fZ, float fHeading,
                           const wchar_t* pName, const sCREATE_INFO* pCreate, uint32_t nCondition)
{
    // GetUserStat casts m_pBaseStat without a check, so the block installed here must be a
    // sUSER_STAT. Deleting the old one first lets the same object be initialised again without a
    // leak.
    delete m_pBaseStat;
    m_pBaseStat = new sUSER_STAT(this);
    // The player's organisation mark has no owner yet: kind 0, no mark.
    m_nMarkKind = 0;
    CTamer::InitTamer(nIDX, nTypeID, fX, fY, fZ, fHeading, pName, pCreate, nCondition);
    m_kMoveControl.Init(this);
    m_nAction = ACT_FOLLOW;
    m_nCommentState = CS_START;
    m_kCommentTimer.SetInterval(kCommentIntervalMs);
    InitUserData();
    m_nSkillTimeout = kSkillTimeoutMs;
    m_nSkillRequestTick = 0;
    m_bSkillPending = 0;
    // The windows receive the address of a member, not a list of their own, so PreDelete has to
    // take it back before this object goes.
    GetWorldHost().SetBuffWindowsList(&m_kBuffList);
}

void CTamerUser::ReadDevSpeed()
{
    if (m_pBaseStat == nullptr)
        return;
    char szPath[MAX_PATH] = {};
    // A result equal to the buffer size means the path was cut off, so it is refused just like a
    // failure.
    const DWORD nLength = GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return;
    char* pSlash = std::strrchr(szPath, '\\');
    if (pSlash == nullptr)
        return;
    // Cutting after the backslash keeps it as the separator for the file name. The full path
    // matters, because the profile functions look for a bare name in the Windows folder.
    pSlash[1] = '\0';
    // The >= leaves room for the terminating zero. With MAX_PATH at 260 and a file name of 7
    // characters, a folder of 252 still fits (259), while one of 253 is refused.
    if (std::strlen(szPath) + std::strlen(kDevSettingsFile) >= MAX_PATH)
        return;
    std::strcat(szPath, kDevSettingsFile);
    // A default that is an unlikely speed tells a missing key apart from a real entry, so a
    // configured 0 is still applied.
    constexpr INT kMissing = INT_MIN;
    const INT nSpeed = static_cast<INT>(GetPrivateProfileIntA("CHAR", "Tspeed", kMissing, szPath));
    if (nSpeed == kMissing)
        return;
    m_pBaseStat->SetMoveSpeed(static_cast<float>(nSpeed));
}

void CTamerUser::InitUserData()
{
    // The settings file counts only when there is no game connection. The stat block must already
    // exist, which InitTamer ensures by creating it first.
    if (net::g_pGame == nullptr)
        ReadDevSpeed();
    m_bSkillInUse = 0;
    GetWorldHost().SetWindowsTamer(this);
    if (g_pDataMng != nullptr)
        g_pDataMng->RefreshQuickSlotCounts();
    m_pPortal = nullptr;
    m_apRegion[0] = m_apRegion[1] = nullptr;
    m_pRegionRecord = nullptr;
    m_bFirstRegion = 1;
    m_nRegionID = kNoRegion;
}

void CTamerUser::ResetObject()
{
    CTamer::ResetObject();
    // These pointers are only borrowed, so they are dropped without deleting anything. The
    // ride-end action is cleared together with its target.
    m_pActionTarget = nullptr;
    m_pPickTarget = nullptr;
    m_pRideEndTarget = nullptr;
    m_nRideEndAction = 0;
    m_pPortalObject = nullptr;
}

void CTamerUser::PreDelete()
{
    delete m_pBaseStat;
    // The pointer is cleared before the base clean-up runs, so the base cannot meet the freed
    // block. From here on GetUserStat returns null.
    m_pBaseStat = nullptr;
    m_fBoundRadius = 0.0f;
    CTamer::PreDelete();
    // The global may already point to another tamer's move control, which must stay in place.
    if (g_pMoveControl == &m_kMoveControl)
        g_pMoveControl = nullptr;
    GetWorldHost().SetBuffWindowsList(nullptr);
}

int32_t CTamerUser::UpdateLoadState()
{
    const int32_t nProgress = CTamer::UpdateLoadState();
    // The radius is taken only once the base reports progress other than 0 and a root node exists.
    // Until then the earlier value stays.
    if (nProgress != 0)
        if (NiNode* pRoot = GetRoot())
            m_fBoundRadius = pRoot->GetWorldBound().GetRadius();
    return nProgress;
}

// --- skills ---

bool CTamerUser::UseSkill(int32_t nSkillIndex, int32_t nTargetUID)
{
    // Marks the request as open, and OnSkillResult accepts an answer only while this is set. No
    // cost is taken and no cooldown started here; both wait for a successful answer.
    m_bSkillInUse = 1;
    if (net::g_pGame != nullptr)
        net::g_pGame->SendSkill(static_cast<uint8_t>(nSkillIndex), static_cast<uint16_t>(GetID()),
                                static_cast<uint16_t>(nTargetUID));
    // The tick and the pending flag are set even without a game connection, when nothing was sent.
    m_nSkillRequestTick = GetClientTick();
    m_bSkillPending = 1;
    DeletePath();
    m_nAction = ACT_SKILL;
    m_pActionTarget = nullptr;
    SetControlLock(0, 1);
    return true;
}

bool CTamerUser::OnSkillResult(int32_t nSuccess, int32_t nSkillID)
{
    // An answer with no open request, such as a second one for the same skill, changes nothing and
    // returns false, so costs are not taken twice.
    if (m_bSkillInUse == 0)
        return false;
    m_bSkillInUse = 0;
    m_nSkillRequestTick = 0;
    m_bSkillPending = 0;
    if (nSuccess != 0) {
        cSkillList::sSKILL* pEntry = m_kSkillList.GetSkill(m_kSkillList.FindSkillCode(nSkillID));
        if (pEntry != nullptr && pEntry->pSkill != nullptr) {
            if (sUSER_STAT* pStat = GetUserStat()) {
                // The costs are stored as positive amounts and negated here. Both calls clamp at
                // 0, so a cost above the remaining value empties it and does not go negative.
                pStat->AddKV(-static_cast<int32_t>(pEntry->pSkill->nUseRequire1));
                pStat->AddFirst(-static_cast<int32_t>(pEntry->pSkill->nUseRequire2));
            }
            pEntry->dCoolStart = g_dGameTime;
        }
    } else {
        PrintMessageByCode(kMsgSkillFailed);
    }
    // Success and refusal both end here, so a refused skill also frees the tamer.
    m_nAction = ACT_NONE;
    SetAllControlLocks(0);
    return true;
}

void CTamerUser::ResetSkillCooldowns()
{
    ResetRunningCooldowns(m_kSkillList);
}

// --- animations ---

void CTamerUser::OnAniStart(int32_t nAniID)
{
    // The random idle animations only play their sound; the base handler is skipped for them.
    if (nAniID >= kAniIdleFirstRandom && nAniID <= kAniIdleLastRandom) {
        PlayAniSound(nAniID);
        return;
    }
    CTamer::OnAniStart(nAniID);
}

bool CTamerUser::OnAniEnd(int32_t nAniID)
{
    // The action ends before the base handler runs, so that handler already sees ACT_NONE.
    if (nAniID >= kAniActionFirst && nAniID <= kAniActionLast)
        m_nAction = ACT_NONE;
    return CTamer::OnAniEnd(nAniID);
}

void CTamerUser::PlayGreeting()
{
    SetControlLock(1, 0);
    SetAnimation(kAniGreeting, 2.0f);
    // The locks are set after the animation has been requested and stay until the greeting ends.
    SetAllControlLocks(1);
    m_pPickTarget = nullptr;
}

// --- answers ---

void CTamerUser::ChangePart(const sPART_RECORD& kRecord, bool bKeep)
{
    // Item 0 means the part is taken off, so removing a costume prints no notice.
    const bool bCostumeOn = kRecord.nPartIndex == PART_COSTUME && kRecord.nItemID != 0;
    if (bCostumeOn && HasCondition(kHideCostume))
        PrintMessageByCode(kMsgCostumeHidden);
    CTamer::ChangePart(kRecord, bKeep);
    if (kRecord.nItemID == kSnowmanItem) {
        AddEffect("System\\snowman.nif", 1.0f, 0, true);
        PlayStaticSound("pelko\\skill\\casting_11.wav");
    }
}

void CTamerUser::OnItemUsed(int32_t nSlot)
{
    if (g_pDataMng == nullptr)
        return;
    if (cItemData* pItem = g_pDataMng->GetInven().GetSlot(nSlot))
        pItem->DecreaseCount(1);
}

void CTamerUser::SetLevel(int32_t nLevel)
{
    CTamer::SetLevel(nLevel);
    PrintMessageByCode(kMsgLevelUp, &nLevel);
    net::GetGameWindows().ShowPelkoTalk(kMsgLevelUp, nullptr);
    // The event gets the address of a local variable, so a handler must read the level during the
    // call and not keep the pointer.
    FireGameEvent(kEventLevelUp, &nLevel);
    uint32_t aAchieve[3] = { kAchieveLevel, static_cast<uint32_t>(nLevel), 0 };
    FireGameEvent(GE_ACHIEVE_CHECK, aAchieve);
}

bool CTamerUser::IsPlayVoice()
{
    return g_pResist != nullptr && g_pResist->m_Global.bVoice != 0;
}

NiColor CTamerUser::GetNameColor()
{
    return kOwnNameColor;
}

void CTamerUser::PlayGetItemSound(int32_t nItemType)
{
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->PlaySound(nItemType == kGetCoinItemType ? "System\\coin.wav" : "System\\ovrel01.wav");
}

void CTamerUser::OnItemResult(const cItemData& kItem, int32_t nCode)
{
    if (g_pDataMng != nullptr) {
        cData_Inven& kInven = g_pDataMng->GetInven();
        kInven.InitItem(&kItem, 0);
        kInven.PrintItemMessage(kItem, nCode);
    }
    // An item picked up ends without the greeting that would free the tamer at its end: the answer frees
    // it, as a refused pick-up does. A notice of an item from elsewhere leaves the locks to their owner.
    if (m_pPickTarget != nullptr)
        SetAllControlLocks(0);
    m_pPickTarget = nullptr;
}

void CTamerUser::OnMoneyPicked(uint16_t nPickerID, uint64_t nBase, uint32_t nBonus)
{
    // The server sends a 16-bit id, so the tamer's own id is narrowed before comparing. Sound and
    // greeting are for the picker only, but the money below is added whoever picked it up.
    if (nPickerID == static_cast<uint16_t>(GetID())) {
        PlayGetItemSound(kGetCoinItemType);
        PlayGreeting();
    }
    // The sum is made in 64 bits. A base of 1500 with a bonus of 300 gives 1800, and message 30222
    // then receives 1800, 1500 and 300 in that order.
    const uint64_t nGain = nBase + nBonus;
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().AddMoney(nGain, false);
    net::MoneyParts aGain = net::SplitMoney(nGain);
    if (nBonus < 1) {
        PrintMessageByCode(kMsgMoneyPicked, aGain.data());
        return;
    }
    net::MoneyParts aBase = net::SplitMoney(nBase);
    net::MoneyParts aBonus = net::SplitMoney(nBonus);
    PrintMessageByCode(kMsgMoneyPickedBonus, aGain.data(), aBase.data(), aBonus.data());
}

const char* CTamerUser::ChargeSoundFile(int32_t nEvoType)
{
    // Types outside 3 to 17 have no sound. Inside, type 8 reads entry 5, KV_Charge04, while types
    // 10 and 17 meet a null entry and stay silent too.
    if (nEvoType < kFirstChargeType || nEvoType > kLastChargeType)
        return nullptr;
    return kChargeSounds[nEvoType - kFirstChargeType];
}

void CTamerUser::ChargeSpirit(CsC_AvObject* pTarget, uint32_t nCreatureID)
{
    CTamer::ChargeSpirit(pTarget);
    DeletePath();
    m_nAction = ACT_NONE;
    // Type 3 stands in when the table or the creature is not found, so the charge still sounds,
    // with KV_Charge01.
    int32_t nEvoType = 3;
    if (g_pPelkoMng != nullptr)
        if (const CsPelkoMng::sINFO* pCreature = FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<int32_t>(nCreatureID)))
            nEvoType = pCreature->GetCreatureType();
    const char* szFile = ChargeSoundFile(nEvoType);
    const char* szDir = GetSoundDir();
    if (szFile == nullptr || szDir == nullptr)
        return;
    // The table's names begin with a backslash, so the folder is joined without adding a
    // separator.
    std::string kPath = std::string(szDir) + szFile;
    PlayStaticSound(kPath.c_str());
}

// Clearing the action after the base emote also ends one that the base call may have set.
void CTamerUser::Emote1() { CTamer::Emote1(); m_nAction = ACT_NONE; }
void CTamerUser::Emote2() { CTamer::Emote2(); m_nAction = ACT_NONE; }
void CTamerUser::Emote3() { CTamer::Emote3(); m_nAction = ACT_NONE; }
void CTamerUser::Emote4() { CTamer::Emote4(); m_nAction = ACT_NONE; }

// --- expiry ---

bool CTamerUser::IsExpired()
{
    if (net::g_pGame == nullptr)
        return false;
    // A time of 0 counts as expired at once, and this test also keeps the subtraction below from
    // wrapping around.
    if (m_nExpireTime == 0)
        return true;
    return static_cast<uint32_t>(net::GetGameServerTime()) >= m_nExpireTime - 1;
}

void CTamerUser::SetExpireTime(uint32_t nServerTime)
{
    // With the 1 that IsExpired subtracts, expiry comes 9 units after the given time: 1000 is
    // stored as 1010 and counts as expired from 1009. A 0 is kept as 0 and gets no margin.
    m_nExpireTime = nServerTime != 0 ? nServerTime + 10 : 0;
}
