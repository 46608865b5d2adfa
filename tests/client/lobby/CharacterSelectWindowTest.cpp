// The character selection window: its arrows, items, buttons, popup, keys and mouse.
#include "CharacterSelectTestSupport.h"

#include "client/lobby/CCharacterSelect.h"
#include "client/shell/AppMessage.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/world/playerdata/CDataMng.h"

#include "pack/PackPathHash.h"
#include "support/TableFileWriter.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

// A label's text without the line feeds its wrapping put in.
std::wstring Unwrapped(const cString::sTEXT* pLabel)
{
    std::wstring strText = pLabel->m_kText.GetInfo().GetText();
    std::erase(strText, L'\n');
    return strText;
}

App::sAPP_MESSAGE Key(UINT uMessage, WPARAM wKey)
{
    // Only the message and the key code are filled in; the window handle and the remaining fields
    // stay null or zero.
    return App::sAPP_MESSAGE{nullptr, uMessage, wKey, 0, {}};
}

// With the Gothic test face as both engine fonts, so the window's texts are built.
class CharacterWindowTest : public CharacterSelectTest
{
protected:
    void SetUp() override
    {
        CharacterSelectTest::SetUp();
        // The font has to be in place before Open builds a window, since the labels are made
        // during the build.
        m_pFont = std::make_unique<LobbyFont>();
        m_pFont->Install(m_kFolder, m_kHost);
    }
    void TearDown() override
    {
        // The window goes first because its end clears the content's slots, which needs the
        // content and the character manager that the base tear-down takes away.
        m_pWindow.reset();
        m_pFont.reset();
        // Only tests that called LoadTexts have replaced the global. Without this check the others
        // would overwrite it with the null in m_pSavedTexts.
        if (g_pUITextMng == &m_kTexts)
            g_pUITextMng = m_pSavedTexts;
        m_kTexts.Delete();
        CharacterSelectTest::TearDown();
    }
    // The list arrives (flow 5), then the window is made, bound and built.
    CCharacterSelect& Open(GateCharacterList kList)
    {
        // The order matters: the list fills the content, the flow update carries out the change of
        // screen, and the window is bound before it is built from that content. Messages printed
        // on the way are dropped, so a test sees only those it causes itself. The returned
        // reference is good until m_pWindow is reset or Open is called again.
        SendList(std::move(kList));
        m_pFlows->Update();
        m_pWindow = std::make_unique<CCharacterSelect>();
        EXPECT_TRUE(m_pWindow->BindContents());
        m_pWindow->Create();
        m_kMessages.kPrinted.clear();
        return *m_pWindow;
    }
    void LoadTexts()
    {
        test::TableFileWriter kFile;
        // The single record is keyed by the hash of its text id. Ids that are not in the table
        // come back as the id itself, which is why the tests compare most labels with id names.
        kFile.Count(1).U64(PackPathHash("CHARACTER_SELECT_WORD_MSG")).WideText(L"Type #Value# to #Value#");
        test::TableFileSet().Add("Bin\\UIText.bin", kFile.Str()).WriteLoose(m_pProgram->Path());
        ASSERT_TRUE(m_kTexts.Load("Bin", FT_FILE));
        m_pSavedTexts = g_pUITextMng;
        g_pUITextMng = &m_kTexts;
    }

    std::unique_ptr<CCharacterSelect> m_pWindow;
    std::unique_ptr<LobbyFont> m_pFont;
    CsUITextMng m_kTexts;
    CsUITextMng* m_pSavedTexts = nullptr;
};

TEST_F(CharacterWindowTest, ArrowsShowOnlyFromSixSlots)
{
    // Five and six are the two sides of the limit.
    for (const auto& [nSlots, bShown] : {std::pair{5, false}, std::pair{6, true}}) {
        SetServerSlots(nSlots, 0);
        CCharacterSelect& kWindow = Open({Character(0, 80001)});
        EXPECT_EQ(bShown, kWindow.GetArrowUp()->IsVisible()) << nSlots << " slots";
        EXPECT_EQ(bShown, kWindow.GetArrowDown()->IsVisible()) << nSlots << " slots";
        EXPECT_EQ(nSlots, kWindow.GetSlotList()->GetItemCount());
        // The old window must go before the next Open. Otherwise it would be destroyed when
        // m_pWindow is assigned, after the new list has arrived, and would clear the new slots.
        m_pWindow.reset();
    }
}

