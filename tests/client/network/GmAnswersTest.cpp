// The game server's answers to the game-master commands: the system lines, the text reports opened in
// Notepad, the closing notices and what the answers change at once (speeds, scale, cooldowns).
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/ShellLaunch.h"
#include "client/shell/cResist.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsItemMng_records.h"

#include "support/TempDir.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::PayloadBuilder;

// One call to the shell's open function, kept as copies so that the strings can be read after the
// caller's buffers are gone.
struct Launch
{
    std::wstring file;
    std::wstring parameters;
};
// Global because RecordLaunch is a plain function with no way to reach the fixture. It outlives a
// test, so SetUp empties it.
std::vector<Launch> g_kLaunched;

// Takes the place of the real shell call: it starts no program, notes what would have been started
// and reports success. Null parameters become an empty string, because building a std::wstring
// from a null pointer is undefined.
bool RecordLaunch(const wchar_t* szFile, const wchar_t* szParameters)
{
    g_kLaunched.push_back({szFile, szParameters != nullptr ? szParameters : L""});
    return true;
}

// Resolves the path against the current directory, so it gives the reports' location only while
// the fixture keeps the current directory inside its temporary folder. The path need not exist.
std::wstring FullPathOf(const wchar_t* szPath)
{
    wchar_t szFull[MAX_PATH];
    const DWORD nLength = GetFullPathNameW(szPath, MAX_PATH, szFull, nullptr);
    return std::wstring(szFull, nLength);
}

// A report file's text (code page 949 on disk).
std::wstring ReadReport(const std::wstring& kPath)
{
    // Opened in binary mode so that the "\r\n" pairs reach the comparison as they stand on disk;
    // text mode would turn them into "\n".
    std::ifstream kFile(kPath.c_str(), std::ios::binary);
    const std::string kBytes((std::istreambuf_iterator<char>(kFile)), std::istreambuf_iterator<char>());
    // An empty file and a file that could not be opened both come back as an empty string.
    // Returning here also keeps a length of 0 away from MultiByteToWideChar, which treats it as an
    // error.
    if (kBytes.empty())
        return std::wstring();
    // One wide unit per byte is enough room: a character takes one or two bytes in code page 949
    // and becomes one UTF-16 unit.
    std::wstring kText(kBytes.size(), L'\0');
    const int nUnits = MultiByteToWideChar(949, 0, kBytes.data(), static_cast<int>(kBytes.size()), kText.data(),
                                           static_cast<int>(kText.size()));
    // Cuts the spare units off; with two-byte Korean characters the text is shorter than the byte
    // count, and the leftover zeros would break the comparison.
    kText.resize(static_cast<size_t>(nUnits));
    return kText;
}

// Adds two process-wide changes to the ready connection: the current directory moves into a
// temporary folder, and the shell's open function is replaced by RecordLaunch. Both are made after
// the base is set up and undone before it is torn down.
class GmAnswersTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // The reports go to a relative "Log" folder, so moving the current directory keeps them
        // out of the real working folder and gives each test a folder of its own.
        m_pInFolder = std::make_unique<test::ScopedCurrentDirectory>(m_folder.Path());
        // OpenedReport expects exactly one launch, so an entry left by an earlier test would make
        // it fail.
        g_kLaunched.clear();
        m_pfnSavedOpen = SetShellOpen(&RecordLaunch);
    }
    void TearDown() override
    {
        // Puts the previous open function back, since the replacement is global and would
        // otherwise stay in force for later tests.
        SetShellOpen(m_pfnSavedOpen);
        // Ends the stay in the folder before the fixture's members are destroyed; Windows does not
        // remove a directory that is still some process's current one.
        m_pInFolder.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // Picks the system lines with this message code and keeps their order of arrival. Nothing is
    // cleared here, so the lines of several answers add up until a test clears them itself.
    std::vector<std::wstring> Texts(int32_t code) const
    {
        std::vector<std::wstring> texts;
        for (const sCHAT_MSG& line : lines)
            if (line.nCode == code)
                texts.push_back(line.strText);
        return texts;
    }
    // The one report opened: in Notepad, by its full path directly inside the "Log" folder.
    std::wstring OpenedReport(const wchar_t* szName)
    {
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        // The check below therefore leaves by hand before the first entry is read.
        EXPECT_EQ(1u, g_kLaunched.size());
        if (g_kLaunched.size() != 1)
            return std::wstring();
        EXPECT_EQ(L"notepad.exe", g_kLaunched[0].file);
        // The expected start ends with an underscore, and what follows it is not compared. For
        // "_KillMon" the start is "<folder>\Log\_KillMon_", with the underscore in front coming
        // from the name itself.
        const std::wstring kFolder = FullPathOf(L"Log") + L"\\" + szName + L"_";
        EXPECT_EQ(kFolder, g_kLaunched[0].parameters.substr(0, kFolder.size()));
        // The recorded parameters are used as the file name unchanged, so this also requires the
        // path to be passed without quotes or switches.
        return ReadReport(g_kLaunched[0].parameters);
    }

    test::TempDir m_folder;
    std::unique_ptr<test::ScopedCurrentDirectory> m_pInFolder;
    ShellOpenFn m_pfnSavedOpen = nullptr;
};

