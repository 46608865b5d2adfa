// The pop-up menu: placement, the mouse rules, and the lines and actions of its kinds.
#include "PopUpTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/sSTATE_QUERY.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cImage.h"
#include "client/ui/cString.h"
#include "client/windows/RegisterWindow.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/cType.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/character/EnchantWindows.h"
#include "client/windows/character/cAccessory.h"
#include "client/windows/social/GuildWindowAnswers.h"
#include "client/windows/system/cCreateName.h"
#include "support/net/game/GameTables.h"
#include "support/windows/TamerDeletePrompt.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<std::wstring, int>>;
using test::PopUpTest;

// Expected labels are written in Korean and sent through TranslateKorToEng, so the comparisons
// with Items() do not depend on what the translation returns.
std::wstring K(const wchar_t* szKorean)
{
    return TranslateKorToEng(szKorean);
}

// Of the menus clicked in these tests, the tamer menu acts on the release and the others on a
// press, so each test has to send the state its kind waits for.
constexpr int kPress = CCursor::PRIMARY_DOWN;
constexpr int kRightPress = CCursor::SECONDARY_DOWN;
constexpr int kRelease = CCursor::PRIMARY_UP;

// A named object in the character manager's tamer table.
class Named : public CsC_AvObject
{
public:
    // Copies the name, so the pointer from GetName() stays valid as long as the object lives.
    explicit Named(const wchar_t* szName) : m_strName(szName) {}
    const wchar_t* GetName() override { return m_strName.c_str(); }

private:
    std::wstring m_strName;
};

constexpr uint32_t kTamerIDX = 5;
// The type stands above the low twelve bits and the table index within them: masking this id with
// 0xFFF gives 5 again. An index of 4096 or more would run into the type.
constexpr int kTamerId = (cType::TAMER << 12) | kTamerIDX;

// Puts a character manager of its own, holding one named tamer, in place of g_pCharMng for the
// length of a scope. A menu opened on kTamerId can then find the tamer's name, and the previous
// manager returns at the end.
class ScopedTamer
{
public:
    explicit ScopedTamer(const wchar_t* szName) : m_kTamer(szName), m_pPrevious(g_pCharMng)
    {
        m_kManager.InitTables();
        g_pCharMng = &m_kManager;
        m_kManager.AddTamer(kTamerIDX, &m_kTamer);
    }
    ~ScopedTamer()
    {
        // Taken out of the table first, because m_kTamer is declared after m_kManager and so is
        // destroyed before it. The manager would otherwise still hold a pointer to a dead object
        // while it is being destroyed.
        m_kManager.Tamers().Remove(kTamerIDX);
        g_pCharMng = m_pPrevious;
    }

private:
    CCharMng m_kManager;
    Named m_kTamer;
    CCharMng* m_pPrevious;
};

// --- the window ---

TEST_F(PopUpTest, OpensRightAndBelowThePointAndFlipsAtTheScreensEdges)
{
    // After the kind come two values for the menu, then x, y, the wished width and the vertical
    // offset. This first opening only settles the size on which the expected positions below are
    // built.
    Open(cPopUpWindow::KIND_NONE, 0, 0, 100, 100, 150, 32);
    const CsPoint kSize = m_kMenu->GetFrameSize();
    ASSERT_EQ(kSize.x, 150) << "an empty menu is as wide as asked";
    ASSERT_EQ(kSize.y, 20);
    struct sCASE
    {
        int x, y, nYOffset;
        CsPoint kExpected;
    };
    // Worked out for a 150 by 20 menu on a 1024 by 768 screen: 950 + 150 = 1100 is too far right,
    // so x becomes 950 - 150 = 800; 760 + 20 is too low, so y becomes 760 - 20 = 740. The last
    // case ends exactly on 1024 and 768 and must not flip, which pins the comparison as strictly
    // greater.
    const sCASE kCases[] = {
        {950, 100, 0, {800, 100}},                      // past the right edge: left of the point
        {100, 760, 32, {100, 740}},                     // past the bottom: above the point, the offset ignored
        {100, 100, 32, {100, 132}},                     // room enough: right of and below the point
        {1024 - 150, 768 - 20, 0, {1024 - 150, 748}},   // exactly fitting
    };
    for (const sCASE& kCase : kCases) {
        // The menu is opened again without being closed in between, so each opening has to work
        // out its position anew.
        Open(cPopUpWindow::KIND_NONE, 0, 0, kCase.x, kCase.y, 150, kCase.nYOffset);
        EXPECT_EQ(m_kMenu->GetDrawnPos().x, kCase.kExpected.x) << kCase.x << ", " << kCase.y;
        EXPECT_EQ(m_kMenu->GetDrawnPos().y, kCase.kExpected.y) << kCase.x << ", " << kCase.y;
    }
}

TEST_F(PopUpTest, AMenuIsTwentyPixelsWiderAndHigherThanItsLines)
{
    Open(cPopUpWindow::KIND_SEAL, 1);
    const CsPoint kLines = m_kMenu->GetLines().CalMaxSize(cPopUpWindow::LINE_GAP);
    EXPECT_EQ(m_kMenu->GetFrameSize().x, std::max(kLines.x + 20, 130));
    EXPECT_EQ(m_kMenu->GetFrameSize().y, kLines.y + 20);
    // The bar follows the final frame width, not the text, so in a menu at the 130 minimum it is
    // 120 wide.
    EXPECT_EQ(m_kMenu->GetSelectBar()->GetSize().x, m_kMenu->GetFrameSize().x - 10);
}

