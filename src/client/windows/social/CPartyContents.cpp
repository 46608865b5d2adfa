// The party model's state: membership, leadership, the loot rule, the per-frame checks, the windows and
// the answers of its read view.
#include "client/windows/social/CPartyContents.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_ModelTable.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/cTamerWindow.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/FindObjectByUID16.h"

#include "base/StringFormat.h"

#include <algorithm>

namespace {

// The portrait the model table gives an unknown model.
constexpr const char* kNoModelPortrait = "Data\\Dummy\\dummyS.tga";

// Drops the const for message calls that take a plain wchar_t*. The pointer belongs to strText and
// is valid only while that string lives unchanged.
wchar_t* Arg(const std::wstring& strText)
{
    return const_cast<wchar_t*>(strText.c_str());
}

// The random flag matters only for rule 1, where it chooses between the random and the free text.
// An unknown rule gives null, which UIText turns into an empty string.
const char* RuleTextKey(int32_t nRule, int32_t nRandom)
{
    switch (nRule) {
    case 0: return "PARTY_ITEM_LOOTING_RULE_BASE";
    case 1: return nRandom != 0 ? "PARTY_ITEM_LOOTING_RULE_RANDOM" : "PARTY_ITEM_LOOTING_RULE_FREE";
    case 2: return "PARTY_ITEM_LOOTING_RULE_ORDER";
    default: return nullptr;
    }
}

// Grade 0 has no text here; SetLootRule turns it into 1 before it asks for the key.
const char* GradeTextKey(int32_t nGrade)
{
    switch (nGrade) {
    case 1: return "PARTY_ITEM_LOOTING_RULE_ITEM_RARE_ALL";
    case 2: return "PARTY_ITEM_LOOTING_RULE_ITEM_RARE_MAGIC";
    case 3: return "PARTY_ITEM_LOOTING_RULE_ITEM_RARE_REARE";
    case 4: return "PARTY_ITEM_LOOTING_RULE_ITEM_RARE_EPIC";
    default: return nullptr;
    }
}

std::wstring UIText(const char* szKey)
{
    return szKey != nullptr ? GetUIText(szKey) : std::wstring();
}

// The member counts as out of sight when its tamer is not in the world or the camera does not see it.
uint8_t IsOutOfSight(const party::sPARTY_MEMBER& kMember)
{
    CsC_AvObject* pTamer = FindObjectByUID16(kMember.kTamer.nObjectID);
    // The || binds tighter than the ?:, so either condition alone gives 1. The null test must stay
    // first because the second operand reads the object.
    return pTamer == nullptr || pTamer->m_bVisible == 0 ? 1 : 0;
}

} // namespace

