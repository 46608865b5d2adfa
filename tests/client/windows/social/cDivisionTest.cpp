// The loot rule pop-up: its two lists with their icons, colours and values, its size and place, and a
// press on each line: the model's guarded request (packet 2309 or a refusal), then the pop-up closes.
#include "PartyWindowsTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "client/windows/social/cDivision.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/windows/WindowsTestSupport.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

// Drives the loot rule pop-up with the menu events and mouse states that a player would cause,
// then checks what it shows and what the model sends or prints. A test first forms a party with
// Party, which also sets the rule in force that choices are compared with. Open then brings up one
// of the two lists, PopUp gives access to the window, and Press moves the simulated cursor to a
// line and clicks it. The model, the message log and the network end come from the base fixture
// and are shared by the helpers.
class cDivisionTest : public PartyWindowsTest
{
protected:
    void SetUp() override
    {
        PartyWindowsTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // set-up would go on with a half-built base.
        if (HasFatalFailure())
            return;
        // The four rule texts are expected again in kTexts of the rule list test, so both places
        // must change together.
        m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
            {"PARTY_ITEM_LOOTING_RULE_BASE", L"Basic"},
            {"PARTY_ITEM_LOOTING_RULE_ORDER", L"In turn"},
            {"PARTY_ITEM_LOOTING_RULE_FREE", L"Free for all"},
            {"PARTY_ITEM_LOOTING_RULE_RANDOM", L"Random roll of the dice"},
            {"PARTY_ITEM_LOOTING_RULE_ITEM_RARE_ALL", L"All"},
            {"PARTY_ITEM_LOOTING_RULE_ITEM_RARE_MAGIC", L"Magic"},
            {"PARTY_ITEM_LOOTING_RULE_ITEM_RARE_REARE", L"Rare"},
            {"PARTY_ITEM_LOOTING_RULE_ITEM_RARE_EPIC", L"Epic"}});
    }
    void TearDown() override
    {
        m_pTexts.reset();
        PartyWindowsTest::TearDown();
    }

    // Looks the window up on each call and can give null before Open, so tests assert on it first;
    // Press and Values dereference it unchecked.
    static cDivision* PopUp() { return cGameInterface::GetWindowSafe<cDivision>(); }
    // The pop-up through the party menu's events: 197 the rules, 198 the grades.
    static void Open(bool bGrades) { Fire(bGrades ? CPartyContents::EVENT_GRADE_WINDOW : CPartyContents::EVENT_RULE_WINDOW); }
    // The player in slot 0 with Ann in slot 1; nLeader leads; the rule in force: random, all items.
    void Party(uint8_t nLeader)
    {
        Join(77, 0, nLeader, {Member(1, L"Ann")});
        // The values match the expected packets further down: random is 1 with 1, while free for
        // all is 1 with 0, and the last 1 is the grade "all".
        m_pModel->SetLootRule(1, 1, 1);
        // Emptied last, so that a later Printed() holds only what the tested choice caused.
        Printed().clear();
    }
    // A press on the n-th line, where the pop-up's hit test finds it.
    void Press(int nLine)
    {
        const cStringList& kLines = PopUp()->GetLines();
        const CsPoint kRoot = PopUp()->GetRootClient();
        int y = kRoot.y + 7;
        for (int i = 0; i < nLine; ++i)
            y += kLines.GetString(i)->GetMaxSize().y + cDivision::kLineGap;
        const CsPoint kPoint{kRoot.x + 20, y + 2};
        // The pop-up first sees the cursor with the button up, then the press on the same spot.
        // The last call releases the button, so the next Press starts from the same state.
        Mouse(kPoint, CCursor::NONE);
        PopUp()->Update_ForMouse();
        Mouse(kPoint, CCursor::PRIMARY_DOWN);
        PopUp()->Update_ForMouse();
        Mouse(kPoint, CCursor::NONE);
    }
    static std::vector<int> Values()
    {
        std::vector<int> kValues;
        for (const cString* pLine : PopUp()->GetLines().GetList())
            kValues.push_back(pLine->m_anTag[0]);
        return kValues;
    }

    std::unique_ptr<UITextTable> m_pTexts;
};