TEST_F(PopUpTest, APressOutsideClosesAndIsUsedAReleaseOutsideIsNot)
{
    Open(cPopUpWindow::KIND_SEAL, 1);
    // Mouse() returns 1 when the menu uses the event and 0 when it passes on. The events that
    // leave the menu open are tried first, since the press further down closes it.
    EXPECT_EQ(Mouse({600, 600}, kRelease), 0) << "a release outside goes on to the windows";
    EXPECT_TRUE(m_kMenu->IsShown());
    EXPECT_EQ(Mouse({600, 600}, CCursor::NONE), 0);
    EXPECT_TRUE(m_kMenu->IsShown());
    EXPECT_EQ(Mouse({600, 600}, kRightPress), 1) << "the press is the menu's: the window below sees nothing";
    EXPECT_FALSE(m_kMenu->IsShown());
    // The same kind of point as before, but the menu is now closed, so the result changes from 1
    // to 0. A menu that kept using presses after closing would block the windows under it.
    EXPECT_EQ(Mouse({600, 600}, kPress), 0) << "a closed menu uses nothing";
}

TEST_F(PopUpTest, TheExperiencePanelSwallowsClicksInsideWithoutActing)
{
    Open(cPopUpWindow::KIND_EXP_EVENT, 3, 4);
    // A press outside also returns 1, so the result alone proves little; that the menu is still
    // shown is what tells the two cases apart.
    EXPECT_EQ(Mouse({110, 110}, kPress), 1);
    EXPECT_TRUE(m_kMenu->IsShown());
    EXPECT_FALSE(m_kMenu->IsHover());
}

TEST_F(PopUpTest, HoveringAnItemShowsTheBarBehindItATitleDoesNot)
{
    Open(cPopUpWindow::KIND_SEAL, 1);
    const CsPoint kDrawn = m_kMenu->GetDrawnPos();
    // The event is used although no bar appears: being inside the frame decides the result, and
    // the line under the cursor decides only the hover.
    EXPECT_EQ(Mouse({kDrawn.x + 20, kDrawn.y + 9}, CCursor::NONE), 1) << "over the title";
    EXPECT_FALSE(m_kMenu->IsHover()) << "the title's value is INT_MAX";

    // Click() takes the value of a line, not its row. With CCursor::NONE it merely puts the cursor
    // over that line.
    EXPECT_EQ(Click(2, CCursor::NONE), 1);
    EXPECT_TRUE(m_kMenu->IsHover());
    // PointOf() gives a point 2 pixels below the top of the line's hit box, hence the subtraction.
    EXPECT_EQ(m_kMenu->GetHoverPos().y, PointOf(2).y - 2) << "the bar stands at the line's hit box";
    // Drawing uses up the hover, so the bar remains only as long as a mouse event sets it again
    // before the next frame.
    m_kMenu->Render();
    EXPECT_FALSE(m_kMenu->IsHover()) << "drawn once, then cleared";
    EXPECT_TRUE(m_kMenu->IsShown()) << "hovering chooses nothing";
}

TEST_F(PopUpTest, TheTradeWindowKeepsANewMenuFromOpeningAndTheOpenOneStays)
{
    Open(cPopUpWindow::KIND_SEAL, 1);
    // Window 77 has to be open before the second Open(), because the refusal depends on it.
    ASSERT_NE(g_pGameIF->OpenWindow(77), nullptr);
    Open(cPopUpWindow::KIND_FRIEND);
    // IsShown() would be true for a replaced menu as well; only the kind shows that the seal menu
    // is still the one that stands there.
    EXPECT_EQ(m_kMenu->GetKind(), cPopUpWindow::KIND_SEAL);
    EXPECT_TRUE(m_kMenu->IsShown());
    g_pGameIF->CloseWindow(77, 0, true);
}

TEST_F(PopUpTest, CloseIfKindClosesOnlyThatKindAndResetForgetsTheTarget)
{
    Open(cPopUpWindow::KIND_FRIEND, 7, 8);
    // The kind must match the open menu: asking for the block menu leaves the friend menu alone,
    // and asking for the friend menu closes it.
    m_kMenu->CloseIfKind(cPopUpWindow::KIND_BLOCK);
    EXPECT_TRUE(m_kMenu->IsShown());
    m_kMenu->CloseIfKind(cPopUpWindow::KIND_FRIEND);
    EXPECT_FALSE(m_kMenu->IsShown());
    // The menu was opened with 7 and 8, so the zeros below can only come from a reset and not from
    // values that were zero all along.
    m_kMenu->Reset();
    EXPECT_EQ(m_kMenu->GetKind(), 0);
    EXPECT_EQ(m_kMenu->GetTarget(), 0);
    EXPECT_EQ(m_kMenu->GetExtra(), 0);
}

// --- the window manager's parts ---