// Each handler is registered with this object as owner, which lets the destructor drop them all in
// one call. If the event manager does not exist yet, nothing is subscribed and no later step here
// makes up for it.
CPartyContents::CPartyContents()
{
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_PARTY_SYNC, this, &CPartyContents::OnPartySync);
    g_pGameEventMng->AddEvent(EVENT_PARTY_JOINED, this, &CPartyContents::OnPartyJoined);
    g_pGameEventMng->AddEvent(EVENT_INVITE_NAME, this, &CPartyContents::OnInviteName);
    g_pGameEventMng->AddEvent(EVENT_INVITE_TARGET, this, &CPartyContents::OnInviteTarget);
    g_pGameEventMng->AddEvent(EVENT_LEAVE, this, &CPartyContents::OnLeave);
    g_pGameEventMng->AddEvent(EVENT_MEMBER_LEFT, this, &CPartyContents::OnMemberLeft);
    g_pGameEventMng->AddEvent(EVENT_PARTY_CREATED, this, &CPartyContents::OnPartyCreated);
    g_pGameEventMng->AddEvent(EVENT_INVITED, this, &CPartyContents::OnInvited);
    g_pGameEventMng->AddEvent(EVENT_INVITE_ACCEPT, this, &CPartyContents::OnInviteAccept);
    g_pGameEventMng->AddEvent(EVENT_INVITE_REFUSE, this, &CPartyContents::OnInviteRefuse);
    g_pGameEventMng->AddEvent(EVENT_MEMBER_JOINED, this, &CPartyContents::OnMemberJoined);
    g_pGameEventMng->AddEvent(EVENT_INVITE_ANSWER, this, &CPartyContents::OnInviteAnswer);
    g_pGameEventMng->AddEvent(EVENT_MEMBER_PLACE, this, &CPartyContents::OnMemberPlace);
    g_pGameEventMng->AddEvent(EVENT_MEMBER_VALUES, this, &CPartyContents::OnMemberValues);
    g_pGameEventMng->AddEvent(EVENT_MEMBER_PARTNER, this, &CPartyContents::OnMemberPartner);
    g_pGameEventMng->AddEvent(EVENT_MEMBER_REMOVED, this, &CPartyContents::OnMemberRemoved);
    g_pGameEventMng->AddEvent(EVENT_IGNORED, this, &CPartyContents::OnIgnored);
    g_pGameEventMng->AddEvent(EVENT_MEMBER_POSITION, this, &CPartyContents::OnMemberPosition);
    g_pGameEventMng->AddEvent(EVENT_EXP_SHARE, this, &CPartyContents::OnExpShare);
    g_pGameEventMng->AddEvent(EVENT_LOOT_RULE, this, &CPartyContents::OnLootRule);
    g_pGameEventMng->AddEvent(EVENT_MEMBER_EXPELLED, this, &CPartyContents::OnMemberExpelled);
    g_pGameEventMng->AddEvent(EVENT_EXPEL, this, &CPartyContents::OnExpel);
    g_pGameEventMng->AddEvent(EVENT_NEW_LEADER, this, &CPartyContents::OnNewLeader);
    g_pGameEventMng->AddEvent(EVENT_HAND_OVER, this, &CPartyContents::OnHandOver);
    g_pGameEventMng->AddEvent(EVENT_LOOT_ROLL, this, &CPartyContents::OnLootRoll);
    g_pGameEventMng->AddEvent(EVENT_NAME_QUERY, this, &CPartyContents::OnNameQuery);
    g_pGameEventMng->AddEvent(EVENT_RULE_WINDOW, this, &CPartyContents::OnRuleWindow);
    g_pGameEventMng->AddEvent(EVENT_GRADE_WINDOW, this, &CPartyContents::OnGradeWindow);
    g_pGameEventMng->AddEvent(EVENT_LOOT_QUERY, this, &CPartyContents::OnLootQuery);
    g_pGameEventMng->AddEvent(EVENT_TAMER_QUERY, this, &CPartyContents::OnTamerQuery);
    g_pGameEventMng->AddEvent(EVENT_PARTNER_QUERY, this, &CPartyContents::OnPartnerQuery);
    g_pGameEventMng->AddEvent(EVENT_TARGET_SET, this, &CPartyContents::OnTargetSet);
    g_pGameEventMng->AddEvent(EVENT_TARGET_RELEASED, this, &CPartyContents::OnTargetReleased);
    g_pGameEventMng->AddEvent(EVENT_PARTY_ID_QUERY, this, &CPartyContents::OnPartyIdQuery);
}

CPartyContents::~CPartyContents()
{
    // Unsubscribing comes first, so no event can reach the model while its members are being
    // freed.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    FreeMembers();
}

// A null registry leaves both read views as they are, and the result is still true.
bool CPartyContents::ConnectContents(ContentsSystem* pRegistry)
{
    if (pRegistry != nullptr) {
        m_kTutorial.SetContents(pRegistry->GetContents(CONTENTS_TUTORIAL));
        m_kBattle.SetContents(pRegistry->GetContents(CONTENTS_BATTLE_SYSTEM));
    }
    return true;
}

// --- the read view ---

const sPARTY_MEMBER_INFO* CPartyContents::GetMemberInfo(int32_t nSlot) const
{
    const sPARTY_MEMBER* pMember = FindMemberBySlot(nSlot);
    if (pMember == nullptr)
        return nullptr;
    // The answer is built in a per-slot cache, so the returned pointer stays good while other
    // slots are asked. The next call for the same slot overwrites it, and EraseMember or
    // FreeMembers ends its life.
    sPARTY_MEMBER_INFO& kInfo = m_kMemberInfo[nSlot];
    kInfo.nMapId = pMember->nMapID;
    kInfo.nChannel = pMember->nChannel;
    kInfo.nTamerLevel = pMember->kTamer.nLevel;
    kInfo.strTamerName = pMember->kTamer.strName;
    kInfo.nPartnerLevel = pMember->kPartner.nLevel;
    kInfo.strPartnerName = pMember->kPartner.strName;
    return &kInfo;
}

