// The guild window and the rank windows over the guild model filled through its events: the header, the
// member tab's views, offline filter, sorting and row updates, the history tab's rows and request pace,
// the management buttons by rank, the notice editor, the member menu's variants, the rank windows, the
// hot key and the pop-up menu's questions.
#include "client/network/CommunityPayloads.h"
#include "GuildTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/ui/cText.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/social/GuildRankWindows.h"
#include "client/windows/social/GuildTexts.h"
#include "client/windows/social/GuildWindowAnswers.h"
#include "client/windows/social/SocialWindows.h"
#include "client/windows/social/cCommunity.h"
#include "client/windows/system/cCreateName.h"
#include "support/client/FakeClientClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

// Checks the guild window and its rank windows by filling the guild model through events and
// reading back the texts, rows and buttons that the windows built. CommunityTest opens the windows
// through the game interface and gives them a cursor and a pop-up window of its own. User actions
// are called on the window directly, and their effects are read from printed messages, received
// packets, the naming dialog and the pop-up. The pure text functions come first, without a window.
// The window, the dialog, the pop-up and the selected member are shared state that TearDown has to
// clear.
constexpr uint16_t kGuildNoticePacket = 2126;
constexpr uint16_t kGuildHistoryPacket = 2128;

// Expected texts go through the same translation as the window's own, so the comparisons don't
// depend on what the dictionary returns for a key.
std::wstring Kor(const wchar_t* szKorean)
{
    return TranslateKorToEng(szKorean);
}

// The texts of a line's text elements, joined by "|".
std::wstring GuildLineText(const cString& kLine)
{
    std::wstring strText;
    for (const cString::sELEMENT* pElement : kLine.GetElements()) {
        // Elements that aren't texts are left out, so the result doesn't show them or their
        // places.
        if (pElement->GetType() != cString::TEXT)
            continue;
        // The separator depends on what has been gathered so far, not on the element's position.
        // "A", "" and "" give "A||", but an empty text in first place leaves no separator: "" and
        // "B" give "B".
        if (!strText.empty())
            strText += L'|';
        strText += static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo().GetText();
    }
    return strText;
}

// One entry for each line of the list, so a notice broken over two lines would give two entries.
std::vector<std::wstring> GuildListTexts(const cStringList& kList)
{
    std::vector<std::wstring> kTexts;
    for (const cString* pLine : kList.GetList())
        kTexts.push_back(GuildLineText(*pLine));
    return kTexts;
}

// A missing button and a button without a label both read as an empty text, so a failed comparison
// is reported where a null pointer would end the run.
std::wstring GuildButtonText(const cButton* pButton)
{
    return pButton != nullptr && pButton->GetLabel() != nullptr ? pButton->GetLabel()->GetInfo().GetText() : L"";
}

// --- the computed texts ---

TEST(GuildTextsTest, ContributionRankAndFameLevelFollowTheirSteps)
{
    // The values fit 15 minus the contribution divided by 800, rounded down, with 1 as the best
    // rank: 799 gives 15, 800 gives 14, and 11199 / 800 = 13 gives 2. 12000 would give 0 and stays
    // at 1. The last value is beyond the signed 32-bit range, so the contribution must be handled
    // as unsigned.
    const std::vector<std::pair<uint32_t, int32_t>> kRanks = {
        {0, 15}, {799, 15}, {800, 14}, {11199, 2}, {11200, 1}, {12000, 1}, {4000000000u, 1}};
    for (const auto& [nContribution, nRank] : kRanks)
        EXPECT_EQ(guild_texts::ContributionRank(nContribution), nRank) << nContribution;
    // Both values fit one level for each 600000 points, counted from 1: 1200000 is 1 + 2 = 3, and
    // 599999 is still 1.
    EXPECT_EQ(guild_texts::FameLevel(1200000), 3);
    EXPECT_EQ(guild_texts::FameLevel(599999), 1);
}