TEST_F(CharacterWindowTest, TheBuildSelectsTheContentsSlotAndShowsItsCharacter)
{
    // This gives one slot of each sort: slot 0 holds the character, slot 1 is open and empty, and
    // slot 2 is locked and empty.
    SetServerSlots(2, 1);
    CCharacterSelect& kWindow = Open({Character(0, 80003)});
    EXPECT_EQ(0, kWindow.GetSlotList()->GetSelectIndex());
    EXPECT_TRUE(kWindow.GetStartButton()->IsEnable());
    EXPECT_TRUE(kWindow.GetDeleteButton()->IsEnable());
    EXPECT_TRUE(kWindow.GetTopBanner()->IsVisible());
    // The title is the name of the character's map, found through map id 3 in the map list.
    EXPECT_STREQ(L"Town", kWindow.GetTitleText()->GetInfo().GetText());
    const auto& kWidgets = kWindow.GetSlotWidgets();
    ASSERT_EQ(3u, kWidgets.size());
    EXPECT_STREQ(L"Lv.12 Rin", kWidgets.at(0).pTamerLabel->m_kText.GetInfo().GetText());
    EXPECT_STREQ(L"Lv.9 Pip", kWidgets.at(0).pPelkoLabel->m_kText.GetInfo().GetText());
    EXPECT_EQ(1, kWidgets.at(0).pIcon->m_nCell);
    EXPECT_TRUE(kWidgets.at(1).pPlus->m_pControl->IsVisible());
    EXPECT_FALSE(kWidgets.at(1).pLock->m_pControl->IsVisible());
    EXPECT_EQ(L"CHARACTER_SELECT_EMPTY_SLOT_MESSAGE", Unwrapped(kWidgets.at(1).pMessageLabel));
    EXPECT_TRUE(kWidgets.at(2).pLock->m_pControl->IsVisible());
    EXPECT_EQ(L"CHARACTER_SELECT_LOCK_SLOT_MESSAGE", Unwrapped(kWidgets.at(2).pMessageLabel));
}

// The game server's PC-room flag, kept by the player data from an earlier entry, adds the small banner.
TEST_F(CharacterWindowTest, TheSmallBannerShowsOnlyForAPlayerInAPcRoom)
{
    CDataMng kData;
    // The destructor puts the global back even when an ASSERT leaves the test early. As kRestore
    // is declared after kData it is destroyed first, so the global does not outlive the object it
    // points to.
    struct sRESTORE
    {
        CDataMng* pSaved = g_pDataMng;
        ~sRESTORE() { g_pDataMng = pSaved; }
    } kRestore;
    // The first case sets the flag but leaves the global null, so there is nothing to read it
    // from. The flag value 2 shows that only 1 counts, not just a value other than zero.
    const struct
    {
        CDataMng* pData;
        uint8_t nFlag;
        bool bBanner;
    } kCases[] = {{nullptr, 1, false}, {&kData, 0, false}, {&kData, 2, false}, {&kData, 1, true}};
    for (const auto& kCase : kCases) {
        kData.GetPcRoom().nFlag = kCase.nFlag;
        g_pDataMng = kCase.pData;
        CCharacterSelect& kWindow = Open({Character(0, 80001)});
        const cSprite* pBanner = kWindow.GetSmallBanner();
        ASSERT_EQ(kCase.bBanner, pBanner != nullptr) << "flag " << int{kCase.nFlag} << (kCase.pData ? "" : ", no data");
        if (pBanner != nullptr) {
            EXPECT_NE(std::string(pBanner->GetFileName()).find("Lobby\\CharacterSelect\\PC_smallbanner.tga"),
                      std::string::npos)
                << pBanner->GetFileName();
            EXPECT_EQ(10, pBanner->GetClient().x);
            EXPECT_EQ(10, pBanner->GetClient().y);
            EXPECT_EQ(256, pBanner->GetSize().x);
            EXPECT_EQ(108, pBanner->GetSize().y);
        }
        m_pWindow.reset();
    }
}

TEST_F(CharacterWindowTest, ThePopupsOkNeedsFourCharacters)
{
    CCharacterSelect& kWindow = Open({Character(0, 80001)});
    // The event opens the popup without a payload.
    g_pGameEventMng->FireEvent(GE_DELETE_CONFIRM, nullptr);
    ASSERT_TRUE(kWindow.GetPopupPart().IsVisible());
    // The lengths run from 0 to 4, so the step from "abc" to "abcd" is the one that enables the
    // button.
    for (const auto& [szText, bEnabled] : {std::pair{L"", false}, std::pair{L"a", false}, std::pair{L"ab", false},
                                           std::pair{L"abc", false}, std::pair{L"abcd", true}}) {
        kWindow.GetPopupBox()->SetText(szText);
        // Copying the wide characters one by one into a narrow string is enough here because the
        // texts are plain ASCII.
        EXPECT_EQ(bEnabled, kWindow.GetPopupOk()->IsEnable()) << "\"" << std::string(szText, szText + wcslen(szText)) << "\"";
    }
}

