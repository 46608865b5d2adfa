// The account client's handlers, one frame (or a few) at a time against a loopback account server: what
// each message fires, shows, writes or leaves alone.
#include "support/net/lobby/LobbyTestSupport.h"

#include "client/network/cCliAccount.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/eGameEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

using nettest::LobbyTest;
using nettest::MessageRecorder;
using nettest::Sentinel;
using test::ByteWriter;
using test::PeerFrame;

namespace {

// Runs a table of account-server messages over a single loopback connection and checks the trace
// each one leaves. A case may first set globals, then its frames go out followed by a sentinel
// frame whose event is known, and only then does its check read the event driver, message boxes,
// printed and closed messages or stored texts. Because the sentinel's event closes the recorded
// order, a message that should fire nothing is shown by the sentinel standing alone. Records are
// reset before each case, as the cases share them.
class AccountHandlers : public LobbyTest
{
};

// Pairs a frame with the event it fires. It serves every case except the one for 3305, where the
// message under test fires this same event and the two could not be told apart.
const Sentinel kValueSentinel{nettest::Frame(protocol::TypeLoginValue, ByteWriter().U32(0x5E17)), GE_LOGIN_VALUE};
// Used for the 3305 case, so that loginValue still holds the 77 under test when the check reads
// it.
const Sentinel kTextSentinel{nettest::Frame(protocol::TypeAccountText, ByteWriter().ShortText("end")), GE_ACCOUNT_TEXT};

} // namespace

