// The second password against the loopback account server: registration, check, change and the ways
// out, driven through the window's buttons; what the server receives and what each answer leads to.

#include "LobbyTestSupport.h"

#include "client/lobby/KeypadShuffle.h"
#include "client/lobby/cSecondPassword.h"
#include "client/network/GameProtocol.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"

#include "net/NetMd5.h"
#include "net/ServerTime.h"
#include "support/ByteWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

// The 33-byte form of a second password on the wire: its MD5 digest in hex and a zero.
std::string Digest33(const char* szText)
{
    char szHex[33] = {};
    MD5HexString(szText, szHex);
    // The length is given and the zero added by hand, because a string made from a plain char
    // pointer would drop the terminator that belongs to the 33 bytes.
    return std::string(szHex, 32) + std::string(1, '\0');
}

// Turns a payload into a string that keeps its zero bytes, so it can be compared with joined
// digests in one step.
std::string Bytes(const std::vector<uint8_t>& kBytes)
{
    return std::string(kBytes.begin(), kBytes.end());
}

// The three second password answers share this payload: one signed 32-bit result, where 0 means
// success and another value is the code to print.
std::vector<uint8_t> Result(int32_t nResult)
{
    return test::ByteWriter().I32(nResult).Data();
}

// Each road runs the same way: Open tells the content which dialog to start with and builds the
// window, Enter types and submits a password, Received reads the frame this caused, and Answer
// sends the server's reply. The window is built once per test, and the dialog shown after each
// step tells where the content stands.
class SecondPasswordRoadTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        // A fixed seed makes the shuffled keypad the same on every run.
        Lobby::SetKeypadSeed(3u);
        // The second password flow is put on the stack first, so leaving it shows up as a change
        // of the top flow.
        ASSERT_TRUE(m_pFlows->PushFlow(FLOW_SECOND_PASSWORD));
        m_pFlows->Update();
    }
    void TearDown() override
    {
        m_pWindow.reset();
        // An empty seed ends the fixed shuffle, which would otherwise carry over to later tests.
        Lobby::SetKeypadSeed(std::nullopt);
        // Takes away a quit code that a test may have left, so the next test does not find it.
        TakeQuitCode();
        LobbyTest::TearDown();
    }

    cSecondPassword& Open(uint8_t nByte)
    {
        ContentsStream kStream;
        kStream.WriteByte(nByte);
        // The notice goes out before the window exists: the content keeps the byte, and the window
        // then opens on the matching dialog. With 3 that is the set-up, with 2 the check.
        g_pContentsRouter->Notify(SecondPasswordContents::kRouterID, kStream);
        m_pWindow = std::make_unique<cSecondPassword>();
        EXPECT_TRUE(m_pWindow->BindContents());
        m_pWindow->Build();
        return *m_pWindow;
    }
    // Clicks the keys of the text, then the dialog's OK button.
    void Enter(const std::wstring& strText)
    {
        for (wchar_t c : strText) {
            for (cButton* pKey : m_pWindow->GetKeys()) {
                // The keypad is shuffled, so a key is found by the character in its user data and
                // not by its position.
                if (static_cast<cSecondPassword::sPasswordNumber*>(pKey->GetUserData())->cCharacter == c) {
                    pKey->FireUIEvent(1, nullptr);
                    // One click per character; going on could press a second key.
                    break;
                }
            }
        }
        // Fails if a character had no key or a click was lost, before a wrong entry is submitted.
        ASSERT_EQ(strText, SecondPassword()->GetEntry());
        m_pWindow->GetOkButton()->FireUIEvent(1, nullptr);
        EXPECT_EQ(L"", SecondPassword()->GetEntry()) << "every submission empties the entry";
    }
    cSecondPassword::eDIALOG Shown() const { return m_pWindow->GetDialogShown(); }

    std::unique_ptr<cSecondPassword> m_pWindow;
};