// ---------------------------------------------------------------- reports

TEST_F(GmAnswersTest, RareMachineDrawsAreReportedPerItemInIdOrder)
{
    const test::GameTables tables({{5, 100, L"Five"}, {7, 100, L"Seven"}}, {}, 1, 1);
    ASSERT_TRUE(tables.Loaded());
    // A count of 3 and then the drawn ids. Item 5 comes twice, so its share is 2 / 3 = 66.67% and
    // item 7's is 1 / 3 = 33.33%; the last line repeats the total of 3.
    Deliver(protocol::TypeGmRareMachine, PayloadBuilder().U32(3).U32(5).U32(7).U32(5));
    const std::wstring kReport = OpenedReport(L"Cheat_RareMachine");
    EXPECT_EQ(L"[아이템번호]\t[획득횟수]\t[확률]\t\t\t[아이템이름]\r\n"
              L" 5\t\t    2\t\t 66.67%\t\t Five\r\n"
              L" 7\t\t    1\t\t 33.33%\t\t Seven\r\n"
              L"\r\n\r\n[총 횟수] : 3\r\n",
              kReport);
    // A report that succeeds goes to the file alone and adds no system line.
    EXPECT_TRUE(lines.empty());
}

// Three answers that cannot be reported. They leave two system lines between them, so one is
// dropped without a word, and none of them opens a file.
TEST_F(GmAnswersTest, ADrawOfAnUnknownItemOpensNothing)
{
    const test::GameTables tables({{5, 100, L"Five"}}, {}, 1, 1);
    // Item 5 is known, but the unknown id 9 after it is enough to give up the whole report; the
    // message names the id that failed.
    Deliver(protocol::TypeGmRareMachine, PayloadBuilder().U32(2).U32(5).U32(9));
    Deliver(protocol::TypeGmRareMachine, PayloadBuilder().U32(0));
    Deliver(protocol::TypeGmRareMachine, PayloadBuilder().U32(3).U32(5)); // fewer ids than counted
    EXPECT_TRUE(g_kLaunched.empty());
    EXPECT_EQ((std::vector<std::wstring>{L"Rare machine cheat :: no item data from the server( 9 )",
                                         L"Rare machine cheat :: wrong input (ServerRecv)"}),
              Texts(3334));
}

