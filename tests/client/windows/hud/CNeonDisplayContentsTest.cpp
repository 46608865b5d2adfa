// The announcement banner: content 41 turns the announcements of event 394 into texts and queues them;
// the banner window (95) shows them one after another for three seconds each, then closes.
#include "client/windows/hud/CNeonDisplayContents.h"
#include "client/windows/hud/cPublicity.h"

#include "client/network/MainFramePayloads.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cListBox.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "support/net/game/GameTables.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include "base/StringConvert.h"
#include "support/client/FakeContentsFactory.h"
#include "support/client/FakeStringConverter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Null for other ids, so the contents system gets no content but the one under test.
IUIContentBase* MakeNeonContents(int nContentsID)
{
    return nContentsID == CNeonDisplayContents::kContentsID ? new CNeonDisplayContents : nullptr;
}

cBaseWindow* MakePublicity()
{
    return new cPublicity;
}

// What the two numbers mean depends on the kind. Kind 3 takes two item ids, kind 2 a creature and
// its scale, kind 1 a creature and its enchant count, and kind 0 an item and a creature.
net::sNEON_DISPLAY Announcement(uint16_t nKind, const char* szTamer, uint32_t nFirst, uint32_t nSecond)
{
    net::sNEON_DISPLAY kNeon;
    kNeon.nValue = nKind;
    kNeon.strText = szTamer;
    kNeon.nFirst = nFirst;
    kNeon.nSecond = nSecond;
    return kNeon;
}

class CNeonDisplayContentsTest : public test::FontTest {
protected:
    std::unique_ptr<test::FakeStringConverter> m_pConverter;
    // The order matters: the string pools and parser come before anything that builds a text, and
    // the fake factory before the contents system that creates content 41 through it. Entering the
    // game comes last, when the window creator and the manager an announcement needs to open the
    // banner are in place.
    void SetUp() override
    {
        FontTest::SetUp();
        m_pConverter = std::make_unique<test::FakeStringConverter>();
        cString::CreateElementPools();
        cStringParser::Create();
        m_pEvents = std::make_unique<GameEventMng>();
        m_pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeNeonContents);
        m_pContentsSystem = std::make_unique<ContentsSystem>();
        m_pContentsSystem->CreateContents(CNeonDisplayContents::kContentsID);
        // The previous creator is kept, as the registration is global and would otherwise reach
        // into later tests.
        m_pfnSavedCreator = UI::RegisterWindowCreator(cPublicity::kWindowType, &MakePublicity);
        m_pSavedManager = g_pGameIF;
        m_pManager = std::make_unique<cGameInterface>();
        g_pGameIF = m_pManager.get();
        Contents().OnGameEnter();
    }
    // The global manager pointer is put back before the test's manager is destroyed, so it never
    // points to a dead one. Windows and contents go before the string parser and the element
    // pools, which their texts rely on.
    void TearDown() override
    {
        g_pGameIF = m_pSavedManager;
        m_pManager.reset();
        UI::RegisterWindowCreator(cPublicity::kWindowType, m_pfnSavedCreator);
        m_pContentsSystem.reset();
        m_pFakeContents.reset();
        m_pEvents.reset();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        m_pConverter.reset();
        FontTest::TearDown();
    }

    // The cast holds because the fake factory makes only this class for the id.
    CNeonDisplayContents& Contents()
    {
        return *static_cast<CNeonDisplayContents*>(m_pContentsSystem->GetContents(CNeonDisplayContents::kContentsID));
    }
    // Null as long as no announcement has opened the window, which the tests use to tell a banner
    // never made from a hidden one.
    cPublicity* Banner() const { return static_cast<cPublicity*>(m_pManager->GetWindow(cPublicity::kWindowType)); }
    bool IsBannerShown() const { return m_pManager->IsShowWindow(cPublicity::kWindowType); }
    // Takes a copy, since the event wants a pointer to a payload that is not const.
    void Fire(net::sNEON_DISPLAY kNeon) { m_pEvents->FireEvent(net::GE_NEON_DISPLAY, &kNeon); }
    // Advances only the banner, not the whole manager, so the time a text has been shown is
    // exactly the sum of the frames given. The banner is looked up anew on each call, and without
    // one the frame does nothing.
    void Frame(float fElapsed)
    {
        if (cPublicity* pBanner = Banner())
            pBanner->Update(&fElapsed);
    }

    // One template for each of the four kinds, with the tokens MakeText fills in. Being members,
    // the texts and the items below exist before SetUp runs.
    test::UITextTable m_kTexts{{{"NEON_DISPLAY_TYPE_PELKO_EVOLUTION", L"#TamerName# used #ItemName# on #PelkoType#"},
                                {"NEON_DISPLAY_TYPE_PELKO_INCHANT", L"#TamerName#: #PelkoTableName# +#InchantCount#"},
                                {"NEON_DISPLAY_TYPE_PELKO_SCALE", L"#TamerName#'s #PelkoType# is #PelkoScale#%"},
                                {"NEON_DISPLAY_TYPE_GET_ITEM", L"#TamerName# found #ItemName1# and #ItemName2#"}}};
    // Only items 100 and 200 are known; the tests use 999 for an item without a name.
    test::GameTables m_kItems{{{100, 101, L"Sword"}, {200, 101, L"Shield"}}, {}, 0, 0};
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<test::FakeContentsFactory> m_pFakeContents;
    std::unique_ptr<ContentsSystem> m_pContentsSystem;
    UI::WindowCreator m_pfnSavedCreator = nullptr;
    cGameInterface* m_pSavedManager = nullptr;
    std::unique_ptr<cGameInterface> m_pManager;
};

