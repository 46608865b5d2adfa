// The encyclopedia window's deck tab over its model: which decks are complete and which members obtained,
// the rows' shade, backgrounds, icon places and name buttons (in use, complete, in battle), the member
// tooltip and the deck-effect tooltip read from the main tooltip, and the name button's boxes. Events go
// over the bus; printed codes are recorded.
#include "EncyclopediaWindowSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cImage.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"
#include "support/ui/IconTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

// Runs the deck tab without a server: the tables define families and decks, bus events open slots
// and choose the deck in use, and the tests read the built rows back element by element. Positions
// come from the last draw, so a test that hovers or clicks has to draw first.
class cEncyclopediaDeckTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        m_kFixture.Start();
        m_pTooltips = std::make_unique<cTooltipMng>();
        m_pTooltips->Create();
        m_kChars.InitTables();
        // The global character manager is swapped for the fixture's own, so that the tests can put
        // its tamer into battle and out again. TearDown has to put the saved one back.
        m_pSavedChars = std::exchange(g_pCharMng, &m_kChars);
        m_kChars.SetMyTamer(&m_kTamer);
        m_kNames.Install();  // evolution type 9 reads "C"
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The tamer is taken out of the test's manager
        // before the global pointer changes back, and the font base is torn down last.
        m_kNames.Restore();
        m_kChars.SetMyTamer(nullptr);
        g_pCharMng = m_pSavedChars;
        m_pTooltips.reset();
        m_kFixture.Stop();
        FontTest::TearDown();
    }

    cEncyclopedia& W() { return *m_kFixture.Window(); }
    cTooltip& MainTooltip() { return *m_pTooltips->GetTooltip(); }
    // The groups take the tab indices from 0 up to one below their count, so the count itself is
    // the index of the deck tab behind them.
    int DeckTab() { return W().GetGroupCount(); }
    // Opens the window and shows the deck tab, drawn once.
    void OpenDecks()
    {
        // A failed ASSERT ends only this helper, not the calling test.
        ASSERT_NE(m_kFixture.Open(), nullptr);
        // The tab is checked and then built by hand. The draw that follows gives the icons and
        // buttons the positions that hovering and clicking rely on.
        W().GetTabs()->SetCheckIndex(DeckTab(), false);
        W().BuildTab(DeckTab());
        m_kFixture.Draw();
    }
    std::vector<cString*> Lines()
    {
        // The pointers lead into the list box's own items, so they are asked for anew after each
        // rebuild and never kept across one.
        std::vector<cString*> kLines;
        for (cListBoxItem* pItem : W().GetList()->GetItems())
            kLines.push_back(pItem->GetItem());
        return kLines;
    }
    static std::vector<cString::sELEMENT*> Elements(const cString& kLine, int nType)
    {
        // CollectElements fills a list. It is copied to a vector so that the tests can index the
        // elements.
        std::list<cString::sELEMENT*> kFound;
        kLine.CollectElements(nType, kFound);
        return {kFound.begin(), kFound.end()};
    }
    static cButton* ButtonOf(const cString& kLine)
    {
        // The result is used without a null check, so the line must hold a button, as each deck
        // row does.
        return static_cast<cString::sBUTTON*>(kLine.FindElementByType(cString::BUTTON))->m_pButton;
    }
    static cSprite* BackgroundOf(const cString& kLine)
    {
        // Relies on the background sprite being the first element of a deck row.
        return static_cast<cString::sSPRITE*>(kLine.GetElement(0))->m_pControl;
    }
    // The cells of a row's member icons, in order.
    static std::vector<int> Cells(const cString& kLine)
    {
        // Cell 0 is drawn for an obtained member and cell 2 for a missing one.
        std::vector<int> kCells;
        for (cString::sELEMENT* pElement : Elements(kLine, cString::IMAGE))
            kCells.push_back(static_cast<cString::sIMAGE*>(pElement)->m_nCell);
        return kCells;
    }
    static void UseDeck(uint32_t nDeck, uint32_t nSet)
    {
        // The data lives on the stack, so it is valid only until FireEvent returns. UseDeck(0, 0)
        // means that no deck is in use.
        sBOOK_DECK_USE kUse{nDeck, nSet};
        g_pGameEventMng->FireEvent(EncyclopediaContents::EVENT_USE_DECK, &kUse);
    }
    // The centre of a member icon's frame as last drawn.
    static CsPoint Centre(const cEncyclopedia::sMEMBER_ICON& kIcon)
    {
        const CsPoint kAt = kIcon.pFrame->GetPos();
        return {kAt.x + 22, kAt.y + 22};
    }

    GameEventRecorder m_kEvents;
    FakeMessageBoxes m_kMessages;
    EncyclopediaWindowFixture m_kFixture;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    CCharMng m_kChars;
    CTamerUser m_kTamer;
    CCharMng* m_pSavedChars = nullptr;
    IconTables m_kNames;
};