TEST_F(PopUpTest, PartOwnersReceiveTheirOwnCallsFromTheManager)
{
    // The parts are made while the manager is created, so the existing manager has to go before
    // the hooks and handlers are put in place.
    cGameInterface::DestroyGameIF();
    cInterfacePartHooks kParts;
    // The previous host is kept, because kParts is local and must not stay installed after the
    // test.
    UI::IInterfaceHost* pSaved = UI::SetInterfaceHost(&kParts);
    std::vector<std::string> kCalls;
    const auto Owner = [&kCalls](const std::string& strName) {
        sINTERFACE_PART_HANDLERS kHandlers;
        // The name is captured by value since the handlers outlive the call of Owner(); the list
        // is captured by reference so that both owners write into one sequence.
        kHandlers.Create = [&kCalls, strName] { kCalls.push_back(strName + " create"); };
        kHandlers.Update = [&kCalls, strName](float) { kCalls.push_back(strName + " update"); };
        kHandlers.Render = [&kCalls, strName](int) {
            kCalls.push_back(strName + " render");
            return false;
        };
        kHandlers.Destroy = [&kCalls, strName] { kCalls.push_back(strName + " destroy"); };
        return kHandlers;
    };
    RegisterInterfacePart(UI::PART_GLOBAL_MESSAGE, Owner("banner"));
    RegisterInterfacePart(UI::PART_BANNER_QUEUE, Owner("queue"));
    // The menu is registered as a part like the two owners, so creating the manager has to set
    // g_pPopUpWindow and destroying it has to clear it.
    RegisterWindow<cPopUpWindow>();

    ASSERT_NE(cGameInterface::Create(), nullptr);
    ASSERT_NE(g_pPopUpWindow, nullptr) << "the manager made the menu through its part";
    float fElapsed = 0.1f;
    g_pGameIF->Update(&fElapsed);
    g_pGameIF->Render();
    // Destroyed while the hooks are still the host; otherwise the two destroy calls would not
    // reach the list.
    cGameInterface::DestroyGameIF();
    EXPECT_EQ(g_pPopUpWindow, nullptr) << "and deleted it";
    // The handlers refer to the local list, so none may stay registered once the test returns.
    for (int nPart = 0; nPart < UI::PART_COUNT; ++nPart)
        UnregisterInterfacePart(nPart);
    UI::SetInterfaceHost(pSaved);
    // Creates a manager under the restored host, so that the test ends with one in place, as it
    // began.
    ASSERT_NE(cGameInterface::Create(), nullptr);

    // Creation and destruction go banner first, while updating and drawing go queue first. Drawn
    // later, the banner comes out over the queue.
    const std::vector<std::string> kExpected = {"banner create", "queue create", "queue update", "banner update",
                                                "queue render",  "banner render", "banner destroy", "queue destroy"};
    EXPECT_EQ(kCalls, kExpected);
}

// --- the character menus ---

TEST_F(PopUpTest, TheMercenaryMenuTakesAwayOnlyThePartnerSlotLevelTooltip)
{
    cTooltipMng kTooltips;
    kTooltips.Create();
    cTooltip& kMain = *kTooltips.GetTooltip();
    // The second kind is the control: a menu that took away whatever tooltip is requested would
    // pass with the slot-level one alone.
    for (int nKind : {int(cTooltip::KIND_SLOT_LEVEL), int(cTooltip::KIND_EXP)}) {
        kMain.SetTooltip(40, 40, 32, 32, 140, nKind, 1, 0);
        ASSERT_TRUE(kMain.IsRequested());
        Open(1);
        // The request has to be gone for KIND_SLOT_LEVEL and still there for KIND_EXP.
        EXPECT_EQ(kMain.IsRequested(), nKind != cTooltip::KIND_SLOT_LEVEL) << nKind;
        m_kMenu->Close();
    }
}

TEST_F(PopUpTest, TheTamerMenuListsTheGuildInvitationOnlyForMasterAndSubMaster)
{
    // Ranks 1 and 2 get the invitation. Rank 3 is the first beyond them, and 0 covers a member
    // without any of these ranks.
    for (uint32_t nRank : {1u, 2u, 3u, 0u}) {
        uint32_t nPreset = 0;
        Answer(274, [&](void* p) {
            auto* pMember = static_cast<sGUILD_MEMBER*>(p);
            // The query object carries data both ways, so the model the menu filled in is read
            // here before the rank is written as the answer.
            nPreset = pMember->nModel;
            pMember->nRank = nRank;
        });
        Open(cPopUpWindow::KIND_TAMER, kTamerId);
        Lines kExpected = {{K(L"테이머 메뉴"), 0}, {K(L"거래 요청"), 1},      {K(L"귓말 하기"), 2},
                           {K(L"파티 요청"), 3},   {K(L"친구 목록 추가"), 4}, {K(L"차단 목록 추가"), 5}};
        // The invitation has value 7 and stands between 5 and 8. Without it the report item keeps
        // its 8, so a line's value does not depend on which lines are listed.
        if (nRank == 1 || nRank == 2)
            kExpected.emplace_back(K(L"길드 초대"), 7);
        kExpected.emplace_back(K(L"신고 하기"), 8);
        EXPECT_EQ(Items(), kExpected) << "rank " << nRank;
        EXPECT_EQ(nPreset, 80001u) << "the own-member query comes preset";
    }
}

TEST_F(PopUpTest, TheReportItemIsRedWithoutTheReportItem)
{
    Open(cPopUpWindow::KIND_TAMER, kTamerId);
    const auto* pText = static_cast<const cString::sTEXT*>(LineOf(8)->FindElementByType(cString::TEXT));
    EXPECT_FLOAT_EQ(pText->m_kText.GetInfo().fGreen, 0.1f) << "no player data: no report item";
    const auto* pOther = static_cast<const cString::sTEXT*>(LineOf(1)->FindElementByType(cString::TEXT));
    EXPECT_FLOAT_EQ(pOther->m_kText.GetInfo().fGreen, 0.98f);
}