TEST(GuildTextsTest, ElapsedSuffixesCountMinutesHoursAndDays)
{
    struct sCASE
    {
        uint32_t nSeconds;
        const wchar_t* szFormat; // the dictionary's key
        int nValue;
    };
    // Each unit is tried at its first and last second. Parts of a unit are dropped: 200000 s is 2
    // days and some hours, and reads as 2 days.
    const sCASE kCases[] = {
        {0, L"@<tc:095>( 경과 시간 : 1분 미만 )@</tc>", 0},  {59, L"@<tc:095>( 경과 시간 : 1분 미만 )@</tc>", 0},
        {60, L"@<tc:095>( 경과 시간 : %d분 )@</tc>", 1},     {3599, L"@<tc:095>( 경과 시간 : %d분 )@</tc>", 59},
        {3600, L"@<tc:095>( 경과 시간 : %d시간 )@</tc>", 1}, {86399, L"@<tc:095>( 경과 시간 : %d시간 )@</tc>", 23},
        {86400, L"@<tc:095>( 경과 시간 : %d일 )@</tc>", 1},  {200000, L"@<tc:095>( 경과 시간 : %d일 )@</tc>", 2},
    };
    for (const sCASE& k : kCases) {
        wchar_t szExpected[128] = {};
        // The text for less than a minute has no %d in its key; swprintf ignores an argument that
        // the format doesn't use, so one call serves all rows.
        std::swprintf(szExpected, 128, TranslateKorToEng(k.szFormat), k.nValue);
        EXPECT_EQ(guild_texts::ElapsedSuffix(k.nSeconds), szExpected) << k.nSeconds;
    }
}

// The player's rank is looked at first. Rank 1 gets variant 1 on the ranks below it. Rank 2 gets 6
// on ranks 3 and 5 but 7 on ranks 1 and 2. Ranks 3 to 5 get 7, and a rank outside 1 to 5 gets 0,
// which means no menu.
TEST(GuildTextsTest, MemberMenuVariantByPlayerAndMemberRank)
{
    struct sCASE
    {
        uint32_t nPlayer, nMember;
        int nVariant;
    };
    const sCASE kCases[] = {{1, 2, 1}, {1, 3, 1}, {1, 5, 1}, {2, 1, 7}, {2, 2, 7}, {2, 3, 6}, {2, 5, 6},
                            {3, 1, 7}, {4, 2, 7}, {5, 5, 7}, {0, 3, 0}, {6, 3, 0}};
    for (const sCASE& k : kCases)
        EXPECT_EQ(guild_texts::MemberMenuVariant(k.nPlayer, k.nMember), k.nVariant) << k.nPlayer << " on " << k.nMember;
}

// --- the window ---

class CommunityTest : public GuildTest
{
protected:
    // Replaces the process-wide parts that the windows use and keeps the old ones for TearDown. A
    // new global that the windows depend on has to be saved here and put back there.
    void SetUp() override
    {
        GuildTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pSavedCursorHost = UI::SetCursorHost(nullptr);
        m_pCursor = std::make_unique<CCursor>();
        // Read before RegisterSocialWindows, so that what is kept are the creators from before
        // this test.
        for (const int nType : {WT_GUILD, WT_GUILD_SET, WT_RANK_VIEW})
            m_kSaved[nType] = UI::GetWindowCreator(nType);
        RegisterSocialWindows();
        m_pSavedPopUp = g_pPopUpWindow;
        m_pPopUp = std::make_unique<cPopUpWindow>();
        m_pPopUp->Create();
        // The member menu opens in the window behind this global, so the tests can look at
        // m_pPopUp to see what was opened.
        g_pPopUpWindow = m_pPopUp.get();
    }
    // Works from the users to what they use: the dialog and the windows close while the pop-up and
    // the cursor still exist, then the globals are put back, and the base class ends last.
    void TearDown() override
    {
        // The naming dialog is a single global instance and would otherwise still be open in the
        // next test.
        cCreateName::DeleteInstance();
        if (g_pGameIF != nullptr)
            for (const int nType : {WT_GUILD, WT_GUILD_SET, WT_RANK_VIEW})
                g_pGameIF->CloseWindow(nType, 0, true);
        // Put back before the pop-up is deleted, so the global doesn't point at a deleted window.
        g_pPopUpWindow = m_pSavedPopUp;
        m_pPopUp.reset();
        for (const auto& kEntry : m_kSaved)
            UI::RegisterWindowCreator(kEntry.first, kEntry.second);
        m_pCursor.reset();
        UI::SetCursorHost(m_pSavedCursorHost);
        // The selected member isn't part of the window and outlives it; -1 stands for no
        // selection.
        SetSelectedGuildMember(-1);
        GuildTest::TearDown();
    }

