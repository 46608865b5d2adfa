// The login's input rules and cooldown, against a loopback account server: a refused attempt shows
// 10002 and opens no connection; an accepted one connects.

#include "LobbyTestSupport.h"

#include "client/network/cNetwork.h"

#include <string>

namespace lobbytest {
namespace {

// Puts id and password pairs through TryLogin and reads the outcome from two sides: the codes
// printed by the client and the connections counted by the server. A refused attempt must print
// exactly one code and leave the count at 0, while an accepted one must reach the server. The
// table covers the input rules for each edition it names; the cooldown tests move the fixture's
// clock by hand, so no real time has to pass.
struct RuleCase
{
    const char* name;
    const wchar_t* id;
    const wchar_t* password;
    int edition;
    bool connects;
};

class LoginRulesTest : public LobbyTest, public testing::WithParamInterface<RuleCase>
{
};

TEST_P(LoginRulesTest, AnAttemptConnectsOnlyWhenTheEditionsRulesAllowIt)
{
    const RuleCase& kCase = GetParam();
    // Set before the attempt, because the edition decides whether the input rules apply at all.
    m_pConfig->SetServiceType(kCase.edition);
    auto pServer = StartAccountServer();

    Login()->TryLogin(kCase.id, kCase.password);

    if (kCase.connects) {
        EXPECT_TRUE(pServer->WaitForConnectionCount(1, kWaitMs));
        // An accepted attempt may print other codes, so just the input rule in first place counts
        // as a refusal. Testing for empty first keeps front() off an empty vector.
        EXPECT_TRUE(m_kMessages.kPrinted.empty() || m_kMessages.kPrinted.front() != LoginContents::kMsgInputRule);
    } else {
        // Comparing the whole vector also catches a second message.
        EXPECT_EQ(std::vector<int>{LoginContents::kMsgInputRule}, m_kMessages.kPrinted);
        EXPECT_EQ(0, pServer->ConnectionCount());
        EXPECT_STREQ("", m_pConfig->GetPassword()) << "a refused password is not kept";
    }
}

// In the refused rows one of the two inputs is bad and the other good, so a failure points at one
// rule. An id of five characters is refused and the six of "abcdef" pass; a password of 1 or 17 is
// refused. The last row would break both length rules in edition 2 and still connects in edition
// 1. The name field becomes part of the test's name, so it must be unique and valid there.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LoginRulesTest,
    testing::Values(RuleCase{"IdOfFiveCharacters", L"abcde", L"secret12", 2, false},
                    RuleCase{"IdWithASpace", L"abc def", L"secret12", 2, false},
                    RuleCase{"IdWithHangul", L"abcdef\xD55C", L"secret12", 2, false},
                    RuleCase{"PasswordOfOneCharacter", L"abcdef", L"s", 2, false},
                    RuleCase{"PasswordOfSeventeenCharacters", L"abcdef", L"abcdefghijklmnopq", 2, false},
                    RuleCase{"PasswordWithHangul", L"abcdef", L"secret\xD55C", 2, false},
                    RuleCase{"IdWithEverySymbolAllowed", L"ab*+.@~_", L"secret12", 2, true},
                    RuleCase{"PasswordWithEveryPunctuationAllowed", L"abcdef", L"!()-/:?[]^`{}", 2, true},
                    RuleCase{"OwnLoginPageEditionUnchecked", L"ab", L"x", 1, true}),
    [](const testing::TestParamInfo<RuleCase>& kInfo) { return kInfo.param.name; });

using LoginCooldownTest = LobbyTest;

TEST_F(LoginCooldownTest, AValidPressWithinTenSecondsOfARefusedOneDoesNothing)
{
    auto pServer = StartAccountServer();
    Login()->TryLogin(L"abc", L"secret12");
    ASSERT_EQ(std::vector<int>{LoginContents::kMsgInputRule}, m_kMessages.kPrinted);

    // One millisecond short of the cooldown, counted from the refused press: the good pair is
    // dropped without a message or a connection.
    m_pClock->uNow += LoginContents::kCooldownMs - 1;
    Login()->TryLogin(L"player1", L"secret12");
    EXPECT_EQ(0, pServer->ConnectionCount());
    EXPECT_EQ(1u, m_kMessages.kPrinted.size());

    // Now exactly kCooldownMs after the refused press, so the limit itself is already allowed. It
    // also shows that the ignored press did not restart the count.
    m_pClock->uNow += 1;
    Login()->TryLogin(L"player1", L"secret12");
    EXPECT_TRUE(pServer->WaitForConnectionCount(1, kWaitMs));
}

TEST_F(LoginCooldownTest, TheFirstAttemptCountsHoweverSoonAfterTheStart)
{
    // The client clock counts from start-up: a player who logs in within its first 10 s is not ignored.
    auto pServer = StartAccountServer();
    // The clock is set, not advanced. Measured from a last attempt of 0, this press would lie one
    // millisecond inside the cooldown and be ignored, so "no attempt yet" has to be told apart
    // from an attempt at 0.
    m_pClock->uNow = LoginContents::kCooldownMs - 1;
    Login()->TryLogin(L"player1", L"secret12");
    EXPECT_TRUE(pServer->WaitForConnectionCount(1, kWaitMs));
    EXPECT_EQ(LoginContents::kCooldownMs - 1, Login()->GetLastAttempt());
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

} // namespace
} // namespace lobbytest