TEST_F(PopUpTest, TheTamerMenuActsOnAReleaseOverAnItem)
{
    // Needed for the whisper further down, which sends the tamer's name and not the id.
    ScopedTamer kTamer(L"Sora");
    Open(cPopUpWindow::KIND_TAMER, kTamerId);
    // The press is used, so it does not reach a window below, but the choice is made only by the
    // release that follows.
    EXPECT_EQ(Click(1, kPress), 1);
    EXPECT_TRUE(m_kMenu->IsShown()) << "the tamer menu waits for the release";
    EXPECT_EQ(Click(1, kRelease), 1);
    EXPECT_FALSE(m_kMenu->IsShown());
    EXPECT_EQ(m_kInts[101], std::vector<int>{kTamerId});

    Open(cPopUpWindow::KIND_TAMER, kTamerId);
    // The release of the right button chooses as well. The menu closes after each choice, so it is
    // opened anew for every item.
    Click(2, CCursor::SECONDARY_UP);
    ASSERT_EQ(m_kChat.size(), 1u);
    EXPECT_EQ(m_kChat[0], std::make_pair(3338, std::wstring(L"Sora"))) << "a whisper to the tamer";

    Open(cPopUpWindow::KIND_TAMER, kTamerId);
    Click(8, kRelease);
    EXPECT_EQ(m_kInts[313], std::vector<int>{kTamerId});
}

TEST_F(PopUpTest, AWhisperToATamerThatLeftTheViewSaysNothing)
{
    // No ScopedTamer here, so the id leads to no tamer. The item still uses the click and closes
    // the menu, but without a name no chat event is sent.
    Open(cPopUpWindow::KIND_TAMER, kTamerId);
    EXPECT_EQ(Click(2, kRelease), 1);
    EXPECT_FALSE(m_kMenu->IsShown());
    EXPECT_TRUE(m_kChat.empty());
}

TEST_F(PopUpTest, ThePartyMenuShowsTheLootRuleWithValuesOnlyForTheLeader)
{
    // The menu asks for the loot rule while it is being built, so the answer must be set before
    // Open().
    Answer(201, [](void* p) {
        auto* pLoot = static_cast<sPARTY_LOOT_QUERY*>(p);
        pLoot->nRule = 1;
        pLoot->nRandom = 1;
        pLoot->nRarity = 3;
    });
    const std::wstring strTitle = L"PARTY_MENU_POPUP_TITLE";
    const std::wstring strLoot = L"PARTY_ITEM_LOOTING_RULE_TITLE";
    // The same two rule lines appear for a plain member and for the leader. Value 0 makes them
    // information only, while 5 and 6 give the leader something to choose. The texts are string
    // keys, and the last one begins with a space.
    const Lines kOwn = {{strTitle, 0}, {L"PARTY_LEAVE", 1}, {strLoot, 0},
                        {L"PARTY_ITEM_LOOTING_RULE_RANDOM", 0}, {L" PARTY_ITEM_LOOTING_RULE_ITEM_RARE_REARE", 0}};
    const Lines kLeader = {{strTitle, 0}, {L"PARTY_LEAVE", 1}, {strLoot, 0},
                           {L"PARTY_ITEM_LOOTING_RULE_RANDOM", 5}, {L" PARTY_ITEM_LOOTING_RULE_ITEM_RARE_REARE", 6}};
    const Lines kMember = {{strTitle, 0}, {L"PARTY_MEMBER_WHISPER", 3}};
    const Lines kLeaderOnMember = {{strTitle, 0}, {L"PARTY_MEMBER_BENISH", 4}, {L"PARTY_MASTER_APPOINT", 2},
                                   {L"PARTY_MEMBER_WHISPER", 3}};
    // The first value stands for the relation between player and member: 0 is the player's own
    // entry, 1 another member, 2 the leader's own entry, 3 a member seen by the leader. Kind 4 is
    // none of these and leaves the title alone.
    const std::pair<int, Lines> kCases[] = {{0, kOwn}, {1, kMember}, {2, kLeader}, {3, kLeaderOnMember}, {4, {{strTitle, 0}}}};
    for (const auto& [nMemberKind, kExpected] : kCases) {
        Open(cPopUpWindow::KIND_PARTY, nMemberKind, 2);
        EXPECT_EQ(Items(), kExpected) << "member kind " << nMemberKind;
    }
}

TEST_F(PopUpTest, TheLootRuleLineOfRulesOutsideTheTableHasNoText)
{
    // Rule 7 has no entry in the table of texts. The line has to appear all the same, with an
    // empty text and its icon.
    Answer(201, [](void* p) { static_cast<sPARTY_LOOT_QUERY*>(p)->nRule = 7; });
    Open(cPopUpWindow::KIND_PARTY, 2, 1);
    // The rule line has value 5 only for member kind 2, which is why the menu is opened as the
    // leader's; in kind 0 its value would be 0, like the title's.
    const cString* pRule = LineOf(5);
    ASSERT_NE(pRule, nullptr);
    EXPECT_EQ(TextOf(*pRule), L"");
    const auto* pIcon = static_cast<const cString::sICON*>(pRule->FindElementByType(cString::ICON));
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(pIcon->m_nIndex, 14);
}

