// The second-password window: the shuffled keypad, the masked entry, the entry rules, the dialogs the
// mode and the notifications build, and the question box that holds the mouse.

#include "LobbyTestSupport.h"

#include "client/lobby/KeypadShuffle.h"
#include "client/lobby/cSecondPassword.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

// Drives a real window against the second-password content the tests reach through
// SecondPassword(). Click fires events straight at the keys, whatever lies over them; ClickAt goes
// through the cursor and the window's mouse pass, so only it can show that a box on top holds the
// mouse.
class SecondPasswordWindowTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        // The key order is drawn when a keypad is built, so the seed has to be set before Build. A
        // fixed one gives every run the same order.
        Lobby::SetKeypadSeed(7u);
    }
    void TearDown() override
    {
        m_pWindow.reset();
        m_pCursor.reset();
        // Back to no fixed seed, so that this fixture's key order does not carry over into a later
        // test.
        Lobby::SetKeypadSeed(std::nullopt);
        LobbyTest::TearDown();
    }

    // The login content's hand-over of the mode (2 check, 3 register) through the registry's router.
    static void HandOver(uint8_t nByte)
    {
        ContentsStream kStream;
        kStream.WriteByte(nByte);
        g_pContentsRouter->Notify(SecondPasswordContents::kRouterID, kStream);
    }
    cSecondPassword& Build(uint8_t nByte)
    {
        // The mode goes to the content before the window exists, because Build picks its dialog
        // from that mode.
        HandOver(nByte);
        // Without this reset the assignment below would construct the new window while the old one
        // still lives. References from an earlier Build are dead from here on.
        m_pWindow.reset();
        m_pWindow = std::make_unique<cSecondPassword>();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(m_pWindow->BindContents());
        m_pWindow->Build();
        return *m_pWindow;
    }
    // The key showing the character.
    cButton* Key(wchar_t c) const
    {
        // The shuffle puts a character at a different place for each seed, so a key is found by
        // the character in its user data, not by its index. Null when no key shows the character.
        for (cButton* pKey : m_pWindow->GetKeys()) {
            auto* pNumber = dynamic_cast<cSecondPassword::sPasswordNumber*>(pKey->GetUserData());
            if (pNumber != nullptr && pNumber->cCharacter == c)
                return pKey;
        }
        return nullptr;
    }
    void Click(const std::wstring& strKeys) const
    {
        for (wchar_t c : strKeys) {
            cButton* pKey = Key(c);
            // A missing key ends only this helper; the calling test runs on and fails at its own
            // checks of the entry.
            ASSERT_NE(nullptr, pKey) << static_cast<char>(c);
            pKey->FireUIEvent(1, nullptr);
        }
    }
    std::wstring KeyOrder() const
    {
        // Read in the order of GetKeys, which is the order on the screen: left to right, then row
        // by row.
        std::wstring strOrder;
        for (cButton* pKey : m_pWindow->GetKeys())
            strOrder.push_back(dynamic_cast<cSecondPassword::sPasswordNumber*>(pKey->GetUserData())->cCharacter);
        return strOrder;
    }
    // One mouse frame: the cursor at the point in the state, the window's mouse pass, the frame's end.
    int MouseFrame(CsPoint kAt, int nState)
    {
        // Position and button state must be in place before the window's pass reads them, and the
        // frame ends only after that pass.
        m_pCursor->SetPos(kAt);
        m_pCursor->SetButtonState(nState);
        const int nUsed = m_pWindow->UpdateMouse();
        m_pCursor->EndFrame();
        return nUsed;
    }
    // Hover, press and release over the control.
    void ClickAt(const cWindow& kControl)
    {
        // Created at the first click and kept, so a second click in the same test goes on with the
        // same cursor.
        if (!m_pCursor)
            m_pCursor = std::make_unique<CCursor>();
        // Five units in from the corner, well inside a 50 by 50 key.
        const CsPoint kAt = {kControl.GetClient().x + 5, kControl.GetClient().y + 5};
        MouseFrame(kAt, CCursor::NONE);
        MouseFrame(kAt, CCursor::PRIMARY_DOWN);
        MouseFrame(kAt, CCursor::PRIMARY_UP);
    }

    std::unique_ptr<cSecondPassword> m_pWindow;
    std::unique_ptr<CCursor> m_pCursor;
};