TEST_F(GmAnswersTest, ItemRankReportsShareByDrawsAndTotalTheTries)
{
    const test::GameTables tables({{5, 100, L"Five"}}, {}, 1, 1);
    // The 16-bit value in front is the number of tries and the next one the number of drawn ids.
    // With 0 tries the answer is refused although it does list a draw.
    Deliver(protocol::TypeGmItemRank, PayloadBuilder().U16(0).U32(1).U32(5));
    EXPECT_EQ(std::vector<std::wstring>{L"Item rank cheat :: wrong input (ServerRecv)"}, Texts(3334));
    EXPECT_TRUE(g_kLaunched.empty());

    // 40 tries produced two draws, both of item 5. The share is taken from the draws, 2 / 2 =
    // 100.00%, and not from the tries, which would give 5%; the tries appear only in the total
    // line.
    Deliver(protocol::TypeGmItemRank, PayloadBuilder().U16(40).U32(2).U32(5).U32(5));
    EXPECT_EQ(L"[아이템번호]\t[획득횟수]\t[확률]\t\t\t[아이템이름]\r\n"
              L" 5\t\t    2\t\t 100.00%\t\t Five\r\n"
              L"\r\n\r\n[총 횟수] : 40\r\n",
              OpenedReport(L"Cheat_ItemRank"));

    // Forgets the first report, since OpenedReport accepts exactly one launch.
    g_kLaunched.clear();
    // With valid tries but no draws Notepad is still opened, and the file lacks even the heading
    // line.
    Deliver(protocol::TypeGmItemRank, PayloadBuilder().U16(40).U32(0));
    EXPECT_EQ(L"", OpenedReport(L"Cheat_ItemRank")) << "a count of 0 opens the empty report";
}

TEST_F(GmAnswersTest, KilledMonstersListTheirDropsAndTotalTheMoneyIn64Bits)
{
    const test::GameTables tables({{10, 8700, L"Coin"}, {11, 2100, L"Hat"}}, {}, 1, 1);
    // Three pairs of item id and amount. Both amounts of item 10 go into the money line instead of
    // the drop list: 4294967295 + 2 = 4294967297. A 32-bit sum would wrap around to 1.
    Deliver(protocol::TypeGmKill,
            PayloadBuilder().U32(3).U32(10).U32(0xFFFFFFFFu).U32(11).U32(2).U32(10).U32(2));
    EXPECT_EQ(L"11\tHat\t\t2\r\nMoney = 4294967297\r\n", OpenedReport(L"_KillMon"));
}

TEST_F(GmAnswersTest, HatchTriesAreReportedLevelByLevel)
{
    PayloadBuilder payload;
    // Each number equals its position, so a value read from the wrong place shows up in the text.
    // The 16 are split into 6 successes (levels 0 to 5), 5 failures and 5 breaks (levels 0 to 4).
    for (uint32_t i = 0; i < 16; ++i)
        payload.U32(i);
    // The averages cover levels 0 to 4, one fewer than the success counts. Steps of 0.5 are exact
    // in a float, so the two printed decimals involve no rounding.
    for (int i = 0; i < 5; ++i)
        payload.F32(0.5f * static_cast<float>(i));
    Deliver(protocol::TypeGmHatchTry, payload);
    EXPECT_EQ(L"SuccCount   LV0 = 0, LV1 = 1, LV2 = 2, LV3 = 3, LV4 = 4, LV5 = 5\r\n"
              L"FailCount   LV0 = 6, LV1 = 7, LV2 = 8, LV3 = 9, LV4 = 10\r\n"
              L"BreakCount  LV0 = 11, LV1 = 12, LV2 = 13, LV3 = 14, LV4 = 15\r\n"
              L"SuccAverage LV0 = 0.00, LV1 = 0.50, LV2 = 1.00, LV3 = 1.50, LV4 = 2.00\r\n",
              OpenedReport(L"_HatchTry"));
}

// ---------------------------------------------------------------- closing notices

