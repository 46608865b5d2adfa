// The party model's server events (the party's state, its members, the leader, the loot rule), the
// target events of the world marks and the query events of the world and the menus. A slot or an
// object id that names no member ends a handler without a message.
#include "client/windows/social/CPartyContents.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/GamePayloads.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/cCharLabel.h"

#include <map>

namespace {

// The pointer belongs to strText and holds only while that string lives unchanged, so pass a named
// string and not a temporary that ends before the call.
wchar_t* Arg(const std::wstring& strText)
{
    return const_cast<wchar_t*>(strText.c_str());
}

// Joins two 16-bit halves, low half first: 0x1234 and 0x0001 give 0x00011234.
uint32_t Word(uint16_t nLow, uint16_t nHigh)
{
    // The high half is widened before the shift; a bare uint16_t would be promoted to a signed
    // int, and a half of 0x8000 or more would run into its sign bit.
    return static_cast<uint32_t>(nLow) | (static_cast<uint32_t>(nHigh) << 16);
}

// A member as the protocol hands it over (events 170, 171, 179): the map and channel, then both
// characters with their object ids; the server sends no gauges with it.
CPartyContents::sPARTY_MEMBER_DATA ToMemberData(const sPARTY_MEMBER& kMember)
{
    CPartyContents::sPARTY_MEMBER_DATA kData;
    kData.nSlot = kMember.nKey;
    kData.nMapID = static_cast<int32_t>(kMember.nValueD);
    kData.nChannel = static_cast<int32_t>(kMember.nValueE);
    kData.kTamer.nObjectID = kMember.nValueF;
    kData.kTamer.nTypeID = kMember.nTamerType;
    // Levels are narrowed to 16 bits here and in OnMemberValues, so both paths store the same
    // width.
    kData.kTamer.nLevel = static_cast<int16_t>(kMember.nTamerValue);
    kData.kTamer.strName = kMember.strTamerName;
    kData.kPartner.nObjectID = kMember.nValueG;
    kData.kPartner.nTypeID = kMember.nSecondType;
    kData.kPartner.nLevel = static_cast<int16_t>(kMember.nSecondValue);
    kData.kPartner.strName = kMember.strSecondName;
    return kData;
}

// A template because the member lists come from two payload types, sPARTY_INFO and
// net::sPARTY_WHOLE. Members are appended in the order sent, and an empty list adds nothing.
template <class List> void AddMembers(CPartyContents::sPARTY_DATA& kData, const List& kMembers)
{
    for (const sPARTY_MEMBER& kMember : kMembers)
        kData.kMembers.push_back(ToMemberData(kMember));
}

} // namespace

// --- the party as a whole ---

void CPartyContents::OnPartySync(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // The leading :: picks the protocol's global struct rather than a name from the class scope.
    const auto& kInfo = *static_cast<const ::sPARTY_INFO*>(pPayload);
    sPARTY_DATA kData;
    kData.nPartyID = kInfo.nPartyID;
    kData.nMySlot = kInfo.nOwnKey;
    kData.nLeaderSlot = kInfo.nValue4;
    kData.nLootRule = kInfo.nValue1;
    kData.nRandom = kInfo.nValue2;
    kData.nGradeRule = kInfo.nValue3;
    AddMembers(kData, kInfo.listMember);
    // A party id of 0 means no party. If neither side has one, there is nothing to end, and the
    // ending message must not appear.
    if (!IsInParty() && kData.nPartyID == 0)
        return;
    if (kData.nPartyID == 0) {
        ResetParty();
        PrintMessageByCode(kMsgPartyEnded);
        RouteEmpty(ROUTER_LEFT);
        return;
    }
    // The local state, not the payload, decides between the two: a first sync opens the windows
    // and announces the party, a later one only reports the differences.
    if (!IsInParty())
        JoinParty(kData);
    else
        ResyncParty(kData);
}

void CPartyContents::OnPartyJoined(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kWhole = *static_cast<const net::sPARTY_WHOLE*>(pPayload);
    sPARTY_DATA kData;
    kData.nPartyID = kWhole.nValue1;
    kData.nMySlot = static_cast<int32_t>(kWhole.nValue2);
    kData.nLeaderSlot = static_cast<int32_t>(kWhole.nValue3);
    kData.nLootRule = kWhole.nValue4;
    kData.nRandom = kWhole.nValue5;
    kData.nGradeRule = kWhole.nValue6;
    AddMembers(kData, kWhole.listMember);
    JoinParty(kData);
}