// Families 10, 11 and 12 each hold a form at slot 2: 10 and 11 the same creature 100, 12 the creature 200.
std::vector<BookFamily> SharedForms()
{
    // In a family, {2, 100} puts creature 100 at slot 2. Families 10 and 11 share it, which makes
    // them two members of a deck but only one icon.
    std::vector<BookFamily> kFamilies{{10, L"Aa", {1, 2}}, {11, L"Ab", {1, 2}}, {12, L"Ac", {1, 2}}};
    kFamilies[0].kForms = {{2, 100}};
    kFamilies[1].kForms = {{2, 100}};
    kFamilies[2].kForms = {{2, 200}};
    return kFamilies;
}

TEST_F(cEncyclopediaDeckTest, AMemberIsObtainedOnlyWhileNoSecondFamilyOfItsCreatureLacksTheForm)
{
    m_kFixture.Tables(SharedForms(), {{5, L"Five", {{10, 0, 100}, {11, 0, 100}, {12, 0, 200}}}});
    // The list {0, 1} leaves slot 1 closed and opens slot 2, the one that holds the shared form.
    FireBookEntry(10, 1, {0, 1}, {0, 0, 0, 0}, 10000, 0);  // family 10 opened its creature 100
    FireBookEntry(11, 1, {0, 1}, {0, 0, 0, 0}, 10000, 0);
    OpenDecks();
    const sDECK_INFO* pDeck = m_kFixture.Contents()->FindDeckInfo(5);
    ASSERT_NE(pDeck, nullptr);
    // The deck has three members but only two creatures, 100 and 200. The missing creature 200
    // keeps it incomplete, which the row shows by its Close background.
    EXPECT_EQ(pDeck->nDistinctCount, 2);
    EXPECT_EQ(pDeck->vecMember[0].bObtained, 1);
    EXPECT_EQ(pDeck->vecMember[2].bObtained, 0) << "family 12 has not opened creature 200";
    EXPECT_EQ(pDeck->bComplete, 0);
    EXPECT_EQ(Cells(*Lines()[0]), (std::vector<int>{0, 2})) << "one icon per distinct member";
    EXPECT_STREQ(BackgroundOf(*Lines()[0])->GetFileName(), "Encyclopedia\\Encyclopedia_PelkoBG_S_Close.tga");
}

