// The chat's lines, filters, history and input line: what reaches the windows, the block list, the
// history's order, the native control's procedure and colours, and the control's end with the model.
#include "ChatTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/shell/cResist.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/shell/option/CFileUIContents.h"
#include "client/shell/option/COptionMng.h"
#include "client/shell/option/IOptionHost.h"
#include "client/windows/social/OptionHostChat.h"
#include "client/windows/social/cFriendListContents.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace test {
namespace {

class ChatLinesTest : public ChatTest
{
protected:
    // Not a plain file name: the options live in memory only, and nothing is written.
    static constexpr const wchar_t* kOptionFile = L"..\\OPTION.info";
    // A character is loaded (the option manager keeps options only then).
    static void NameCharacter()
    {
        // The option tests fill these names before calling Load, because without them there would
        // be no options to read or release.
        std::wcscpy(g_pResist->m_szAccountName, L"account");
        std::wcscpy(g_pResist->m_szServerName, L"server");
        std::wcscpy(g_pResist->m_szCharacterName, L"Myself");
    }

    std::vector<int32_t> Kinds() const
    {
        std::vector<int32_t> kKinds;
        for (const ChatLine& kLine : m_pSeen->Lines())
            kKinds.push_back(kLine.nKind);
        return kKinds;
    }
};

// --- lines ---

TEST_F(ChatLinesTest, ALineCarriesShadowWidthAndColourOfItsKind)
{
    // The last argument travels through unchanged as nExtra. The coloured party line gets a shadow
    // and a width of 346, the black one no shadow and 345.
    FireLine(0, ChatContents::KIND_PARTY, L"Ann : hi", 4);
    FireLine(0, 165, L"Mega     : buy", 9);
    const std::vector<ChatLine> kLines = m_pSeen->Lines();
    ASSERT_EQ(kLines.size(), 2u);
    EXPECT_EQ(kLines[0].nShadow, 1);
    EXPECT_EQ(kLines[0].nWidth, 346);
    EXPECT_FLOAT_EQ(kLines[0].afColour[0], 0.043f);
    EXPECT_FLOAT_EQ(kLines[0].afColour[1], 0.933f);
    EXPECT_EQ(kLines[0].nExtra, 4);
    EXPECT_EQ(kLines[1].nShadow, 0) << "black: no shadow";
    EXPECT_EQ(kLines[1].nWidth, 345);
    EXPECT_EQ(kLines[1].nKind, 165);
    EXPECT_EQ(kLines[1].nExtra, 9);
}

TEST_F(ChatLinesTest, SpokenLinesNameTheSpeakerAndTheOwnTamersAlsoScroll)
{
    // Index 5 answers to object id 0x2005. Id 0x2009 has no speaker behind it, so its line is
    // dropped instead of being shown without a name.
    PlaceSpeaker(5, L"Bob");
    FireLine(0x2005, ChatContents::KIND_NORMAL, L"hello");
    FireLine(0x2000 | kOwnTamerIndex, ChatContents::KIND_NORMAL, L"me too");
    FireLine(0x2009, ChatContents::KIND_NORMAL, L"nobody there");
    EXPECT_EQ(m_pSeen->Texts(), (std::vector<std::wstring>{L"Bob : hello", L"Myself : me too"}));
    // The tamer's own line is notified twice, once as a chat line and once as an own line, with
    // the same text.
    EXPECT_EQ(m_pSeen->Texts(ChatContents::NOTIFY_OWN_LINE), std::vector<std::wstring>{L"Myself : me too"});
}

TEST_F(ChatLinesTest, BlockedSpeakersAndEveryLineWithoutTheFriendListAreDropped)
{
    std::vector<net::sBLOCKED_ENTRY> kBlocked(1);
    kBlocked[0].strName = L"Troll";
    Fire(cFriendListContents::EVENT_BLOCK_LIST, &kBlocked);
    // The blocked name is found both behind the "From." prefix of a whisper and at the very start
    // of a shout.
    FireLine(0, ChatContents::KIND_WHISPER, L"From.Troll : boo");
    FireLine(0, ChatContents::KIND_SHOUT, L"Troll : boo");
    FireLine(0, ChatContents::KIND_SHOUT, L"Ann : yay");
    EXPECT_EQ(m_pSeen->Texts(), std::vector<std::wstring>{L"Ann : yay"});

    // Drops the notes recorded so far, so the emptiness check below sees only what the unbound
    // view lets through.
    m_pSeen->kSeen.clear();
    m_pChat->BindAdapters(nullptr); // the friend view bound to nothing
    FireLine(0, ChatContents::KIND_SHOUT, L"Ann : again");
    EXPECT_TRUE(m_pSeen->kSeen.empty()) << "an unbound friend view blocks every name";
}

TEST_F(ChatLinesTest, TheEventKindsDriveTheModelsState)
{
    FireLine(0, ChatContents::KIND_EMOTION, L"", 12);
    FireLine(0, ChatContents::KIND_EDIT_STATE, L"");
    FireLine(0, ChatContents::KIND_DEVELOPER, L"diagnostic");
    // A reply line carries the name as its text and opens the input line as well as setting the
    // mode.
    FireLine(0, ChatContents::KIND_REPLY, L"Zed");
    EXPECT_EQ(m_pChat->GetChatMode(), ChatContents::KIND_WHISPER) << "3338 starts a whisper to the name";
    EXPECT_EQ(std::wstring(m_pChat->GetWhisperTarget()), L"Zed");
    EXPECT_TRUE(m_pChat->IsEditActive());
    // Only the first two notes have fixed places. The reply adds more behind them, hence a lower
    // bound instead of an exact count.
    ASSERT_GE(m_pSeen->kSeen.size(), 2u);
    EXPECT_EQ(m_pSeen->kSeen[0].nID, ChatContents::NOTIFY_EMOTION);
    // The extra value 12 arrives as a 32-bit number with its low byte first.
    EXPECT_EQ(m_pSeen->kSeen[0].kBytes, (std::vector<uint8_t>{12, 0, 0, 0}));
    EXPECT_EQ(m_pSeen->kSeen[1].nID, ChatContents::NOTIFY_EDIT_STATE);
    EXPECT_TRUE(m_pSeen->Lines().empty()) << "3339 is never shown";

    ContentsStream kNotice;
    kNotice.WriteWString(L"notice");
    kNotice.WriteByte(1);
    kNotice.WriteByte(2);
    Fire(ChatContents::EVENT_NOTICE, &kNotice);
    // One stream holding only a string serves both events: it is too short for a notice, which
    // needs two more bytes, but enough for a battle log entry.
    ContentsStream kShort;
    kShort.WriteWString(L"short");
    Fire(ChatContents::EVENT_NOTICE, &kShort);
    Fire(ChatContents::EVENT_BATTLE_LOG, &kShort);
    const std::vector<int> kIds = m_pSeen->Ids();
    EXPECT_EQ(std::count(kIds.begin(), kIds.end(), ChatContents::NOTIFY_NOTICE), 1) << "a notice needs its bytes";
    EXPECT_EQ(std::count(kIds.begin(), kIds.end(), ChatContents::NOTIFY_BATTLE_LOG), 1);
}

// --- filters ---

TEST_F(ChatLinesTest, FiltersHideTheirKinds)
{
    // Filters act at two points. A hidden normal line is discarded on arrival, through the event
    // and through AddChatLine alike, so switching the filter back on cannot recover it.
    m_pChat->SetFilter(ChatContents::FILTER_NORMAL, false);
    FireLine(0, ChatContents::KIND_NORMAL, L"plain");
    m_pChat->AddChatLine(L"plain", ChatContents::KIND_NORMAL, 0);
    EXPECT_TRUE(m_pSeen->Lines().empty()) << "a hidden normal line is not stored";

    m_pChat->SetFilter(ChatContents::FILTER_MEGAPHONE, false);
    FireLine(0, 165, L"Mega     : sale");
    EXPECT_EQ(m_pSeen->Texts(), std::vector<std::wstring>{L"Mega     : sale"}) << "stored, hidden when drawn";
    // A megaphone line stays stored and the filter is asked again later, so the answer follows the
    // switch at once in both directions.
    EXPECT_TRUE(m_pChat->IsFiltered(165, true));
    m_pChat->SetFilter(ChatContents::FILTER_MEGAPHONE, true);
    EXPECT_FALSE(m_pChat->IsFiltered(165, true));

    // The guild filter also covers ranking lines, while system lines are unaffected by it.
    m_pChat->SetFilter(ChatContents::FILTER_GUILD, false);
    EXPECT_TRUE(m_pChat->IsFiltered(ChatContents::KIND_GUILD_RANKING, false));
    EXPECT_FALSE(m_pChat->IsFiltered(ChatContents::KIND_SYSTEM, false));

    m_pSeen->kSeen.clear();
    // A message of this kind carries a filter's index and no text. It changes the switch and sends
    // one filter note without adding a line.
    sCHAT_MSG kFilter(ChatContents::FILTER_SHOUT, ChatContents::KIND_FILTER);
    Fire(ChatContents::EVENT_LINE, &kFilter);
    EXPECT_FALSE(m_pChat->GetFilter(ChatContents::FILTER_SHOUT));
    EXPECT_EQ(m_pSeen->Ids(), std::vector<int>{ChatContents::NOTIFY_FILTER});
}

TEST_F(ChatLinesTest, TheChatStateTakesTheOptionsFilterAndTheOptionsReadTheChats)
{
    NameCharacter();
    COptionMng kOptions;
    kOptions.Load(kOptionFile); // a name not written: the defaults in memory
    auto* pFilter = dynamic_cast<CFileUIContents*>(kOptions.GetOption(COptionMng::OPTION_CHAT_FILTER, true));
    ASSERT_NE(pFilter, nullptr);
    // Changed on the option object, not on the chat, so the chat can learn of it only when
    // ResetChatState reads the options.
    pFilter->SetChannelFilter(CFileUIContents::CHANNEL_PARTY, false);
    m_pChat->AddHistory(L"old");
    m_pChat->ResetChatState();
    EXPECT_FALSE(m_pChat->GetFilter(ChatContents::FILTER_PARTY));
    EXPECT_TRUE(m_pChat->GetFilter(ChatContents::FILTER_GUILD));
    // The reset also empties the history, and a slot without an entry reads as an empty string,
    // not as null.
    EXPECT_EQ(std::wstring(m_pChat->GetHistory(0)), L"");

    OptionHostChat kHost;
    // Starts as true so that the false below must have been written by the call.
    bool bOn = true;
    EXPECT_TRUE(kHost.GetChatChannelFilter(m_pChat, ChatContents::FILTER_PARTY, bOn));
    EXPECT_FALSE(bOn);
    // FILTER_COUNT is no valid filter index, and the host reports that through its return value.
    EXPECT_FALSE(kHost.GetChatChannelFilter(m_pChat, ChatContents::FILTER_COUNT, bOn));
}

// --- history ---

TEST_F(ChatLinesTest, TheHistoryKeepsTheNewestTwentyOnceEach)
{
    // With 21 lines for 20 places, "1" is pushed out and indices 0 to 19 hold "21" down to "2".
    // Adding "21" again must not shift them.
    for (int i = 1; i <= 21; ++i)
        m_pChat->AddHistory(std::to_wstring(i).c_str());
    m_pChat->AddHistory(L"21");
    EXPECT_EQ(std::wstring(m_pChat->GetHistory(0)), L"21");
    EXPECT_EQ(std::wstring(m_pChat->GetHistory(1)), L"20") << "the same line twice is stored once";
    EXPECT_EQ(std::wstring(m_pChat->GetHistory(19)), L"2") << "the oldest went";

    m_pChat->ResetChatState();
    m_pChat->AddHistory(L"a");
    m_pChat->AddHistory(L"b");
    // Index 0 is the newest, so stepping older gives "b", then "a", and stays there. Stepping
    // newer returns to "b" and stays at that end too.
    EXPECT_EQ(std::wstring(m_pChat->HistoryOlder()), L"b");
    EXPECT_EQ(std::wstring(m_pChat->HistoryOlder()), L"a");
    EXPECT_EQ(std::wstring(m_pChat->HistoryOlder()), L"a") << "empty entries are skipped";
    EXPECT_EQ(std::wstring(m_pChat->HistoryNewer()), L"b");
    EXPECT_EQ(std::wstring(m_pChat->HistoryNewer()), L"b");
}

// --- the input line ---

TEST_F(ChatLinesTest, TheInputLineIsAHiddenLimitedEditChild)
{
    // The control exists as soon as the model does and remains hidden, so tests can send it
    // messages without showing a window.
    const HWND hEdit = m_pChat->GetEditWindow();
    ASSERT_NE(hEdit, nullptr);
    EXPECT_EQ(GetParent(hEdit), m_hWindow);
    EXPECT_EQ(GetDlgCtrlID(hEdit), ChatContents::kEditControlID);
    EXPECT_FALSE(IsWindowVisible(hEdit));
    EXPECT_EQ(SendMessageW(hEdit, EM_GETLIMITTEXT, 0, 0), ChatContents::kLineLimit);
    EXPECT_NE(SendMessageW(hEdit, WM_GETFONT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(hEdit, EM_UNDO, 0, 0), 0) << "undo is off";

    m_pChat->SetEditActive(true, L"ab");
    EXPECT_EQ(SendMessageW(hEdit, WM_KEYDOWN, VK_UP, 0), 0);
    // Home moves the caret to 0. A single-line edit treats the down key like the right key, so a
    // start of 1 would mean that the key got through.
    SendMessageW(hEdit, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(hEdit, WM_KEYDOWN, VK_DOWN, 0);
    DWORD nStart = 0;
    SendMessageW(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), 0);
    EXPECT_EQ(nStart, 0u) << "down never reached the control (home did)";

    const HDC hDC = GetDC(hEdit);
    // The colour is only stored here; it reaches the device context when OnEditCtlColor is called,
    // which also sets the background and returns the brush.
    m_pChat->SetEditTextColor(RGB(1, 2, 3));
    const HBRUSH hBrush = m_pChat->OnEditCtlColor(hDC);
    EXPECT_NE(hBrush, nullptr);
    EXPECT_EQ(GetBkColor(hDC), ChatContents::kEditBackground);
    EXPECT_EQ(GetTextColor(hDC), RGB(1, 2, 3));
    ReleaseDC(hEdit, hDC);
}

TEST_F(ChatLinesTest, ActivationClearsHeldKeysAndDeletesTheDialogs)
{
    // Simulates a key held down at the moment the line opens. Without the clearing, its binding
    // would still read as pressed while the player types.
    m_kBindings.aBinding[0].bPressed = 1;
    m_pChat->SetEditActive(true, L"/");
    EXPECT_EQ(m_kBindings.aBinding[0].bPressed, 0) << "a key held before reads as not pressed";
    EXPECT_TRUE(m_pChat->IsEditActive());
    EXPECT_EQ(m_pChat->GetEditText(), L"/");
    // The order is part of the expectation: dialog 2 is deleted before dialog 1.
    EXPECT_EQ(m_pInterface->kCalls, (std::vector<std::string>{"delete dialog 2", "delete dialog 1"}));
    EXPECT_EQ(m_pSeen->Ids(), std::vector<int>{ChatContents::NOTIFY_EDIT_STATE});

    // The extra value is the wanted state, 0 to close the line and 1 to open it. Leaving the game
    // closes it as well.
    FireLine(0, ChatContents::KIND_EDIT_ACTIVE, L"", 0);
    EXPECT_FALSE(m_pChat->IsEditActive()) << "another window closed the line";
    FireLine(0, ChatContents::KIND_EDIT_ACTIVE, L"", 1);
    EXPECT_TRUE(m_pChat->IsEditActive());
    m_pChat->OnGameLeave();
    EXPECT_FALSE(m_pChat->IsEditActive());
}

TEST_F(ChatLinesTest, EnterOpensThenSendsAndClosesKeepingTheText)
{
    EXPECT_TRUE(m_pChat->OnEnterKey());
    EXPECT_TRUE(m_pChat->IsEditActive());
    m_pChat->SetEditText(L"kept");
    // The same call does both jobs, depending on whether the line is open. Closing leaves the text
    // in the control and also puts it into the history.
    EXPECT_TRUE(m_pChat->OnEnterKey());
    EXPECT_FALSE(m_pChat->IsEditActive());
    EXPECT_EQ(m_pChat->GetEditText(), L"kept");
    EXPECT_EQ(std::wstring(m_pChat->GetHistory(0)), L"kept");
}

// --- the end ---

TEST_F(ChatLinesTest, TheControlGoesWithTheModel)
{
    // A second model, separate from the fixture's, so that it can be destroyed in the middle of
    // the test.
    auto pChat = std::make_unique<ChatContents>();
    const HWND hEdit = pChat->GetEditWindow();
    ASSERT_TRUE(IsWindow(hEdit));
    pChat.reset();
    EXPECT_FALSE(IsWindow(hEdit)) << "no control is left subclassed to the freed model";
    // Sending to a destroyed handle returns 0 and runs no window procedure, so nothing reaches the
    // freed model.
    EXPECT_EQ(SendMessageW(hEdit, WM_KEYUP, VK_SPACE, 0), 0);

    NameCharacter();
    COptionMng kOptions;
    kOptions.Load(kOptionFile);
    // Save also gives up the options it held, so a pointer obtained earlier from GetOption must
    // not be used after it.
    kOptions.Save(kOptionFile);
    EXPECT_EQ(kOptions.GetOption(COptionMng::OPTION_CHAT_FILTER, true), nullptr) << "saved and released";
}

} // namespace
} // namespace test