TEST_F(SecondPasswordWindowTest, TheKeypadHoldsTheNineteenCharactersInSevenColumns)
{
    cSecondPassword& kWindow = Build(2);
    ASSERT_EQ(cSecondPassword::DIALOG_CHECK, kWindow.GetDialogShown());
    const std::vector<cButton*>& kKeys = kWindow.GetKeys();
    ASSERT_EQ(19u, kKeys.size());
    std::wstring strSorted = KeyOrder();
    std::wstring strExpected = Lobby::kKeypadCharacters;
    std::sort(strSorted.begin(), strSorted.end());
    std::sort(strExpected.begin(), strExpected.end());
    // Both strings are sorted first, so a missing, doubled or foreign character shows while the
    // order itself does not matter.
    EXPECT_EQ(strExpected, strSorted) << "a permutation of the characters";
    for (int i = 0; i < 19; ++i) {
        // For the last key, i = 18: column 18 % 7 = 4 and row 18 / 7 = 2 give x = 53 + 200 = 253
        // and y = 117 + 100 = 217. The back and delete keys then fill columns 5 and 6 of that row.
        EXPECT_EQ((CsPoint{53 + 50 * (i % 7), 117 + 50 * (i / 7)}), kKeys[static_cast<size_t>(i)]->GetLocalPos()) << i;
        EXPECT_EQ((CsPoint{50, 50}), kKeys[static_cast<size_t>(i)]->GetSize());
    }
    EXPECT_EQ((CsPoint{253, 217}), kKeys.back()->GetLocalPos());
    EXPECT_EQ((CsPoint{303, 217}), kWindow.GetBackKey()->GetLocalPos());
    EXPECT_EQ((CsPoint{353, 217}), kWindow.GetDeleteKey()->GetLocalPos());
}

TEST_F(SecondPasswordWindowTest, TwoSeedsGiveTwoKeyOrders)
{
    Build(2);
    ContentsStream kNone;
    const std::wstring strFirst = KeyOrder();
    Lobby::SetKeypadSeed(8u);
    // The notification builds the dialog anew in the same window, and the new keypad takes the
    // seed set just before.
    m_pWindow->Notify(SecondPasswordContents::NOTIFY_CHECK, kNone);
    EXPECT_NE(strFirst, KeyOrder());
    Lobby::SetKeypadSeed(7u);
    m_pWindow->Notify(SecondPasswordContents::NOTIFY_CHECK, kNone);
    EXPECT_EQ(strFirst, KeyOrder()) << "the seed alone decides the order";
}

TEST_F(SecondPasswordWindowTest, BuildingAKeypadLeavesTheSharedGeneratorAlone)
{
    // The same eight numbers are drawn twice from seed 1, the second time with a keypad built in
    // between. Had the build drawn from std::rand or called std::srand, the second series would
    // differ.
    std::srand(1);
    std::vector<int> kWithout;
    for (int i = 0; i < 8; ++i)
        kWithout.push_back(std::rand());
    std::srand(1);
    // Replaces the fixed seed from SetUp; with that one still set, the path the game takes would
    // not be tried.
    Lobby::SetKeypadSeed(std::nullopt); // the system's random source, as in the game
    Build(2);
    std::vector<int> kWith;
    for (int i = 0; i < 8; ++i)
        kWith.push_back(std::rand());
    EXPECT_EQ(kWithout, kWith);
}

