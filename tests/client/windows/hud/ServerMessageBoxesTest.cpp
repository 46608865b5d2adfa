// What the game server says through message boxes, as the program shows it: the protocol's handlers call
// the message-box service, the HUD's answer (installed as the windows library installs it) opens, fills
// and closes the boxes of g_MessageBoxList, and the boxes' answers send what the server asked for.
#include "client/windows/common/cMessageBox.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"

#include "support/client/ProgramMessageBoxes.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint16_t kErrorText = 1904;
constexpr uint16_t kGuildInvitation = 2109;
constexpr uint16_t kFriendSummon = 1114;

constexpr int kInvitationBox = 30126;
constexpr int kSummonAskedBox = 30548;
constexpr int kSummonAnsweredBox = 30549;
constexpr int kSummonCancelled = 30551;

// Message-table rows of the boxes the handlers print: type 1 (a box), Yes/No buttons.
const std::vector<test::MessageRow> kRows = {
    {kInvitationBox, 1, 2, L"Guild", L"Join [str]'s guild?%"},
    {kSummonAskedBox, 1, 2, L"Summon", L"[str] asks [str]%"},
    {kSummonAnsweredBox, 1, 3, L"Summon", L"[str] answers [str]%"},
    {kSummonCancelled, 3, 1, L"", L"The summon was cancelled."},
};

// A live game connection that the fixture below drives (the connection fixture's own steps).
class Connection final : public test::ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::Deliver;
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::resist;

private:
    void TestBody() override {}
};

class ServerMessageBoxes : public test::FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        cString::CreateElementPools();
        cStringParser::Create();
        m_kNet.Start();
        // The HUD's boxes in front of the connection's recording fake, as the program has them.
        test::InstallMessageBoxes();
    }
    void TearDown() override
    {
        g_MessageBoxList.CloseAll(false);
        test::RemoveMessageBoxes();
        m_kNet.Stop();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        FontTest::TearDown();
    }

    static cMessageBox* Newest() { return g_MessageBoxList.GetLastBox(); }
    static std::wstring FirstLine(const cMessageBox& kBox)
    {
        const cString* pLine = kBox.GetBody().GetString(0);
        if (pLine == nullptr)
            return L"";
        const auto* pText = dynamic_cast<const cString::sTEXT*>(pLine->FindElementByType(cString::TEXT));
        return pText != nullptr ? pText->m_kText.GetTextInfo().GetText() : L"";
    }
    // Answers the newest box the way the list settles it.
    static void Answer(bool bOk)
    {
        ASSERT_NE(Newest(), nullptr);
        Newest()->SetResult(bOk ? cMessageBox::RESULT_OK : cMessageBox::RESULT_CANCEL);
        g_MessageBoxList.CloseLastBox(0.0f);
    }

    Connection m_kNet;
    test::MessageTable m_kTable{kRows};
};

} // namespace

TEST_F(ServerMessageBoxes, TheServersErrorTextOpensAnOkBoxWithThatText)
{
    m_kNet.Deliver(kErrorText, test::PayloadBuilder().U32(7).Str(L"The server restarts soon."));

    ASSERT_EQ(g_MessageBoxList.GetCount(), 1) << "the server's text is shown";
    const cMessageBox& kBox = *Newest();
    EXPECT_EQ(FirstLine(kBox), L"The server restarts soon.");
    EXPECT_NE(kBox.GetOkButton(), nullptr) << "a box of kind 1: OK only";
    EXPECT_EQ(kBox.GetCancelButton(), nullptr);
    Answer(true);
    EXPECT_EQ(g_MessageBoxList.GetCount(), 0);
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(ServerMessageBoxes, AnInvitationsAnswerSendsTheGuildAndInviterTheBoxKept)
{
    struct Case
    {
        const char* pcName;
        bool bOk;
        uint16_t nAnswer;
    };
    const Case kCases[] = {
        {"accepted", true, protocol::TypeGuild2103},
        {"refused", false, protocol::TypeGuild2105},
    };
    m_kNet.resist->m_Global.nGuildInvitations = 1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pcName);
        m_kNet.Deliver(kGuildInvitation, test::PayloadBuilder().Str(L"Boss").U32(77).Str(L"Wolves"));
        ASSERT_NE(Newest(), nullptr);
        ASSERT_EQ(Newest()->GetCode(), kInvitationBox);
        EXPECT_EQ(Newest()->m_nValue4, 77);
        EXPECT_EQ(std::wstring(Newest()->m_szCallerText), L"Boss");
        Answer(c.bOk);
        m_kNet.ExpectNext(c.nAnswer, test::PayloadBuilder().U32(77).Str(L"Boss").Data());
    }
}

TEST_F(ServerMessageBoxes, TheSummonsBoxKeepsItsValueAndTheServersAnswerClosesTheAnsweredBox)
{
    m_kNet.Deliver(kFriendSummon, test::PayloadBuilder().U8(1).U8(1).Text("Kai").U32(42));
    ASSERT_NE(Newest(), nullptr);
    ASSERT_EQ(Newest()->GetCode(), kSummonAskedBox);
    EXPECT_EQ(Newest()->m_nValue1, 42) << "the value its answer sends back";
    g_MessageBoxList.CloseAll(false);

    m_kNet.Deliver(kFriendSummon, test::PayloadBuilder().U8(2).U8(1).Text("Kai"));
    ASSERT_TRUE(IsMessageBoxOpen(kSummonAnsweredBox));
    m_kNet.Deliver(kFriendSummon, test::PayloadBuilder().U8(2).U8(0));
    EXPECT_FALSE(IsMessageBoxOpen(kSummonAnsweredBox)) << "the server settled it";
    m_kNet.ExpectNothingBeforeMarker(); // its own cancel answer did not run: nothing went back

    m_kNet.Deliver(kFriendSummon, test::PayloadBuilder().U8(2).U8(1).Text("Kai"));
    m_kNet.Deliver(kFriendSummon, test::PayloadBuilder().U8(2).U8(2));
    EXPECT_FALSE(IsMessageBoxOpen(kSummonAnsweredBox));
}