TEST_F(CharacterWindowTest, ThePopupsTextsAndMaskFollowThePasswordKind)
{
    LoadTexts();
    struct sCASE
    {
        int nKind;
        const wchar_t* szTitle;
        const wchar_t* szMessage;
        bool bMasked;
    };
    // Kinds 2 and 3 hide what is typed, 1 and 4 show it, and 5, which is no known kind, leaves
    // both texts empty. For kind 4 both places in the loaded "Type #Value# to #Value#" are filled,
    // giving "Type Delete to Delete".
    const std::vector<sCASE> kCases = {
        {1, L"CHARACTER_SELECT_EMAIL_INPUT_TITLE", L"CHARACTER_SELECT_EMAIL_MSG", false},
        {2, L"CHARACTER_SELECT_PASSWORD_INPUT_TITLE", L"CHARACTER_SELECT_PASSWORD_MSG", true},
        {3, L"CHARACTER_SELECT_2nd_PASSWORD_INPUT_TITLE", L"CHARACTER_SELECT_2nd_PASSWORD_MSG", true},
        {4, L"CHARACTER_SELECT_WORD_INPUT_TITLE", L"Type Delete to Delete", false},
        {5, L"", L"", false},
    };
    for (const sCASE& kCase : kCases) {
        // The kind is set before Open so that the window is built with it.
        m_pConfig->SetPasswordKind(kCase.nKind);
        CCharacterSelect& kWindow = Open({Character(0, 80001)});
        EXPECT_STREQ(kCase.szTitle, kWindow.GetPopupTitle()->GetInfo().GetText()) << "kind " << kCase.nKind;
        EXPECT_STREQ(kCase.szMessage, kWindow.GetPopupMessage()->GetInfo().GetText()) << "kind " << kCase.nKind;
        EXPECT_EQ(kCase.bMasked, kWindow.GetPopupBox()->GetInputLabel()->IsMask()) << "kind " << kCase.nKind;
        m_pWindow.reset();
    }
}

TEST_F(CharacterWindowTest, CancellingThePopupEmptiesItsBox)
{
    CCharacterSelect& kWindow = Open({Character(0, 80001)});
    kWindow.ShowPopup(true);
    kWindow.GetPopupBox()->SetText(L"secret");
    // The handler is called directly. It has to hide the popup and also drop the typed text, so
    // that the next opening does not start with it.
    kWindow.OnPopupCancel();
    EXPECT_FALSE(kWindow.GetPopupPart().IsVisible());
    EXPECT_TRUE(kWindow.GetPopupBox()->GetFullText().empty());
}

TEST_F(CharacterWindowTest, ChoosingTheSelectedSlotAgainStartsIt)
{
    SetServerSlots(2, 1);
    CCharacterSelect& kWindow = Open({Character(0, 80001)});
    // The content follows the list's selection, as the next check shows, so the repeated choice
    // below acts on slot 1.
    kWindow.GetSlotList()->SetSelectIndex(1, true);
    EXPECT_EQ(1, Select()->GetSelectedSlot());
    kWindow.OnListSelectSame(nullptr, nullptr);
    EXPECT_EQ(FLOW_CHARACTER_CREATE, TopFlowAfterFrame()) << "an empty open slot opens creation";
    kWindow.GetSlotList()->SetSelectIndex(2, true);
    kWindow.OnListSelectSame(nullptr, nullptr);
    // The whole message list is compared, which also proves that the choice of the empty open slot
    // printed nothing.
    EXPECT_EQ((std::vector<int>{CharacterSelectContents::kMsgLockedSlot}), m_kMessages.kPrinted);
}

TEST_F(CharacterWindowTest, EnterOnALockedCharacterPrints10033AndStartLooksNormalAfterKeyUp)
{
    // Slot 0 is open and slot 1 is locked, yet slot 1 still holds a character. The start button
    // depends on the character and stays enabled; the lock is only noticed when the start is
    // tried.
    SetServerSlots(1, 1);
    CCharacterSelect& kWindow = Open({Character(0, 80001), Character(1, 80002, L"Ann")});
    kWindow.GetSlotList()->SetSelectIndex(1, true);
    ASSERT_TRUE(kWindow.GetStartButton()->IsEnable()) << "a character in a locked slot";
    EXPECT_EQ(1, kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_RETURN)));
    EXPECT_EQ((std::vector<int>{CharacterSelectContents::kMsgLockedSlot}), m_kMessages.kPrinted);
    // The key holds the button in its pressed look until the key-up message releases it, even
    // though the start was refused.
    EXPECT_TRUE(kWindow.GetStartButton()->IsLocked());
    kWindow.OnKeyMessage(Key(WM_KEYUP, VK_RETURN));
    EXPECT_FALSE(kWindow.GetStartButton()->IsLocked());
}