TEST_F(SecondPasswordWindowTest, TheEntryShowsOneStarPerCharacterAndKeepsEight)
{
    cSecondPassword& kWindow = Build(2);
    Click(L"123");
    EXPECT_EQ(L"***", kWindow.GetShownEntry());
    // The content holds the real characters, the window only the stars, so both are checked after
    // each step.
    EXPECT_EQ(L"123", SecondPassword()->GetEntry());
    // Six clicks on top of three: 4 to 8 fill the entry up to eight characters, and 9 finds no
    // room.
    Click(L"456789");
    EXPECT_EQ(L"12345678", SecondPassword()->GetEntry()) << "a ninth click is refused";
    EXPECT_EQ(L"********", kWindow.GetShownEntry());
    kWindow.GetBackKey()->FireUIEvent(1, nullptr);
    EXPECT_EQ(L"1234567", SecondPassword()->GetEntry());
    EXPECT_EQ(L"*******", kWindow.GetShownEntry());
    // The back key took one character off the end, 8 down to 7; the delete key empties the whole
    // entry at once.
    kWindow.GetDeleteKey()->FireUIEvent(1, nullptr);
    EXPECT_EQ(L"", SecondPassword()->GetEntry());
    EXPECT_EQ(L"", kWindow.GetShownEntry());
}

TEST_F(SecondPasswordWindowTest, TheRuleRefusesEmptyUniformAndOutOfRangeEntries)
{
    struct sCASE
    {
        const wchar_t* szText;
        int nMinimum;
        bool bPasses;
    };
    // Each refusal has one cause: nothing entered, one character repeated, four characters where
    // six are needed, three where four are needed, nine where eight is the limit. 1112 shows that
    // a single different character is enough.
    const sCASE akCases[] = {
        {L"", 4, false},    {L"1111", 4, false},    {L"1112", 4, true},       {L"1112", 6, false},
        {L"123", 4, false}, {L"12345678", 6, true}, {L"123456789", 4, false}, {L"~!@#", 4, true},
    };
    for (const sCASE& kCase : akCases) {
        m_kMessages.kPrinted.clear();
        EXPECT_EQ(kCase.bPasses, SecondPasswordContents::CheckRule(kCase.szText, kCase.nMinimum, 8))
            << "\"" << std::string(kCase.szText, kCase.szText + wcslen(kCase.szText)) << "\" " << kCase.nMinimum;
        // CheckRule prints its refusal itself, exactly once, and prints nothing for an entry that
        // passes.
        EXPECT_EQ(kCase.bPasses ? 0 : 1, Printed(SecondPasswordContents::kMsgRule));
    }
}

TEST_F(SecondPasswordWindowTest, TheHandOverByteChoosesTheDialog)
{
    struct sCASE
    {
        uint8_t nByte;
        int nMode;
        cSecondPassword::eDIALOG eDialog;
    };
    // The order matters: the content keeps its mode from one Build to the next, so byte 9 finds
    // the register mode left by byte 3 and must leave it there.
    for (const sCASE& kCase : {sCASE{2, SecondPasswordContents::MODE_CHECK, cSecondPassword::DIALOG_CHECK},
                               sCASE{3, SecondPasswordContents::MODE_REGISTER, cSecondPassword::DIALOG_SETUP},
                               sCASE{9, SecondPasswordContents::MODE_REGISTER, cSecondPassword::DIALOG_SETUP}}) {
        cSecondPassword& kWindow = Build(kCase.nByte);
        EXPECT_EQ(kCase.nMode, SecondPassword()->GetMode()) << int(kCase.nByte) << ": other bytes change nothing";
        EXPECT_EQ(kCase.eDialog, kWindow.GetDialogShown());
        // The check dialog is the only one of the two with a change button; the set-up dialog
        // answers null.
        EXPECT_EQ(kCase.eDialog == cSecondPassword::DIALOG_CHECK, kWindow.GetChangeButton() != nullptr);
    }
}

TEST_F(SecondPasswordWindowTest, ModeTwoBuildsNoDialog)
{
    ASSERT_EQ(SecondPasswordContents::MODE_NONE, SecondPassword()->GetMode());
    // Built by hand, since the Build helper would first hand over a mode.
    m_pWindow = std::make_unique<cSecondPassword>();
    ASSERT_TRUE(m_pWindow->BindContents());
    m_pWindow->Build();
    // DIALOG_COUNT stands for no dialog shown.
    EXPECT_EQ(cSecondPassword::DIALOG_COUNT, m_pWindow->GetDialogShown());
    EXPECT_EQ(nullptr, m_pWindow->GetDialog().GetRoot());
    EXPECT_TRUE(m_pWindow->GetKeys().empty());
    EXPECT_FALSE(m_pWindow->GetPopup().IsVisible());
}