TEST_F(cEncyclopediaDeckTest, ASecondFamilyStillClosedKeepsTheCheckedMemberFromCountingUntilItOpens)
{
    m_kFixture.Tables(SharedForms(), {{5, L"Five", {{10, 0, 100}, {11, 0, 100}, {12, 0, 200}}}});
    FireBookEntry(10, 1, {0, 1}, {0, 0, 0, 0}, 10000, 0);
    FireBookEntry(12, 1, {0, 1}, {0, 0, 0, 0}, 10000, 0);  // family 11's slot 2 is still closed
    OpenDecks();
    const sDECK_INFO* pDeck = m_kFixture.Contents()->FindDeckInfo(5);
    ASSERT_NE(pDeck, nullptr);
    // Family 10 has opened the form itself, but family 11 lacks the same creature, so neither
    // member counts. Creature 200 belongs to family 12 alone and is not affected.
    EXPECT_EQ(pDeck->vecMember[0].bObtained, 0) << "the member checked loses it";
    EXPECT_EQ(pDeck->vecMember[1].bObtained, 0);
    EXPECT_EQ(pDeck->vecMember[2].bObtained, 1);
    EXPECT_EQ(pDeck->bComplete, 0);
    EXPECT_EQ(Cells(*Lines()[0]), (std::vector<int>{2, 0}));

    // Family 11 opens the form: the shown deck tab is rebuilt on notification 0.
    sBOOK_SLOT_OPENED kOpened{11, 2};
    // Opening slot 2 of family 11 completes the deck. The deck record is updated in place, so
    // pDeck stays usable, while the rows are read again through Lines().
    g_pGameEventMng->FireEvent(EncyclopediaContents::EVENT_SLOT_OPENED, &kOpened);
    EXPECT_EQ(pDeck->vecMember[0].bObtained, 1);
    EXPECT_EQ(pDeck->bComplete, 1);
    EXPECT_EQ(Cells(*Lines()[0]), (std::vector<int>{0, 0}));
    EXPECT_STREQ(BackgroundOf(*Lines()[0])->GetFileName(), "Encyclopedia\\Encyclopedia_PelkoBG_S.tga");
}

TEST_F(cEncyclopediaDeckTest, RowsShadeAndButtonsFollowTheDeckInUseCompletionAndBattle)
{
    // Decks 3 and 7 complete, deck 4 not.
    m_kFixture.Tables({{20, L"Aa", {1}}, {21, L"Ab", {1}}, {22, L"Ac", {1}}},
                      {{3, L"Three", {{20, 0, 20}}}, {4, L"Four", {{22, 0, 22}}}, {7, L"Seven", {{21, 0, 21}}}});
    FireBookEntry(20, 1, {1}, {0, 0, 0, 0}, 10000, 0);
    FireBookEntry(21, 1, {1}, {0, 0, 0, 0}, 10000, 0);
    OpenDecks();

    struct sCASE
    {
        int32_t nInUse;  // 0: none
        bool bBattle;
        size_t nRow;     // 0 deck 3, 1 deck 4, 2 deck 7
        bool bShaded;
        bool bEnabled;
    };
    const sCASE kCases[] = {
        {7, false, 2, false, true},   // the deck in use can be switched off
        {7, false, 0, true, false},   // another complete deck while one is in use
        {0, false, 0, false, true},   // none in use: a complete deck
        {0, false, 1, false, false},  // none in use: not complete
        {0, true, 0, false, false},   // in battle: no button
        {7, true, 2, false, false},
    };
    // Shade and button are separate answers. Only a complete deck beside another one in use is
    // shaded; an incomplete deck keeps its full colour and merely has its button disabled. Battle
    // disables the button even for the deck in use.
    for (const sCASE& kCase : kCases) {
        // Clears the deck left by the case before, so that the cases do not depend on their order.
        UseDeck(0, 0);
        if (kCase.nInUse != 0)
            UseDeck(static_cast<uint32_t>(kCase.nInUse), 1);
        if (kCase.bBattle)
            m_kTamer.SetBattle();
        else
            m_kTamer.SetBattleEnd();
        // The battle state is set on the tamer directly, without an event, so the tab is built by
        // hand to take it in.
        W().BuildTab(DeckTab());
        const cString& kLine = *Lines()[kCase.nRow];
        const std::string strCase = "in use " + std::to_string(kCase.nInUse) + ", row " + std::to_string(kCase.nRow) +
                                    (kCase.bBattle ? ", battle" : "");
        EXPECT_EQ(ButtonOf(kLine)->IsEnable(), kCase.bEnabled) << strCase;
        // The shade covers the whole row: sprites, member images and the name button. The sprites
        // are checked for red and alpha, the images for alpha and the button for green.
        for (cString::sELEMENT* pElement : Elements(kLine, cString::SPRITE)) {
            const NiColorRGBA& kColour = static_cast<cString::sSPRITE*>(pElement)->m_pControl->GetColor();
            EXPECT_FLOAT_EQ(kColour.r, kCase.bShaded ? 0.157f : 1.0f) << strCase;
            EXPECT_FLOAT_EQ(kColour.a, kCase.bShaded ? 0.65f : 1.0f) << strCase;
        }
        for (cString::sELEMENT* pElement : Elements(kLine, cString::IMAGE)) {
            const NiColorRGBA& kColour = static_cast<cString::sIMAGE*>(pElement)->m_pImage->GetColor();
            EXPECT_FLOAT_EQ(kColour.a, kCase.bShaded ? 0.65f : 1.0f) << strCase;
        }
        EXPECT_FLOAT_EQ(ButtonOf(kLine)->GetColor().g, kCase.bShaded ? 0.157f : 1.0f) << strCase;
    }
    // Still one button per deck after all the rebuilds above, so building the tab replaces the old
    // buttons and does not add to them.
    EXPECT_EQ(W().GetRowButtons().size(), 3u);
    EXPECT_EQ(ButtonOf(*Lines()[0])->GetStyle(), 29);
    EXPECT_EQ(ButtonOf(*Lines()[0])->GetSize(), (CsPoint{181, 21}));
}