bool CPartyContents::IsMemberTamer(uint32_t nObjectID) const
{
    return IsInParty() && std::any_of(m_kInfo.kMembers.begin(), m_kInfo.kMembers.end(), [nObjectID](const auto& p) {
               return p->kTamer.nObjectID == nObjectID;
           });
}

bool CPartyContents::IsMemberPartner(uint32_t nObjectID) const
{
    return IsInParty() && std::any_of(m_kInfo.kMembers.begin(), m_kInfo.kMembers.end(), [nObjectID](const auto& p) {
               return p->kPartner.nObjectID == nObjectID;
           });
}

bool CPartyContents::IsLeader() const
{
    return IsInParty() && m_kInfo.nMySlot == m_kInfo.nLeaderSlot;
}

// The own slot finds nothing here, because AddOrUpdateMember refuses to store the player in the
// list of members.
const CPartyContents::sPARTY_MEMBER* CPartyContents::FindMemberBySlot(int32_t nSlot) const
{
    if (!IsInParty())
        return nullptr;
    for (const auto& pMember : m_kInfo.kMembers) {
        if (pMember->nSlot == nSlot)
            return pMember.get();
    }
    return nullptr;
}

CPartyContents::sPARTY_MEMBER* CPartyContents::FindMemberBySlot(int32_t nSlot)
{
    // Reuses the const search; casting the const away is sound because this overload runs on a
    // non-const object.
    return const_cast<sPARTY_MEMBER*>(static_cast<const CPartyContents*>(this)->FindMemberBySlot(nSlot));
}

// Either the tamer's or the partner's id matches. There is no party test as in FindMemberBySlot;
// after ResetParty the list is empty and the search ends with null.
const CPartyContents::sPARTY_MEMBER* CPartyContents::FindMemberByObjectId(uint32_t nObjectID) const
{
    for (const auto& pMember : m_kInfo.kMembers) {
        if (pMember->kTamer.nObjectID == nObjectID || pMember->kPartner.nObjectID == nObjectID)
            return pMember.get();
    }
    return nullptr;
}

std::wstring CPartyContents::GetMemberName(int32_t nSlot) const
{
    const sPARTY_MEMBER* pMember = FindMemberBySlot(nSlot);
    return pMember != nullptr ? pMember->kTamer.strName : std::wstring();
}

int32_t CPartyContents::GetSlotByName(const std::wstring& strName) const
{
    if (!IsInParty())
        return -1;
    // The player is not in the member list, so the own name has to be compared separately, before
    // the members.
    if (strName == OwnTamerName())
        return m_kInfo.nMySlot;
    for (const auto& pMember : m_kInfo.kMembers) {
        if (pMember->kTamer.strName == strName)
            return pMember->nSlot;
    }
    return -1;
}

bool CPartyContents::MakeOwnMemberRecord(sPARTY_MEMBER& kRecord) const
{
    if (!IsInParty() || g_pCharMng == nullptr || g_pCharMng->GetMyTamer() == nullptr)
        return false;
    // The record is cleared first, so everything but the name and the slot holds its default
    // value. On a false return the caller's record is untouched.
    kRecord = sPARTY_MEMBER{};
    kRecord.kTamer.strName = OwnTamerName();
    kRecord.nSlot = m_kInfo.nMySlot;
    return true;
}

std::wstring CPartyContents::OwnTamerName()
{
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    const wchar_t* szName = pTamer != nullptr ? pTamer->GetName() : nullptr;
    return szName != nullptr ? std::wstring(szName) : std::wstring();
}

// --- state ---

