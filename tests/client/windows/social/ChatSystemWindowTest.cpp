// The system message panel and the chat filter pop-up.
#include "ChatWindowsTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cString.h"
#include "client/ui/cText.h"
#include "client/windows/social/ChatSystemWindow.h"
#include "client/windows/social/cChatOption.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace test {
namespace {

class ChatSystemWindowTest : public ChatWindowsTest
{
protected:
    // The reader takes the fields in this order: text, markup byte, repeat-check byte. Changing
    // the order here would make it read the wrong values.
    static void Notice(const std::wstring& strText, bool bMarkup, bool bRepeatCheck)
    {
        ContentsStream kStream;
        kStream.WriteWString(strText);
        kStream.WriteByte(bMarkup ? 1 : 0);
        kStream.WriteByte(bRepeatCheck ? 1 : 0);
        ChatWorld::Fire(ChatContents::EVENT_NOTICE, &kStream);
    }
    // The stream starts like that of Notice, with markup on and the repeat check off, and then
    // adds red, green and blue as three ints from 0 to 255.
    static void NoticeData(const std::wstring& strText, int r, int g, int b)
    {
        ContentsStream kStream;
        kStream.WriteWString(strText);
        kStream.WriteByte(1);
        kStream.WriteByte(0);
        for (int nPart : {r, g, b})
            kStream.WriteInt(nPart);
        ChatWorld::Fire(ChatContents::EVENT_NOTICE_DATA, &kStream);
    }
    static ChatSystemWindow* System() { return cGameInterface::GetWindowSafe<ChatSystemWindow>(); }
    // The colours of a row's text elements.
    static std::vector<std::array<float, 3>> Colours(const cString* pRow)
    {
        std::vector<std::array<float, 3>> kColours;
        for (const cString::sELEMENT* pElement : pRow->GetElements())
            if (const auto* pText = dynamic_cast<const cString::sTEXT*>(pElement)) {
                // Only text elements carry a colour of this sort. Other elements are passed over,
                // so a row without text gives an empty list.
                const cText::sTEXTINFO kInfo = pText->m_kText.GetTextInfo();
                kColours.push_back({kInfo.fRed, kInfo.fGreen, kInfo.fBlue});
            }
        return kColours;
    }
public:
    // Public because the test body is a class derived from this one, and C++ does not let it form
    // a pointer to a protected member through the base's name. The message is copied, so it can be
    // checked after the event is over.
    void OnLine(void* pPayload) { kLines.push_back(*static_cast<const sCHAT_MSG*>(pPayload)); }
    std::vector<sCHAT_MSG> kLines;
};

bool Near(float a, float b)
{
    // One step of an 8-bit colour is about 0.004, so the tolerance takes in rounding but keeps
    // clearly different colours apart.
    return std::fabs(a - b) < 0.01f;
}

TEST_F(ChatSystemWindowTest, ARepeatedNoticeShowsOnceOnlyWithTheRepeatCheck)
{
    MakeInterface();
    ASSERT_NE(System(), nullptr);
    Notice(L"The server restarts soon", true, true);
    // With the check on, a text equal to the last line is refused. The third notice has the same
    // text but the check off, and so it becomes a second row.
    Notice(L"The server restarts soon", true, true);
    EXPECT_EQ(Texts(System()->GetRows()), std::vector<std::wstring>{L"The server restarts soon"});
    Notice(L"The server restarts soon", true, false);
    EXPECT_EQ(System()->GetRows().GetSize(), 2);
    EXPECT_EQ(System()->GetLastLine(), L"The server restarts soon");
    const auto kColour = Colours(System()->GetRows().GetList().front());
    ASSERT_FALSE(kColour.empty());
    EXPECT_TRUE(Near(kColour[0][0], 0.0f) && Near(kColour[0][1], 1.0f) && Near(kColour[0][2], 0.53f));
}

TEST_F(ChatSystemWindowTest, TheColourOverrideReplacesTheMarkupColoursOfItsOwnLineOnly)
{
    MakeInterface();
    const std::wstring strMarked = L"Got @<tc:900>gold@</tc> today";
    // The overridden line comes first. If its colour stayed behind in the panel, the plain notice
    // after it would show blue instead of its markup colour.
    NoticeData(strMarked, 0, 0, 255);
    Notice(strMarked, true, false);
    const cStringList& kRows = System()->GetRows();
    ASSERT_EQ(kRows.GetSize(), 2);
    // Markup splits the row into several text elements, so it is enough that one of them has the
    // colour. The list runs from the newest row, which puts the overridden line at the back.
    bool bOverride = false;
    for (const auto& kColour : Colours(kRows.GetList().back()))
        bOverride = bOverride || (Near(kColour[0], 0.0f) && Near(kColour[1], 0.0f) && Near(kColour[2], 1.0f));
    EXPECT_TRUE(bOverride) << "the override's blue";
    bool bMarkup = false;
    for (const auto& kColour : Colours(kRows.GetList().front()))
        bMarkup = bMarkup || (Near(kColour[0], 1.0f) && Near(kColour[2], 0.0f));
    EXPECT_TRUE(bMarkup) << "the next line keeps its markup colour";
}

TEST_F(ChatSystemWindowTest, TheHundredAndFirstSystemRowDropsTheOldest)
{
    MakeInterface();
    // The 101 texts all differ and the repeat check is off, so none is refused and only the limit
    // of 100 removes a row.
    for (int i = 0; i <= 100; ++i)
        Notice(L"notice " + std::to_wstring(i), false, false);
    const std::vector<std::wstring> kRows = Texts(System()->GetRows());
    ASSERT_EQ(kRows.size(), 100u);
    EXPECT_EQ(kRows.front(), L"notice 100");
    EXPECT_EQ(kRows.back(), L"notice 1");
}

TEST_F(ChatSystemWindowTest, TheFilterPopUpShowsTheMegaphoneBoxOnlyWithTheTamersFlag)
{
    MakeInterface();
    ASSERT_NE(g_pGameIF->OpenWindow(WT_CHAT_OPTION), nullptr);
    auto* pOption = cGameInterface::GetWindowSafe<cChatOption>();
    ASSERT_NE(pOption, nullptr);
    const CsPoint ptBox = Main()->GetOptionBox()->GetClient();
    // The pop-up is placed from the option box, 16 to the right and 72 above it, so it follows the
    // main panel wherever that lies.
    EXPECT_EQ(pOption->GetRootClient().x, ptBox.x + 16);
    EXPECT_EQ(pOption->GetRootClient().y, ptBox.y - 72);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(pOption->GetBox(i), nullptr) << i;
    EXPECT_EQ(pOption->GetBox(cChatOption::kMegaphoneBox), nullptr);
    EXPECT_EQ(pOption->GetTexts().size(), 5u);
    bool bParty = false;
    // The labels pass through the same translation as the expected text, so the test holds in
    // either language. The leading space belongs to the text being translated.
    for (const cText* pText : pOption->GetTexts())
        bParty = bParty || pText->GetTextInfo().szText == TranslateKorToEng(L" 파티");
    EXPECT_TRUE(bParty);

    // The cast gives the event manager the fixture type that declares OnLine. The address stays
    // the same, which lets RemoveOwnerEvents(this) find the entry below.
    g_pGameEventMng->AddEvent(ChatContents::EVENT_LINE, static_cast<ChatSystemWindowTest*>(this),
                              &ChatSystemWindowTest::OnLine);
    // A click where the sixth box would be does nothing.
    const CsPoint ptRoot = pOption->GetRoot()->GetClient();
    // A click needs both the press and the release, and the pop-up reads the cursor only in its
    // update, so each state gets an update of its own.
    for (int nState : {CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        Mouse({ptRoot.x + 95, ptRoot.y + 66}, nState);
        pOption->Update_ForMouse();
    }
    EXPECT_TRUE(kLines.empty());
    // A click on the party box switches the party filter off.
    for (int nState : {CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        Mouse({ptRoot.x + 95, ptRoot.y + 14}, nState);
        pOption->Update_ForMouse();
    }
    // Removed before the ASSERT that follows, because a failed ASSERT leaves the test at once and
    // the manager would keep a pointer to a fixture that is about to go.
    g_pGameEventMng->RemoveOwnerEvents(this);
    ASSERT_EQ(kLines.size(), 1u);
    EXPECT_EQ(kLines[0].nCode, ChatContents::KIND_FILTER);
    EXPECT_EQ(kLines[0].nKind, ChatContents::FILTER_PARTY);
    // The flag carries the new state and not the old one: the filter was on, so the click sends 0.
    EXPECT_EQ(kLines[0].nFlag, 0) << "it was on";
    EXPECT_FALSE(m_kChat.m_pChat->GetFilter(ChatContents::FILTER_PARTY));
}

TEST_F(ChatSystemWindowTest, WithTheTamersFlagTheFilterPopUpHasSixBoxes)
{
    // Set before the pop-up opens, since the flag decides whether the sixth box and its label are
    // made.
    m_kChat.m_kOwnTamer.SetTamerFlag(1);
    MakeInterface();
    ASSERT_NE(g_pGameIF->OpenWindow(WT_CHAT_OPTION), nullptr);
    auto* pOption = cGameInterface::GetWindowSafe<cChatOption>();
    ASSERT_NE(pOption, nullptr);
    EXPECT_NE(pOption->GetBox(cChatOption::kMegaphoneBox), nullptr);
    EXPECT_EQ(pOption->GetTexts().size(), 6u);
    m_kChat.m_kOwnTamer.SetTamerFlag(0);
}

} // namespace
} // namespace test