TEST_F(PopUpTest, ThePartyMenusItemsFireTheirEventsAndTheInformationLinesNothing)
{
    Open(cPopUpWindow::KIND_PARTY, 0, 2);
    EXPECT_EQ(Click(1, kPress), 1);
    EXPECT_EQ(Fired(181), 1);
    EXPECT_FALSE(m_kMenu->IsShown());

    Open(cPopUpWindow::KIND_PARTY, 3, 2);
    Click(4, kRightPress);
    // The 2 is the second value given to Open(), so the event names the member on whom the menu
    // was opened.
    EXPECT_EQ(m_kInts[184], std::vector<int>{2}) << "kick the member";
    Answer(200, [](void* p) {
        auto* pName = static_cast<sPARTY_NAME_QUERY*>(p);
        // Only member 2 has a name here, so a whisper to Rin proves that the menu asked for the
        // right member.
        pName->strName = pName->nMember == 2 ? L"Rin" : L"";
    });
    Open(cPopUpWindow::KIND_PARTY, 3, 2);
    Click(3, kPress);
    EXPECT_EQ(m_kChat, (std::vector<std::pair<int, std::wstring>>{{3338, L"Rin"}}));
}

TEST_F(PopUpTest, ReleasingAPartnerAsksOrRefusesByTheRules)
{
    CDataMng kData;
    // The menu reads the player data through the global pointer, so the local data takes its place
    // until the last click is done.
    CDataMng* pSaved = std::exchange(g_pDataMng, &kData);
    kData.GetTactics().GetRecord(1)->kType.SetTypeID(31002);  // a reserved partner
    test::TamerDeletePrompt kPrompt;
    ASSERT_TRUE(kPrompt.IsOpen());

    // Three attempts, each with its own message: a busy request gives 10004, the reserved partner
    // in slot 1 gives 20018, and slot 0 gets the question 20017.
    kData.SetBusy(0, true);  // a request under way
    Open(cPopUpWindow::KIND_MERCENARY_RELEASE, 0);
    EXPECT_EQ(Click(2, kPress), 1);
    // Cleared again, so that the second refusal comes from the partner and not from the request
    // under way.
    kData.SetBusy(0, false);
    Open(cPopUpWindow::KIND_MERCENARY_RELEASE, 1);
    Click(2, kPress);
    EXPECT_TRUE(kPrompt.IsOpen()) << "a refusal leaves the deletion prompt";
    Open(cPopUpWindow::KIND_MERCENARY_RELEASE, 0);
    Click(2, kRightPress);
    g_pDataMng = pSaved;

    // The order of the list matters, since it ties each message to its attempt. Only the question
    // opens a box with a value, and that value is slot 0.
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{10004, 20018, 20017}));
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{0}) << "the confirmation keeps the slot";
    EXPECT_FALSE(kPrompt.IsOpen()) << "the deletion prompt closes before the question";
    EXPECT_FALSE(m_kMenu->IsShown());
}

// --- the social menus ---

TEST_F(PopUpTest, TheGuildMemberMenuShowsManagementByAuthority)
{
    const sGUILD_MEMBER kMember{0, 0.0f, 1, 80001, 1, 4, 30, 0, 0, L"Yuki"};
    SetSelectedGuildMember(3);  // as the guild window selects a member
    Answer(275, [&](void* p) {
        auto* pQuery = static_cast<sGUILD_MEMBER_QUERY*>(p);
        // Only index 3 is answered with a member, so the name in the title shows that the menu
        // asked for the selected one.
        pQuery->pMember = pQuery->nIndex == 3 ? &kMember : nullptr;
    });
    // Ranks count from 1, so entry 0 is empty. The query receives a pointer into this array, which
    // therefore has to live as long as the menus are being opened.
    const std::wstring kRanks[] = {L"", L"Master", L"Sub", L"Three", L"Four", L"Five"};
    Answer(279, [&](void* p) {
        auto* pQuery = static_cast<sGUILD_RANK_QUERY*>(p);
        pQuery->pTitle = &kRanks[pQuery->nRank];
    });
    // The rank title goes in after the translation, so the translated text must still contain %s;
    // without it find() returns npos and replace() throws.
    const auto Appoint = [](const std::wstring& strRank) {
        std::wstring strText = K(L"%s 임명");
        strText.replace(strText.find(L"%s"), 2, strRank);
        return strText;
    };
    std::wstring strHandOver = K(L"%s 권한 넘기기");
    strHandOver.replace(strHandOver.find(L"%s"), 2, L"Master");
    // Whisper and party invitation are open to everyone, so these lines end all three lists. Their
    // values 7, 9, 8 are not in ascending order.
    const Lines kTail = {{K(L"길드 메뉴"), 7}, {K(L"귓말 하기"), 9}, {K(L"파티 초대"), 8}};
    Lines kSubMaster = {{L"Yuki", 0}, {K(L"길드 관리"), 0}, {K(L"길드 강제탈퇴"), 6}};
    kSubMaster.insert(kSubMaster.end(), kTail.begin(), kTail.end());
    Lines kMaster = {{L"Yuki", 0},        {K(L"길드 관리"), 0}, {strHandOver, 1},           {Appoint(L"Sub"), 2},
                     {Appoint(L"Three"), 3}, {Appoint(L"Four"), 4}, {Appoint(L"Five"), 5}, {K(L"길드 강제탈퇴"), 6}};
    kMaster.insert(kMaster.end(), kTail.begin(), kTail.end());
    Lines kNone = {{L"Yuki", 0}};
    kNone.insert(kNone.end(), kTail.begin(), kTail.end());

    // Authority 6 may only expel, authority 1 may also hand over the mastership and appoint to
    // ranks 2 to 5, and authority 7 gets no management lines at all.
    const std::pair<int, Lines> kCases[] = {{6, kSubMaster}, {1, kMaster}, {7, kNone}};
    for (const auto& [nAuthority, kExpected] : kCases) {
        Open(cPopUpWindow::KIND_GUILD, nAuthority, 4);
        EXPECT_EQ(Items(), kExpected) << "authority " << nAuthority;
    }
}