void CPartyContents::ResetParty()
{
    // The state is cleared before the windows close and the labels are redrawn, so whatever asks
    // the model during those steps already finds no party. The sent invitations and the inviter's
    // name are not touched.
    m_nTargetedSlot = -1;
    m_kInfo.nPartyID = 0;
    m_kInfo.nMySlot = 0;
    m_kInfo.nLeaderSlot = sPARTY_INFO::kNoLeader;
    m_kInfo.nLootRule = 0;
    m_kInfo.nRandom = 0;
    m_kInfo.nGradeRule = 0;
    FreeMembers();
    ClosePartyWindows();
    if (g_pGameIF != nullptr) {
        ShowLeaderMark(false);
        g_pGameIF->CloseWindow(kRuleWindow);
    }
    RefreshLabels();
}

void CPartyContents::OpenPartyWindows()
{
    if (g_pGameIF == nullptr)
        return;
    for (const int nType : kPartyWindows) {
        // Windows already shown are skipped, so calling this again does not reopen them.
        if (!g_pGameIF->IsShowWindow(nType))
            g_pGameIF->OpenWindow(nType, 0, 0, true);
    }
}

void CPartyContents::ClosePartyWindows()
{
    if (g_pGameIF == nullptr)
        return;
    for (const int nType : kPartyWindows) {
        if (g_pGameIF->IsShowWindow(nType))
            g_pGameIF->CloseWindow(nType, 0, false);
    }
}

void CPartyContents::SetLootRule(uint8_t nRule, uint8_t nRandom, uint8_t nGrade)
{
    // Normalising before the comparison keeps a repeated rule silent: with (1, 0, 1) stored, an
    // incoming (1, 0, 0) counts as the same. ResetParty stores grade 0, which no incoming rule can
    // equal, so a call right after it prints even for rule 0.
    const int32_t nGradeRule = nGrade == 0 ? 1 : nGrade;
    if (nRule == m_kInfo.nLootRule && nRandom == m_kInfo.nRandom && nGradeRule == m_kInfo.nGradeRule)
        return;
    m_kInfo.nLootRule = nRule;
    m_kInfo.nRandom = nRandom;
    m_kInfo.nGradeRule = nGradeRule;
    const std::wstring strRule = UIText(RuleTextKey(m_kInfo.nLootRule, m_kInfo.nRandom));
    const std::wstring strGrade = UIText(GradeTextKey(m_kInfo.nGradeRule));
    std::wstring strText;
    // For (2, 0, 0) the line joins the text of the order rule with that of grade 1. An unknown
    // rule or grade leaves its side of the colon empty. This method sends no notification itself.
    FormatW(strText, L"%s : %s", strRule.c_str(), strGrade.c_str());
    PrintMessageByCode(kMsgLootRule, Arg(strText));
}

void CPartyContents::SetLeader(int32_t nSlot)
{
    // A repeat of the current leader ends here, so its message is not printed twice.
    if (!IsInParty() || nSlot == m_kInfo.nLeaderSlot)
        return;
    m_kInfo.nLeaderSlot = nSlot;
    if (nSlot == m_kInfo.nMySlot) {
        PrintMessageByCode(kMsgLeader);
        ShowLeaderMark(true);
    } else {
        const std::wstring strName = GetMemberName(nSlot);
        if (strName.empty())
            return;
        ShowLeaderMark(false);
        PrintMessageByCode(kMsgNewLeader, Arg(strName));
    }
    NotifyEmpty(NOTIFY_LEADER);
}