TEST_F(GmAnswersTest, TheCloseNoticeShowsTheTimeLeftAndQuits)
{
    // A made-up handle lets the test see that the notice box is given the application window as
    // its owner. It is a marker to compare and does not belong to a real window.
    void* savedWindow = g_hAppWindow;
    g_hAppWindow = reinterpret_cast<void*>(0x1234);
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds, shown as 01h 02m 05s.
    Deliver(protocol::TypeCloseNotice, PayloadBuilder().U32(3725).Text("x"));
    // Restored before the first ASSERT, which would leave the test at once and keep the false
    // handle in the global.
    g_hAppWindow = savedWindow;
    ASSERT_EQ(1u, boxes->Count());
    const test::RecordedBox box = boxes->Boxes()[0];
    EXPECT_EQ(L"The connection is closed for a while.\n\nTime left : 01h 02m 05s\n\nReason : x    ", box.text);
    EXPECT_EQ(L"Orvanta...", box.caption);
    EXPECT_EQ(reinterpret_cast<void*>(0x1234), box.owner);
    EXPECT_TRUE(peer->WaitUntilClientClosed(kWaitMs));
    MSG message{};
    // The quit request waits in this thread's message queue. PM_REMOVE takes it out, so a later
    // test that looks at the queue does not find it.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, message.wParam);
}