TEST_F(AccountHandlers, EachMessageHasItsEffect)
{
    // One client serves the whole table, so a message that upset the connection would also disturb
    // the cases after it.
    auto account = StartAccount();
    ASSERT_TRUE(account);
    // An arbitrary handle value that the test only compares for equality with the owner of the
    // box.
    void* const kWindow = reinterpret_cast<void*>(0x00A1B2C0);

    // "점검 중 %s%n": the reason reaches the box as text, never as a format.
    const std::string reason = Cp949(L"점검 중 %s%n");
    // 137 bytes: "a" and 68 two-byte characters; the 136-byte area keeps "a" and 67 of them.
    std::wstring longText = L"a";
    for (int i = 0; i < 68; ++i)
        longText += L'가';
    const std::string longTextCp949 = Cp949(longText);
    // The cut expected further down assumes two bytes for each Hangul character in code page 949,
    // so the total 1 + 68 * 2 = 137 is confirmed first.
    ASSERT_EQ(137u, longTextCp949.size());

    ByteWriter data;
    // Bytes 1 to 32 all differ and none is zero, so a shifted, shortened or zero-terminated copy
    // would not compare equal.
    for (uint8_t i = 0; i < 32; ++i)
        data.U8(static_cast<uint8_t>(i + 1));
    // The brace list adds no terminator, so the blob is exactly 7 bytes with its only zero in the
    // middle. The expected setting is "abc"; the bytes of "def" travel in the frame but must not
    // show up.
    const char kBlob[] = {'a', 'b', 'c', '\0', 'd', 'e', 'f'};

    // One row of the table. arrange may be empty, and check runs after the sentinel has been
    // handled.
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::vector<PeerFrame> frames;
        Sentinel sentinel;
        std::function<void()> check;
    };
    // The checks capture locals such as reason and longTextCp949 by reference, so those must be
    // declared before the table and outlive the loop that calls them.
    const std::vector<Case> cases = {
        {"3305 fires event 2 with the value",
         nullptr,
         {nettest::Frame(protocol::TypeLoginValue, ByteWriter().U32(77))},
         kTextSentinel,
         [&] {
             // The order lists the event under test first and the sentinel's last; an extra event
             // on either side would fail the comparison.
             EXPECT_EQ((std::vector<int>{GE_LOGIN_VALUE, GE_ACCOUNT_TEXT}), m_driver->Order());
             EXPECT_EQ(77u, m_driver->loginValue);
         }},
        {"3301 fires event 5 with the result and the state",
         nullptr,
         {nettest::Frame(protocol::TypeLogin, ByteWriter().U32(10012).U8(3))},
         kValueSentinel,
         [&] {
             // The frame is a 32-bit result followed by a one-byte state. The next case sends only
             // two bytes, too few for the result alone, and must fire nothing.
             EXPECT_EQ((std::vector<int>{GE_LOGIN_RESULT, GE_LOGIN_VALUE}), m_driver->Order());
             EXPECT_EQ(protocol::TypeLogin, m_driver->login.nType);
             EXPECT_EQ(10012, m_driver->login.nResult);
             EXPECT_EQ(3, m_driver->login.nSecondPassState);
         }},
        {"3301 shorter than its fields is dropped",
         nullptr,
         {nettest::Frame(protocol::TypeLogin, ByteWriter().U16(0))},
         kValueSentinel,
         [&] { EXPECT_EQ(std::vector<int>{GE_LOGIN_VALUE}, m_driver->Order()); }},
        {"3308 shows the access limit over the game window, then quits with 0",
         [&] { g_hAppWindow = kWindow; },
         {nettest::Frame(protocol::TypeAccessLimit, ByteWriter().U32(3725).ShortText(reason))},
         kValueSentinel,
         [&] {
             // The limit arrives in seconds: 3725 = 1 * 3600 + 2 * 60 + 5, shown as 01Hour 02Min
             // 05Sec. The reason's %s and %n must come out unchanged.
             const auto boxes = m_boxes->Boxes();
             ASSERT_EQ(1u, boxes.size());
             EXPECT_EQ(L"Limiting access to Game.\n\nTime : 01Hour 02Min 05Sec\n\nReason : 점검 중 %s%n     \n",
                       boxes[0].text);
             EXPECT_EQ(L"orvanta...", boxes[0].caption);
             EXPECT_EQ(kWindow, boxes[0].owner);
             EXPECT_EQ(0, TakeQuitCode());
             // The limit ends in a box and a quit code and fires no event of its own, so only the
             // sentinel is recorded.
             EXPECT_EQ(std::vector<int>{GE_LOGIN_VALUE}, m_driver->Order());
         }},
        {"3309 fires event 8 with the text",
         nullptr,
         {nettest::Frame(protocol::TypeAccountText, ByteWriter().ShortText(reason))},
         kValueSentinel,
         [&] {
             EXPECT_EQ((std::vector<int>{GE_ACCOUNT_TEXT, GE_LOGIN_VALUE}), m_driver->Order());
             EXPECT_EQ(protocol::TypeAccountText, m_driver->accountText.nType);
             EXPECT_EQ(reason, m_driver->accountText.strText);
         }},
        {"1904 with installed version 1 prints 19999 and stores 0",
         [] { g_nInstalledVersion = 1; },
         {nettest::Frame(protocol::TypeVersionError, ByteWriter().U32(9).ShortText("not shown"))},
         kValueSentinel,
         [&] {
             // The number and text in the frame have no visible effect: no box opens, and the
             // stored version follows from the installed one.
             EXPECT_EQ(std::vector<int>{19999}, MessageRecorder::Printed());
             EXPECT_EQ(0, StoredVersion());
             EXPECT_EQ(0u, m_boxes->Count());
         }},
        {"1904 with installed version 5 stores 3",
         [] { g_nInstalledVersion = 5; },
         {nettest::Frame(protocol::TypeVersionError, ByteWriter().U32(0).ShortText("x"))},
         kValueSentinel,
         [&] {
             EXPECT_EQ(std::vector<int>{19999}, MessageRecorder::Printed());
             // Installed 5 is stored as 3 while installed 1 is stored as 0, not -1, which agrees
             // with going back two versions and stopping at zero.
             EXPECT_EQ(3, StoredVersion());
         }},
        {"9801 fires event 11",
         nullptr,
         {nettest::Frame(protocol::TypeRegister2ndPass, ByteWriter().I32(-5))},
         kValueSentinel,
         [&] {
             // secondPass is indexed by event id, so the register, check and change results each
             // have their own slot. The -5 shows that the result keeps its sign.
             EXPECT_EQ((std::vector<int>{GE_SECOND_PASS_REGISTER_RESULT, GE_LOGIN_VALUE}), m_driver->Order());
             EXPECT_EQ(protocol::TypeRegister2ndPass, m_driver->secondPass[GE_SECOND_PASS_REGISTER_RESULT].nType);
             EXPECT_EQ(-5, m_driver->secondPass[GE_SECOND_PASS_REGISTER_RESULT].nResult);
         }},
        {"9804 fires event 10",
         nullptr,
         {nettest::Frame(protocol::TypeCheck2ndPass, ByteWriter().I32(0))},
         kValueSentinel,
         [&] {
             EXPECT_EQ((std::vector<int>{GE_SECOND_PASS_CHECK_RESULT, GE_LOGIN_VALUE}), m_driver->Order());
             EXPECT_EQ(protocol::TypeCheck2ndPass, m_driver->secondPass[GE_SECOND_PASS_CHECK_RESULT].nType);
             EXPECT_EQ(0, m_driver->secondPass[GE_SECOND_PASS_CHECK_RESULT].nResult);
         }},
        {"9806 fires event 12",
         nullptr,
         {nettest::Frame(protocol::TypeChange2ndPass, ByteWriter().I32(20052))},
         kValueSentinel,
         [&] {
             EXPECT_EQ((std::vector<int>{GE_SECOND_PASS_CHANGE_RESULT, GE_LOGIN_VALUE}), m_driver->Order());
             EXPECT_EQ(protocol::TypeChange2ndPass, m_driver->secondPass[GE_SECOND_PASS_CHANGE_RESULT].nType);
             EXPECT_EQ(20052, m_driver->secondPass[GE_SECOND_PASS_CHANGE_RESULT].nResult);
         }},
        {"9851 fires event 9 with its 32 bytes",
         nullptr,
         {nettest::Frame(protocol::TypeAccountData, data)},
         kValueSentinel,
         [&] {
             EXPECT_EQ((std::vector<int>{GE_ACCOUNT_DATA, GE_LOGIN_VALUE}), m_driver->Order());
             EXPECT_EQ(data.Data(), std::vector<uint8_t>(std::begin(m_driver->accountData.aData),
                                                         std::end(m_driver->accountData.aData)));
         }},
        {"1701 with no server fires an empty list and still reads the three texts",
         nullptr,
         {nettest::Frame(protocol::TypeServerList, ByteWriter().U8(0).ShortText("t1").ShortText("t2").ShortText("t3"))},
         kValueSentinel,
         [&] {
             // An empty list still fires its event, and the three texts after the zero count are
             // read in frame order, the second one landing in szReloginToken. The waiting message
             // is closed as well.
             EXPECT_EQ((std::vector<int>{GE_SERVER_LIST, GE_LOGIN_VALUE}), m_driver->Order());
             EXPECT_TRUE(m_driver->servers.empty());
             EXPECT_STREQ("t1", g_WebLoginTexts.szText1);
             EXPECT_STREQ("t2", g_WebLoginTexts.szReloginToken);
             EXPECT_STREQ("t3", g_WebLoginTexts.szText2);
             EXPECT_EQ(std::vector<int>{net::MSG_WAITING}, MessageRecorder::Closed());
         }},
        {"1701 keeps whole characters of a text longer than its area",
         nullptr,
         {nettest::Frame(protocol::TypeServerList,
                         ByteWriter().U8(0).ShortText(longTextCp949).ShortText("t2").ShortText("t3"))},
         kValueSentinel,
         [&] {
             // The kept part is 1 + 67 * 2 = 135 bytes. The next character would end at byte 137,
             // beyond the 136-byte area, so it is dropped whole rather than split.
             EXPECT_EQ(longTextCp949.substr(0, 135), std::string(g_WebLoginTexts.szText1));
             // A correct second text shows that reading went on after all 137 bytes sent, not
             // after the 135 that were kept.
             EXPECT_STREQ("t2", g_WebLoginTexts.szReloginToken);
         }},
        {"1701 cut inside its second server lists the first",
         nullptr,
         {nettest::Frame(protocol::TypeServerList,
                         ByteWriter().U8(2).U32(5).ShortText("one").U8(0).U8(0).U8(0).U8(0).U32(6).ShortText("tw"))},
         kValueSentinel,
         [&] {
             // The second server ends after its name, without the four bytes that follow "one" in
             // the first. The incomplete entry is dropped and the complete one before it is still
             // delivered.
             ASSERT_EQ(1u, m_driver->servers.size());
             EXPECT_EQ(5, m_driver->servers.front().nServerID);
             EXPECT_EQ(L"one", m_driver->servers.front().strName);
         }},
        {"10003 fires event 1 with the settings up to their first zero",
         nullptr,
         {nettest::Frame(protocol::TypeResourceCheckSettings, ByteWriter().Blob16(kBlob, sizeof(kBlob)))},
         kValueSentinel,
         [&] {
             EXPECT_EQ((std::vector<int>{GE_RESOURCE_CHECK_SETTINGS, GE_LOGIN_VALUE}), m_driver->Order());
             EXPECT_EQ(protocol::TypeResourceCheckSettings, m_driver->settings.nType);
             EXPECT_EQ("abc", m_driver->settings.strSettings);
         }},
        {"9852 and an unknown type do nothing",
         nullptr,
         {nettest::Frame(protocol::TypeAccountIgnored, ByteWriter().U32(1)), nettest::Frame(4242, ByteWriter().U32(2))},
         kValueSentinel,
         [&] {
             // Type 4242 stands for a type with no handler. Events, printed codes, closed messages
             // and boxes are all checked, since silence in one record alone would not prove that
             // nothing happened.
             EXPECT_EQ(std::vector<int>{GE_LOGIN_VALUE}, m_driver->Order());
             EXPECT_TRUE(MessageRecorder::Printed().empty());
             EXPECT_TRUE(MessageRecorder::Closed().empty());
             EXPECT_EQ(0u, m_boxes->Count());
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing comes before arrange, so that a case starts without the former case's records
        // and keeps the globals it sets for itself.
        ResetRecords();
        // Most cases pass nullptr here, and calling an empty std::function throws
        // std::bad_function_call.
        if (c.arrange)
            c.arrange();
        SendThenSettle(*account, c.frames, c.sentinel);
        c.check();
    }
    // A handler that dropped the link and made the client connect again would pass its own check
    // but raise this count.
    EXPECT_EQ(1, account->ConnectionCount()) << "every case on the one connection";
}