// Shared by the first sync and the joined event. The id goes in first because IsInParty() is asked
// right after it; an id of 0 resets the party and opens no windows.
void CPartyContents::JoinParty(const sPARTY_DATA& kData)
{
    m_kInfo.nPartyID = kData.nPartyID;
    if (!IsInParty()) {
        ResetParty();
        return;
    }
    m_kInfo.nMySlot = kData.nMySlot;
    for (const sPARTY_MEMBER_DATA& kMember : kData.kMembers)
        AddOrUpdateMember(kMember);
    SetLeader(kData.nLeaderSlot);
    SetLootRule(kData.nLootRule, kData.nRandom, kData.nGradeRule);
    OpenPartyWindows();
    PrintMessageByCode(kMsgPartyFormed);
    PlayInterfaceSoundFile(kJoinSound);
    RefreshLabels();
    // The object targeted before the party formed may belong to one of the new members, so the
    // target is checked again once the members are in.
    RecheckTarget();
    RouteEmpty(ROUTER_VALUES);
}

// Brings the local party in line with a full list from the server. Both difference lists are
// worked out against the old members before anything is freed, and the messages come last, when
// the new state is in place.
void CPartyContents::ResyncParty(const sPARTY_DATA& kData)
{
    m_kInfo.nPartyID = kData.nPartyID;
    m_kInfo.nMySlot = kData.nMySlot;
    SetLootRule(kData.nLootRule, kData.nRandom, kData.nGradeRule);
    // The returned pointer points into kData.kMembers, so it is good only as long as kData is.
    auto FindSent = [&kData](int32_t nSlot) -> const sPARTY_MEMBER_DATA* {
        for (const sPARTY_MEMBER_DATA& kMember : kData.kMembers) {
            if (kMember.nSlot == nSlot)
                return &kMember;
        }
        return nullptr;
    };
    std::map<int32_t, std::wstring> kLeft;
    for (const auto& pMember : m_kInfo.kMembers) {
        const sPARTY_MEMBER_DATA* pSent = FindSent(pMember->nSlot);
        // A slot can be reused, so the slot alone does not identify a member. If slot 2 held A and
        // now holds B, A goes into kLeft here and B into kJoined below, and both messages appear.
        if (pSent == nullptr || pSent->kTamer.strName != pMember->kTamer.strName)
            kLeft[pMember->nSlot] = pMember->kTamer.strName;
    }
    std::map<int32_t, std::wstring> kJoined;
    for (const sPARTY_MEMBER_DATA& kSent : kData.kMembers) {
        // Without this skip, the player's own entry in the sent list could be announced as a new
        // member.
        if (kSent.nSlot == m_kInfo.nMySlot)
            continue;
        const sPARTY_MEMBER* pLocal = FindMemberBySlot(kSent.nSlot);
        if (pLocal == nullptr || pLocal->kTamer.strName != kSent.kTamer.strName)
            kJoined[kSent.nSlot] = kSent.kTamer.strName;
    }
    // The names were copied into the maps, so the old members can go before the messages are
    // printed. With no difference the members are kept and updated in place.
    if (!kLeft.empty() || !kJoined.empty())
        FreeMembers();
    for (const sPARTY_MEMBER_DATA& kMember : kData.kMembers)
        AddOrUpdateMember(kMember);
    SetLeader(kData.nLeaderSlot);
    NotifyEmpty(NOTIFY_REBUILT);
    // The maps are keyed by slot, so the messages come in slot order, with departures before
    // arrivals.
    for (const auto& [nSlot, strName] : kLeft)
        PrintMessageByCode(kMsgMemberLeft, Arg(strName));
    for (const auto& [nSlot, strName] : kJoined)
        PrintMessageByCode(kMsgMemberJoined, Arg(strName));
}

