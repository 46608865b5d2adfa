// The adapters through which code below the windows asks the trade, consignment-store, community,
// party and battle contents: unbound they answer "no"; bound they pass the content's answer on; they
// bind only the content of their own identity that answers their question.
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/AdaptBattleSystem.h"
#include "client/shell/contents/AdaptCommunityContesnt.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/AdaptTradeContents.h"
#include "client/shell/contents/AdaptUnionStore.h"

#include <gtest/gtest.h>

namespace {

// A content of an identity that does nothing.
class QuietContent : public IUIContentBase
{
public:
    explicit QuietContent(int nID) : m_nID(nID) {}
    int GetContentsID() const override { return m_nID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem* /*pRegistry*/) override { return true; }
    void Update(float /*fFrameTime*/) override {}
    void OnRouterEvent(const int& /*nRouterID*/) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

private:
    int m_nID;
};

// One that answers every question of the three adapters with bAnswer.
class AnsweringContent final : public QuietContent, public ITradeQuery, public IUnionStoreQuery, public ICommunityQuery
{
public:
    using QuietContent::QuietContent;
    bool IsTrading() const override { return bAnswer; }
    bool HasShop() const override { return bAnswer; }
    bool IsGuildMember() const override { return bAnswer; }

    bool bAnswer = false;
};

// Takes the question as a member pointer, so one body serves adapters whose questions have
// different names. The refusals come first and the accepted content last, because nothing here
// unbinds an adapter again.
template <class TAdapter> void CheckAdapter(int nOwnID, bool (TAdapter::*pfnAsk)() const)
{
    TAdapter kAdapter;
    EXPECT_FALSE((kAdapter.*pfnAsk)()) << "unbound: no";

    // This content can answer the question and differs from the right one only in its identity, so
    // the refusal must come from the id.
    AnsweringContent kOther(nOwnID + 1);
    EXPECT_FALSE(kAdapter.SetContents(&kOther)) << "another identity";
    // The reverse case: the identity is right, but the class implements no query interface, so a
    // matching id alone does not bind.
    QuietContent kSilent(nOwnID);
    EXPECT_FALSE(kAdapter.SetContents(&kSilent)) << "no answer to the question";
    EXPECT_FALSE(kAdapter.SetContents(nullptr));

    AnsweringContent kOwn(nOwnID);
    ASSERT_TRUE(kAdapter.SetContents(&kOwn));
    // The first no comes from the bound content, whose bAnswer starts false. Flipping the flag
    // after binding and getting a yes shows that the adapter asks at each call and does not keep
    // an answer from the time of binding.
    EXPECT_FALSE((kAdapter.*pfnAsk)());
    kOwn.bAnswer = true;
    EXPECT_TRUE((kAdapter.*pfnAsk)());
}

TEST(ContentsAdapters, TradeAsksContent22)
{
    CheckAdapter<AdaptTradeContents>(CONTENTS_TRADE, &AdaptTradeContents::IsTrading);
}

TEST(ContentsAdapters, UnionStoreAsksContent27)
{
    CheckAdapter<AdaptUnionStore>(CONTENTS_UNION_STORE, &AdaptUnionStore::HasShop);
}

TEST(ContentsAdapters, CommunityAsksContent33)
{
    CheckAdapter<AdaptCommunityContesnt>(CONTENTS_COMMUNITY, &AdaptCommunityContesnt::IsGuildMember);
}

// The party content: one member, key 4, who leads.
class PartyContent final : public QuietContent, public IPartyQuery
{
public:
    PartyContent() : QuietContent(CONTENTS_PARTY)
    {
        kMember.strTamerName = L"Rin";
        // Differs from 0, the party id an unbound adapter reports, so the two records cannot be
        // taken for each other.
        kPartyInfo.nPartyID = 7;
        kPartyMember.nSlot = 4;
    }
    bool IsInParty() const override { return true; }
    bool IsPartyLeader(int32_t nMemberKey) const override { return nMemberKey == 4; }
    const sPARTY_MEMBER_INFO* GetMemberInfo(int32_t nMemberKey) const override
    {
        // Hands out the address of its own record, valid as long as this content lives; any other
        // key gets null.
        return nMemberKey == 4 ? &kMember : nullptr;
    }
    // The tamer is 40 and the partner 41, so an adapter that mixed up the two questions would
    // fail: 41 must be no tamer and 40 no partner.
    bool IsMemberTamer(uint32_t nTamerUID) const override { return nTamerUID == 40; }
    bool IsMemberPartner(uint32_t nPartnerUID) const override { return nPartnerUID == 41; }
    bool HasSentInvitations() const override { return true; }
    bool IsLeader() const override { return true; }
    const party::sPARTY_MEMBER* GetMember(int32_t nSlot) const override
    {
        return nSlot == 4 ? &kPartyMember : nullptr;
    }
    const party::sPARTY_INFO& GetPartyInfo() const override { return kPartyInfo; }
    party::sPARTY_INFO kPartyInfo;
    party::sPARTY_MEMBER kPartyMember;
    sPARTY_MEMBER_INFO kMember;
};

TEST(ContentsAdapters, PartyAsksContent31)
{
    // Every question is asked before binding with the same arguments that get a yes or a record
    // afterwards, so the binding alone makes the difference.
    AdaptPartySystem kAdapter;
    EXPECT_FALSE(kAdapter.IsInParty());
    EXPECT_FALSE(kAdapter.IsPartyLeader(4));
    EXPECT_EQ(kAdapter.GetMemberInfo(4), nullptr);
    EXPECT_FALSE(kAdapter.IsMemberTamer(40));
    EXPECT_FALSE(kAdapter.IsMemberPartner(41));
    EXPECT_FALSE(kAdapter.HasSentInvitations());
    EXPECT_FALSE(kAdapter.IsLeader());
    EXPECT_EQ(kAdapter.GetMember(4), nullptr);
    // This getter returns a reference and cannot answer null, so an unbound adapter needs a record
    // of its own to refer to.
    EXPECT_EQ(kAdapter.GetPartyInfo().nPartyID, 0u) << "unbound: the record of no party";
    // It has the party's identity and answers the trade, store and community questions, but it is
    // no IPartyQuery.
    AnsweringContent kOther(CONTENTS_PARTY);
    EXPECT_FALSE(kAdapter.SetContents(&kOther)) << "no answer to the party's questions";

    PartyContent kParty;
    ASSERT_TRUE(kAdapter.SetContents(&kParty));
    EXPECT_TRUE(kAdapter.IsInParty());
    EXPECT_TRUE(kAdapter.IsPartyLeader(4));
    // Key 5 belongs to nobody. The no shows that the key reaches the content, where a fixed yes
    // from the adapter would pass the check for key 4.
    EXPECT_FALSE(kAdapter.IsPartyLeader(5));
    ASSERT_NE(kAdapter.GetMemberInfo(4), nullptr);
    EXPECT_EQ(kAdapter.GetMemberInfo(4)->strTamerName, L"Rin");
    EXPECT_EQ(kAdapter.GetMemberInfo(5), nullptr);
    EXPECT_TRUE(kAdapter.IsMemberTamer(40));
    EXPECT_FALSE(kAdapter.IsMemberTamer(41));
    EXPECT_TRUE(kAdapter.IsMemberPartner(41));
    EXPECT_FALSE(kAdapter.IsMemberPartner(40));
    EXPECT_TRUE(kAdapter.HasSentInvitations());
    EXPECT_TRUE(kAdapter.IsLeader());
    // Compares addresses, not values: the adapter must hand on the content's own record, and a
    // copy with equal fields would fail.
    EXPECT_EQ(kAdapter.GetMember(4), &kParty.kPartyMember);
    EXPECT_EQ(kAdapter.GetMember(5), nullptr);
    EXPECT_EQ(&kAdapter.GetPartyInfo(), &kParty.kPartyInfo);
}

} // namespace