    // Gives null when the window did not open. The helpers below use Window() without a check, so
    // a test asserts this result before it calls them.
    cCommunity* OpenGuild()
    {
        g_pGameIF->OpenWindow(WT_GUILD, 0, 0, false);
        return Window();
    }
    // Looked up on each call and not kept, because tests close and reopen the window and a kept
    // pointer would go stale.
    static cCommunity* Window() { return cGameInterface::GetShownWindowSafe<cCommunity>(); }
    // Members of a full log-in: the player of a rank with three others; Dora is offline.
    void LogInWithOffline(uint8_t nOwnRank)
    {
        // The third value is 0 for Dora, which makes her the offline member; the fourth is the
        // level and the fifth the contribution. Bert is the master unless the player is, so there
        // is one rank 1 in each list.
        LogIn({Member(kOwnName, nOwnRank, 12, 30, 900), Member(L"Anna", 3, 5, 20, 12000),
               Member(L"Bert", nOwnRank == 1 ? 2 : 1, 7, 40, 0), Member(L"Dora", 4, 0, 10, 800)});
        // Drops what the log-in printed, so a test's first TakePrinted holds its own messages.
        TakePrinted();
    }
    std::vector<std::wstring> HeaderTexts() const
    {
        std::vector<std::wstring> kTexts;
        for (const cText* pText : Window()->GetHeaderTexts())
            kTexts.push_back(pText->GetInfo().GetText());
        return kTexts;
    }
    std::vector<std::wstring> TabButtonTexts() const
    {
        std::vector<std::wstring> kTexts;
        for (const cButton* pButton : Window()->GetTabButtons())
            kTexts.push_back(GuildButtonText(pButton));
        return kTexts;
    }
    // The first tag of a row is the member's position in the model's list, not the row's number,
    // so it tells which members a filter left in view.
    std::vector<int> RowValues() const
    {
        std::vector<int> kValues;
        for (const cString* pLine : Window()->GetRows().GetList())
            kValues.push_back(pLine->m_anTag[0]);
        return kValues;
    }
    // Makes entries that differ in their second name, N0, N1 and so on, and are one second apart
    // in age, then delivers them as one event.
    void History(int nEntries)
    {
        std::vector<net::sGUILD_HISTORY> kHistory;
        for (int i = 0; i < nEntries; ++i) {
            net::sGUILD_HISTORY kEntry;
            kEntry.nKind = 101;
            kEntry.nElapsed = static_cast<uint32_t>(i);
            kEntry.strFirst = L"Bert";
            kEntry.strSecond = L"N" + std::to_wstring(i);
            kHistory.push_back(kEntry);
        }
        Fire(cCommunityContent::EVENT_HISTORY, &kHistory);
    }
    // Types as a user does: the text goes into the input context, the box with the focus takes it
    // from there, and the window's update passes it on to the notice list. Without a focused box
    // nothing reaches the editor.
    void Type(const std::wstring& strText)
    {
        g_IMEContext.AppendText(strText.c_str(), static_cast<int>(strText.size()));
        cEditBox::UpdateFocusEditBox();
        float fElapsed = 0.0f;
        Window()->Update(&fElapsed);
    }

    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cPopUpWindow> m_pPopUp;

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    cPopUpWindow* m_pSavedPopUp = nullptr;
    std::map<int, UI::WindowCreator> m_kSaved;
};

TEST_F(CommunityTest, HeaderShowsTheGuildOrTheNoGuildText)
{
    ASSERT_NE(OpenGuild(), nullptr);
    EXPECT_TRUE(HeaderTexts().empty()) << "no values without guild data";
    EXPECT_EQ(GuildListTexts(Window()->GetNoticeList()), std::vector<std::wstring>{Kor(L"소속된 길드가 존재하지 않습니다.")});

    // The window is already open, so this also shows that log-in data arriving later fills the
    // header and the notice without reopening it.
    LogIn({Member(kOwnName, 3, 12, 30, 11199), Member(L"Bert", 1, 7)}, L"Raid at nine");
    wchar_t szRank[32] = {};
    std::swprintf(szRank, 32, TranslateKorToEng(L"%d랭크"), 2);
    // Level 1 from the log-in; fame 1200 is fame level 1; 11199 contribution is rank 2.
    EXPECT_EQ(HeaderTexts(), (std::vector<std::wstring>{L"Wolves", L"Bert", L"Lv1", L"Lv1", szRank}));
    EXPECT_EQ(GuildListTexts(Window()->GetNoticeList()), std::vector<std::wstring>{L"Raid at nine"});
}