void CPartyContents::OnPartyCreated(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    m_kInfo.nPartyID = static_cast<const uint32_t*>(pPayload)[0];
    if (!IsInParty()) {
        ResetParty();
        return;
    }
    // The creator starts in slot 0 and is the leader, with no other members yet. The payload gives
    // only the id here, so the rule starts from fixed values.
    m_kInfo.nMySlot = 0;
    m_kInfo.nLootRule = 0;
    m_kInfo.nRandom = 0;
    m_kInfo.nGradeRule = 1;
    SetLeader(0);
    OpenPartyWindows();
    PrintMessageByCode(kMsgPartyFormed);
}

// --- members ---

void CPartyContents::OnMemberJoined(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // Inside the class, the plain name sPARTY_MEMBER means the stored member, so the protocol's
    // struct needs the leading ::.
    const sPARTY_MEMBER_DATA kData = ToMemberData(*static_cast<const ::sPARTY_MEMBER*>(pPayload));
    if (!AddOrUpdateMember(kData))
        return;
    PlayInterfaceSoundFile(kJoinSound);
    PrintMessageByCode(kMsgMemberJoined, Arg(kData.kTamer.strName));
    NotifySlot(NOTIFY_JOINED, kData.nSlot);
    RouteName(ROUTER_JOINED, kData.kTamer.strName);
    RefreshLabels();
    RecheckTarget();
}

void CPartyContents::OnMemberLeft(void* pPayload)
{
    // The slot is a single byte in this event and in the expelled one, while OnMemberRemoved and
    // OnNewLeader read 32 bits; the read width must match the event.
    if (pPayload != nullptr)
        RemoveMemberBySlot(*static_cast<const uint8_t*>(pPayload), false);
}

void CPartyContents::OnMemberExpelled(void* pPayload)
{
    if (pPayload != nullptr)
        RemoveMemberBySlot(*static_cast<const uint8_t*>(pPayload), true);
}

// Handles leaving and expulsion alike. The player's own slot ends the whole party locally, while
// another slot removes just that member.
void CPartyContents::RemoveMemberBySlot(int32_t nSlot, bool bExpelled)
{
    if (!IsInParty())
        return;
    if (nSlot == m_kInfo.nMySlot) {
        if (bExpelled) {
            RouteEmpty(ROUTER_EXPELLED);
            ResetParty();
            PrintMessageByCode(kMsgExpelled);
        } else {
            ResetParty();
            PrintMessageByCode(kMsgPartyEnded);
            RouteEmpty(ROUTER_LEFT);
        }
        RefreshLabels();
        return;
    }
    // The name is copied before the erase because the message and the router event still need it.
    // An empty name also stands for a slot without a member.
    const std::wstring strName = GetMemberName(nSlot);
    if (strName.empty() || !EraseMember(nSlot))
        return;
    NotifySlot(bExpelled ? NOTIFY_EXPELLED : NOTIFY_LEFT, nSlot);
    // -1 means no targeted member. If the old slot stayed here, a later CheckTarget would send
    // NOTIFY_UNTARGETED for a member who is gone.
    if (nSlot == m_nTargetedSlot)
        m_nTargetedSlot = -1;
    PrintMessageByCode(bExpelled ? kMsgMemberExpelled : kMsgMemberLeft, Arg(strName));
    RouteName(bExpelled ? ROUTER_EXPELLED : ROUTER_LEFT, strName);
    // The list holds the other members, so once it is empty the player is alone and the party is
    // reset.
    if (m_kInfo.kMembers.empty())
        ResetParty();
    RefreshLabels();
}

void CPartyContents::OnMemberRemoved(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto nSlot = static_cast<int32_t>(static_cast<const uint32_t*>(pPayload)[0]);
    const std::wstring strName = GetMemberName(nSlot);
    if (strName.empty() || !EraseMember(nSlot))
        return;
    NotifySlot(NOTIFY_LEFT, nSlot);
    PrintMessageByCode(kMsgMemberRemoved, Arg(strName));
    if (m_kInfo.kMembers.empty())
        ResetParty();
}

void CPartyContents::OnNewLeader(void* pPayload)
{
    if (pPayload != nullptr)
        SetLeader(static_cast<int32_t>(*static_cast<const uint32_t*>(pPayload)));
}

