// The chat's typed lines through the real input line and Enter: slash commands and emotions, the slash
// shortcuts, sending by kind with its refusals and gates, and the loopback server's view of it.
#include "ChatTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsCuidMng.h"
#include "client/ui/cTalkBalloon.h"
#include "client/world/IWorldHost.h"
#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeWorld.h"
#include "support/client/FakeWorldHost.h"
#include "support/net/game/GameTables.h"

#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using Fired = std::vector<std::pair<int, std::wstring>>;

// Builds a one-word emotion record for TamerTable. The braces zero the whole record first, so
// every field not set below reads as zero.
CsTamerMng::sEMOTION Emotion(int32_t nID, const wchar_t* szWord)
{
    CsTamerMng::sEMOTION kEmotion{};
    kEmotion.nEmotionID = nID;
    // wcsncpy adds no terminator when the word has 15 characters or more, so a word that long
    // would lean on the zeroed record for its end.
    std::wcsncpy(kEmotion.szCommand[0], szWord, 15);
    kEmotion.nCommandCount = 1;
    return kEmotion;
}

// The expected body of a normal chat or a shout packet, which is the string alone. A whisper needs
// the name in front, so its test builds the payload itself.
std::vector<uint8_t> Text(const wchar_t* szText)
{
    return PayloadBuilder().Str(szText).Data();
}

class ChatCommandsTest : public ChatTest
{
};

// --- slash commands ---

TEST_F(ChatCommandsTest, CommandWordsFireTheirEventsWithTheArgumentInItsCase)
{
    FakeWorldHost kWorld;
    // Index 7 becomes object id 0x2007, the value the targeted invitation must carry at the end of
    // this test.
    ChatSpeaker& kTarget = PlaceSpeaker(7, L"Target");
    struct sCASE
    {
        const wchar_t* szLine;
        Fired kFired;
    };
    // The command word is matched without regard to case while the argument passes through
    // untouched: "/TRADE bob" yields "bob" and "/TrAdE Bob" yields "Bob". A command that takes no
    // name, such as "/leave", fires with an empty string.
    const sCASE kCases[] = {
        {L"/TRADE bob", {{ChatContents::kEventTradeByName, L"bob"}}},
        {L"/TrAdE Bob", {{ChatContents::kEventTradeByName, L"Bob"}}},
        {L"/invite Ann", {{ChatContents::kEventInviteByName, L"Ann"}}},
        {L"/leave", {{ChatContents::kEventLeaveParty, L""}}},
        {L"/guild Carl", {{ChatContents::kEventGuildInvite, L"Carl"}}},
        {L"/friend Bob", {{27, L"Bob"}}},
        {L"/block Dan", {{28, L"Dan"}}},
    };
    for (const sCASE& kCase : kCases) {
        // kFired accumulates over typed lines, so it is emptied on each pass to compare one line's
        // events alone.
        kFired.clear();
        TypeAndEnter(kCase.szLine);
        EXPECT_EQ(kFired, kCase.kFired) << kCase.szLine;
    }

    kFired.clear();
    kFiredIds.clear();
    // Without a name the invitation fires an object id instead of a string. The first call runs
    // before a target is set and gives 0, the second gives the id of kTarget.
    TypeAndEnter(L"/invite");
    kWorld.pTarget = &kTarget;
    TypeAndEnter(L"/invite");
    EXPECT_EQ(kFiredIds, (std::vector<int32_t>{0, 0x2007})) << "no target: 0, then the target's object id";
}

TEST_F(ChatCommandsTest, AGuildInvitationWithoutANameIsRefused)
{
    // The blank after the word leaves an empty name. The line is still consumed as a command, but
    // it ends in a printed message and no event.
    TypeAndEnter(L"/guild ");
    EXPECT_TRUE(kFired.empty());
    EXPECT_EQ(Printed(), std::vector<int>{ChatContents::kMsgGuildInvite});
}