TEST_F(PopUpTest, TheFriendAndBlockMenusListTheirItems)
{
    Open(cPopUpWindow::KIND_FRIEND);
    // Value 0 is the whisper here, so the title needs another one; INT_MAX keeps it from being
    // taken for an item.
    EXPECT_EQ(Items(), (Lines{{K(L"친구 목록"), INT_MAX},
                              {K(L"귓말 하기"), 0},
                              {K(L"파티 초대"), 1},
                              {K(L"목록 삭제"), 2},
                              {K(L"메모 작성"), 3}}));
    Open(cPopUpWindow::KIND_BLOCK);
    // Values belong to their kind: deleting is 0 here and 2 in the friend menu, the memo 1 here
    // and 3 there.
    EXPECT_EQ(Items(), (Lines{{K(L"차단 목록"), INT_MAX}, {K(L"목록 삭제"), 0}, {K(L"메모 작성"), 1}}));
}

TEST_F(PopUpTest, TheFriendMenuActsOnTheSelectedEntryAndNothingBeyondTheList)
{
    int nSelected = 1;
    // The selection is captured by reference, so later assignments to nSelected change the answer
    // without setting it anew.
    Answer(137, [&](void* p) { *static_cast<int32_t*>(p) = nSelected; });
    Answer(135, [](void* p) {
        auto* pList = static_cast<std::list<sFRIEND_INFO>*>(p);
        pList->push_back({1, L"Ann", L""});
        pList->push_back({0, L"Bo", L""});
    });
    Open(cPopUpWindow::KIND_FRIEND);
    Click(1, kPress);
    // Positions count from 0: position 1 of Ann, Bo is Bo.
    EXPECT_EQ(m_kNames[173], std::vector<std::wstring>{L"Bo"}) << "a party invitation to the entry";
    Open(cPopUpWindow::KIND_FRIEND);
    Click(2, kPress);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{30045});
    EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{1}) << "the box keeps the list position";

    // The list has two entries, so position 2 is the first one past its end.
    nSelected = 2;
    Open(cPopUpWindow::KIND_FRIEND);
    EXPECT_EQ(Click(2, kPress), 1);
    EXPECT_FALSE(m_kMenu->IsShown()) << "closed, and nothing else";
    // Still the one message from the deletion above, so the click past the end has added none.
    EXPECT_EQ(m_kMessages.kPrinted.size(), 1u);

    nSelected = 0;
    Open(cPopUpWindow::KIND_FRIEND);
    Click(3, kPress);
    // Asserted, because the lines below use the dialog's global pointer.
    ASSERT_TRUE(cCreateName::IsInstanceOf(cCreateName::PURPOSE_FRIEND_MEMO, 0)) << "the friend memo's naming dialog";
    const CsPoint kCentre = cCreateName::Placement(-1, -1);
    EXPECT_EQ(cCreateName::Global()->GetRootClient().x, kCentre.x) << "centred";
    EXPECT_EQ(cCreateName::Global()->GetRootClient().y, kCentre.y);

    Answer(136, [](void* p) { static_cast<std::list<sBLOCK_INFO>*>(p)->push_back({L"Cy", L""}); });
    Open(cPopUpWindow::KIND_BLOCK);
    Click(1, kPress);
    EXPECT_TRUE(cCreateName::IsInstanceOf(cCreateName::PURPOSE_BLOCK_MEMO, 0)) << "the block memo's replaces it";
    // The dialog does not go away with the menu, so the test deletes it; a true result also
    // confirms that it was still there.
    EXPECT_TRUE(cCreateName::DeleteInstance());
}

TEST_F(PopUpTest, TheReportItemTakesTheItemColourWhenTheReportItemIsHeld)
{
    test::GameTables kTables({{9100, 6220}}, {}, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    CDataMng kData;
    CDataMng* pSaved = std::exchange(g_pDataMng, &kData);
    // The item is put into slot 3, which lies within the 21 open ones.
    kData.GetInven().SetOpenSlotCount(21);
    kData.GetInven().GetSlot(3)->m_nType = cItemData::PackType(9100, 1);
    Open(cPopUpWindow::KIND_TAMER, kTamerId);
    // Can be restored before the check, since the colour is settled while the menu is built.
    g_pDataMng = pSaved;
    const auto* pText = static_cast<const cString::sTEXT*>(LineOf(8)->FindElementByType(cString::TEXT));
    EXPECT_FLOAT_EQ(pText->m_kText.GetInfo().fGreen, 0.98f);
}

TEST_F(PopUpTest, TheGuildMemberMenuActsOnlyWhileTheGuildWindowExists)
{
    const sGUILD_MEMBER kMember{0, 0.0f, 1, 80001, 1, 4, 30, 0, 0, L"Yuki"};
    SetSelectedGuildMember(0);  // as the guild window selects a member
    // Every index gets the same member here; that the right one is asked for is not the subject of
    // this test.
    Answer(275, [&](void* p) { static_cast<sGUILD_MEMBER_QUERY*>(p)->pMember = &kMember; });
    CDataMng kData;
    CDataMng* pSaved = std::exchange(g_pDataMng, &kData);

    Open(cPopUpWindow::KIND_GUILD, 1, 4);
    EXPECT_EQ(Click(6, kPress), 1);
    EXPECT_FALSE(m_kMenu->IsShown());
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "without the guild window the press only closes the menu";

    ASSERT_NE(g_pGameIF->OpenWindow(79), nullptr);
    // Value 6 asks with message 30145, 2 is refused with 30148, 3 prints nothing but leaves one
    // pending request, and 9 whispers. Two messages for four clicks are therefore the full count.
    for (int nValue : {6, 2, 3, 9}) {
        Open(cPopUpWindow::KIND_GUILD, 1, 4);
        Click(nValue, kPress);
    }
    g_pDataMng = pSaved;
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{30145, 30148})) << "expel asks; no rank-2 room without a setting";
    EXPECT_EQ(kData.GetServerSync().GetPendingCount(24), 1) << "the rank-3 appointment waits for the server";
    EXPECT_EQ(m_kChat, (std::vector<std::pair<int, std::wstring>>{{3338, L"Yuki"}}));
}