TEST_F(SecondPasswordWindowTest, TheSetUpAsksAboutLaterOnlyWhenTheEditionOffersIt)
{
    m_pConfig = std::make_unique<CServiceConfig>();
    m_pConfig->SetServiceType(5); // no registration prompt
    ASSERT_FALSE(m_pConfig->AsksSecondPasswordRegistration());
    EXPECT_FALSE(Build(3).GetPopup().IsVisible());
    m_pConfig->SetServiceType(2);
    ASSERT_TRUE(m_pConfig->AsksSecondPasswordRegistration());
    // The service type is asked while the dialog is built, so the changed type takes a new window
    // to show.
    cSecondPassword& kWindow = Build(3);
    EXPECT_EQ(cSecondPassword::DIALOG_SETUP, kWindow.GetDialogShown());
    EXPECT_TRUE(kWindow.GetPopup().IsVisible());
    ASSERT_NE(nullptr, kWindow.GetPopupCheckBox());
    kWindow.GetPopupButton(0)->FireUIEvent(1, nullptr);
    EXPECT_FALSE(kWindow.GetPopup().IsVisible()) << "register now: the set-up dialog stays";
    EXPECT_EQ(cSecondPassword::DIALOG_SETUP, kWindow.GetDialogShown());
}

TEST_F(SecondPasswordWindowTest, WhileTheQuestionShowsTheDialogUnderItTakesNoClick)
{
    cSecondPassword& kWindow = Build(3);
    ASSERT_TRUE(kWindow.GetPopup().IsVisible());
    cButton* pKey = kWindow.GetKeys().front();
    // The click has to go through the mouse pass; an event fired at the key would reach it in
    // spite of the box.
    ClickAt(*pKey);
    EXPECT_EQ(L"", SecondPassword()->GetEntry());
    kWindow.GetPopup().SetVisible(false);
    // The counterpart to the first click: same key, same point, only the box gone. It proves that
    // the box stopped the first one and not a missed position.
    ClickAt(*pKey);
    // Only the length is checked, because the character on the first key depends on the shuffle.
    EXPECT_EQ(1u, SecondPassword()->GetEntry().size()) << "the same click reaches the key without the question";
}

TEST_F(SecondPasswordWindowTest, EachNotificationBuildsItsDialogAndSevenTheChangeQuestion)
{
    cSecondPassword& kWindow = Build(2);
    ContentsStream kNone;
    for (int nID = 1; nID <= 6; ++nID) {
        kWindow.Notify(nID, kNone);
        // Notification IDs start at 1 and dialogs at 0, so ID 1 shows dialog 0 and ID 6 dialog 5.
        // Each of the six has its own full keypad.
        EXPECT_EQ(nID - 1, kWindow.GetDialogShown());
        EXPECT_FALSE(kWindow.GetPopup().IsVisible());
        EXPECT_EQ(19u, kWindow.GetKeys().size());
    }
    kWindow.Notify(SecondPasswordContents::NOTIFY_CHANGE_QUESTION, kNone);
    // The question replaces the dialog instead of lying over it, so no keys are left, unlike the
    // question at set-up.
    EXPECT_EQ(cSecondPassword::DIALOG_COUNT, kWindow.GetDialogShown());
    EXPECT_TRUE(kWindow.GetKeys().empty());
    EXPECT_TRUE(kWindow.GetPopup().IsVisible());
    kWindow.GetPopupButton(1)->FireUIEvent(1, nullptr);
    EXPECT_EQ(FLOW_SERVER_SELECT, TopFlowAfterFrame()) << "later: on to the server list";
}

} // namespace
} // namespace lobbytest