TEST_F(ChatCommandsTest, TheShopFinderCountsTheMatchingSignsAndMarksThem)
{
    cTalkBalloon kBalloons;
    // The global is swapped for a local table and put back before the expectations. No ASSERT may
    // stand between the two, since its early return would leave the global pointing at a dead
    // object.
    cTalkBalloon* const pSaved = g_pTalkBalloon;
    g_pTalkBalloon = &kBalloons;
    // Types 3 and 5 count as signs and type 1 does not, even though its title also contains the
    // searched word.
    sBALLOON kPotions;
    kPotions.nType = 3;
    kPotions.strTitle = L"Potion SHOP";
    sBALLOON kArmour;
    kArmour.nType = 5;
    kArmour.strTitle = L"Armour";
    sBALLOON kTalk;
    kTalk.nType = 1;
    kTalk.strTitle = L"shop talk";
    kBalloons.GetBalloons() = {&kPotions, &kArmour, &kTalk};

    // The order matters: the empty search marks both signs and counts 2, then "shop" counts 1.
    // Only because Armour was marked first does its cleared mark prove that a new search resets
    // the old ones.
    TypeAndEnter(L"/shopfinder ");
    TypeAndEnter(L"/shopfinder shop");
    const bool bPotions = kPotions.bHighlighted;
    const bool bArmour = kArmour.bHighlighted;
    const bool bTalk = kTalk.bHighlighted;
    // The balloons are locals declared after kBalloons and are destroyed before it, so the list is
    // emptied while its pointers are still valid.
    kBalloons.GetBalloons().clear();
    g_pTalkBalloon = pSaved;

    wchar_t szAll[256];
    wchar_t szOne[256];
    // The expected texts are formatted from the translated string, so they follow the wording
    // TranslateKorToEng returns instead of fixing one language here.
    const wchar_t* szFormat = TranslateKorToEng(L"검색한 위탁상점과 일치한 상점이 %d개가 있습니다.");
    std::swprintf(szAll, 256, szFormat, 2);
    std::swprintf(szOne, 256, szFormat, 1);
    EXPECT_EQ(m_pSeen->Texts(), (std::vector<std::wstring>{szAll, szOne})) << "an empty search matches every sign";
    ASSERT_EQ(m_pSeen->Lines().size(), 2u);
    EXPECT_EQ(m_pSeen->Lines()[0].nKind, ChatContents::KIND_CLIENT_NOTICE);
    EXPECT_TRUE(bPotions) << "ASCII letters compared without case";
    EXPECT_FALSE(bArmour) << "the earlier mark is cleared";
    EXPECT_FALSE(bTalk) << "a talk balloon is no sign";
}

TEST_F(ChatCommandsTest, OtherSlashLinesGoToTheServerCommandParser)
{
    // ProcessCommand takes the line without its slash and returns false for a word it does not
    // consume. The typed line below shows where such a line goes next.
    EXPECT_FALSE(m_pChat->ProcessCommand(L"xyz 1"));
    TypeAndEnter(L"/Monster 5 3 5");
    m_kNet.ExpectNothingBeforeMarker();
    ASSERT_FALSE(m_kNet.lines.empty());
    EXPECT_EQ(m_kNet.lines.back().strText, L"CreateMonster Error cr(3m) < 10m") << "the parser answered the line";
}

TEST_F(ChatCommandsTest, AnEmotionIsSentOncePerIntervalAndNotWhileRiding)
{
    // The table's word includes the slash, yet the direct calls below pass "dance" without it and
    // still match.
    TamerTable kTable({}, {Emotion(9, L"/dance")});
    ASSERT_TRUE(kTable.Loaded());
    TypeAndEnter(L"/dance");
    m_kNet.ExpectNext(protocol::TypeEmotion, ByteWriter().U32(9).U32(0xFFFFFFFFu).Data());
    // One millisecond short of the interval the word is consumed but nothing is sent. One more
    // millisecond lets it through, so the refused attempt did not restart the interval.
    m_pClock->uNow += ChatContents::kEmotionIntervalMs - 1;
    EXPECT_TRUE(m_pChat->ProcessCommand(L"dance")) << "consumed";
    m_kNet.ExpectNothingBeforeMarker();
    m_pClock->uNow += 1;
    TypeAndEnter(L"/dance");
    m_kNet.ExpectNext(protocol::TypeEmotion, ByteWriter().U32(9).U32(0xFFFFFFFFu).Data());

    m_kOwnTamer.SetRiding(true);
    m_pClock->uNow += 10000;
    // False here differs from the true returned inside the interval: riding leaves the word
    // unconsumed, while waiting swallows it.
    EXPECT_FALSE(m_pChat->ProcessCommand(L"dance")) << "riding: the word goes on to the command parser";
    m_kNet.ExpectNothingBeforeMarker();
    m_kOwnTamer.SetRiding(false);
}