TEST_F(cDivisionTest, TheRuleListShowsTheRulesWithTheirIconsThenCancel)
{
    Party(0);
    Open(false);
    ASSERT_NE(PopUp(), nullptr);
    // The tags follow the order of display, not of value: "In turn" carries 2 and stands before
    // "Free for all" with 1. Cancel is 4 in both lists.
    EXPECT_EQ(Values(), (std::vector<int>{0, 2, 1, 3, 4}));
    const int kIcons[] = {14, 16, 17, 15};
    const wchar_t* kTexts[] = {L"Basic", L"In turn", L"Free for all", L"Random roll of the dice"};
    for (int i = 0; i < 4; ++i) {
        const cString* pLine = PopUp()->GetLines().GetString(i);
        const auto* pIcon = dynamic_cast<const cString::sICON*>(pLine->GetElement(0));
        ASSERT_NE(pIcon, nullptr) << i;
        EXPECT_EQ(pIcon->m_nKind, 34);
        EXPECT_EQ(pIcon->m_nIndex, kIcons[i]);
        EXPECT_EQ(pIcon->m_nWidth, 15 + 3) << "the icon, then 3 pixels of space";
        EXPECT_TRUE(pLine->FindText(kTexts[i])) << i;
    }
    const cString* pCancel = PopUp()->GetLines().GetString(4);
    EXPECT_EQ(pCancel->FindElementByType(cString::ICON), nullptr);
    EXPECT_TRUE(pCancel->FindText(TranslateKorToEng(L"취소")));

    // Sizes are derived from the measured lines, so the test does not depend on the font. Lines
    // measuring 100 by 90 would need a root of 120 by 110 and a bar 110 wide.
    const CsPoint kLines = PopUp()->GetLines().CalMaxSize(cDivision::kLineGap);
    EXPECT_EQ(PopUp()->GetRootClient(), (CsPoint{255, 25}));
    EXPECT_EQ(PopUp()->GetRootSize(), (CsPoint{kLines.x + 20, kLines.y + 20})) << "the widest line + 20";
    EXPECT_EQ(PopUp()->GetFrame()->GetFrameSize(), PopUp()->GetRootSize());
    EXPECT_EQ(PopUp()->GetHighlightBar()->GetSize(), (CsPoint{kLines.x + 10, 22}));
    EXPECT_FLOAT_EQ(PopUp()->GetHighlightBar()->GetColor().a, 0.5f);
}

TEST_F(cDivisionTest, TheGradeListShowsTheGradesInTheirColoursThenCancel)
{
    Party(0);
    Open(true);
    ASSERT_NE(PopUp(), nullptr);
    // The grades continue after cancel's 4, so a tag names one choice across both lists.
    EXPECT_EQ(Values(), (std::vector<int>{5, 6, 7, 8, 4}));
    for (int i = 0; i < 4; ++i) {
        const cString* pLine = PopUp()->GetLines().GetString(i);
        EXPECT_EQ(pLine->FindElementByType(cString::ICON), nullptr);
        const auto* pText = dynamic_cast<const cString::sTEXT*>(pLine->GetElement(0));
        ASSERT_NE(pText, nullptr);
        const NiColor kColour = CDataMng::GetGradeColor(i + 2);
        const cText::sTEXTINFO kInfo = pText->m_kText.GetTextInfo();
        EXPECT_FLOAT_EQ(kInfo.fRed, kColour.r) << i;
        EXPECT_FLOAT_EQ(kInfo.fGreen, kColour.g) << i;
        EXPECT_FLOAT_EQ(kInfo.fBlue, kColour.b) << i;
    }
    const CsPoint kLines = PopUp()->GetLines().CalMaxSize(cDivision::kLineGap);
    EXPECT_EQ(PopUp()->GetRootSize(), (CsPoint{kLines.x + 20, kLines.y + 20}));
    // The bar is 15 wider than the lines here, against 10 in the rule list, though the root is
    // sized alike.
    EXPECT_EQ(PopUp()->GetHighlightBar()->GetSize().x, kLines.x + 15);
}