TEST_F(PopUpTest, TheGuildEntryOfTheCommunityMenuOpensTheGuildWindowOnItsTab)
{
    // Opening it asks the guild window to show its tab again, which it does once it is built.
    Open(cPopUpWindow::KIND_MAINBAR_COMMUNITY);
    // The item's value is also the window's number, so 79 serves both for the click and for the
    // check.
    Click(79, kPress);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(79));
    Open(cPopUpWindow::KIND_MAINBAR_COMMUNITY);
    Click(79, kPress);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(79)) << "a second choice closes it";
}

// --- the main-bar and other menus ---

TEST_F(PopUpTest, TheChannelListShowsTheAnsweredChannelsWithTheirStateCells)
{
    Answer(118, [](void* p) {
        auto* pQuery = static_cast<sSTATE_QUERY*>(p);
        // The index is the channel number: entry 0 is not listed, and channels 1, 2 and 3 have the
        // states 0, 3 and 9. Only four bytes are overwritten; the others keep what the query came
        // with.
        const uint8_t aStates[] = {0xFF, 0, 3, 9};
        std::memcpy(pQuery->aState, aStates, sizeof(aStates));
    });
    Open(cPopUpWindow::KIND_CHANNEL, 0, 0, 100, 100, 128, 28);
    std::wstring strFormat = K(L"채널 %d");
    const auto Channel = [&](int n) {
        std::wstring s = strFormat;
        s.replace(s.find(L"%d"), 2, std::to_wstring(n));
        return s;
    };
    EXPECT_EQ(Items(), (Lines{{Channel(1), 1}, {Channel(2), 2}, {Channel(3), 3}}));
    // State 0 takes cell 0, while 3 and 9 both take cell 1. The cell alone does not tell the last
    // two apart, hence the comparison of images below.
    const std::pair<int, int> kCells[] = {{1, 0}, {2, 1}, {3, 1}};  // (channel, cell)
    for (const auto& [nChannel, nCell] : kCells) {
        const auto* pImage = static_cast<const cString::sIMAGE*>(LineOf(nChannel)->FindElementByType(cString::IMAGE));
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(pImage->m_nCell, nCell) << "channel " << nChannel;
    }
    const auto* pFirst = static_cast<const cString::sIMAGE*>(LineOf(1)->FindElementByType(cString::IMAGE));
    const auto* pOdd = static_cast<const cString::sIMAGE*>(LineOf(3)->FindElementByType(cString::IMAGE));
    EXPECT_NE(pFirst->m_pImage, pOdd->m_pImage) << "state 9 takes the second image";

    Click(2, kPress);
    // The event carries the channel number as shown in the list, counted from 1.
    EXPECT_EQ(m_kInts[119], std::vector<int>{2});
    EXPECT_FALSE(m_kMenu->IsShown());
}

TEST_F(PopUpTest, TheSealMenuNamesTheLeaderItemByTheCardsLeaderState)
{
    const std::pair<int, const wchar_t*> kCases[] = {{0, L"리더 해제"}, {1, L"리더 설정"}, {2, L"리더 변경"}};
    for (const auto& [nState, szLeader] : kCases) {
        // The wished width of 40 has no effect on the lines; they are compared in full for each
        // state.
        Open(cPopUpWindow::KIND_SEAL, nState, 0, 100, 100, 40, 0);
        EXPECT_EQ(Items(), (Lines{{K(L"씰 메뉴"), INT_MAX}, {K(szLeader), 1}, {K(L"밀봉하기"), 2}})) << nState;
    }
    // The menu from the last round of the loop is still open. A right press is used without
    // choosing, unlike in the party menu.
    EXPECT_EQ(Click(1, kRightPress), 1);
    EXPECT_TRUE(m_kMenu->IsShown()) << "only a left press acts";
    Click(2, kPress);
    EXPECT_EQ(Fired(234), 1);
    EXPECT_FALSE(m_kMenu->IsShown());
    Open(cPopUpWindow::KIND_SEAL, 1);
    Click(1, kPress);
    EXPECT_EQ(Fired(232), 1);
}