namespace {

// Answers no to both yes-or-no questions, so a yes from IsBattleMode below cannot stem from
// IsBattlePlaying or IsRegistered.
class BattleContent final : public QuietContent, public IBattleSystemQuery
{
public:
    BattleContent() : QuietContent(CONTENTS_BATTLE_SYSTEM) {}
    bool IsBattlePlaying() const override { return false; }
    sBATTLE_SETUP GetBattleSetup() const override { return {}; }
    bool IsRegistered() const override { return false; }
};

} // namespace

TEST(ContentsAdapters, BattleModeNeedsTheBoundBattleContentAndPlayModeTwo)
{
    // The play mode is a global that outlives this test, so its value is put back at the end for
    // the tests that run after it.
    const int32_t nSavedMode = g_nPlayMode;
    AdaptBattleSystem kAdapter;
    // Set before the first question, so that only the missing content can be the cause of the no.
    g_nPlayMode = 2;
    EXPECT_FALSE(kAdapter.IsBattleMode()) << "unbound";
    BattleContent kBattle;
    ASSERT_TRUE(kAdapter.SetContents(&kBattle));
    EXPECT_TRUE(kAdapter.IsBattleMode());
    // The content stays bound while the mode changes, which shows that the mode is read at each
    // question and not once at binding.
    g_nPlayMode = 1;
    EXPECT_FALSE(kAdapter.IsBattleMode());
    g_nPlayMode = nSavedMode;
}
