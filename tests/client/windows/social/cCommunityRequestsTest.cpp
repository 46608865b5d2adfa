// The guild model's requests as the loopback server receives them: invitations in their order of
// checks, leave, disband, expel, rank changes, rank texts, the slot item check, and an invitation
// answered by the server's join message through the protocol handler.
#include "GuildTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/shell/ShellGlobals.h"
#include "client/windows/system/cCreateName.h"

#include <gtest/gtest.h>

#include <functional>

namespace test {
namespace {

// Fires guild events at the model and watches two results: the message numbers, collected by
// TakePrinted, and the packets that reached the loopback server, compared in order by ExpectNext.
// LogInAs sets the player's rank, which decides most refusals. GetServerSync holds the pending
// requests, so a test can put one there first and see whether a refusal releases it. A closing
// ExpectNothingBeforeMarker shows that the refused events before it sent no packet.
constexpr uint16_t kInvite = 2109;

// Runs one refusal per case. Each fires the invitation with one obstacle in place and expects its
// message, its text argument and no pending invitation. The set-up is undone after each case,
// because the model and the globals are shared by the whole loop.
TEST_F(GuildTest, InvitationsAreCheckedInOrderBeforeTheRequestGoesOut)
{
    struct sCASE
    {
        const char* szWhat;
        uint8_t nOwnRank;
        std::function<void()> kSetUp;
        std::wstring strName;
        std::vector<int> kPrinted;
        std::wstring strArgument; // the first argument of the last message
    };
    const sCASE kCases[] = {
        {"an NPC window", 1, [this] { Open(WT_STORE); }, L"Anna", {30024}, L""},
        {"a skill waits", 1, [this] { m_pData->GetServerSync().SimulateRequest(30, 0); }, L"Anna", {30024}, L""},
        {"a box is open", 1, [this] { m_pPrinted->nMessageBoxes = 1; }, L"Anna", {30024}, L""},
        {"rank 3", 3, [] {}, L"Dora", {30158}, L"R2"},
        {"the own name", 1, [] {}, kOwnName, {11101}, L""},
        {"play mode 2", 2, [] { g_nPlayMode = 2; }, L"Dora", {30455}, L""},
        {"invited 4 s ago", 1,
         [this] {
             // "ab" fails the name rule, so this first invitation starts the name's 10 s block
             // without sending a packet. After 4 s the block still holds, and the second
             // invitation gets 30062. TakePrinted drops the first refusal's message so that it
             // isn't counted with the case's own.
             std::wstring strName = L"ab";
             Fire(cCommunityContent::EVENT_INVITE, &strName);
             m_pModel->Update(4.0f);
             TakePrinted();
         },
         L"ab", {30062}, L""},
    };
    for (const sCASE& kCase : kCases) {
        LogInAs(kCase.nOwnRank);
        kCase.kSetUp();
        std::wstring strName = kCase.strName;
        Fire(cCommunityContent::EVENT_INVITE, &strName);
        // Read before TakePrinted, which empties the list of printed texts.
        const std::wstring strArgument = kPrintedTexts.empty() ? L"" : kPrintedTexts.back().second;
        EXPECT_EQ(TakePrinted(), kCase.kPrinted) << kCase.szWhat;
        EXPECT_EQ(strArgument, kCase.strArgument) << kCase.szWhat;
        // The "a skill waits" case leaves request 30 pending, so the check asks for the
        // invitation's own request and not for any request.
        EXPECT_FALSE(m_pData->GetServerSync().IsPending(cCommunityContent::kRequestInvite)) << kCase.szWhat;
        // Undo the case's set-up.
        if (g_pGameIF->GetWindow(WT_STORE) != nullptr)
            g_pGameIF->CloseWindow(WT_STORE);
        // Takes away the simulated request 30. Left pending, it would refuse the following cases
        // with 30024 before their own obstacle is reached.
        m_pData->GetServerSync().ResetAll();
        m_pPrinted->nMessageBoxes = 0;
        g_nPlayMode = 1;
        // 11 s is past the 10 s block on an invited name, so no name used in one case can bring
        // 30062 into the next.
        m_pModel->Update(11.0f);
    }
    m_kNet.ExpectNothingBeforeMarker();
}

// Follows the block on a name through both outcomes: a name refused by the rule and a name that
// was sent. In both, a second invitation within 10 s gives 30062 in place of the first result.
TEST_F(GuildTest, ANameFailingTheRuleIsBlockedAndAValidNameGoesOutAsARequest)
{
    LogInAs(2);
    std::wstring strShort = L"ab";
    Fire(cCommunityContent::EVENT_INVITE, &strShort);
    EXPECT_EQ(TakePrinted(), std::vector<int>{11101});
    Fire(cCommunityContent::EVENT_INVITE, &strShort);
    EXPECT_EQ(TakePrinted(), std::vector<int>{30062}) << "blocked for 10 s although it failed the rule";

    std::wstring strName = L"Anna";
    Fire(cCommunityContent::EVENT_INVITE, &strName);
    EXPECT_TRUE(TakePrinted().empty());
    EXPECT_TRUE(m_pData->GetServerSync().IsPending(cCommunityContent::kRequestInvite));
    m_kNet.ExpectNext(kInvite, Name(L"Anna"));

    // The server's answer ends the pending request, which leaves the time since the invitation as
    // the reason for the refusal that follows.
    m_pData->GetServerSync().RecvServer(cCommunityContent::kRequestInvite, 0);
    m_pModel->Update(9.9f);
    Fire(cCommunityContent::EVENT_INVITE, &strName);
    EXPECT_EQ(TakePrinted(), std::vector<int>{30062});
    // 9.9 + 0.2 = 10.1 s after the invitation was sent. It goes out again although the refused try
    // was only 0.2 s ago, so a refused try does not start the 10 s anew.
    m_pModel->Update(0.2f);
    Fire(cCommunityContent::EVENT_INVITE, &strName);
    EXPECT_TRUE(TakePrinted().empty());
    m_kNet.ExpectNext(kInvite, Name(L"Anna"));
}

// Goes through four kinds of request in one log-in history. Leaving clears the guild data, so the
// steps after it log in again with the rank they need.
TEST_F(GuildTest, LeaveDisbandExpelAndRankChangesSendTheirPackets)
{
    // Leave.
    Fire(cCommunityContent::EVENT_LEAVE);
    EXPECT_EQ(TakePrinted(), std::vector<int>{30155}) << "no guild";
    LogInAs(1);
    Fire(cCommunityContent::EVENT_LEAVE);
    EXPECT_TRUE(m_pModel->IsMember()) << "a master's leave sends nothing";
    LogInAs(3);
    Fire(cCommunityContent::EVENT_LEAVE);
    m_kNet.ExpectNext(2107, {});
    EXPECT_FALSE(m_pModel->IsMember()) << "the data go when the request is sent";

    // Disband.
    LogInAs(2);
    // Rank 2 may not disband. A packet sent here would stand as a second 2102 in front of the
    // expel packet expected below.
    Fire(cCommunityContent::EVENT_DISBAND);
    LogInAs(1);
    Fire(cCommunityContent::EVENT_DISBAND);
    m_kNet.ExpectNext(2102, {});

    // Expel.
    m_pData->GetServerSync().SimulateRequest(cCommunityContent::kRequestExpel, 0);
    std::wstring strStranger = L"Zed";
    // This event is given the name's characters, where the invitation event is given the address
    // of the wstring.
    Fire(cCommunityContent::EVENT_EXPEL, strStranger.data());
    EXPECT_EQ(TakePrinted(), std::vector<int>{30155});
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(cCommunityContent::kRequestExpel));
    std::wstring strAnna = L"Anna";
    Fire(cCommunityContent::EVENT_EXPEL, strAnna.data());
    m_kNet.ExpectNext(2106, Name(L"Anna"));