TEST_F(CommunityTest, FameAndGuildLevelsReadAsLevels)
{
    LogInWithOffline(3);
    // A second log-in message replaces the values of the first. The level 3 is shown as it is,
    // while the fame 1200000 is turned into level 3 first.
    net::sGUILD_INFO kInfo;
    kInfo.strGuildName = L"Wolves";
    kInfo.nValue = 3;
    kInfo.nValue2 = 1200000;
    kInfo.listMember = {Member(kOwnName, 3, 12)};
    Fire(cCommunityContent::EVENT_LOGIN_DATA, &kInfo);
    ASSERT_NE(OpenGuild(), nullptr);
    ASSERT_EQ(HeaderTexts().size(), 5u);
    EXPECT_EQ(HeaderTexts()[2], L"Lv3");
    EXPECT_EQ(HeaderTexts()[3], L"Lv3");
}

TEST_F(CommunityTest, MemberViewsGiveTheirHeadersAndTheOfflineFilterHidesRows)
{
    LogInWithOffline(3);
    ASSERT_NE(OpenGuild(), nullptr);
    const std::vector<std::vector<std::wstring>> kHeaders = {
        {Kor(L"레벨"), Kor(L"이름"), Kor(L"위치")},
        {Kor(L"레벨"), Kor(L"이름"), Kor(L"랭크"), Kor(L"기여포인트")},
        {Kor(L"레벨"), Kor(L"이름"), Kor(L"직급")},
    };
    for (int nView = 0; nView < 3; ++nView) {
        Window()->GetViewCombo()->SetCurSel(nView, false);
        // The selection alone isn't relied on to redraw: the tab is built again by hand after each
        // change of view or filter.
        Window()->BuildMemberTab();
        EXPECT_EQ(TabButtonTexts(), kHeaders[static_cast<size_t>(nView)]) << "view " << nView;
    }
    // View 1: the contribution rank and the points.
    EXPECT_EQ(RowValues(), (std::vector<int>{0, 1, 2, 3}));
    Window()->GetViewCombo()->SetCurSel(1, false);
    Window()->BuildMemberTab();
    // 12000 points are past the last step and stay at rank 1; Dora's 800 are exactly the first
    // step, rank 14.
    EXPECT_EQ(GuildLineText(*Window()->GetRows().GetString(1)), L"20|Anna|1R|12000");
    EXPECT_EQ(GuildLineText(*Window()->GetRows().GetString(3)), L"10|Dora|14R|800");
    EXPECT_EQ(Window()->GetCountText()->GetInfo().GetText(), std::wstring(L"4 / 22"));

    m_pModel->SetShowOffline(false);
    Window()->BuildMemberTab();
    EXPECT_EQ(RowValues(), (std::vector<int>{0, 1, 2})) << "Dora is offline";
    // The first number follows the filter and falls from 4 to 3; the second, the guild's places,
    // stays at 22.
    EXPECT_EQ(Window()->GetCountText()->GetInfo().GetText(), std::wstring(L"3 / 22"));
}