bool CPartyContents::AddOrUpdateMember(const sPARTY_MEMBER_DATA& kData)
{
    // The list holds only the other members; storing the own slot would make the player appear as
    // a party member of its own.
    if (kData.nSlot == m_kInfo.nMySlot)
        return false;
    sPARTY_MEMBER* pMember = nullptr;
    for (const auto& p : m_kInfo.kMembers) {
        if (p->nSlot == kData.nSlot)
            pMember = p.get();
    }
    if (pMember == nullptr) {
        // Members are held through unique_ptr, so a growing list moves only the pointers, and a
        // record found earlier keeps its address.
        m_kInfo.kMembers.push_back(std::make_unique<sPARTY_MEMBER>());
        pMember = m_kInfo.kMembers.back().get();
    }
    pMember->nMapID = kData.nMapID;
    pMember->nChannel = kData.nChannel;
    pMember->nSlot = kData.nSlot;
    SetCharData(pMember->kPartner, kData.kPartner, true);
    SetCharData(pMember->kTamer, kData.kTamer, false);
    // Coordinates are taken only when the object is present in the world; otherwise an existing
    // member keeps its last ones. The cast cuts the fraction, so 1234.9 becomes 1234.
    if (CsC_AvObject* pTamer = FindObjectByUID16(pMember->kTamer.nObjectID)) {
        pMember->nTamerX = static_cast<int32_t>(pTamer->m_vPos.x);
        pMember->nTamerY = static_cast<int32_t>(pTamer->m_vPos.y);
    }
    if (CsC_AvObject* pPartner = FindObjectByUID16(pMember->kPartner.nObjectID)) {
        pMember->nPartnerX = static_cast<int32_t>(pPartner->m_vPos.x);
        pMember->nPartnerY = static_cast<int32_t>(pPartner->m_vPos.y);
    }
    // The member starts as in sight. Update reports only changes, so one that is really out of
    // sight is announced on the next pass, while a visible one causes no notification.
    pMember->bOutOfSight = 0;
    return true;
}

bool CPartyContents::EraseMember(int32_t nSlot)
{
    auto& kMembers = m_kInfo.kMembers;
    const auto it = std::find_if(kMembers.begin(), kMembers.end(), [nSlot](const auto& p) { return p->nSlot == nSlot; });
    if (it == kMembers.end())
        return false;
    // The portraits must be given back before the erase, because the record holds the only
    // pointers used to release them. Dropping the cached info as well keeps a later member in this
    // slot from sharing the old entry.
    ReleasePortrait((*it)->kTamer);
    ReleasePortrait((*it)->kPartner);
    kMembers.erase(it);
    m_kMemberInfo.erase(nSlot);
    return true;
}

// Releases every member's portraits before the list is cleared, and empties the info cache, so
// pointers handed out by GetMemberInfo must not be kept beyond this.
void CPartyContents::FreeMembers()
{
    for (const auto& pMember : m_kInfo.kMembers) {
        ReleasePortrait(pMember->kTamer);
        ReleasePortrait(pMember->kPartner);
    }
    m_kInfo.kMembers.clear();
    m_kMemberInfo.clear();
}

void CPartyContents::SetCharData(sPARTY_CHAR& kChar, const sCHAR_DATA& kData, bool bPartner)
{
    kChar.nObjectID = kData.nObjectID;
    // The type goes through SetCharType rather than a plain copy, because the model, the icon path
    // and the portrait depend on it.
    SetCharType(kChar, kData.nTypeID, bPartner);
    kChar.nLevel = kData.nLevel;
    kChar.strName = kData.strName;
    kChar.nHPWord = kData.nHPWord;
    kChar.nDSWord = kData.nDSWord;
}

void CPartyContents::SetCharType(sPARTY_CHAR& kChar, uint32_t nTypeID, bool bPartner)
{
    // An unchanged type keeps its portrait, so frequent updates of a member do not release and
    // fetch it each time.
    if (kChar.nTypeID == nTypeID)
        return;
    kChar.nTypeID = nTypeID;
    uint32_t nModelID = nTypeID;
    if (bPartner) {
        // A partner's type is a key into the creature table, which supplies the model id, or 0
        // when the table or the record is missing. A tamer's type is used as the model id
        // directly, and its nModelID field is not written.
        const CsPelkoMng::sINFO* pCreature =
            g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nTypeID) : nullptr;
        kChar.nModelID = pCreature != nullptr ? pCreature->nModelId : 0;
        nModelID = kChar.nModelID;
    }
    kChar.strPortraitPath =
        g_pModelTable != nullptr ? g_pModelTable->GetSmallIconPath(nModelID) : std::string(kNoModelPortrait);
    // The old portrait is released before its pointer is overwritten; afterwards nothing would be
    // left to release it with.
    ReleasePortrait(kChar);
    kChar.pPortrait = GetWorldHost().GetPortrait(nModelID);
}