TEST_F(GmAnswersTest, TheAccessLimitShowsTheEnglishText)
{
    // The reason holds printf conversions on purpose and must appear exactly as sent. If the text
    // were used as a format string, "%s" and "%n" would reach for arguments that do not exist.
    Deliver(protocol::TypeGateAccessLimit, PayloadBuilder().U32(59).Text("%s%n"));
    ASSERT_EQ(1u, boxes->Count());
    EXPECT_EQ(L"Limiting access to Game.\n\nTime : 00Hour 00Min 59Sec    \n\nReason : %s%n    ", boxes->Boxes()[0].text);
    EXPECT_TRUE(peer->WaitUntilClientClosed(kWaitMs));
    MSG message{};
    // Besides proving that the client quits, this removes the WM_QUIT from the thread's queue.
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// ---------------------------------------------------------------- changes at once

TEST_F(GmAnswersTest, TheMovementOptionAndPlayModeDecideWhichSpeedIsTheTamers)
{
    // One combination of the movement option and the play mode. Of the four combinations of option
    // 0 or 1 with mode 1 or 2, only option 1 in mode 1 exchanges the two speeds.
    struct Case
    {
        uint32_t moveTarget;
        int32_t playMode;
        bool swapped;
    };
    ports->world.AddObject(0x6001, "tamer", net::IGameCharacter::KIND_TAMER_USER);
    ports->world.AddObject(0x5002, "pelko", net::IGameCharacter::KIND_PELKO_USER);
    // The play mode is global, so it is kept here and put back after the loop.
    const int32_t savedMode = g_nPlayMode;
    for (const Case& c : {Case{0, 1, false}, Case{1, 1, true}, Case{1, 2, false}, Case{0, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "option " << c.moveTarget << ", play mode " << c.playMode);
        resist->m_Global.nMoveTarget = c.moveTarget;
        g_nPlayMode = c.playMode;
        // Both records are emptied for each combination, because the comparisons below demand the
        // complete list of calls and lines.
        ports->log.Clear();
        lines.clear();
        // Two object ids, two speeds, then two condition values. The speeds may change places, but
        // 7 stays with the tamer and 8 with the partner in each combination.
        Deliver(protocol::TypeGmSpeed, PayloadBuilder().U16(0x6001).U16(0x5002).U16(300).U16(400).U32(7).U32(8));
        const std::string tamerSpeed = c.swapped ? "400" : "300";
        const std::string pelkoSpeed = c.swapped ? "300" : "400";
        EXPECT_EQ((std::vector<std::string>{"tamer: SetMoveSpeed " + tamerSpeed, "tamer: ApplyConditionValue 7",
                                            "pelko: SetMoveSpeed " + pelkoSpeed, "pelko: ApplyConditionValue 8"}),
                  ports->log.Lines());
        // The ids are printed in decimal, 0x6001 as 24577 and 0x5002 as 20482. The speeds are
        // shown as they were applied, so the swapped case reads 400 300.
        const std::wstring line = c.swapped ? L"MoveSpeed 24577 20482 => 400 300" : L"MoveSpeed 24577 20482 => 300 400";
        EXPECT_EQ(std::vector<std::wstring>{line}, Texts(3339));
    }
    g_nPlayMode = savedMode;
    resist->m_Global.nMoveTarget = 0;
}

TEST_F(GmAnswersTest, APermanentScaleOfTheOwnPartnerBecomesItsBaseScale)
{
    test::FakeCharacter& pelko = ports->world.AddObject(0x5002, "pelko", net::IGameCharacter::KIND_PELKO_USER);
    pelko.uid = 0x5002;
    // The scale before the answer; it is printed as the old percentage, 1.25 * 100 = 125.
    pelko.scale = 1.25f;
    pelko.modelSize = 2.0f;
    // Comes back as the first value of event 159, which is how the test knows that the event names
    // the right partner.
    pelko.slotValue = 4;
    test::GameEventLog events({159, 387});
    std::vector<uint32_t> scalePayload;
    // Copies the two values while the event is being delivered, so nothing depends on the payload
    // pointer afterwards.
    events.inspectors.push_back([&scalePayload](int id, void* payload) {
        if (id == 159) {
            const auto* values = static_cast<const uint32_t*>(payload);
            scalePayload.assign(values, values + 2);
        }
    });
    int32_t oldPercent = 0;
    float newPercent = 0.0f;
    printed->kOnPrintAll = [&](int code, const std::array<void*, 5>& args) {
        if (code == 30163) {
            oldPercent = *static_cast<int32_t*>(args[0]);
            newPercent = *static_cast<float*>(args[1]);
        }
    };
    // Two windows are marked as shown, yet the expected calls refresh only window 53.
    ports->byType.kShown = {53, 83};
    // The scale travels in ten-thousandths: 15000 is 1.5, or 150 percent. The last value is the
    // duration, and 0 makes the change permanent: SetScale is called and buff 50108 is removed
    // without a new one.
    Deliver(protocol::TypeGmScale, PayloadBuilder().U16(0x5002).U16(15000).U32(0));
    EXPECT_EQ(125, oldPercent);
    EXPECT_FLOAT_EQ(150.0f, newPercent);
    EXPECT_EQ((std::vector<std::string>{"pelko: RefreshLevelEffects", "pelko: PlaySound Game\\Character_levelup_01.wav",
                                        "pelko: AddEffect System/levelup.nif 0.05 16 0", "pelko: SetScale 1.5",
                                        "pelko: RefreshScaleEffect", "pelko: RemoveBuff 50108", "RefreshWindow 53 0 0"}),
              ports->log.Lines());
    // The order counts: event 387 fires before event 159.
    EXPECT_EQ((std::vector<int>{387, 159}), events.Fired());
    EXPECT_EQ((std::vector<uint32_t>{4, 15000}), scalePayload);
}

TEST_F(GmAnswersTest, ATimedScaleRenewsItsBuffUntilTheEnd)
{
    // Holds the server time at 1000 so that the end of the buff is an exact number.
    test::FixedServerClock clock(1000);
    test::FakeCharacter& pelko = ports->world.AddObject(0x5003, "pelko", net::IGameCharacter::KIND_PELKO);
    pelko.uid = 0x5003;
    test::GameEventLog events({159, 387});
    // 5000 ten-thousandths are a scale of 0.5. The duration is in milliseconds while the buff's
    // end is in seconds of server time: 1000 + 5000 / 1000 = 1005, the value in the AddBuff call
    // below. 20483 there is the id 0x5003 in decimal.
    Deliver(protocol::TypeGmScale, PayloadBuilder().U16(0x5003).U16(5000).U32(5000));
    EXPECT_TRUE(printed->kPrinted.empty()) << "another player's partner prints nothing";
    EXPECT_TRUE(ports->log.Has("pelko: SetCurrentScale 0.5"));
    EXPECT_TRUE(ports->log.Has("pelko: RemoveBuff 50108"));
    EXPECT_TRUE(ports->log.Has("pelko: AddBuff 50108 20483 1005 1 0"));
    // A timed change goes through SetCurrentScale and leaves SetScale, the call of the permanent
    // case, alone.
    EXPECT_FALSE(ports->log.Has("pelko: SetScale 0.5"));
    EXPECT_TRUE(events.Fired().empty());
    ports->log.Clear();
    // No object with the id 0x5009 was added, so the lookup finds nobody and the answer is
    // dropped.
    Deliver(protocol::TypeGmScale, PayloadBuilder().U16(0x5009).U16(5000).U32(0));
    EXPECT_TRUE(ports->log.Lines().empty()) << "a partner out of view changes nothing";
}

TEST_F(GmAnswersTest, CooldownResetEndsSkillsAndRestartsItemGroupsFromTheServerTime)
{
    test::FixedServerClock clock(500);
    const test::GameTables tables({}, {{1, 10.0}, {2, 10.0}, {3, 10.0}}, 1, 1);
    // Checked before the game time is changed, so leaving here has nothing to restore.
    ASSERT_TRUE(tables.Loaded());
    ports->world.SetTamerUser("tamer");
    ports->world.SetFocus("focus");
    const double savedTime = g_dGameTime;
    // Cooldown starts are kept in game time while the message speaks of server time. Fixing both
    // clocks makes the converted starts exact.
    g_dGameTime = 50.0;
    PayloadBuilder ends;
    // End times for item groups 1, 2 and 3. Group 2's end is 99500 seconds away, far beyond its
    // 10-second cooldown, which would put the start after the present; it is held at the current
    // game time, 50.
    ends.U32(500).U32(100000).U32(504);
    // Fills the message up to 32 end times; the unused groups are sent as 0.
    for (int i = 3; i < 32; ++i)
        ends.U32(0);
    Deliver(protocol::TypeGmCoolReset, ends);
    EXPECT_TRUE(ports->log.Has("tamer: EndSkillCooldowns"));
    EXPECT_TRUE(ports->log.Has("focus: EndSkillCooldowns"));
    EXPECT_EQ(CsItemMng::sCOOLDOWN::kLongAgo, g_pItemMng->GetTimeGroupEntry(1)->kCooldown.dLastStart)
        << "an end equal to the server time clears the group";
    EXPECT_EQ(50.0, g_pItemMng->GetTimeGroupEntry(2)->kCooldown.dLastStart) << "never a start in the future";
    EXPECT_EQ(50.0 - 5.0, g_pItemMng->GetTimeGroupEntry(3)->kCooldown.dLastStart) << "4 s left of 10";
    g_dGameTime = savedTime;
}

// ---------------------------------------------------------------- system lines

TEST_F(GmAnswersTest, UserInfoShowsSixLines)
{
    // The address is stored with its first part in the lowest byte: 0x0403020A holds 0A, 02, 03,
    // 04 from low to high, which gives 10.2.3.4. The position is signed, hence the -5.
    Deliver(protocol::TypeGmUserInfo, PayloadBuilder()
                                          .Text("Kai")
                                          .Text("kai01")
                                          .U32(0x0403020A)
                                          .U16(101)
                                          .U8(2)
                                          .I32(-5)
                                          .I32(7)
                                          .U32(0)
                                          .U8(1));
    const std::vector<std::wstring> texts = Texts(3334);
    ASSERT_EQ(6u, texts.size());
    EXPECT_EQ(L"  TamerName : Kai", texts[0]);
    EXPECT_EQ(L"     UserID : kai01", texts[1]);
    EXPECT_EQ(L" IP ADDRESS : 10.2.3.4", texts[2]);
    EXPECT_EQ(L"    MapInfo : MapID( 101 ) CH( 2 ) (-5,7)", texts[3]);
    // Compares the 14 characters of the label alone, because the time after it depends on the
    // machine's time zone.
    EXPECT_EQ(L"  LoginTime : ", texts[4].substr(0, 14));
    EXPECT_EQ(L'\n', texts[4].back()) << "ctime's text ends with its line break";
    EXPECT_EQ(L" IsParty : On", texts[5]);
}

TEST_F(GmAnswersTest, ListsAndResultsShowTheirLines)
{
    Deliver(protocol::TypeGmConnectInfo, PayloadBuilder().U16(0).U16(5));
    EXPECT_TRUE(lines.empty()) << "a first map id of 0 ends the message";
    // For each map come its id, then pairs of channel and user count closed by a channel of 255; a
    // map id of 0 closes the message. Map 12 gives two lines, and map 7, closed at once, gives
    // none.
    Deliver(protocol::TypeGmConnectInfo,
            PayloadBuilder().U16(12).U8(1).U16(30).U8(2).U16(4).U8(255).U16(7).U8(255).U16(0));
    // The count is of pairs: 2 stands for the four texts a, b, c and d, shown as two numbered
    // lines. The total follows after the list.
    Deliver(protocol::TypeGmUserList, PayloadBuilder().U16(2).Text("a").Text("b").Text("c").Text("d"));
    Deliver(protocol::TypeGmUserNotFound, PayloadBuilder().Text("Bo"));
    Deliver(protocol::TypeGmCheatLevel, PayloadBuilder().U32(2).Text("Bo"));
    // A result outside the known ones still leaves a line, so the game master sees that an answer
    // came.
    Deliver(protocol::TypeGmCheatLevel, PayloadBuilder().U32(9).Text("Bo"));
    Deliver(protocol::TypeGmSkillReset, PayloadBuilder().U32(1).Text("Bo").Text("Pi"));
    // Result 6 adds an empty line, unlike result 1; the expected list below holds it as L"".
    Deliver(protocol::TypeGmSkillReset, PayloadBuilder().U32(6).Text("Bo").Text("Pi"));
    Deliver(protocol::TypeGmCashShopItem, PayloadBuilder().U16(4));
    Deliver(protocol::TypeGm2ndPassReset, PayloadBuilder().U16(0));
    Deliver(protocol::TypeGmQuest, PayloadBuilder().Block(907, 3).U8(9));
    EXPECT_EQ((std::vector<std::wstring>{L"0012 - 01 : 030", L"0012 - 02 : 004", L"  001 a b", L"  002 c d",
                                         L"[ 002 ] users connected", L"(Bo) is not found",
                                         L"The cheat level of [Bo] has been changed.", L"Wrong nRes value",
                                         L"Skill level point reset tn(Bo) dn(Pi) Reset done", L"", L"No such id.",
                                         L"Second password reset", L"@<tc:900>Change QUEST state compleat!@</tc>"}),
              Texts(3334));
    EXPECT_TRUE(ports->log.Has("ReplaceQuestInfo 3 9"));
    EXPECT_TRUE(ports->log.Has("RebuildQuestWindows"));
}

TEST_F(GmAnswersTest, MoneyAndServerValuesArriveAtOnce)
{
    // Larger than 32 bits can hold, so a shortened amount would show in the call.
    Deliver(protocol::TypeGmMoney, PayloadBuilder().U64(123456789012ull));
    EXPECT_TRUE(ports->log.Has("SetMoney 123456789012"));
    std::vector<std::wstring> shown;
    // Copies the text during the call and notes code 12000 alone, ignoring other printed lines.
    printed->kOnPrint = [&shown](int code, void* arg) {
        if (code == 12000)
            shown.emplace_back(static_cast<const wchar_t*>(arg));
    };
    Deliver(protocol::TypeGm9963, PayloadBuilder().U32(5));
    EXPECT_TRUE(shown.empty()) << "nothing without the game's windows";
    // The same answer is delivered again with the window manager up. Only this second one may
    // print, so the final list holds "Connect = 5" once.
    ports->byType.bWindowManagerUp = true;
    Deliver(protocol::TypeGm9963, PayloadBuilder().U32(5));
    Deliver(protocol::TypeGm9964, PayloadBuilder().U32(1).U32(2));
    EXPECT_EQ((std::vector<std::wstring>{L"Connect = 5", L"[ Prem: 1 ]   [ Silk: 2 ]"}), shown);
    test::GameEventLog events({269});
    // The answer has no payload; its arrival alone fires event 269.
    Deliver(protocol::TypeGmGuildCoolReset);
    EXPECT_EQ(std::vector<int>{269}, events.Fired());
}

} // namespace