TEST_F(cDivisionTest, APressAsksTheModelForTheChosenRuleAndCloses)
{
    struct sROW
    {
        const char* szWhat;
        bool bGrades;
        int nLine;
        std::optional<std::vector<uint8_t>> kSent; // none: nothing sent
    };
    // A rule choice changes the first two fields and keeps grade 1; "magic" keeps the rule 1 with
    // 1 and changes the last field to 2. The rows share one party, and sending does not change the
    // rule in force: after three requests, "random" still sends nothing.
    const sROW kRows[] = {
        {"free-for-all", false, 2, PayloadBuilder().U32(1).U8(0).U8(1).Data()},
        {"basic", false, 0, PayloadBuilder().U32(0).U8(0).U8(1).Data()},
        {"in turn", false, 1, PayloadBuilder().U32(2).U8(0).U8(1).Data()},
        {"random, the rule in force", false, 3, std::nullopt},
        {"cancel", false, 4, std::nullopt},
        {"magic", true, 1, PayloadBuilder().U32(1).U8(1).U8(2).Data()},
        {"all, the grade in force", true, 0, std::nullopt},
        {"cancel of the grades", true, 4, std::nullopt},
    };
    Party(0);
    for (const sROW& kRow : kRows) {
        Open(kRow.bGrades);
        ASSERT_NE(PopUp(), nullptr) << kRow.szWhat;
        ASSERT_TRUE(PopUp()->IsShowWindow()) << kRow.szWhat;
        Press(kRow.nLine);
        EXPECT_FALSE(PopUp()->IsShowWindow()) << kRow.szWhat << ": the pop-up closes";
        if (kRow.kSent)
            m_kNet.ExpectNext(protocol::TypeParty2309, *kRow.kSent);
        else
            m_kNet.ExpectNothingBeforeMarker();
        EXPECT_TRUE(Printed().empty()) << kRow.szWhat;
    }
}

TEST_F(cDivisionTest, AMembersChoiceIsRefusedAsNotTheLeader)
{
    // Ann in slot 1 leads, not the player. "Basic" differs from the rule in force, so the silence
    // on the network comes from the leader check and not from an unchanged choice.
    Party(1);
    Open(false);
    ASSERT_NE(PopUp(), nullptr);
    Press(0);
    EXPECT_FALSE(PopUp()->IsShowWindow());
    EXPECT_EQ(Printed(), (std::vector<int>{CPartyContents::kMsgNotLeader}));
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(cDivisionTest, TheLineUnderTheCursorIsHighlighted)
{
    Party(0);
    Open(false);
    ASSERT_NE(PopUp(), nullptr);
    const CsPoint kRoot = PopUp()->GetRootClient();
    Mouse({kRoot.x + 20, kRoot.y + 9}, CCursor::NONE);
    PopUp()->Update_ForMouse();
    EXPECT_TRUE(PopUp()->IsHovering());
    EXPECT_EQ(PopUp()->GetHighlightPos(), (CsPoint{kRoot.x + 5, kRoot.y + 7})) << "the first line's box";
    // 40 pixels above the root the highlight ends, but without a press the pop-up stays open.
    Mouse({kRoot.x + 20, kRoot.y - 40}, CCursor::NONE);
    PopUp()->Update_ForMouse();
    EXPECT_FALSE(PopUp()->IsHovering());
    EXPECT_TRUE(PopUp()->IsShowWindow());
}

} // namespace
} // namespace test