TEST_F(CommunityTest, HeaderClicksToggleTheSortAndARowIsReplacedInPlace)
{
    LogInWithOffline(3);
    ASSERT_NE(OpenGuild(), nullptr);
    Window()->OnColumnHeader(0); // level, ascending
    // The order is read from the model, so a click on a header sorts the model's own list and the
    // rows follow it. The levels are Dora 10, Anna 20, the player 30 and Bert 40.
    EXPECT_EQ(MemberNames(), (std::vector<std::wstring>{L"Dora", L"Anna", kOwnName, L"Bert"}));
    Window()->OnColumnHeader(0); // descending
    EXPECT_EQ(MemberNames(), (std::vector<std::wstring>{L"Bert", kOwnName, L"Anna", L"Dora"}));
    Window()->OnColumnHeader(1); // the toggle goes on: name, ascending
    // There is one toggle for the whole list, not one for each column. The two clicks on the level
    // brought it round, so the third click sorts ascending although it is the first on the name.
    EXPECT_EQ(Window()->GetSortToggle(), 1);
    EXPECT_EQ(MemberNames(), (std::vector<std::wstring>{L"Anna", L"Bert", L"Dora", kOwnName}));

    // Kept for comparison alone: after the level message another line object stands in this place.
    const cString* pBefore = Window()->GetRows().GetString(0);
    net::sGUILD_NAME_VALUE kLevel;
    kLevel.strName = L"Anna";
    kLevel.nValue = 55;
    Fire(cCommunityContent::EVENT_MEMBER_LEVEL, &kLevel);
    EXPECT_EQ(RowValues(), (std::vector<int>{0, 1, 2, 3})) << "the row stays where it was";
    EXPECT_NE(Window()->GetRows().GetString(0), pBefore);
    // The first eight characters cover the new level and the name; the position text after them
    // isn't part of this check.
    EXPECT_EQ(GuildLineText(*Window()->GetRows().GetString(0)).substr(0, 8), L"55|Anna|");
}