void CPartyContents::OnLootRule(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kRule = *static_cast<const net::sPARTY_RULE*>(pPayload);
    SetLootRule(static_cast<uint8_t>(kRule.nRule), kRule.nValue1, kRule.nValue2);
    NotifyEmpty(NOTIFY_LOOT_RULE);
}

void CPartyContents::OnMemberPlace(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kPlace = *static_cast<const net::sPARTY_MEMBER_STATS*>(pPayload);
    sPARTY_MEMBER* pMember = FindMemberBySlot(kPlace.nKey);
    if (pMember == nullptr)
        return;
    pMember->nMapID = static_cast<int32_t>(kPlace.nValue1);
    pMember->nChannel = static_cast<int32_t>(kPlace.nValue2);
    // Both object ids are replaced along with the map and channel, so that lookups by object id
    // follow the member to the new place.
    pMember->kTamer.nObjectID = kPlace.nValue3;
    pMember->kPartner.nObjectID = kPlace.nValue4;
    NotifySlot(NOTIFY_PLACE, kPlace.nKey);
    RouteSlot(ROUTER_PLACE, kPlace.nKey);
    RefreshLabels();
}

void CPartyContents::OnMemberValues(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kValues = *static_cast<const net::sPARTY_MEMBER_VALUES*>(pPayload);
    sPARTY_MEMBER* pMember = FindMemberBySlot(kValues.nKey);
    if (pMember == nullptr)
        return;
    SetCharType(pMember->kPartner, kValues.nValue, true);
    pMember->kTamer.nLevel = static_cast<int16_t>(kValues.nValue9);
    pMember->kPartner.nLevel = static_cast<int16_t>(kValues.nValue10);
    // Eight 16-bit halves make four words, the tamer's pair first and then the partner's. With
    // a[0] = 500 and a[1] = 1000, the tamer's HP word becomes 65536500.
    const auto& a = kValues.aValue;
    pMember->kTamer.nHPWord = Word(a[0], a[1]);
    pMember->kTamer.nDSWord = Word(a[2], a[3]);
    pMember->kPartner.nHPWord = Word(a[4], a[5]);
    pMember->kPartner.nDSWord = Word(a[6], a[7]);
    NotifySlot(NOTIFY_VALUES, kValues.nKey);
    RouteSlot(ROUTER_VALUES, kValues.nKey);
    RefreshLabels();
}

void CPartyContents::OnMemberPartner(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kPartner = *static_cast<const net::sPARTY_MEMBER_NAME*>(pPayload);
    sPARTY_MEMBER* pMember = FindMemberBySlot(kPartner.nKey);
    if (pMember == nullptr)
        return;
    SetCharType(pMember->kPartner, kPartner.nValue, true);
    pMember->kPartner.strName = kPartner.strName;
    // Only the partner's four halves come with this event, so the tamer's words and both levels
    // keep their values.
    pMember->kPartner.nHPWord = Word(kPartner.aValue[0], kPartner.aValue[1]);
    pMember->kPartner.nDSWord = Word(kPartner.aValue[2], kPartner.aValue[3]);
    NotifySlot(NOTIFY_PARTNER, kPartner.nKey);
    RouteSlot(ROUTER_PARTNER, kPartner.nKey);
}

void CPartyContents::OnMemberPosition(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kWords = *static_cast<const net::sPARTY_MEMBER_WORDS*>(pPayload);
    sPARTY_MEMBER* pMember = FindMemberBySlot(kWords.nKey);
    if (pMember == nullptr)
        return;
    // Each 64-bit value packs X in its low half and Y in its high half. The step through uint32_t
    // cuts out one half and the cast to int32_t restores its sign: 0xFFFFFFFF00000064 gives X =
    // 100 and Y = -1.
    pMember->nTamerX = static_cast<int32_t>(static_cast<uint32_t>(kWords.nFirst));
    pMember->nTamerY = static_cast<int32_t>(static_cast<uint32_t>(kWords.nFirst >> 32));
    pMember->nPartnerX = static_cast<int32_t>(static_cast<uint32_t>(kWords.nSecond));
    pMember->nPartnerY = static_cast<int32_t>(static_cast<uint32_t>(kWords.nSecond >> 32));
}