TEST_F(CharacterWindowTest, EnterOnAnEmptyLockedSlotDoesNothing)
{
    SetServerSlots(1, 1);
    CCharacterSelect& kWindow = Open({Character(0, 80001)});
    kWindow.GetSlotList()->SetSelectIndex(1, true);
    EXPECT_FALSE(kWindow.GetStartButton()->IsEnable());
    // The key counts as handled although the disabled button lets nothing happen, not even the
    // locked-slot message.
    EXPECT_EQ(1, kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_RETURN)));
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

TEST_F(CharacterWindowTest, EscapeGoesBackToServerSelectionAndArrowsMoveTheSelection)
{
    SetServerSlots(3, 0);
    CCharacterSelect& kWindow = Open({Character(0, 80001)});
    // The selection goes from slot 0 to 1 and back to 0. A result of 1 means the window took the
    // key, while 'A' gives 0 and is left to others.
    EXPECT_EQ(1, kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_DOWN)));
    EXPECT_EQ(1, Select()->GetSelectedSlot());
    EXPECT_EQ(1, kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_UP)));
    EXPECT_EQ(0, Select()->GetSelectedSlot());
    EXPECT_EQ(0, kWindow.OnKeyMessage(Key(WM_KEYDOWN, 'A')));
    EXPECT_EQ(1, kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_ESCAPE)));
    EXPECT_EQ(FLOW_SERVER_SELECT, TopFlowAfterFrame());
}

TEST_F(CharacterWindowTest, DeletingTheSelectedCharacterLeavesAnEmptySlotAndNoSelection)
{
    CCharacterSelect& kWindow = Open({Character(0, 80001)});
    sCHARACTER_DELETE_RESULT kResult;
    // A result of 1 is the one that empties the slot here.
    kResult.nResult = 1;
    g_pGameEventMng->FireEvent(GE_CHARACTER_DELETE_RESULT, &kResult);
    // The slot itself remains, now with the plus sign and the empty-slot text. The selection is
    // gone as well, so both buttons, the banner and the title lose what they were showing.
    const CCharacterSelect::sSlotWidgets& kItem = kWindow.GetSlotWidgets().at(0);
    EXPECT_TRUE(kItem.pPlus->m_pControl->IsVisible());
    EXPECT_EQ(L"CHARACTER_SELECT_EMPTY_SLOT_MESSAGE", Unwrapped(kItem.pMessageLabel));
    EXPECT_FALSE(kWindow.GetStartButton()->IsEnable());
    EXPECT_FALSE(kWindow.GetDeleteButton()->IsEnable());
    EXPECT_FALSE(kWindow.GetTopBanner()->IsVisible());
    EXPECT_STREQ(L"", kWindow.GetTitleText()->GetInfo().GetText());
    EXPECT_EQ(nullptr, kWindow.GetSlotList()->GetSelectedItem());
}

TEST_F(CharacterWindowTest, WhileThePopupShowsOnlyItsButtonsTakeTheMouseAndKeysAreLeftAlone)
{
    CCharacterSelect& kWindow = Open({Character(0, 80001)});
    kWindow.ShowPopup(true);
    EXPECT_EQ(1, kWindow.UpdateMouse()) << "the popup holds the mouse";
    // The window reports the key as not taken, and the flow check after it proves that Escape did
    // not leave the screen either.
    EXPECT_EQ(0, kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_ESCAPE)));
    EXPECT_EQ(FLOW_CHARACTER_SELECT, TopFlowAfterFrame()) << "Escape did nothing";
    kWindow.ShowPopup(false);
    EXPECT_EQ(0, kWindow.UpdateMouse()) << "no control under the cursor";
}

TEST_F(CharacterWindowTest, TheWindowClearsTheSlotsWhenItGoes)
{
    Open({Character(0, 80001)});
    // One listed character makes two temporary ones, as the entry has both a tamer type and a
    // partner type.
    ASSERT_EQ(2, m_pCharMng->TempChars().GetCount());
    m_pWindow.reset();
    EXPECT_TRUE(Select()->GetSlots().empty());
    EXPECT_EQ(0, m_pCharMng->TempChars().GetCount());
}

} // namespace
} // namespace lobbytest