TEST_F(SecondPasswordRoadTest, ARegistrationNeedsTheSamePasswordTwiceThenChecksIt)
{
    auto pServer = ConnectAccount();
    // Any value other than 0 will do: it makes the clearing after the registration visible.
    m_pResist->m_Global.nSecondPasswordSkipTime = 12345;
    cSecondPassword& kWindow = Open(3);
    ASSERT_EQ(cSecondPassword::DIALOG_SETUP, Shown());
    ASSERT_TRUE(kWindow.GetPopup().IsVisible()) << "edition 2 asks about registering later";
    // Button 0 answers that the registration is to happen now; button 1 puts it off.
    kWindow.GetPopupButton(0)->FireUIEvent(1, nullptr);

    Enter(L"123456");
    ASSERT_EQ(cSecondPassword::DIALOG_CONFIRM_SETUP, Shown());
    // A wrong confirmation leaves the first entry in place, so the right one below is accepted
    // without starting over.
    Enter(L"123457");
    EXPECT_EQ(1, Printed(SecondPasswordContents::kMsgMismatch));
    EXPECT_EQ(cSecondPassword::DIALOG_CONFIRM_SETUP, Shown());

    Enter(L"123456");
    // One digest and nothing else is sent, although the password was typed twice.
    EXPECT_EQ(Digest33("123456"), Bytes(Received(*pServer, protocol::TypeRegister2ndPass)));
    EXPECT_EQ(0u, m_pResist->m_Global.nSecondPasswordSkipTime);
    EXPECT_EQ(SecondPasswordContents::kStateChecking, m_pConfig->GetSecondPasswordState());
    // Checked before the server has answered: the dialog changes on sending, so a refusal has to
    // take it back to the set-up.
    EXPECT_EQ(cSecondPassword::DIALOG_CHECK, Shown()) << "the check dialog opens at once";

    // Success prints its code and leaves the check dialog as it is.
    Answer(*pServer, protocol::TypeRegister2ndPass, Result(0));
    EXPECT_EQ(1, Printed(SecondPasswordContents::kMsgDone));
    EXPECT_EQ(cSecondPassword::DIALOG_CHECK, Shown());
}

TEST_F(SecondPasswordRoadTest, ARefusedRegistrationShowsItsCodeAndReturnsToTheSetUp)
{
    auto pServer = ConnectAccount();
    Open(3);
    // The question about registering later is left unanswered here; the key events are fired
    // directly, so it does not stop the entry.
    Enter(L"123456");
    Enter(L"123456");
    ASSERT_EQ(cSecondPassword::DIALOG_CHECK, Shown());
    Answer(*pServer, protocol::TypeRegister2ndPass, Result(20060));
    EXPECT_EQ(1, Printed(20060));
    EXPECT_EQ(0, Printed(SecondPasswordContents::kMsgDone)) << "nothing was registered";
    // The check dialog was opened in advance, and without a registered password there is nothing
    // to check.
    EXPECT_EQ(cSecondPassword::DIALOG_SETUP, Shown());
}

TEST_F(SecondPasswordRoadTest, ACheckStoresThePasswordSendsItsDigestAndAsksToChangeAShortOne)
{
    auto pServer = ConnectAccount();
    cSecondPassword& kWindow = Open(2);
    Enter(L"1234");
    // The plain text is stored on submission, before the server has confirmed it.
    EXPECT_STREQ("1234", m_pConfig->GetSecondPassword());
    EXPECT_EQ(SecondPasswordContents::kStateChecking, m_pConfig->GetSecondPasswordState());
    test::ByteWriter kExpected;
    // The frame is the 16-bit mode followed by the 33-byte digest, 35 bytes in all.
    kExpected.I16(protocol::SecondPassModeCheck);
    EXPECT_EQ(Bytes(kExpected.Data()) + Digest33("1234"), Bytes(Received(*pServer, protocol::TypeCheck2ndPass)));

    Answer(*pServer, protocol::TypeCheck2ndPass, Result(0));
    EXPECT_EQ(1, Printed(SecondPasswordContents::kMsgChecked));
    EXPECT_TRUE(kWindow.GetPopup().IsVisible()) << "the change question";
    // DIALOG_COUNT means that no dialog is shown: just the question is left. A password of four
    // characters is accepted but stops here, while one of six goes straight on to the server list.
    EXPECT_EQ(cSecondPassword::DIALOG_COUNT, Shown());
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
}