    // Rank changes.
    cCommunityContent::sRANK_REQUEST kRank{24, strAnna.c_str()};
    Fire(cCommunityContent::EVENT_RANK_CHANGE, &kRank);
    m_kNet.ExpectNext(2117, Name(L"Anna"));
    // One character over the limit of 32.
    const std::wstring strLong(33, L'a');
    kRank = {24, strLong.c_str()};
    Fire(cCommunityContent::EVENT_RANK_CHANGE, &kRank);
    EXPECT_TRUE(TakePrinted().empty()) << "a name over 32 characters is ignored";
    // As with the expel request: a name that isn't in the guild must end the pending request 25 as
    // well as print 30155.
    m_pData->GetServerSync().SimulateRequest(25, 0);
    kRank = {25, strStranger.c_str()};
    Fire(cCommunityContent::EVENT_RANK_CHANGE, &kRank);
    EXPECT_EQ(TakePrinted(), std::vector<int>{30155});
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(25));
    m_kNet.ExpectNothingBeforeMarker();
}

// Titles and descriptions share one packet, 2129, which carries the rank, its title and its
// description. The text that isn't being changed is filled in from the model, so a change of one
// depends on the other.
TEST_F(GuildTest, RankTextsAreCheckedBeforeTheyGoOut)
{
    LogInAs(1);
    struct sCASE
    {
        const char* szWhat;
        int32_t nRank;
        std::wstring strText;
        int32_t nPurpose;
        std::vector<int> kPrinted;
    };
    const sCASE kCases[] = {
        {"the current title", 3, L"R3", cCreateName::PURPOSE_RANK_NAME, {30157}},
        {"13 characters", 3, L"ABCDEFGHIJKLM", cCreateName::PURPOSE_RANK_NAME, {10024}},
        {"a comma", 3, L"a,bc", cCreateName::PURPOSE_RANK_NAME, {10024}},
        {"another purpose", 3, L"Elder", 118, {}},
    };
    for (const sCASE& kCase : kCases) {
        cCreateName::sRANK_TEXT kText{kCase.nRank, kCase.strText.c_str(), kCase.nPurpose};
        Fire(cCommunityContent::EVENT_RANK_TEXT, &kText);
        EXPECT_EQ(TakePrinted(), kCase.kPrinted) << kCase.szWhat;
    }
    m_kNet.ExpectNothingBeforeMarker();

    // A description goes out with the rank's title, which must pass the title rule ("R3" is too short).
    const std::wstring strDuty = L"Keeps watch, always!!";
    // The comma in this description would be refused in a title, which shows that the two texts
    // follow different rules.
    ASSERT_EQ(strDuty.size(), 21u);
    cCreateName::sRANK_TEXT kDuty{3, strDuty.c_str(), cCreateName::PURPOSE_RANK_DUTY};
    Fire(cCommunityContent::EVENT_RANK_TEXT, &kDuty);
    EXPECT_EQ(TakePrinted(), std::vector<int>{10024});
    // Gives rank 3 a title that passes the rule, so the same description that was refused above
    // now goes out.
    net::sGUILD_VALUE_PAIR kElders{3, L"Elders", L"keep watch"};
    Fire(cCommunityContent::EVENT_RANK_TEXTS, &kElders);
    Fire(cCommunityContent::EVENT_RANK_TEXT, &kDuty);
    EXPECT_TRUE(TakePrinted().empty());
    m_kNet.ExpectNext(2129, PayloadBuilder().U32(3).Str(L"Elders").Str(strDuty).Data());

    cCreateName::sRANK_TEXT kTitle{4, L"Elder_*+.@~ 1", cCreateName::PURPOSE_RANK_NAME};
    Fire(cCommunityContent::EVENT_RANK_TEXT, &kTitle);
    EXPECT_EQ(TakePrinted(), std::vector<int>{10024}) << "13 characters";
    cCreateName::sRANK_TEXT kShort{4, L"El *~.", cCreateName::PURPOSE_RANK_NAME};
    Fire(cCommunityContent::EVENT_RANK_TEXT, &kShort);
    // The reverse of the description's case: the title is new and "duty 4" is the description the
    // model already had.
    m_kNet.ExpectNext(2129, PayloadBuilder().U32(4).Str(L"El *~.").Str(L"duty 4").Data());

    // The text is the one just accepted for the master, so the rank alone stops it here, without a
    // message.
    LogInAs(2);
    Fire(cCommunityContent::EVENT_RANK_TEXT, &kShort);
    EXPECT_TRUE(TakePrinted().empty()) << "only the master changes rank texts";
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(GuildTest, TheSlotItemCheckPrintsEveryFailingTest)
{
    struct sCASE
    {
        const char* szWhat;
        uint8_t nOwnRank;
        int32_t nSlots;
        std::vector<int> kPrinted;
        uint8_t nRefused;
    };
    // The checks don't stop at the first failure: rank 0 prints both 30155 and 30158. For the
    // maximum of 5, the 2 extra slots plus 3 still fit, and plus 4 don't.
    const sCASE kCases[] = {
        {"rank 0", 0, 1, {30155, 30158}, 1},
        {"rank 2", 2, 1, {30158}, 1},
        {"beyond the level's maximum", 1, 4, {30200}, 1}, // 2 extra slots + 4 > 5
        {"within it", 1, 3, {}, 0},
    };
    for (const sCASE& kCase : kCases) {
        LogInAs(kCase.nOwnRank);
        // The second field is the answer: it starts at 0 and the handler sets it to 1 when it
        // refuses.
        cCommunityContent::sSLOT_CHECK kCheck{kCase.nSlots, 0};
        Fire(cCommunityContent::EVENT_SLOT_CHECK, &kCheck);
        EXPECT_EQ(TakePrinted(), kCase.kPrinted) << kCase.szWhat;
        EXPECT_EQ(kCheck.nRefused, kCase.nRefused) << kCase.szWhat;
    }
    LogInAs(2);
    cCommunityContent::sSLOT_CHECK kCheck{1, 0};
    Fire(cCommunityContent::EVENT_SLOT_CHECK, &kCheck);
    ASSERT_EQ(kPrintedTexts.size(), 1u);
    EXPECT_EQ(kPrintedTexts[0].second, L"R1") << "the title of rank 1";
}

TEST_F(GuildTest, AnInvitationGoesOutAndTheServersJoinMessageListsTheMember)
{
    LogInAs(1);
    std::wstring strName = L"Dora";
    Fire(cCommunityContent::EVENT_INVITE, &strName);
    m_kNet.ExpectNext(kInvite, Name(L"Dora"));
    // The fields arrive as rank 5, model 2, name, level 17, map 9, channel 1 and guild name. The
    // model byte 2 is stored as 80002; the other numbers are stored as they come.
    m_kNet.Deliver(2108, PayloadBuilder().U8(5).U8(2).Str(L"Dora").U8(17).U16(9).U8(1).Str(L"Wolves"));
    EXPECT_EQ(MemberNames().back(), L"Dora");
    const sGUILD_MEMBER* pDora = m_pModel->FindMember(L"Dora");
    ASSERT_NE(pDora, nullptr);
    EXPECT_EQ(pDora->nRank, 5u);
    EXPECT_EQ(pDora->nModel, 80002u);
    EXPECT_EQ(pDora->nLevel, 17u);
    EXPECT_EQ(pDora->nMap, 9u);
    EXPECT_EQ(pDora->nChannel, 1u);
    EXPECT_EQ(TakePrinted(), std::vector<int>{30127});
    // The join message itself ends the pending invitation; no RecvServer call is made here.
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(cCommunityContent::kRequestInvite));
    EXPECT_TRUE(m_pModel->GetRecentInvitations().empty()) << "the master's invitation is answered";
}

} // namespace
} // namespace test
