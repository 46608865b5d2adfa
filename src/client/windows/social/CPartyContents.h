#pragma once
// The player's party (content 31): the party's identity, the player's own slot, the leader, the loot
// rule and the other members (up to three) with their tamers and partner creatures, plus the invitations
// the player sent in the last ten seconds and the name of the last player who invited the player. The
// protocol hands the server's party messages over as game events (170-195, the loot roll 196), the party
// menus, the message boxes and the chat fire the player's requests (173, 174, 176, 177, 181, 184, 186,
// 197, 198) and the world and the menus ask it through the query events 199-203; it follows the target
// (224, 225). It tells its windows (party window 16, loot windows 18 and 19, loot rule pop-up 107) by
// notification and the other contents through the registry's router. AdaptPartySystem is its read view.
// One instance, made by the contents registry; main thread only.
//
// Files: CPartyContents.cpp (state, membership, leadership, loot rule, per-frame checks, queries),
// CPartyContents_events.cpp (the server's party events and the query events),
// CPartyContents_requests.cpp (invitations, the member actions, loot rule requests),
// CPartyContents_results.cpp (experience share and loot roll).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/AdaptBattleSystem.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/PartyRecords.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPartyContents : public IUIContentSubject<CPartyContents>, public IPartyQuery
{
public:
    static constexpr int kContentsID = CONTENTS_PARTY;
    static constexpr int kMaxOtherMembers = 3;
    static constexpr float kInviteBlockSeconds = 10.0f;

    using sPARTY_INFO = party::sPARTY_INFO;
    using sPARTY_MEMBER = party::sPARTY_MEMBER;
    using sPARTY_CHAR = party::sPARTY_CHAR;

    // One character of a member as the server describes it.
    struct sCHAR_DATA
    {
        uint16_t nObjectID = 0;
        uint32_t nTypeID = 0;
        int16_t nLevel = 0;
        std::wstring strName;
        uint32_t nHPWord = 0;
        uint32_t nDSWord = 0;
    };
    // One member as the server describes it (a member joined, and the member lists of 170 and 171).
    struct sPARTY_MEMBER_DATA
    {
        uint8_t nSlot = 0;
        int32_t nMapID = 0;
        int32_t nChannel = 0;
        sCHAR_DATA kTamer;
        sCHAR_DATA kPartner;
    };
    // The whole party as the server describes it (events 170 and 171).
    struct sPARTY_DATA
    {
        uint32_t nPartyID = 0;
        int32_t nMySlot = 0;
        int32_t nLeaderSlot = 0;
        uint8_t nLootRule = 0;
        uint8_t nRandom = 0;
        uint8_t nGradeRule = 0;
        std::vector<sPARTY_MEMBER_DATA> kMembers;
    };
    // The head of notifications 10 and 11 (the loot windows read it, then the item name).
    struct sLOOT_INFO
    {
        int32_t nCount = 1;
        int32_t nItemID = 0;
        int32_t nIconKind = 0;  // the item's icon code / 1000
        int32_t nIconIndex = 0; // the item's icon code % 1000
        int32_t nSlot = 0;      // who got the item (the player's own slot for notification 11)
        int32_t nRoll = 0;      // that member's roll; 0 when it rolled nothing
        float fRed = 0.0f;
        float fGreen = 0.0f;
        float fBlue = 0.0f;
        int32_t nLootRule = 0;
        int32_t nRandom = 0;
        int32_t nGradeRule = 0;
    };
    static_assert(sizeof(sLOOT_INFO) == 48);

    // The game events it answers, in the order it subscribes to them.
    enum eEVENT : int {
        EVENT_PARTY_SYNC = 170,     // sPARTY_INFO (the protocol's): the party block of the map entry
        EVENT_PARTY_JOINED = 171,   // net::sPARTY_WHOLE
        EVENT_INVITE_NAME = 173,    // std::wstring
        EVENT_INVITE_TARGET = 174,  // int32_t: an object id
        EVENT_LEAVE = 181,          // none
        EVENT_MEMBER_LEFT = 182,    // uint8_t slot
        EVENT_PARTY_CREATED = 178,  // uint32_t[2]: the party id, a value not read
        EVENT_INVITED = 175,        // std::wstring: the inviter
        EVENT_INVITE_ACCEPT = 176,  // none
        EVENT_INVITE_REFUSE = 177,  // none
        EVENT_MEMBER_JOINED = 179,  // sPARTY_MEMBER (the protocol's)
        EVENT_INVITE_ANSWER = 172,  // net::sGUILD_VALUE_NAME {result, name}
        EVENT_MEMBER_PLACE = 189,   // net::sPARTY_MEMBER_STATS {slot, map, channel, tamer id, partner id}
        EVENT_MEMBER_VALUES = 190,  // net::sPARTY_MEMBER_VALUES {slot, partner type, 8 gauge halves, levels}
        EVENT_MEMBER_PARTNER = 191, // net::sPARTY_MEMBER_NAME {slot, partner type, name, 4 gauge halves}
        EVENT_MEMBER_REMOVED = 192, // uint32_t[2]: the slot, 0
        EVENT_IGNORED = 193,        // not read
        EVENT_MEMBER_POSITION = 194, // net::sPARTY_MEMBER_WORDS {slot, tamer x|y, partner x|y}
        EVENT_EXP_SHARE = 195,      // net::sPARTY_WORDS
        EVENT_LOOT_RULE = 188,      // net::sPARTY_RULE {rule, random, grade}
        EVENT_MEMBER_EXPELLED = 183, // uint8_t slot
        EVENT_EXPEL = 184,          // int32_t slot
        EVENT_NEW_LEADER = 185,     // uint32_t slot
        EVENT_HAND_OVER = 186,      // int32_t slot
        EVENT_LOOT_ROLL = 196,      // net::sITEM_LETTER {winner, item word, rolls (roll, name)}
        EVENT_NAME_QUERY = 200,     // sPARTY_NAME_QUERY
        EVENT_RULE_WINDOW = 197,    // none
        EVENT_GRADE_WINDOW = 198,   // none
        EVENT_LOOT_QUERY = 201,     // sPARTY_LOOT_QUERY
        EVENT_TAMER_QUERY = 202,    // cCharLabel::sPARTY_QUERY
        EVENT_PARTNER_QUERY = 203,  // CPelko::sNAME_COLOR_QUERY
        EVENT_TARGET_SET = 224,     // uint32_t: the new target's object id
        EVENT_TARGET_RELEASED = 225, // uint32_t: the released target's object id
        EVENT_PARTY_ID_QUERY = 199, // uint32_t
    };
    // The notifications its windows observe.
    enum eNOTIFY : int {
        NOTIFY_LOOT_RULE = 1,       // none
        NOTIFY_LEADER = 2,          // none
        NOTIFY_JOINED = 3,          // uint8 slot
        NOTIFY_VALUES = 4,          // uint8 slot
        NOTIFY_PLACE = 5,           // uint8 slot
        NOTIFY_PARTNER = 6,         // uint8 slot
        NOTIFY_EXPELLED = 7,        // uint8 slot
        NOTIFY_LEFT = 8,            // uint8 slot
        NOTIFY_MEMBER_LOOT = 10,    // sLOOT_INFO, item name
        NOTIFY_MY_LOOT = 11,        // sLOOT_INFO, item name
        NOTIFY_TARGETED = 12,       // int32 slot
        NOTIFY_UNTARGETED = 13,     // int32 slot
        NOTIFY_OUT_OF_SIGHT = 14,   // int32 slot, uint8 flag
        NOTIFY_REBUILT = 15,        // none
    };
    // The broadcasts to the other contents (g_pContentsRouter).
    enum eROUTER : int {
        ROUTER_PARTNER = 1,   // uint8 slot
        ROUTER_PLACE = 2,     // uint8 slot
        ROUTER_VALUES = 3,    // uint8 slot; without data: a party was joined or formed
        ROUTER_LEFT = 4,      // tamer name; without data: the player left or the party ended
        ROUTER_EXPELLED = 5,  // tamer name; without data: the player was expelled
        ROUTER_JOINED = 6,    // tamer name
        ROUTER_SIGHT = 7,     // tamer name, uint8 out-of-sight flag
    };
    // Windows.
    static constexpr int kPartyWindows[] = {WT_PARTY, WT_PARTY_ITEM_LOOT, WT_MY_ITEM_LOOT};
    static constexpr int kRuleWindow = WT_DIVISION;
    static constexpr int kTamerWindow = WT_TAMER_WINDOW;
    static constexpr int kTradeWindow = WT_TRADE;
    static constexpr int kGotchaWindow = WT_GOTCHA;
    // The loot rule pop-up's lists (its open value).
    static constexpr int kRuleList = 0;
    static constexpr int kGradeList = 1;

    // Messages.
    static constexpr int kMsgMemberJoined = 30070;
    static constexpr int kMsgMemberLeft = 30072;
    static constexpr int kMsgNewLeader = 30074;
    static constexpr int kMsgPartyEnded = 30076;
    static constexpr int kMsgMemberExpelled = 30079;
    static constexpr int kMsgExpelled = 30080;
    static constexpr int kMsgMemberRemoved = 30082;
    static constexpr int kMsgLootRule = 30083;
    static constexpr int kMsgPartyFormed = 30085;
    static constexpr int kMsgLeader = 30088;
    static constexpr int kMsgBadName = 11101;
    static constexpr int kMsgBusy = 30024;
    static constexpr int kMsgNotLeader = 30060;
    static constexpr int kMsgPartyFull = 30061;
    static constexpr int kMsgNoTarget = 30063;
    static constexpr int kMsgNotTamer = 30064;
    static constexpr int kMsgInvited = 30065;
    static constexpr int kMsgAnswerCannot = 30066;
    static constexpr int kMsgAnswerMinus2 = 30067;
    static constexpr int kMsgAnswerRefused = 30068;
    static constexpr int kMsgAnswerZero = 30069;
    static constexpr int kMsgNoParty = 30078;
    static constexpr int kMsgExp = 30090;
    static constexpr int kMsgExpBonus = 30091;
    static constexpr int kMsgInviteSent = 30092;
    static constexpr int kMsgTutorial = 30412;
    static constexpr int kMsgPlayMode = 30455;
    static constexpr int kMsgBattleRegistered = 30464;

    // Answers of packet 2302.
    static constexpr int32_t kAnswerAccept = 1;
    static constexpr int32_t kAnswerRefuse = -1;
    static constexpr int32_t kAnswerCannot = -3;

    // The chat line of an invitation (event 35) and the notice lines of a loot roll (event 36).
    static constexpr int kChatEvent = 35;
    static constexpr int kNoticeEvent = 36;
    static constexpr int32_t kInviteLineCode = 3334;

    static constexpr const char* kJoinSound = "System\\System_quest_01.wav";

    CPartyContents();           // subscribes to its 34 events
    ~CPartyContents() override; // removes its subscriptions, gives the portraits back

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // Binds the tutorial (36) and the battle (30) read views; true.
    bool ConnectContents(ContentsSystem* pRegistry) override;
    // Counts the sent invitations down and follows the members' visibility.
    void Update(float fFrameTime) override;
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    // Leaving the in-game screen (and shutdown) forgets the party. Entering keeps it: the map-entry
    // message delivers the party (170) before the in-game screen is entered, and a party left behind
    // was already forgotten when the screen was left.
    void OnGameLeave() override { ResetParty(); }

    // --- IPartyQuery ---
    bool IsInParty() const override { return m_kInfo.IsInParty(); }
    bool IsPartyLeader(int32_t nSlot) const override { return m_kInfo.nLeaderSlot == nSlot; }
    const sPARTY_MEMBER_INFO* GetMemberInfo(int32_t nSlot) const override;
    bool IsMemberTamer(uint32_t nObjectID) const override;
    bool IsMemberPartner(uint32_t nObjectID) const override;
    bool HasSentInvitations() const override { return !m_kSentInvitations.empty(); }
    bool IsLeader() const override;
    const sPARTY_MEMBER* GetMember(int32_t nSlot) const override { return FindMemberBySlot(nSlot); }
    const sPARTY_INFO& GetPartyInfo() const override { return m_kInfo; }

    // --- the model's state ---
    // Forgets the party: no party, no members, the windows closed, the leader mark hidden, labels redrawn.
    void ResetParty();
    void OpenPartyWindows();
    void ClosePartyWindows();
    int32_t GetLeaderSlot() const { return IsInParty() ? m_kInfo.nLeaderSlot : sPARTY_INFO::kNoLeader; }
    const sPARTY_MEMBER* FindMemberBySlot(int32_t nSlot) const;
    sPARTY_MEMBER* FindMemberBySlot(int32_t nSlot);
    const sPARTY_MEMBER* FindMemberByObjectId(uint32_t nObjectID) const;
    // The member's tamer name; empty for a slot without member.
    std::wstring GetMemberName(int32_t nSlot) const;
    // -1 outside a party; the own slot for the player's tamer name; else the first member of the name or -1.
    int32_t GetSlotByName(const std::wstring& strName) const;
    // In a party with the player's tamer: the player's name and slot in the record; true.
    bool MakeOwnMemberRecord(sPARTY_MEMBER& kRecord) const;
    bool IsInBattleMode() const { return m_kBattle.IsBattleMode(); }
    int32_t GetTargetedSlot() const { return m_nTargetedSlot; }
    const std::wstring& GetInviterName() const { return m_strInviter; }
    const std::map<std::wstring, float>& GetSentInvitations() const { return m_kSentInvitations; }

    // Stores the rule (a grade 0 counts as 1) and shows it with 30083; nothing when it is the stored one.
    void SetLootRule(uint8_t nRule, uint8_t nRandom, uint8_t nGrade);
    // A new leader slot: the own slot shows 30088 and the leader mark, a member's 30074 with its name.
    void SetLeader(int32_t nSlot);
    // Adds the member or updates the one in its slot; false (nothing changed) for the player's own slot.
    bool AddOrUpdateMember(const sPARTY_MEMBER_DATA& kData);

    // --- the player's requests ---
    void RequestLootRule(int32_t nRule, int32_t nRandom, int32_t nGrade);
    void RequestGradeRule(int32_t nGrade);
    void InviteByName(const std::wstring& strName);
    bool CanReceiveInvitation() const;

private:
    // --- the server's events (CPartyContents_events.cpp) ---
    void OnPartySync(void* pPayload);
    void OnPartyJoined(void* pPayload);
    void OnPartyCreated(void* pPayload);
    void OnMemberJoined(void* pPayload);
    void OnMemberLeft(void* pPayload);
    void OnMemberExpelled(void* pPayload);
    void OnNewLeader(void* pPayload);
    void OnLootRule(void* pPayload);
    void OnMemberPlace(void* pPayload);
    void OnMemberValues(void* pPayload);
    void OnMemberPartner(void* pPayload);
    void OnMemberRemoved(void* pPayload);
    void OnIgnored(void*) {}
    void OnMemberPosition(void* pPayload);
    void OnRuleWindow(void* pPayload);
    void OnGradeWindow(void* pPayload);
    void OnPartyIdQuery(void* pPayload);
    void OnNameQuery(void* pPayload);
    void OnLootQuery(void* pPayload);
    void OnTamerQuery(void* pPayload);
    void OnPartnerQuery(void* pPayload);
    void OnTargetSet(void* pPayload);
    void OnTargetReleased(void* pPayload);
    // --- the player's requests (CPartyContents_requests.cpp) ---
    void OnInviteAnswer(void* pPayload);
    void OnInviteName(void* pPayload);
    void OnInviteTarget(void* pPayload);
    void OnInvited(void* pPayload);
    void OnInviteAccept(void* pPayload);
    void OnInviteRefuse(void* pPayload);
    void OnLeave(void* pPayload);
    void OnExpel(void* pPayload);
    void OnHandOver(void* pPayload);
    void AnswerInvitation(int32_t nAnswer);
    // --- results (CPartyContents_results.cpp) ---
    void OnExpShare(void* pPayload);
    void OnLootRoll(void* pPayload);

    // A party joined or restored (171, and 170 from no party): members, leader, rule, windows, messages.
    void JoinParty(const sPARTY_DATA& kData);
    // The rebuild of 170 while in a party on both sides.
    void ResyncParty(const sPARTY_DATA& kData);
    // Events 182 (bExpelled false) and 183.
    void RemoveMemberBySlot(int32_t nSlot, bool bExpelled);
    // Takes the member out of the list and frees it; false when no member has the slot.
    bool EraseMember(int32_t nSlot);
    void FreeMembers();
    // Sets a character's type: the partner's model id from the creature table, the portrait exchanged.
    static void SetCharType(sPARTY_CHAR& kChar, uint32_t nTypeID, bool bPartner);
    static void ReleasePortrait(sPARTY_CHAR& kChar);
    static void SetCharData(sPARTY_CHAR& kChar, const sCHAR_DATA& kData, bool bPartner);
    // Event 224's logic for an object id.
    void CheckTarget(uint32_t nObjectID);
    void RecheckTarget();
    void NotifyEmpty(int nNotifyID);
    void NotifySlot(int nNotifyID, int32_t nSlot);       // 8-bit slot
    void NotifySlot32(int nNotifyID, int32_t nSlot);     // 32-bit slot
    static void RouteEmpty(int nRouterID);
    static void RouteSlot(int nRouterID, int32_t nSlot);
    static void RouteName(int nRouterID, const std::wstring& strName);
    static void RefreshLabels();
    static void ShowLeaderMark(bool bShow);
    static std::wstring OwnTamerName();

    std::wstring m_strInviter;
    std::map<std::wstring, float> m_kSentInvitations; // name -> seconds left
    sPARTY_INFO m_kInfo;
    int32_t m_nTargetedSlot = -1;
    AdaptBattleSystem m_kBattle;
    AdaptTutorialQuest m_kTutorial;
    mutable std::map<int32_t, sPARTY_MEMBER_INFO> m_kMemberInfo; // GetMemberInfo's answers by slot
};