void CPartyContents::ReleasePortrait(sPARTY_CHAR& kChar)
{
    if (kChar.pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(kChar.pPortrait);
    // Clearing the pointer makes a second call do nothing, so a portrait is not given back twice.
    kChar.pPortrait = nullptr;
}

// --- per frame ---

void CPartyContents::Update(float fFrameTime)
{
    // The countdown runs before the party test, so invitations also expire while the player has no
    // party. With 0.010 seconds left, a frame of 0.016 gives -0.006 and removes the entry; erase
    // returns the next iterator, so none is skipped.
    for (auto it = m_kSentInvitations.begin(); it != m_kSentInvitations.end();) {
        it->second -= fFrameTime;
        it = it->second <= 0.0f ? m_kSentInvitations.erase(it) : std::next(it);
    }
    if (!IsInParty())
        return;
    for (const auto& pMember : m_kInfo.kMembers) {
        const uint8_t bOut = IsOutOfSight(*pMember);
        // Only a change is reported; without this test observers would be told every frame.
        if (bOut == pMember->bOutOfSight)
            continue;
        // The flag is stored before anyone is told, so an observer that reads the member back sees
        // the new state.
        pMember->bOutOfSight = bOut;
        ContentsStream kStream;
        kStream.WriteInt(pMember->nSlot);
        kStream.WriteByte(bOut);
        Notify(NOTIFY_OUT_OF_SIGHT, kStream, &IUIContentObserver<CPartyContents>::Notify);
        if (g_pContentsRouter != nullptr) {
            // The other contents get a stream of their own, since they identify the member by
            // tamer name where the windows use the slot.
            ContentsStream kRoute;
            kRoute.WriteWString(pMember->kTamer.strName);
            kRoute.WriteByte(bOut);
            g_pContentsRouter->Notify(ROUTER_SIGHT, kRoute);
        }
    }
}

// --- telling ---

void CPartyContents::NotifyEmpty(int nNotifyID)
{
    ContentsStream kStream;
    Notify(nNotifyID, kStream, &IUIContentObserver<CPartyContents>::Notify);
}

void CPartyContents::NotifySlot(int nNotifyID, int32_t nSlot)
{
    ContentsStream kStream;
    // The slot is cut to eight bits, so -1 would arrive as 255. Readers must take one byte;
    // NotifySlot32 serves the notifications that carry a full integer.
    kStream.WriteByte(static_cast<uint8_t>(nSlot));
    Notify(nNotifyID, kStream, &IUIContentObserver<CPartyContents>::Notify);
}

void CPartyContents::NotifySlot32(int nNotifyID, int32_t nSlot)
{
    ContentsStream kStream;
    // Four bytes are written here, so a reader taking a single byte would leave the rest of the
    // value in the stream.
    kStream.WriteInt(nSlot);
    Notify(nNotifyID, kStream, &IUIContentObserver<CPartyContents>::Notify);
}

void CPartyContents::RouteEmpty(int nRouterID)
{
    // Sends the id with no stream at all, which is how receivers tell the data-less form of a
    // broadcast from the one that carries a slot or name.
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->NotifyId(nRouterID);
}

void CPartyContents::RouteSlot(int nRouterID, int32_t nSlot)
{
    if (g_pContentsRouter == nullptr)
        return;
    ContentsStream kStream;
    kStream.WriteByte(static_cast<uint8_t>(nSlot));
    g_pContentsRouter->Notify(nRouterID, kStream);
}

// The name is taken by reference, so a caller that erases the member first must keep its own copy
// of the name.
void CPartyContents::RouteName(int nRouterID, const std::wstring& strName)
{
    if (g_pContentsRouter == nullptr)
        return;
    ContentsStream kStream;
    kStream.WriteWString(strName);
    g_pContentsRouter->Notify(nRouterID, kStream);
}

void CPartyContents::RefreshLabels()
{
    if (g_pCharMng == nullptr)
        return;
    // Tamers and partner creatures have separate label refreshes, and party membership concerns
    // both kinds.
    g_pCharMng->RefreshTamerLabels();
    g_pCharMng->RefreshPelkoLabels();
}

void CPartyContents::ShowLeaderMark(bool bShow)
{
    // Without a tamer window the request is dropped and not remembered, so the mark has to be set
    // again once the window exists.
    if (auto* pWindow = cGameInterface::GetWindowSafe<cTamerWindow>(kTamerWindow, 0))
        pWindow->SetPartyLeaderMark(bShow);
}