TEST_F(CommunityTest, HistoryShowsThirtyRowsAndIsAskedForOncePerMinute)
{
    // A clock set by hand, in milliseconds, makes the one-minute limit exact. The first request
    // goes out at 5000.
    FakeClientClock kClock(5000);
    LogInWithOffline(3);
    ASSERT_NE(OpenGuild(), nullptr);
    Window()->SelectTab(cCommunity::TAB_HISTORY);
    m_kNet.ExpectNext(kGuildHistoryPacket, {});
    History(40);
    // 40 entries arrive and the list stops at 30.
    EXPECT_EQ(Window()->GetRows().GetSize(), 30);
    EXPECT_EQ(TabButtonTexts(), std::vector<std::wstring>{Kor(L"기록")});

    kClock.uNow = 5000 + 59000;
    Window()->SelectTab(cCommunity::TAB_MEMBERS);
    // 59 s after the request, so choosing the tab again sends nothing. If it did, two packets
    // would wait below where one is expected.
    Window()->SelectTab(cCommunity::TAB_HISTORY);
    kClock.uNow = 5000 + 60000;
    // 60 s after the request the limit is over. The history tab is already the current one, and
    // choosing it again still asks.
    Window()->SelectTab(cCommunity::TAB_HISTORY);
    m_kNet.ExpectNext(kGuildHistoryPacket, {});
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(CommunityTest, ManagementButtonsFollowThePlayersRank)
{
    for (const uint8_t nRank : {1, 3}) {
        LogInWithOffline(nRank);
        ASSERT_NE(OpenGuild(), nullptr);
        Window()->SelectTab(cCommunity::TAB_MANAGE);
        ASSERT_EQ(Window()->GetTabButtons().size(), 6u);
        // Leave and disband exclude each other: the master can disband but not leave, and rank 3
        // can leave but not disband.
        EXPECT_EQ(Window()->GetManageButton(cCommunity::MANAGE_LEAVE)->IsEnable(), nRank != 1);
        EXPECT_EQ(Window()->GetManageButton(cCommunity::MANAGE_DISBAND)->IsEnable(), nRank == 1);
        EXPECT_FALSE(Window()->GetManageButton(cCommunity::MANAGE_INFO)->IsEnable());
        EXPECT_EQ(Window()->GetNoticeButton()->IsEnable(), nRank == 1);
        // Closed at the end of each turn, so the next rank gets a newly built window.
        g_pGameIF->CloseWindow(WT_GUILD, 0, true);
    }
}

// Goes through the management buttons in an order that matters: each click first clears away what
// the click before it opened, and the checks look at both the clearing and the new result.
TEST_F(CommunityTest, ManagementActionsByRank)
{
    LogInWithOffline(2);
    ASSERT_NE(OpenGuild(), nullptr);
    Window()->SelectTab(cCommunity::TAB_MANAGE);
    Window()->OnManageButton(cCommunity::MANAGE_INVITE);
    ASSERT_NE(cCreateName::Global(), nullptr);
    EXPECT_EQ(cCreateName::Global()->GetPurpose(), cCreateName::PURPOSE_INVITE);
    Window()->OnManageButton(cCommunity::MANAGE_LEAVE);
    EXPECT_EQ(cCreateName::Global(), nullptr) << "a management click deletes the naming dialog";
    EXPECT_EQ(TakePrinted(), std::vector<int>{30136});
    Window()->OnManageButton(cCommunity::MANAGE_DISBAND);
    // Read directly, because the text argument matters: R1 is the title of the rank that may
    // disband.
    EXPECT_EQ(kPrintedTexts, (std::vector<std::pair<int, std::wstring>>{{30158, L"R1"}})) << "as the rights button";
    TakePrinted();
    Window()->OnManageButton(cCommunity::MANAGE_RANKS);
    EXPECT_TRUE(Exists(WT_RANK_VIEW));

    // The log-in changes the rank while the guild window and the rank list stay open, so the next
    // click is judged by the new rank.
    LogInWithOffline(1);
    Window()->SelectTab(cCommunity::TAB_MANAGE);
    Window()->OnManageButton(cCommunity::MANAGE_DISBAND);
    EXPECT_FALSE(Exists(WT_RANK_VIEW)) << "a management click closes the rank windows";
    EXPECT_EQ(TakePrinted(), std::vector<int>{30135});
    Window()->OnManageButton(cCommunity::MANAGE_RIGHTS);
    EXPECT_TRUE(Exists(WT_GUILD_SET));

    // A full guild: 22 places.
    std::vector<net::sGUILD_MEMBER> kMembers = {Member(kOwnName, 1, 12)};
    // 21 members and the player make 22, which fills the guild. The invitation is then refused on
    // the click, before a naming dialog opens.
    for (int i = 0; i < 21; ++i)
        kMembers.push_back(Member(L"M" + std::to_wstring(i), 5, 3));
    LogIn(kMembers);
    TakePrinted();
    Window()->OnManageButton(cCommunity::MANAGE_INVITE);
    EXPECT_EQ(TakePrinted(), std::vector<int>{30130});
    EXPECT_EQ(cCreateName::Global(), nullptr);
}

// Follows one notice from the button to the packet, then the empty notice and the lost focus. Each
// part starts with the editor closed, as the part before it leaves it.
TEST_F(CommunityTest, TheNoticeIsWrittenInPlaceAndCommittedWithEnter)
{
    LogInWithOffline(1);
    ASSERT_NE(OpenGuild(), nullptr);
    EXPECT_FALSE(Window()->OnEnterKey()) << "Enter does nothing while not editing";
    Window()->OnNoticeButton();
    ASSERT_TRUE(Window()->IsEditing());
    EXPECT_EQ(GuildButtonText(Window()->GetNoticeButton()), Kor(L"작성 완료"));
    EXPECT_EQ(Window()->GetNoticeEditor()->m_nMaxLength, 120);
    Type(L"   Raid at ten");
    // The list shows the text as typed, with its leading spaces; the packet below carries it
    // without them.
    EXPECT_EQ(GuildListTexts(Window()->GetNoticeList()), std::vector<std::wstring>{L"   Raid at ten"});
    EXPECT_TRUE(Window()->OnEnterKey());
    m_kNet.ExpectNext(kGuildNoticePacket, Name(L"Raid at ten"));
    EXPECT_FALSE(Window()->IsEditing());
    EXPECT_EQ(GuildButtonText(Window()->GetNoticeButton()), Kor(L"공지 작성"));

    // An empty notice goes as a single space.
    Window()->OnNoticeButton();
    // The first click opens the editor and the second, with nothing typed, commits it.
    Window()->OnNoticeButton();
    m_kNet.ExpectNext(kGuildNoticePacket, Name(L" "));

    // Another box taking the focus discards the editor.
    Window()->OnNoticeButton();
    cEditBox kOther;
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 1.0f, 1.0f, 1.0f);
    kOther.Init(Window()->GetRoot(), 0, 0, 50, 20, kInfo, false);
    kOther.SetFocus();
    float fElapsed = 0.0f;
    // The window notices the lost focus in its update, not at the moment the other box takes it.
    // No time has to pass for that.
    Window()->Update(&fElapsed);
    EXPECT_FALSE(Window()->IsEditing());
    // Given back before kOther goes out of scope, so the focus doesn't stay on a box that is gone.
    kOther.ReleaseFocus();
    // The discarded editor must send nothing; a notice packet from it would show up here.
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(CommunityTest, TheNoticeEditorTakesAtMost120Characters)
{
    LogInWithOffline(1);
    ASSERT_NE(OpenGuild(), nullptr);
    Window()->OnNoticeButton();
    // One character at a time, so the limit is met while typing: the last ten are dropped and the
    // first 120 stay.
    for (int i = 0; i < 130; ++i)
        Type(L"a");
    EXPECT_EQ(Window()->GetNoticeEditor()->GetFullText(), std::wstring(120, L'a'));
}

TEST_F(CommunityTest, MemberMenuOpensByRanksAndAnswersTheSelection)
{
    struct sCASE
    {
        uint8_t nOwnRank;
        int nMember;  // position in the list
        int nVariant; // 0: no menu
    };
    // The list: the player, Anna (3), Bert (1, or 2 when the player is the master), Dora (4).
    const sCASE kCases[] = {{1, 1, 1}, {1, 2, 1}, {2, 2, 7}, {2, 1, 6}, {3, 2, 7}, {5, 3, 7}, {1, 0, 0}, {0, 1, 0}};
    // Position 0 is the player, on whom no menu opens even for the master, and rank 0 gets no menu
    // on others. The remaining cases give the variant for the two ranks: rank 2 on Anna, rank 3,
    // is 6, and on Bert, rank 1, is 7.
    for (const sCASE& k : kCases) {
        LogInWithOffline(k.nOwnRank);
        ASSERT_NE(OpenGuild(), nullptr);
        // The pop-up and the selection outlive the guild window. Cleared here, they can't make a
        // case without a menu look as if it had opened one.
        m_pPopUp->Close();
        SetSelectedGuildMember(-1);
        Window()->OpenMemberPopup(k.nMember, {300, 400});
        int nSelected = -1;
        if (k.nVariant == 0) {
            EXPECT_FALSE(m_pPopUp->IsShown()) << int(k.nOwnRank) << " on " << k.nMember;
            EXPECT_FALSE(GetSelectedGuildMember(nSelected));
        } else {
            EXPECT_TRUE(m_pPopUp->IsShown());
            EXPECT_EQ(m_pPopUp->GetKind(), cPopUpWindow::KIND_GUILD);
            // The pop-up's target carries the variant. The member clicked on is kept apart from
            // it, as the selected guild member.
            EXPECT_EQ(m_pPopUp->GetTarget(), k.nVariant) << int(k.nOwnRank) << " on " << k.nMember;
            // The menu stands 15 to the right of the given point, at the same height.
            EXPECT_EQ(m_pPopUp->GetAnchor(), (CsPoint{315, 400}));
            ASSERT_TRUE(GetSelectedGuildMember(nSelected));
            EXPECT_EQ(nSelected, k.nMember);
        }
        g_pGameIF->CloseWindow(WT_GUILD, 0, true);
    }
}

TEST_F(CommunityTest, ANotificationOfTheMenusMemberClosesTheMenu)
{
    LogInWithOffline(1);
    ASSERT_NE(OpenGuild(), nullptr);
    Window()->OpenMemberPopup(1, {300, 400});
    ASSERT_TRUE(m_pPopUp->IsShown());
    net::sGUILD_NAME_VALUE kLevel;
    kLevel.strName = L"Anna";
    kLevel.nValue = 21;
    // The message is about Anna, the member at position 1 on whom the menu was opened.
    Fire(cCommunityContent::EVENT_MEMBER_LEVEL, &kLevel);
    EXPECT_FALSE(m_pPopUp->IsShown());
}

TEST_F(CommunityTest, RankWindowsReadTheTitlesAndCloseWithTheGuildWindow)
{
    LogInWithOffline(1);
    ASSERT_NE(OpenGuild(), nullptr);
    Window()->SelectTab(cCommunity::TAB_MANAGE);
    Window()->OnManageButton(cCommunity::MANAGE_RIGHTS);
    auto* pSet = cGameInterface::GetShownWindowSafe<cGuildSet>();
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(pSet->GetRankCombo()->GetItemCount(), 5);
    // Items count from 0 and ranks from 1, so item 2 is rank 3.
    EXPECT_EQ(GuildLineText(*pSet->GetRankCombo()->GetItems().GetString(2)), L"R3");
    pSet->SelectRank(3);
    // Opening the dialog closes the rights window, so pSet isn't used after this line. The dialog
    // keeps the chosen rank as its target.
    pSet->OpenRankDialog(cCreateName::PURPOSE_RANK_DUTY);
    ASSERT_NE(cCreateName::Global(), nullptr);
    EXPECT_EQ(cCreateName::Global()->GetPurpose(), cCreateName::PURPOSE_RANK_DUTY);
    EXPECT_EQ(cCreateName::Global()->GetTarget(), 3);
    EXPECT_FALSE(Exists(WT_GUILD_SET));

    Window()->OnManageButton(cCommunity::MANAGE_RANKS);
    auto* pView = cGameInterface::GetShownWindowSafe<cRankView>();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetRows().GetSize(), 5);
    // A row joins the fixed name of the rank, the guild's own title and the description.
    EXPECT_EQ(GuildLineText(*pView->GetRows().GetString(0)), Kor(L"마스터") + L"|R1|duty 1");
    Window()->OnManageButton(cCommunity::MANAGE_RIGHTS);
    EXPECT_TRUE(Exists(WT_GUILD_SET));
    // Opened through the interface and not by the management button, which would close the rights
    // window. Both rank windows have to be open to see that the guild window takes both with it.
    g_pGameIF->OpenWindow(WT_RANK_VIEW, 0, 0, false);
    g_pGameIF->CloseWindow(WT_GUILD);
    EXPECT_FALSE(Exists(WT_GUILD_SET));
    EXPECT_FALSE(Exists(WT_RANK_VIEW));
}