TEST_F(SecondPasswordRoadTest, ACheckedPasswordOfSixGoesOnToTheServerList)
{
    auto pServer = ConnectAccount();
    Open(2);
    Enter(L"123456");
    Answer(*pServer, protocol::TypeCheck2ndPass, Result(0));
    EXPECT_EQ(FLOW_SERVER_SELECT, TopFlowAfterFrame());
}

TEST_F(SecondPasswordRoadTest, ARefusedCheckShowsItsCodeAndForgetsThePassword)
{
    auto pServer = ConnectAccount();
    Open(2);
    Enter(L"123456");
    Answer(*pServer, protocol::TypeCheck2ndPass, Result(20061));
    EXPECT_EQ(1, Printed(20061));
    // The password was stored when it was submitted. If it stayed after a refusal, the next login
    // would send it again without asking.
    EXPECT_STREQ("", m_pConfig->GetSecondPassword());
    EXPECT_EQ(cSecondPassword::DIALOG_CHECK, Shown());
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
}

TEST_F(SecondPasswordRoadTest, AChangeAsksTheCurrentANewDifferentOneAndItsConfirmation)
{
    auto pServer = ConnectAccount();
    cSecondPassword& kWindow = Open(2);
    kWindow.GetChangeButton()->FireUIEvent(1, nullptr);
    ASSERT_EQ(cSecondPassword::DIALOG_CHANGE_CURRENT, Shown());
    // The current password is taken as typed at this point; it goes to the server together with
    // the new one.
    Enter(L"1234");
    ASSERT_EQ(cSecondPassword::DIALOG_CHANGE_NEW, Shown());
    Enter(L"1234");
    EXPECT_EQ(cSecondPassword::DIALOG_CHANGE_NEW, Shown()) << "the current password again is no change";
    // Typing the current password again is turned down without a message: the dialog just stays.
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    Enter(L"567890");
    ASSERT_EQ(cSecondPassword::DIALOG_CHANGE_CONFIRM, Shown());
    Enter(L"567891");
    EXPECT_EQ(1, Printed(SecondPasswordContents::kMsgMismatch));
    Enter(L"567890");
    // Two digests of 33 bytes, the current one first.
    EXPECT_EQ(Digest33("1234") + Digest33("567890"), Bytes(Received(*pServer, protocol::TypeChange2ndPass)));

    Answer(*pServer, protocol::TypeChange2ndPass, Result(0));
    EXPECT_EQ(1, Printed(SecondPasswordContents::kMsgDone));
    EXPECT_EQ(cSecondPassword::DIALOG_CHECK, Shown());
}

TEST_F(SecondPasswordRoadTest, ARefusedChangeStartsAgainAtTheCurrentPassword)
{
    auto pServer = ConnectAccount();
    Open(2);
    m_pWindow->GetChangeButton()->FireUIEvent(1, nullptr);
    Enter(L"1234");
    Enter(L"567890");
    Enter(L"567890");
    // The server sees both passwords in one frame, so a refusal comes after all three entries and
    // leads back to the first.
    Answer(*pServer, protocol::TypeChange2ndPass, Result(20062));
    EXPECT_EQ(1, Printed(20062));
    EXPECT_EQ(0, Printed(SecondPasswordContents::kMsgDone));
    EXPECT_EQ(cSecondPassword::DIALOG_CHANGE_CURRENT, Shown());
}