// The first announcement goes straight to the banner and leaves two in the queue. Each later text
// must start a time of its own, or the frames below would switch too early.
TEST_F(CNeonDisplayContentsTest, ThreeAnnouncementsAreShownInTheirOrderThreeSecondsEachThenTheBannerCloses)
{
    Fire(Announcement(3, "Ann", 100, 200));
    Fire(Announcement(3, "Bob", 200, 100));
    Fire(Announcement(3, "Cid", 100, 100));
    ASSERT_TRUE(IsBannerShown());
    EXPECT_EQ(Banner()->GetShownText(), L"Ann found Sword and Shield");
    EXPECT_EQ(Contents().GetQueuedCount(), 2u) << "the others wait while one is shown";

    const std::vector<std::wstring> kNext = {L"Bob found Shield and Sword", L"Cid found Sword and Sword"};
    for (const std::wstring& kText : kNext) {
        // 2.9 seconds are still under the limit of three; the next 0.2 make 3.1 and bring the
        // following text.
        Frame(2.9f);
        EXPECT_TRUE(Banner()->IsShowing());
        Frame(0.2f);
        EXPECT_EQ(Banner()->GetShownText(), kText);
    }
    // One long frame ends the last text. With nothing queued, the banner closes instead of showing
    // an empty line.
    Frame(3.1f);
    EXPECT_FALSE(IsBannerShown()) << "the queue is empty: the banner closed";
    EXPECT_EQ(Contents().GetQueuedCount(), 0u);
}

// Kinds 0 to 3 have templates, so 4 is the first value past the end and 9 one well beyond it.
// Neither may queue a text or even create the window.
TEST_F(CNeonDisplayContentsTest, AKindOfFourOrAboveShowsNothing)
{
    Fire(Announcement(4, "Ann", 100, 200));
    Fire(Announcement(9, "Ann", 100, 200));
    EXPECT_FALSE(IsBannerShown());
    EXPECT_EQ(Banner(), nullptr);
    EXPECT_EQ(Contents().GetQueuedCount(), 0u);
}

// Runs without the fixture, and so without its text table. The bus is declared before the
// contents, so it is there when they enter the game and still there when they are destroyed.
TEST(CNeonDisplayContents, AnAnnouncementWithoutItsTemplateOpensNoBanner)
{
    GameEventMng kEvents;
    CNeonDisplayContents kContents;
    kContents.OnGameEnter();
    net::sNEON_DISPLAY kNeon = Announcement(3, "Ann", 1, 2);
    kEvents.FireEvent(net::GE_NEON_DISPLAY, &kNeon);
    EXPECT_EQ(kContents.GetQueuedCount(), 0u) << "no UI text table: nothing to show";
    kContents.OnGameLeave();
}