TEST_F(cEncyclopediaDeckTest, TwelveDistinctMembersFillThreeLinesShiftedDownThenUp)
{
    std::vector<BookFamily> kFamilies;
    BookDeck kDeck{9, L"Nine", {}};
    // Twelve families with one creature each, so no members are merged and each one gets its own
    // icon.
    for (int i = 0; i < 12; ++i) {
        kFamilies.push_back({30 + i, L"A" + std::to_wstring(10 + i), {1}});
        kDeck.kMembers.push_back({30 + i, 0, 30 + i});
    }
    m_kFixture.Tables(kFamilies, {kDeck});
    OpenDecks();
    const std::vector<cEncyclopedia::sMEMBER_ICON>& kIcons = W().GetMemberIcons();
    ASSERT_EQ(kIcons.size(), 12u);
    // The tops of the three lines come to 13, 63 and 120. The first line is moved down by 4, the
    // other two up by 3.
    const int kY[] = {9 + 4, 66 - 3, 123 - 3};
    for (size_t i = 0; i < kIcons.size(); ++i) {
        // Five icons fit on a line. Member 11 falls in column 1 of the third line: x is 10 + 52 =
        // 62 and y is 120, so its frame stands at (72, 149).
        const int x = 10 + 52 * static_cast<int>(i % 5);
        const int y = kY[i / 5];
        EXPECT_EQ(kIcons[i].pFrame->m_nOffsetX, x + 10) << "member " << i;
        EXPECT_EQ(kIcons[i].pFrame->m_nOffsetY, y + 29) << "member " << i;
        EXPECT_EQ(kIcons[i].pFrame->GetPos(), m_kFixture.RowPoint(0, {x + 10, y + 29})) << "member " << i;
        EXPECT_EQ(kIcons[i].nFamilyID, 30 + static_cast<int32_t>(i));
        EXPECT_EQ(kIcons[i].nDeckID, 9);
        EXPECT_EQ(kIcons[i].nRow, 0);
    }
    const auto kImages = Elements(*Lines()[0], cString::IMAGE);
    ASSERT_EQ(kImages.size(), 12u);
    // The creature's image lies 6 further right and down than its frame: (78, 155) against (72,
    // 149).
    EXPECT_EQ(static_cast<cString::sIMAGE*>(kImages[11])->m_nOffsetX, 10 + 52 + 16);
    EXPECT_EQ(static_cast<cString::sIMAGE*>(kImages[11])->m_nOffsetY, 120 + 35);
    const cSprite* pBack = BackgroundOf(*Lines()[0]);
    // Three lines take the largest background. Its Close form is used because no family has opened
    // anything.
    EXPECT_STREQ(pBack->GetFileName(), "Encyclopedia\\Encyclopedia_PelkoBG_XL_Close.tga");
    EXPECT_EQ(pBack->GetSize(), (CsPoint{272, 118}));
}