TEST_F(PopUpTest, TheAccessoryOptionsFormatTheirValues)
{
    Open(cPopUpWindow::KIND_ACCESSORY_OPTION, 0, 0, 100, 100, 0, 0);
    EXPECT_TRUE(Items().empty()) << "no accessory window: no options";

    // The accessory window, shown with the appraisal's answer of four options.
    CDataMng kData;
    kData.GetInven().SetOpenSlotCount(84);
    CDataMng* pSaved = std::exchange(g_pDataMng, &kData);
    // The previous creator is kept, since the registration is global and has to be put back at the
    // end.
    const UI::WindowCreator pfnSaved = UI::RegisterWindowCreator(cAccessory::kWindowType, [] () -> cBaseWindow* {
        return new cAccessory;
    });
    auto* pWindow = dynamic_cast<cAccessory*>(g_pGameIF->OpenWindow(cAccessory::kWindowType, 0, 0));
    ASSERT_NE(pWindow, nullptr);
    // Option 1 shows its value 10 as it is, option 8 shows 1234 in hundredths as 12.34. The 0 in
    // third place ends the list, so option 2 with its 5 does not appear.
    SetAccessoryResult(0, 100, 0, {1, 8, 0, 2}, {10, 1234, 0, 5});
    Open(cPopUpWindow::KIND_ACCESSORY_OPTION, 0, 0, 100, 100, 0, 0);
    EXPECT_EQ(Items(), (Lines{{K(L"공  격  력") + L" + 10", 0}, {K(L"치명피해") + L" + 12.34", 1}}))
        << "the list stops at the first empty option";
    Click(1, kRightPress);
    EXPECT_EQ(pWindow->GetSelectedOption(), 1) << "the window shows the chosen line";
    EXPECT_FALSE(m_kMenu->IsShown());
    // The window is deleted while the local player data is still in place, and only then are the
    // creator and the data pointer restored.
    g_pGameIF->DeleteWindow(pWindow);
    UI::RegisterWindowCreator(cAccessory::kWindowType, pfnSaved);
    g_pDataMng = pSaved;
}

TEST_F(PopUpTest, TheMainBarQuestMenuTogglesItsWindowsAndAsksForBattleStatistics)
{
    Open(cPopUpWindow::KIND_MAINBAR_QUEST);
    // The left press opens the window and the right one below closes it, so both buttons choose in
    // this menu.
    Click(61, kPress);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(61));
    Open(cPopUpWindow::KIND_MAINBAR_QUEST);
    Click(61, kRightPress);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(61)) << "chosen while open, the quest list closes";
    Open(cPopUpWindow::KIND_MAINBAR_QUEST);
    Click(147, kPress);
    // Unlike 61, this entry is checked by the event it sends and not by a window.
    EXPECT_EQ(Fired(284), 1);
    EXPECT_FALSE(m_kMenu->IsShown());
}

TEST_F(PopUpTest, TheFriendEntryOfTheCommunityMenuOpensTheFriendList)
{
    Open(cPopUpWindow::KIND_MAINBAR_COMMUNITY);
    Click(144, kPress);
    EXPECT_EQ(m_kInts[140], std::vector<int>{1});
}

TEST_F(PopUpTest, InPlayModeTwoOnlyTheConsignmentStorageRefuses)
{
    const int32_t nSavedMode = std::exchange(g_nPlayMode, 2);
    // Only 76 is refused, with message 30455. The other two send their events, 141 and 40, once
    // each.
    for (int nValue : {76, 133, 176}) {
        Open(cPopUpWindow::KIND_MAINBAR_STORAGE);
        Click(nValue, kPress);
    }
    // Put back before the last part, which needs a play mode other than 2 to show that 76 opens.
    g_nPlayMode = nSavedMode;
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{30455});
    EXPECT_FALSE(g_pGameIF->IsShowWindow(76));
    EXPECT_EQ(Fired(141), 1);
    EXPECT_EQ(Fired(40), 1);
    Open(cPopUpWindow::KIND_MAINBAR_STORAGE);
    Click(76, kPress);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(76)) << "in other play modes it opens";
}


// An action command of the tamer table with its keywords.
CsTamerMng::sEMOTION Command(int32_t nId, std::initializer_list<const wchar_t*> kKeywords)
{
    // Zeroed first, so keyword places that are not filled stay empty.
    CsTamerMng::sEMOTION kCommand{};
    kCommand.nEmotionID = nId;
    int i = 0;
    for (const wchar_t* szKeyword : kKeywords)
        std::wcsncpy(kCommand.szCommand[i++], szKeyword, 15);
    kCommand.nCommandCount = static_cast<uint8_t>(kKeywords.size());
    return kCommand;
}

TEST_F(PopUpTest, TheActionCommandsShowTheirFurtherKeywordsInBrackets)
{
    // The commands are given as 4, 2, 9 and expected as 2, 4, 9, so the order cannot come from the
    // input.
    test::TamerTable kTable({}, {Command(4, {L"/a", L"/b", L"/c"}), Command(2, {L"/wave"}), Command(9, {})});
    ASSERT_TRUE(kTable.Loaded());
    Open(cPopUpWindow::KIND_ACTION);
    // The first keyword stands alone and the further ones follow in brackets; /wave, having no
    // others, gets no brackets.
    EXPECT_EQ(Items(), (Lines{{K(L"동작커맨드"), INT_MAX}, {L"/wave", 2}, {L"/a [ /b, /c ]", 4}, {L"", 9}}))
        << "in the table's key order; a command without keywords shows an empty text";
    Click(4, kPress);
    // The chat event carries the command's id as text, not the keyword the player sees.
    EXPECT_EQ(m_kChat, (std::vector<std::pair<int, std::wstring>>{{3344, L"4"}}));
    EXPECT_FALSE(m_kMenu->IsShown());
}

} // namespace