TEST_F(CommunityTest, ARankWithoutTitleShowsEmptyTexts)
{
    // No guild data yet: no rank has a title or a description.
    g_pGameIF->OpenWindow(WT_GUILD_SET, 0, 0, false);
    auto* pSet = cGameInterface::GetShownWindowSafe<cGuildSet>();
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(pSet->GetRankCombo()->GetItemCount(), 5);
    EXPECT_EQ(GuildLineText(*pSet->GetRankCombo()->GetItems().GetString(3)), L"");
    // The rank number is still attached to an item without a text, so item 3 can be chosen as rank
    // 4.
    EXPECT_EQ(pSet->GetRankCombo()->GetItemData(3), 4);
    g_pGameIF->OpenWindow(WT_RANK_VIEW, 0, 0, false);
    auto* pView = cGameInterface::GetShownWindowSafe<cRankView>();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetRows().GetSize(), 5);
    // The fixed name stays, and the two separators after it stand for the empty title and the
    // empty description.
    EXPECT_EQ(GuildLineText(*pView->GetRows().GetString(3)), Kor(L"일반길드원") + L"||");
}

TEST_F(CommunityTest, EscapeClosesTheGuildWindowAndTheHotKeyReturnsToTheFirstPage)
{
    LogInWithOffline(3);
    ASSERT_NE(OpenGuild(), nullptr);
    EXPECT_FALSE(ShowGuildWindowTab(WT_GUILD, 0)) << "on its first page already";
    Window()->SelectTab(cCommunity::TAB_HISTORY);
    // The result tells whether the call changed the page: true when it went back from the history,
    // false when the first page was already shown.
    EXPECT_TRUE(ShowGuildWindowTab(WT_GUILD, 0));
    EXPECT_EQ(Window()->GetTab(), cCommunity::TAB_MEMBERS);
    EXPECT_FALSE(ShowGuildWindowTab(WT_TAMER_STATUS, 0));

    Window()->SelectTab(cCommunity::TAB_MANAGE);
    SelectCommunityTab();
    EXPECT_EQ(Window()->GetTab(), cCommunity::TAB_MANAGE);
    // Six buttons and not twelve: building the tab again removes the old buttons before it adds
    // the new ones.
    EXPECT_EQ(Window()->GetTabButtons().size(), 6u) << "the current tab built again";

    EXPECT_TRUE(Window()->OnEscape());
    EXPECT_FALSE(Exists(WT_GUILD));
}

} // namespace
} // namespace test