TEST_F(cEncyclopediaDeckTest, MemberTooltipsNameEveryFamilyOfTheCreatureAndTheDeckTooltipTheRest)
{
    std::vector<BookFamily> kFamilies = SharedForms();
    // Family 13 has neither creature, so its name must not turn up in a tooltip. Deck 6 has no
    // members and gives a row without icons.
    kFamilies.push_back({13, L"Ad", {1}});
    m_kFixture.Tables(kFamilies, {{5, L"Five", {{10, 0, 100}, {11, 0, 100}, {12, 0, 200}}}, {6, L"Six", {}}});
    OpenDecks();
    const std::vector<cEncyclopedia::sMEMBER_ICON>& kIcons = W().GetMemberIcons();
    ASSERT_EQ(kIcons.size(), 2u) << "creature 100 once, creature 200";

    const CsPoint kOnFirst = Centre(kIcons[0]);
    m_kFixture.Mouse(kOnFirst, CCursor::NONE);
    EXPECT_TRUE(W().IsMemberHit());
    EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_TEXT);
    // One icon stands for both families of creature 100, so both names are listed, followed by the
    // form's name and its evolution type.
    EXPECT_EQ(std::wstring(MainTooltip().GetRequestText()), L"Aa & Ab\nForm 100( C )");
    EXPECT_EQ(MainTooltip().GetAnchor(), (CsPoint{kOnFirst.x + 20, kOnFirst.y + 20}));
    m_kFixture.Mouse(Centre(kIcons[1]), CCursor::NONE);
    EXPECT_EQ(std::wstring(MainTooltip().GetRequestText()), L"Ac\nForm 200( C )");

    // An empty part of the row: the deck's effects.
    const CsPoint kEmpty = m_kFixture.RowPoint(0, {240, 50});
    // The two icons stand at the left end of the row, so this point misses them. The tooltip
    // changes from text to the deck's effects and takes the deck number as its main id.
    m_kFixture.Mouse(kEmpty, CCursor::NONE);
    EXPECT_FALSE(W().IsMemberHit());
    EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_DECK_EFFECTS);
    EXPECT_EQ(MainTooltip().GetMainId(), 5);
    EXPECT_EQ(MainTooltip().GetSubId(), 0);
    EXPECT_EQ(MainTooltip().GetMinWidth(), 350);
    EXPECT_EQ(MainTooltip().GetAnchor(), (CsPoint{kEmpty.x + 20, kEmpty.y + 20}));
    EXPECT_EQ(MainTooltip().GetAnchorSize(), (CsPoint{24, 24}));

    // A row without icons asks for nothing.
    MainTooltip().ClearRequest();
    // The request from the last hover is cleared first, as it would otherwise still be there and
    // hide the result of this one.
    m_kFixture.Mouse(m_kFixture.RowPoint(1, {240, 40}), CCursor::NONE);
    EXPECT_FALSE(MainTooltip().IsRequested());
}