TEST_F(ChatCommandsTest, BlankLinesAreDroppedAndForbiddenWordsMaskedBeforeSending)
{
    TypeAndEnter(L"   ");
    m_kNet.ExpectNothingBeforeMarker();

    CsCuidMng::sCHAT_PATTERN kBad{};
    std::wcscpy(kBad.szText, L"bad");
    TableFileWriter kFile;
    // The sections are written in a fixed order, name patterns first and chat patterns second, so
    // the empty first section has to stay.
    kFile.PlainSection(std::vector<CsCuidMng::sNAME_PATTERN>{}).PlainSection(std::vector{kBad});
    TempDir kDir;
    TableFileSet kFiles;
    kFiles.Add("Cuid.bin", kFile.Str());
    kFiles.WriteLoose(kDir.Path());
    CsCuidMng kWords;
    ASSERT_TRUE(kWords.Load(kDir.Path().string().c_str(), FT_FILE));
    // The mask characters are drawn with rand(): the expected line is drawn from the same seed.
    std::wstring strMasked = L"so bad";
    std::srand(7);
    kWords.FilterChat(strMasked);
    // If the filter changed nothing, the comparison at the end would pass without any masking, so
    // the test stops here.
    ASSERT_NE(strMasked, L"so bad");
    CsCuidMng* const pSaved = g_pCuidMng;
    g_pCuidMng = &kWords;
    // Seeding again with 7 right before typing replays the same draws. An extra rand() call
    // between this line and the filter would change the mask and fail the test.
    std::srand(7);
    TypeAndEnter(L"so bad");
    g_pCuidMng = pSaved;
    m_kNet.ExpectNext(protocol::TypeChat, Text(strMasked.c_str()));
}

// --- shortcuts ---

TEST_F(ChatCommandsTest, TheWhisperShortcutNeedsANameOfTwoAndASecondBlank)
{
    struct sCASE
    {
        const wchar_t* szLine;
        int32_t nMode;
        const wchar_t* szTarget;
        const wchar_t* szLeft; // the line afterwards
    };
    // "/w b " fails on its one-letter name and "/w bob" on the missing blank after the name. Both
    // leave mode and text alone, and only the third line switches the mode and empties the input.
    const sCASE kCases[] = {
        {L"/w b ", ChatContents::KIND_NORMAL, L"", L"/w b "},
        {L"/w bob", ChatContents::KIND_NORMAL, L"", L"/w bob"},
        {L"/W bob ", ChatContents::KIND_WHISPER, L"bob", L""},
    };
    for (const sCASE& kCase : kCases) {
        m_pChat->SetEditActive(true, kCase.szLine);
        // The text is placed in one go, so the released space bar is what makes the control
        // examine the line.
        SendMessageW(m_pChat->GetEditWindow(), WM_KEYUP, VK_SPACE, 0);
        EXPECT_EQ(m_pChat->GetChatMode(), kCase.nMode) << kCase.szLine;
        EXPECT_EQ(std::wstring(m_pChat->GetWhisperTarget()), kCase.szTarget) << kCase.szLine;
        EXPECT_EQ(m_pChat->GetEditText(), kCase.szLeft) << kCase.szLine;
    }
    // The mode's look: its colour and the prefix with the name.
    ContentsStream kLook;
    // The bytes of all mode-look notes are joined, but only the first note is read. The prefix can
    // therefore match only if the two refused lines sent no such note.
    for (const ChatNote& kNote : m_pSeen->kSeen) {
        if (kNote.nID == ChatContents::NOTIFY_MODE_LOOK) {
            for (uint8_t n : kNote.kBytes)
                kLook.WriteByte(n);
        }
    }
    // Skips the 12 bytes that precede the prefix string.
    kLook.SetReadPos(12);
    std::wstring strPrefix;
    ASSERT_TRUE(kLook.ReadWString(strPrefix));
    EXPECT_EQ(strPrefix, L"To.bob : ");
    EXPECT_EQ(m_pSeen->Ids().back(), ChatContents::NOTIFY_MODE_DONE);
}