// --- the loot rule pop-up ---

void CPartyContents::OnRuleWindow(void*)
{
    if (g_pGameIF == nullptr)
        return;
    // The rule list and the grade list share one window, so whichever is showing is closed before
    // the wanted one opens.
    g_pGameIF->CloseWindow(kRuleWindow, 0, false);
    g_pGameIF->OpenWindow(kRuleWindow, 0, kRuleList, true);
}

void CPartyContents::OnGradeWindow(void*)
{
    if (g_pGameIF == nullptr)
        return;
    g_pGameIF->CloseWindow(kRuleWindow, 0, false);
    g_pGameIF->OpenWindow(kRuleWindow, 0, kGradeList, true);
}

// --- queries ---

void CPartyContents::OnPartyIdQuery(void* pPayload)
{
    // Queries are answered by writing into the sender's own payload, which must therefore be
    // writable and of the type the handler casts to.
    if (pPayload != nullptr)
        *static_cast<uint32_t*>(pPayload) = m_kInfo.nPartyID;
}

void CPartyContents::OnNameQuery(void* pPayload)
{
    // Outside a party the query is left untouched, so the sender's initial name stands.
    if (pPayload == nullptr || !IsInParty())
        return;
    auto& kQuery = *static_cast<sPARTY_NAME_QUERY*>(pPayload);
    kQuery.strName = GetMemberName(kQuery.nMember);
}

void CPartyContents::OnLootQuery(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    auto& kQuery = *static_cast<sPARTY_LOOT_QUERY*>(pPayload);
    kQuery.nRule = m_kInfo.nLootRule;
    kQuery.nRandom = m_kInfo.nRandom;
    kQuery.nRarity = m_kInfo.nGradeRule;
}

void CPartyContents::OnTamerQuery(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    auto& kQuery = *static_cast<cCharLabel::sPARTY_QUERY*>(pPayload);
    kQuery.bPartyMember = IsMemberTamer(kQuery.nObjectID);
}

void CPartyContents::OnPartnerQuery(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    auto& kQuery = *static_cast<CPelko::sNAME_COLOR_QUERY*>(pPayload);
    // Written for members and others alike, so the result never depends on what the sender had put
    // there.
    kQuery.nResult = IsMemberPartner(kQuery.nObjectID) ? 1 : 0;
}

// --- the target ---

void CPartyContents::OnTargetSet(void* pPayload)
{
    if (pPayload != nullptr)
        CheckTarget(*static_cast<const uint32_t*>(pPayload));
}

void CPartyContents::OnTargetReleased(void* pPayload)
{
    if (pPayload == nullptr || !IsInParty())
        return;
    const sPARTY_MEMBER* pMember = FindMemberByObjectId(*static_cast<const uint32_t*>(pPayload));
    if (pMember == nullptr)
        return;
    // As the world marks have always had it: the released member is remembered as the targeted one.
    m_nTargetedSlot = pMember->nSlot;
    NotifySlot32(NOTIFY_UNTARGETED, pMember->nSlot);
}

// Compares a newly targeted object with the members. Moving from member 1 to member 2 sends just
// NOTIFY_TARGETED for 2; moving from member 2 to a stranger sends NOTIFY_UNTARGETED for 2.
void CPartyContents::CheckTarget(uint32_t nObjectID)
{
    if (!IsInParty())
        return;
    if (const sPARTY_MEMBER* pMember = FindMemberByObjectId(nObjectID)) {
        m_nTargetedSlot = pMember->nSlot;
        NotifySlot32(NOTIFY_TARGETED, pMember->nSlot);
        return;
    }
    if (m_nTargetedSlot == -1)
        return;
    // The old slot is kept for the notification, while the field is cleared first so that
    // listeners already find no targeted member.
    const int32_t nOld = m_nTargetedSlot;
    m_nTargetedSlot = -1;
    NotifySlot32(NOTIFY_UNTARGETED, nOld);
}

void CPartyContents::RecheckTarget()
{
    // With no target in the world, the remembered slot stays as it is.
    if (CsC_AvObject* pTarget = GetWorldHost().GetTarget())
        CheckTarget(static_cast<uint32_t>(pTarget->GetID()));
}