TEST_F(cEncyclopediaDeckTest, MemberTooltipsBreakAfterThreeFurtherNamesAndStopAt127Characters)
{
    std::vector<BookFamily> kFamilies;
    BookDeck kDeck{5, L"Five", {}};
    const wchar_t* kNames[] = {L"A", L"B", L"C", L"D", L"E"};
    // All five families hold creature 100, so one tooltip has to name them all.
    for (int i = 0; i < 5; ++i) {
        kFamilies.push_back({10 + i, kNames[i], {1, 2}});
        kFamilies.back().kForms = {{2, 100}};
        kDeck.kMembers.push_back({10 + i, 0, 100});
    }
    // Long names (a name holds at most 63 characters), the second ending in a surrogate pair.
    const std::wstring strLong(62, L'x');
    // With the 16-bit wide characters of Windows the pair takes two units, so this name also has
    // 63 in all.
    const std::wstring strPair = std::wstring(61, L'y') + L"\xD83D\xDE00";
    kFamilies.push_back({20, strLong, {1, 2}});
    kFamilies.back().kForms = {{2, 300}};
    kFamilies.push_back({21, strPair, {1, 2}});
    kFamilies.back().kForms = {{2, 300}};
    BookDeck kLong{6, L"Six", {{20, 0, 300}, {21, 0, 300}}};
    m_kFixture.Tables(kFamilies, {kDeck, kLong});
    OpenDecks();

    // The hovered family comes first and three more names follow on its line. The break is put in
    // front of the separator, so the next line starts with " & E".
    EXPECT_EQ(W().MemberTooltipText(5, 10, 100), L"A & B & C & D\n & E\nForm 100( C )");
    EXPECT_EQ(W().MemberTooltipText(5, 12, 100), L"C & A & B & D\n & E\nForm 100( C )") << "the others in list order";

    // 62 + 3 + 61 units, then the pair's first half at 126: the pair goes whole, the text ends at 126.
    EXPECT_EQ(W().MemberTooltipText(6, 20, 300), strLong + L" & " + std::wstring(61, L'y'));
    // From the other family the cut falls at 127 on a plain character.
    EXPECT_EQ(W().MemberTooltipText(6, 21, 300), strPair + L" & " + strLong.substr(0, 61));
}

TEST_F(cEncyclopediaDeckTest, TheNameButtonAsksToSwitchOffTheDeckInUseAndOnAnother)
{
    m_kFixture.Tables({{20, L"Aa", {1}}, {21, L"Ab", {1}}},
                      {{3, L"Three", {{20, 0, 20}}}, {7, L"Seven", {{21, 0, 21}}}});
    FireBookEntry(20, 1, {1}, {0, 0, 0, 0}, 10000, 0);
    FireBookEntry(21, 1, {1}, {0, 0, 0, 0}, 10000, 0);
    // Chosen before the window opens, so the first build of the rows already knows that deck 7 is
    // in use.
    UseDeck(7, 1);
    OpenDecks();
    // Deck 7 is the second row. The button's position is known from the draw in OpenDecks and lies
    // at (100, 10) within the row.
    const CsPoint kSeven = ButtonOf(*Lines()[1])->GetClient();
    EXPECT_EQ(kSeven, m_kFixture.RowPoint(1, {100, 10}));
    m_kFixture.Click({kSeven.x + 5, kSeven.y + 5});
    // The click only asks. The deck is remembered as the choice for the box, which stays
    // unanswered here.
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEncyclopedia::kMsgDeckOff});
    EXPECT_EQ(W().GetDeckChoice(), 7);

    UseDeck(0, 0);
    // Drawn again after the change, so that the button's position is current when it is read. The
    // button is also fetched anew.
    m_kFixture.Draw();
    m_kMessages.kPrinted.clear();
    const CsPoint kThree = ButtonOf(*Lines()[0])->GetClient();
    m_kFixture.Click({kThree.x + 5, kThree.y + 5});
    // With no deck in use the same kind of click asks to switch on, and the choice moves from 7 to
    // 3.
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEncyclopedia::kMsgDeckOn});
    EXPECT_EQ(W().GetDeckChoice(), 3);
}

} // namespace
} // namespace test