TEST_F(ChatCommandsTest, TheReplyShortcutWhispersTheLastWhispererOnly)
{
    // Party is chosen first so that a kept mode can be told from a fall back to normal.
    m_pChat->SelectChatKind(ChatContents::KIND_PARTY);
    m_pChat->SetEditActive(true, L"/r ");
    SendMessageW(m_pChat->GetEditWindow(), WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(m_pChat->GetEditText(), L"") << "the line is emptied";
    EXPECT_EQ(m_pChat->GetChatMode(), ChatContents::KIND_PARTY) << "the mode is kept";

    // A line of this kind records who whispered last, which gives "/r" a name to use.
    FireLine(0, ChatContents::KIND_WHISPERER, L"Ann");
    m_pChat->SetEditActive(true, L"/R ");
    SendMessageW(m_pChat->GetEditWindow(), WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(m_pChat->GetChatMode(), ChatContents::KIND_WHISPER);
    EXPECT_EQ(std::wstring(m_pChat->GetWhisperTarget()), L"Ann");
}

TEST_F(ChatCommandsTest, NoWhisperToOneselfOrToNobody)
{
    m_pChat->SetEditActive(true, L"/w Myself ");
    SendMessageW(m_pChat->GetEditWindow(), WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(m_pChat->GetChatMode(), ChatContents::KIND_NORMAL);
    EXPECT_TRUE(m_pSeen->Texts().empty()) << "silently";

    // A null name also leaves the mode at normal, but unlike a whisper to oneself it prints a
    // usage hint.
    m_pChat->SetChatMode(ChatContents::KIND_WHISPER, nullptr, true);
    EXPECT_EQ(m_pChat->GetChatMode(), ChatContents::KIND_NORMAL);
    EXPECT_EQ(m_pSeen->Texts(), std::vector<std::wstring>{L"Type /w [User's ID] [messaage] to whisper."});
}

// --- sending ---

TEST_F(ChatCommandsTest, EachKindIsSentOrRefusedByItsRule)
{
    // Neither a party nor a guild exists here, so both lines are refused before anything is sent,
    // each with its own message in the order typed.
    m_pChat->SelectChatKind(ChatContents::KIND_PARTY);
    TypeAndEnter(L"party line");
    m_pChat->SelectChatKind(ChatContents::KIND_GUILD);
    TypeAndEnter(L"guild line"); // nothing answers event 273: an empty guild name
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(Printed(), (std::vector<int>{ChatContents::kMsgNoParty, ChatContents::kMsgNoGuild}));

    m_pChat->SetChatMode(ChatContents::KIND_WHISPER, L"Ann", true);
    TypeAndEnter(L"psst");
    m_kNet.ExpectNext(protocol::TypeWhisper, PayloadBuilder().Str(L"Ann").Str(L"psst").Data());
}

TEST_F(ChatCommandsTest, TheShoutNeedsLevelTwentyAndTheGate)
{
    m_pChat->SelectChatKind(ChatContents::KIND_SHOUT);
    m_kOwnTamer.m_pBaseStat->m_nLevel = 19;
    TypeAndEnter(L"too young");
    m_kNet.ExpectNothingBeforeMarker();
    m_kOwnTamer.m_pBaseStat->m_nLevel = 20;
    // The clock has not moved since the refusal at level 19, so a refused shout does not close the
    // gate for the next one.
    TypeAndEnter(L"hear me");
    m_kNet.ExpectNext(protocol::TypeShoutChat, Text(L"hear me"));
    m_pClock->uNow += 10000;
    TypeAndEnter(L"again");
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(kPrintedValues, (std::vector<std::pair<int, int32_t>>{{ChatContents::kMsgShoutLevel, 20},
                                                                     {ChatContents::kMsgShoutWait, 5}}));

    // This line reopens the gate at once: the clock stays where it was when "again" was refused.
    FireLine(0, ChatContents::KIND_SHOUT_READY, L"");
    TypeAndEnter(L"now");
    m_kNet.ExpectNext(protocol::TypeShoutChat, Text(L"now"));
}

TEST_F(ChatCommandsTest, TheSameNormalTextWithinThreeSecondsIsARepeat)
{
    TypeAndEnter(L"twice");
    m_kNet.ExpectNext(protocol::TypeChat, Text(L"twice"));
    m_pClock->uNow += 2999;
    TypeAndEnter(L"twice");
    m_kNet.ExpectNothingBeforeMarker();
    // The one line is the refusal of the repeat; the first "twice" was sent without adding a line
    // locally.
    const std::vector<ChatLine> kLines = m_pSeen->Lines();
    ASSERT_EQ(kLines.size(), 1u);
    EXPECT_EQ(kLines[0].nKind, ChatContents::KIND_SYSTEM);
}

// --- gates ---

TEST_F(ChatCommandsTest, TheShoutIntervalFollowsTheMapAndElseTheDefaultGate)
{
    FakeWorld kWorld;
    m_pChat->UpdateShoutInterval();
    EXPECT_EQ(m_pChat->GetShoutGate().m_uInterval, ChatContents::kShoutIntervalMs) << "no map data";

    // Sections are read back in the order written, so the empty counts and zero records around the
    // map entry must keep their places for Load to succeed.
    TableFileWriter kFile;
    kFile.PlainSection(std::vector<CsBaseMng::sLEVEL_BASE>{}).PlainSection(std::vector<CsBaseMng::sLEVEL_BASE>{});
    kFile.PlainSection(std::vector{CsBaseMng::sMAP_INFO{101, 10000, 0, {}}});
    kFile.Count(0).Record(1.0f).Count(0).Record(CsBaseMng::sLIMIT{});
    const float afPersonStore[3] = {0.0f, 0.0f, 0.0f};
    kFile.Record(afPersonStore).Count(0).Count(0).Count(0);
    TempDir kDir;
    TableFileSet kFiles;
    kFiles.Add("QVBase.bin", kFile.Str());
    kFiles.WriteLoose(kDir.Path());
    CsBaseMng kBase;
    ASSERT_TRUE(kBase.Load(kDir.Path().string().c_str(), FT_FILE));
    CsBaseMng* const pSaved = g_pBaseMng;
    g_pBaseMng = &kBase;
    // The map id has to be set before the update, which looks it up in the table: map 101 holds
    // 10000 and the interval becomes 10500, 500 more.
    kWorld.nMapID = 101;
    m_pChat->UpdateShoutInterval();
    g_pBaseMng = pSaved;
    EXPECT_EQ(m_pChat->GetShoutInterval(), 10500u);
    EXPECT_EQ(m_pChat->GetShoutGate().m_uInterval, 10500u);
}

// --- end to end ---

TEST_F(ChatCommandsTest, EnterSendsTheLineAndTheServersWhisperBecomesAWhisperLine)
{
    TypeAndEnter(L"hello");
    m_kNet.ExpectNext(protocol::TypeChat, Text(L"hello"));

    // Of the three strings, the first becomes the speaker after "From." and the last the text. The
    // same packet also sets the reply target.
    m_kNet.Deliver(1006, PayloadBuilder().U8(8).U8(1).U8(3).Str(L"Ann").Str(L"Myself").Str(L"hi").U8(0));
    const std::vector<ChatLine> kLines = m_pSeen->Lines();
    ASSERT_EQ(kLines.size(), 1u);
    EXPECT_EQ(kLines[0].nKind, ChatContents::KIND_WHISPER);
    EXPECT_EQ(kLines[0].strText, L"From.Ann : hi");
    EXPECT_EQ(std::wstring(m_pChat->GetReplyTarget()), L"Ann") << "3349 came first";
}

} // namespace
} // namespace test