// A name that cannot be found becomes an empty text while the rest of the template stays, hence
// the double spaces. The scale 1250 is divided by 100 and cut, not rounded: 12, not 13.
TEST_F(CNeonDisplayContentsTest, TheTokensOfEachKind)
{
    const struct
    {
        net::sNEON_DISPLAY kNeon;
        const wchar_t* szText;
    } kCases[] = {
        {Announcement(2, "Ann", 7, 1250), L"Ann's  is 12%"},          // the scale in hundredths, cut
        {Announcement(1, "Ann", 7, 15), L"Ann:  +15"},                 // a creature the table lacks: empty
        {Announcement(0, "Ann", 999, 7), L"Ann used  on "},            // an item the table lacks: empty
        {Announcement(3, "Ann", 100, 999), L"Ann found Sword and "},
    };
    for (const auto& kCase : kCases)
        EXPECT_EQ(CNeonDisplayContents::MakeText(kCase.kNeon), kCase.szText);
}

// The name comes from a player, so a tag in it must not reach the parser. The "@<" that opens a
// tag is broken up, and the remaining "<tc:900>" is left as plain characters.
TEST_F(CNeonDisplayContentsTest, AMarkupTagInANameIsShownAsTextNotApplied)
{
    const std::wstring kText = CNeonDisplayContents::MakeText(Announcement(3, "@<tc:900>Ann", 100, 200));
    EXPECT_EQ(kText.find(L"@<"), std::wstring::npos);
    EXPECT_NE(kText.find(L"<tc:900>Ann"), std::wstring::npos);
}

// Ann's text has already gone to the banner, so the oldest one waiting is Bob's. An empty text
// means an empty queue, which is unambiguous because empty announcements are not queued.
TEST_F(CNeonDisplayContentsTest, PopTextAnswersTheOldestThenNothing)
{
    Fire(Announcement(3, "Ann", 100, 200));
    Fire(Announcement(3, "Bob", 100, 200));
    EXPECT_EQ(Contents().PopText(), L"Bob found Sword and Shield");
    EXPECT_EQ(Contents().PopText(), L"");
}

class cPublicityLayoutTest : public CNeonDisplayContentsTest, public testing::WithParamInterface<int> {};

TEST_P(cPublicityLayoutTest, LinesStartAtTheirCentreLessHalfTheirWidth)
{
    // Puts the global screen width back when the test ends, also when an ASSERT returns early.
    struct sWIDTH
    {
        int nSaved = g_nScreenWidth;
        ~sWIDTH() { g_nScreenWidth = nSaved; }
    } kWidth;
    // Set before the announcement, so that the banner is opened at this width.
    g_nScreenWidth = GetParam();
    Fire(Announcement(3, "Ann", 100, 200));
    ASSERT_TRUE(IsBannerShown());
    Banner()->LayoutText(L"A long announcement that wraps over more than one line of the banner at this width, "
                         L"so that every line has its own width and its own start");
    cListBox* pLines = Banner()->GetLines();
    // With a single line the loop could not show that each line is centred by its own width.
    ASSERT_GT(pLines->GetItemCount(), 1) << "the text wraps";
    for (int i = 0; i < pLines->GetItemCount(); ++i) {
        const cString* pLine = pLines->GetItemFormIndex(i)->GetItem();
        // The cast relies on the first element being a text, which holds for the plain text laid
        // out above.
        const auto* pFirst = static_cast<const cString::sTEXT*>(pLine->GetElement(0));
        EXPECT_EQ(pFirst->m_nOffsetX, cPublicity::kLineCentre - pLine->GetMaxSize().x / 2) << "line " << i;
    }
}

// The expected centre is a constant, so the same positions must come out on a narrow and a wide
// screen.
INSTANTIATE_TEST_SUITE_P(ScreenWidths, cPublicityLayoutTest, testing::Values(1024, 1600));

} // namespace