TEST_F(SecondPasswordRoadTest, CancellingTheCheckQuitsOrReturnsToTheLogin)
{
    m_pConfig->SetUserID("player");
    m_pConfig->SetPassword("pw");
    // In this edition the login belongs to the client, so cancelling clears the stored pair and
    // goes back to the login flow.
    Open(2).GetCancelButton()->FireUIEvent(1, nullptr);
    EXPECT_STREQ("", m_pConfig->GetStoredUserID());
    EXPECT_STREQ("", m_pConfig->GetPassword());
    EXPECT_EQ(FLOW_LOGIN, TopFlowAfterFrame());
    // -1 means that no quit was asked for.
    EXPECT_EQ(-1, TakeQuitCode());

    m_pConfig->SetServiceType(1); // the login happens on the publisher's page
    m_pConfig->SetUserID("player");
    SecondPassword()->CancelToLogin();
    // In edition 1 there is no login screen to return to, so the client quits with code 0 and the
    // stored user id stays.
    EXPECT_EQ(0, TakeQuitCode());
    EXPECT_STREQ("player", m_pConfig->GetStoredUserID());
}

TEST_F(SecondPasswordRoadTest, CancellingAChangeGoesOnWithAStoredPasswordElseBackToTheCheck)
{
    cSecondPassword& kWindow = Open(2);
    // No second password is stored yet, so cancelling the change falls back to the check.
    kWindow.GetChangeButton()->FireUIEvent(1, nullptr);
    kWindow.GetCancelButton()->FireUIEvent(1, nullptr);
    EXPECT_EQ(cSecondPassword::DIALOG_CHECK, Shown());
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());

    // With a stored password the same two clicks leave for the server selection instead.
    m_pConfig->SetSecondPassword("1234");
    kWindow.GetChangeButton()->FireUIEvent(1, nullptr);
    kWindow.GetCancelButton()->FireUIEvent(1, nullptr);
    EXPECT_EQ(FLOW_SERVER_SELECT, TopFlowAfterFrame());
}

TEST_F(SecondPasswordRoadTest, RegisteringLaterStoresTheDayAndTellsTheServer)
{
    auto pServer = ConnectAccount();
    // With a server time of 0 the comparison below could not tell a stored day from a cleared one.
    ASSERT_NE(0, GetServerTime());
    cSecondPassword& kWindow = Open(3);
    // Ticked before the button is pressed, because the press reads the box to decide whether the
    // day is stored.
    kWindow.GetPopupCheckBox()->SetCheck(true);
    kWindow.GetPopupButton(1)->FireUIEvent(1, nullptr);
    EXPECT_FALSE(kWindow.GetPopup().IsVisible());
    EXPECT_EQ(static_cast<uint32_t>(GetServerTime()), m_pResist->m_Global.nSecondPasswordSkipTime);
    test::ByteWriter kExpected;
    // 33 zero bytes stand where the digest would be, so the frame has the same 35 bytes as a real
    // check.
    kExpected.I16(protocol::SecondPassModeEmpty).Zeros(33);
    EXPECT_EQ(Bytes(kExpected.Data()), Bytes(Received(*pServer, protocol::TypeCheck2ndPass)));
    EXPECT_EQ(1, m_pConfig->GetSecondPasswordState()) << "edition 2";

    // Without the tick the stored day is cleared, so the question comes up again at the next
    // login.
    SecondPassword()->RegisterLater(false);
    EXPECT_EQ(0u, m_pResist->m_Global.nSecondPasswordSkipTime);
}

TEST_F(SecondPasswordRoadTest, APutOffRegistrationSetsTheStateOfTheServiceType)
{
    // Pairs of service type and the state expected after putting the registration off.
    const std::vector<std::pair<int, int>> kStates = {{0, 9}, {1, 3}, {2, 1}, {3, 2}, {4, 4}, {5, 2}, {6, 2}, {7, 2}};
    for (const auto& [nType, nState] : kStates) {
        // A new config for each type, so no state carries over from the one before.
        m_pConfig = std::make_unique<CServiceConfig>();
        m_pConfig->SetServiceType(nType);
        // 9 is a mark that no branch sets: type 0 is expected to leave it as it was, and the other
        // types must replace it.
        m_pConfig->SetSecondPasswordState(9);
        SecondPassword()->RegisterLater(false);
        EXPECT_EQ(nState, m_pConfig->GetSecondPasswordState()) << "type " << nType;
    }
}

} // namespace
} // namespace lobbytest
