// The tamer and partner creation windows: what they show, their buttons, keys and tooltips.
#include "CharacterCreateTestSupport.h"

#include "client/lobby/CCharacterCreate.h"
#include "client/lobby/CPelkoCreate.h"
#include "client/network/GameProtocol.h"
#include "client/shell/AppMessage.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSound.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"

#include "pack/PackPathHash.h"
#include "support/TableFileWriter.h"
#include "support/client/RecordingAudioSystem.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

// A message without a window and with a zero lParam; the tests vary the message and the key.
App::sAPP_MESSAGE Key(UINT uMessage, WPARAM wKey)
{
    return App::sAPP_MESSAGE{nullptr, uMessage, wKey, 0, {}};
}

// Line breaks are removed so that a text compares the same wherever it was wrapped.
std::wstring TextOf(const cText* pText)
{
    std::wstring strText = pText->GetInfo().GetText();
    std::erase(strText, L'\n');
    return strText;
}

// Adds what the windows need beyond the tables, a font and the interface texts, and owns the
// windows so that tear-down controls when they go.
class CreationWindowTest : public CharacterCreateTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: the font uses its folder and host, and the texts are
        // written to its program folder.
        CharacterCreateTest::SetUp();
        m_pFont = std::make_unique<LobbyFont>();
        m_pFont->Install(m_kFolder, m_kHost);
        LoadTexts();
    }
    void TearDown() override
    {
        // The windows go before the font and the texts they were built with. The global text
        // pointer is restored before the table is emptied, and the base fixture, whose contents
        // the windows were bound to, is taken down last.
        m_pTamerWindow.reset();
        m_pPelkoWindow.reset();
        m_pFont.reset();
        g_pUITextMng = m_pSavedTexts;
        m_kTexts.Delete();
        CharacterCreateTest::TearDown();
    }
    // Entries are stored under the hash of their key, not the key itself. The #...# marks are
    // filled in by the window: "#TargetName# (#Season#)" becomes "Rin (Spring)" for the first
    // tamer.
    void LoadTexts()
    {
        const std::vector<std::pair<const char*, const wchar_t*>> kTexts = {
            {"CHARACTER_CREATE_TAMER_SELECTED_NAME", L"#TargetName# (#Season#)"},
            {"CHARACTER_CREATE_PELKO_SELECTED_NAME", L"#TargetName# / #EvolType#"},
            {"CHARACTER_CREATE_TAMER_COSTUME_UNEQUIP", L"Take off"}};
        test::TableFileWriter kFile;
        kFile.Count(static_cast<int32_t>(kTexts.size()));
        for (const auto& [szKey, szText] : kTexts)
            kFile.U64(PackPathHash(szKey)).WideText(szText);
        test::TableFileSet().Add("TextBin\\UIText.bin", kFile.Str()).WriteLoose(m_pProgram->Path());
        ASSERT_TRUE(m_kTexts.Load("TextBin", FT_FILE));
        m_pSavedTexts = g_pUITextMng;
        g_pUITextMng = &m_kTexts;
    }
    // Contents are bound before Create, which already chooses the first tamer. The check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value. The reference is
    // valid until the screen is opened again or the test is taken down.
    CCharacterCreate& OpenTamerScreen()
    {
        m_pTamerWindow = std::make_unique<CCharacterCreate>();
        EXPECT_TRUE(m_pTamerWindow->BindContents());
        m_pTamerWindow->Create();
        return *m_pTamerWindow;
    }
    // Works like OpenTamerScreen: creating the window chooses the first partner and its first
    // form, so tests need no Choose call.
    CPelkoCreate& OpenPartnerScreen()
    {
        m_pPelkoWindow = std::make_unique<CPelkoCreate>();
        EXPECT_TRUE(m_pPelkoWindow->BindContents());
        m_pPelkoWindow->Create();
        return *m_pPelkoWindow;
    }

    std::unique_ptr<CCharacterCreate> m_pTamerWindow;
    std::unique_ptr<CPelkoCreate> m_pPelkoWindow;
    std::unique_ptr<LobbyFont> m_pFont;
    CsUITextMng m_kTexts;
    // The text table that was global before LoadTexts, put back by TearDown.
    CsUITextMng* m_pSavedTexts = nullptr;
};

// The costume button of a costume item.
const cString::sBUTTON* CostumeButton(const cGridListBoxItem* pItem)
{
    // The cast relies on the search by type returning a button element; a nullptr stays nullptr.
    return static_cast<const cString::sBUTTON*>(pItem->GetItem()->FindElementByType(cString::BUTTON));
}

// ---------------------------------------------------------------- tamer screen

TEST_F(CreationWindowTest, TamerScreenChoosesTheFirstTamerAtBuild)
{
    // Four tamer rows less the one not offered make three items. 80004 counts although it has no
    // tamer record.
    CCharacterCreate& kWindow = OpenTamerScreen();
    EXPECT_EQ(3, kWindow.GetTamerGrid()->GetItemCount());
    EXPECT_EQ(kTamerRin, Creation()->GetSelectedTamer());
    EXPECT_EQ(L"Rin (Spring)", TextOf(kWindow.GetNameText()));
    EXPECT_EQ(L"A tamer of the tests", TextOf(kWindow.GetDescriptionText()));
    EXPECT_TRUE(kWindow.GetCreateButton()->IsEnable());
    EXPECT_EQ(2, kWindow.GetSkillGrid()->GetItemCount());
    // From the base row of group 2: attack 50, defence 40, then 100 and 200. The texts follow the
    // window's order, not the row's.
    const std::vector<std::wstring> kValues = {L"50", L"40", L"100", L"200"}; // kinds 3, 2, 4, 5
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kValues[static_cast<size_t>(i)], TextOf(kWindow.GetValueText(i))) << "value text " << i;
}

TEST_F(CreationWindowTest, TamerThatCannotBeCreatedDisablesCreateAndHidesCostumes)
{
    CCharacterCreate& kWindow = OpenTamerScreen();
    EXPECT_TRUE(kWindow.GetCostumePart().IsVisible());
    // Index 1 is 80003, the third row of the file, because 80002 is not listed. It has neither
    // costumes nor a base row, so both the costume part and the values have to give way.
    kWindow.GetTamerGrid()->SetSelectIndex(1, true);
    EXPECT_EQ(kTamerKai, Creation()->GetSelectedTamer());
    EXPECT_FALSE(kWindow.GetCreateButton()->IsEnable());
    EXPECT_FALSE(kWindow.GetCostumePart().IsVisible()) << "no costumes";
    EXPECT_EQ(L"", TextOf(kWindow.GetValueText(0))) << "no base values";
    kWindow.GetTamerGrid()->SetSelectIndex(0, true);
    EXPECT_TRUE(kWindow.GetCostumePart().IsVisible()) << "shown again for a tamer with costumes";
}

TEST_F(CreationWindowTest, CostumeListEndsWithTheTakeOffItemAndDressesTheModel)
{
    CCharacterCreate& kWindow = OpenTamerScreen();
    cGridListBox* pGrid = kWindow.GetCostumeGrid();
    // Two costumes and the take-off item, which carries costume ID 0.
    ASSERT_EQ(3, pGrid->GetItemCount());
    const std::vector<std::wstring> kNames = {L"Red Coat", L"Blue Coat", L"Take off"};
    const std::vector<int> kIDs = {kCostumeRed, kCostumeBlue, 0};
    for (int i = 0; i < 3; ++i) {
        const cGridListBoxItem* pItem = pGrid->GetItemFormIndex(i);
        // The dynamic_cast also proves that the user data has the expected type. The name hangs on
        // the item, the IDs on the button inside it.
        const auto* pName = dynamic_cast<const CCharacterCreate::sCostumeName*>(pItem->GetUserData());
        ASSERT_NE(pName, nullptr);
        EXPECT_EQ(kNames[static_cast<size_t>(i)], pName->strName);
        const auto* pInfo =
            dynamic_cast<const CCharacterCreate::sCostumeInfo*>(CostumeButton(pItem)->m_pButton->GetUserData());
        ASSERT_NE(pInfo, nullptr);
        EXPECT_EQ(kIDs[static_cast<size_t>(i)], pInfo->nCostumeID);
        EXPECT_EQ(kTamerRin, pInfo->nTamerID);
    }
    // The handler is called as a click would, with the button alone. It takes a non-const pointer
    // while the lookup gives a const one, hence the cast.
    kWindow.OnCostumeButton(nullptr, const_cast<cString::sBUTTON*>(CostumeButton(pGrid->GetItemFormIndex(0))));
    EXPECT_EQ(static_cast<uint32_t>(kCostumeRed), Creation()->GetTamerModel()->GetPartInfo(5).nItemID);
    // Item 2 has costume ID 0, so part 5 goes from 9001 back to empty.
    kWindow.OnCostumeButton(nullptr, const_cast<cString::sBUTTON*>(CostumeButton(pGrid->GetItemFormIndex(2))));
    EXPECT_EQ(0u, Creation()->GetTamerModel()->GetPartInfo(5).nItemID);
}

TEST_F(CreationWindowTest, CostumeTooltipCarriesItsName)
{
    CCharacterCreate& kWindow = OpenTamerScreen();
    cGridListBox* pGrid = kWindow.GetCostumeGrid();
    const CsPoint kGrid = pGrid->GetClient();
    // The mouse is put just inside the grid's corner, over the first item. This must come before
    // the tooltip call, which shows the item under the mouse.
    pGrid->Update_ForMouse(kGrid.x + 5, kGrid.y + 5);
    kWindow.ShowCostumeTooltip();
    ASSERT_EQ(1u, m_kLobbyHost.kTextTooltips.size());
    const auto& kTip = m_kLobbyHost.kTextTooltips[0];
    EXPECT_EQ(L"Red Coat", kTip.strText);
    EXPECT_EQ(52, kTip.nWidth);
    EXPECT_EQ(51, kTip.nHeight);
    EXPECT_EQ(12, kTip.nFontSize);
}

TEST_F(CreationWindowTest, SkillTooltipIsKind29WithTheTamerFlag)
{
    CCharacterCreate& kWindow = OpenTamerScreen();
    cGridListBox* pGrid = kWindow.GetSkillGrid();
    const CsPoint kGrid = pGrid->GetClient();
    pGrid->Update_ForMouse(kGrid.x + 5, kGrid.y + 5);
    // The second argument reaches the tooltip as nData: 0 here, 1 on the partner screen. The first
    // of Rin's skills, 1500, is under the mouse.
    CharacterCreateWindow::ShowSkillTooltip(*pGrid, 0);
    ASSERT_EQ(1u, m_kLobbyHost.kTooltips.size());
    const auto& kTip = m_kLobbyHost.kTooltips[0];
    EXPECT_EQ(29, kTip.nKind);
    EXPECT_EQ(1500, kTip.nMainID);
    EXPECT_EQ(0, kTip.nData);
    EXPECT_EQ(32, kTip.nWidth);
    EXPECT_EQ(360, kTip.nTooltipWidth);
}

TEST_F(CreationWindowTest, SkillIconRuleAsATable)
{
    // The thousands choose the set and the remainder is the index: 1500 gives set 11 and 500, 3999
    // gives set 13 and 999. Thousands of 4 lead to set 15, not 14; set 14 belongs to the large
    // number 50001, which keeps its full value as index.
    const struct
    {
        int nIcon;
        int nSet;
        int nIndex;
    } kCases[] = {{50001, 14, 50001}, {1500, 11, 500}, {2500, 12, 500}, {3999, 13, 999}, {4001, 15, 1}};
    for (const auto& kCase : kCases) {
        const CharacterCreateWindow::sSKILL_ICON kIcon = CharacterCreateWindow::SkillIconOf(kCase.nIcon);
        EXPECT_EQ(kCase.nSet, kIcon.nSet) << kCase.nIcon;
        EXPECT_EQ(kCase.nIndex, kIcon.nIndex) << kCase.nIcon;
    }
}

TEST_F(CreationWindowTest, EnterDownAndUpSendsOneNameCheck)
{
    auto pGate = StartGateServer();
    CCharacterCreate& kWindow = OpenTamerScreen();
    kWindow.GetNameBox()->SetText(L"Rin_02");
    // Key-down gives the button its pressed look and key-up releases it; the pair must lead to a
    // name check with the text of the box. Opening the screen has already chosen Rin, so the check
    // is not refused for want of a tamer.
    kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_RETURN));
    EXPECT_TRUE(kWindow.GetCreateButton()->IsLocked()) << "pressed look";
    kWindow.OnKeyMessage(Key(WM_KEYUP, VK_RETURN));
    EXPECT_FALSE(kWindow.GetCreateButton()->IsLocked());
    const std::vector<uint8_t> kPayload = Received(*pGate, protocol::TypeNameCheck);
    // Needed before the length byte is read, since an empty payload has none.
    ASSERT_FALSE(kPayload.empty());
    EXPECT_EQ("Rin_02", std::string(kPayload.begin() + 1, kPayload.begin() + 1 + kPayload[0]));
    EXPECT_EQ(L"Rin_02", Creation()->GetTamerName());
}

TEST_F(CreationWindowTest, EscapeUpGoesBackToSelection)
{
    // Each flow gets a frame of its own, so the selection screen lies below the creation screen
    // before Escape is pressed.
    for (const int nFlow : {FLOW_CHARACTER_SELECT, FLOW_CHARACTER_CREATE}) {
        m_pFlows->PushFlow(nFlow);
        TopFlowAfterFrame();
    }
    CCharacterCreate& kWindow = OpenTamerScreen();
    kWindow.OnKeyMessage(Key(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_EQ(FLOW_CHARACTER_CREATE, TopFlowAfterFrame()) << "only the key-up leaves";
    kWindow.OnKeyMessage(Key(WM_KEYUP, VK_ESCAPE));
    EXPECT_EQ(FLOW_CHARACTER_SELECT, TopFlowAfterFrame());
    // 0 is the value a reset leaves, so going back has also dropped the choice made when the
    // screen opened.
    EXPECT_EQ(0, Creation()->GetSelectedTamer());
}

// The sound manager over the recording audio system, music at 0.5, effects on.
class CreationVoiceTest : public CreationWindowTest
{
protected:
    void SetUp() override
    {
        CreationWindowTest::SetUp();
        // The volumes are set before the sound manager is created, and 0.5 for music is the level
        // the tests later expect to come back.
        sGLOBAL_OPTION& kGlobal = m_pResist->m_Global;
        kGlobal.bMusic = kGlobal.bEffect = 1;
        kGlobal.fMusicVolume = 0.5f;
        kGlobal.fEffectVolume = 1.0f;
        // The real system is kept aside, and the recording one must be in place before the manager
        // is created, so that sounds get recording sources.
        m_pRealSystem = g_AudioSystem;
        m_spAudio = new test::FakeAudioSystem();
        g_AudioSystem = m_spAudio;
        CSoundMgr::Create();
    }
    void TearDown() override
    {
        // The windows go first, while the manager that plays their voices still exists. The
        // manager is then destroyed with the recording system still installed, and the global is
        // restored before the last reference here is let go. The base tear-down finds the windows
        // already released.
        m_pTamerWindow.reset();
        m_pPelkoWindow.reset();
        CSoundMgr::Destroy();
        g_AudioSystem = m_pRealSystem;
        m_spAudio = nullptr;
        CreationWindowTest::TearDown();
    }
    // The cast holds because this fixture installs the recording system, whose sources are of this
    // type. Tests use it to end a sound or count its stops.
    static test::FakeSource* Source(const CSound* pSound) { return static_cast<test::FakeSource*>(pSound->GetSource()); }

    NiAudioSystem* m_pRealSystem = nullptr;
    // A counted reference that keeps the recording system alive while the global points to it.
    NiPointer<test::FakeAudioSystem> m_spAudio;
};

TEST_F(CreationVoiceTest, SwitchingTamersStopsTheVoiceAndMusicStaysLowUntilTheLastEnds)
{
    CCharacterCreate& kWindow = OpenTamerScreen();
    CSound* pFirst = kWindow.GetVoice();
    ASSERT_NE(pFirst, nullptr) << "Rin's voice plays";
    EXPECT_FLOAT_EQ(1.0f, pFirst->GetGain());
    // The window lowers the music in its Update, so one step has to pass before the volume can be
    // read.
    kWindow.Update(0.1f);
    EXPECT_FLOAT_EQ(0.07f, g_pSoundMgr->GetMusicVolume()) << "music low while the voice plays";

    // Index 2 is 80004, since the row not offered is skipped. Its voice comes from the creation
    // row and needs no tamer record.
    kWindow.GetTamerGrid()->SetSelectIndex(2, true); // the tamer without a record has a voice too
    EXPECT_EQ(1, Source(pFirst)->stops) << "the first voice stopped";
    CSound* pSecond = kWindow.GetVoice();
    ASSERT_NE(pSecond, nullptr);
    kWindow.Update(0.1f);
    EXPECT_FLOAT_EQ(0.07f, g_pSoundMgr->GetMusicVolume());

    // Ending a voice takes three steps in this order: the source reports it is done, the manager
    // drops the sound, and the window then notices and restores the music volume.
    Source(pSecond)->status = NiAudioSource::DONE;
    g_pSoundMgr->Update(1.0f); // the finished voice leaves the manager
    kWindow.Update(0.1f);
    EXPECT_FLOAT_EQ(0.5f, g_pSoundMgr->GetMusicVolume()) << "back to the saved volume";
    EXPECT_EQ(nullptr, kWindow.GetVoice());
}

TEST_F(CreationVoiceTest, MusicRisesBackOverOnePointSixSecondsAfterTheVoice)
{
    // Music is started before the window opens so that there is a gain to watch; the manager's
    // Update takes the running game time, not a step.
    g_pSoundMgr->PlayMusic("Lobby.wav", 0.0f);
    CSound* pMusic = g_pSoundMgr->GetMusic();
    ASSERT_NE(pMusic, nullptr);
    g_pSoundMgr->Update(0.5f); // the music's own start is over
    CCharacterCreate& kWindow = OpenTamerScreen();
    kWindow.Update(0.1f);
    EXPECT_NEAR(0.07f, pMusic->GetGain(), 1e-4f) << "low while the voice plays";
    Source(kWindow.GetVoice())->status = NiAudioSource::DONE;
    g_pSoundMgr->Update(1.0f);
    kWindow.Update(0.1f); // the fade starts at game time 1
    // The fade runs from 0.07 to 0.5 and starts at time 1. At 1.8 half of the 1.6 s has passed:
    // 0.07 + 0.43 / 2 = 0.285. At 2.6 it is complete.
    g_pSoundMgr->Update(1.8f);
    EXPECT_NEAR(0.285f, pMusic->GetGain(), 0.02f) << "half way after 0.8 s";
    g_pSoundMgr->Update(2.6f);
    EXPECT_NEAR(0.5f, pMusic->GetGain(), 1e-3f) << "the saved volume after 1.6 s";
}

TEST_F(CreationVoiceTest, AnotherFormKeepsThePartnersVoice)
{
    CPelkoCreate& kWindow = OpenPartnerScreen();
    CSound* pVoice = kWindow.GetVoice();
    ASSERT_NE(pVoice, nullptr);
    // The voice belongs to the partner, not the form, so the same sound must go on: same pointer
    // and no stop counted.
    kWindow.GetEvolutionGrid()->SetSelectIndex(1, true);
    EXPECT_EQ(pVoice, kWindow.GetVoice());
    EXPECT_EQ(0, Source(pVoice)->stops);
}

// ---------------------------------------------------------------- partner screen

TEST_F(CreationWindowTest, PartnerScreenShowsTheFirstFormOfTheFirstPartner)
{
    CPelkoCreate& kWindow = OpenPartnerScreen();
    // Four partner rows less the one not offered. 31004 is listed although it has no creature
    // record.
    EXPECT_EQ(3, kWindow.GetPartnerGrid()->GetItemCount());
    EXPECT_EQ(kPartnerKoro, Creation()->GetSelectedPartner());
    EXPECT_EQ(2, kWindow.GetEvolutionGrid()->GetItemCount());
    ASSERT_NE(Creation()->GetPartnerModel(), nullptr);
    EXPECT_EQ(L"Agu / Champion", TextOf(kWindow.GetNameText()));
    EXPECT_EQ(L"Data", TextOf(kWindow.GetAttributeText()));
    // The icon's cells count from 0 and the attributes shown from 1.
    EXPECT_EQ(1, kWindow.GetAttributeIcon()->GetCurrentCell()) << "attribute 2, frame 1";
    EXPECT_EQ(4, kWindow.GetSkillGrid()->GetItemCount());
    // The tactics table has a text for Pal alone, so Koro falls back to this one.
    EXPECT_EQ(L"No information", TextOf(kWindow.GetDescriptionText()));
    EXPECT_TRUE(kWindow.GetCreateButton()->IsEnable());
}

TEST_F(CreationWindowTest, AnotherFormChangesModelAndTextsButNotTheDescription)
{
    CPelkoCreate& kWindow = OpenPartnerScreen();
    ASSERT_NE(Creation()->GetPartnerModel(), nullptr);
    EXPECT_EQ(61011u, Creation()->GetPartnerModel()->GetModelID());
    // Index 1 is Gabu, the second form of Koro. The selected partner does not change.
    kWindow.GetEvolutionGrid()->SetSelectIndex(1, true);
    ASSERT_NE(Creation()->GetPartnerModel(), nullptr);
    EXPECT_EQ(61012u, Creation()->GetPartnerModel()->GetModelID()) << "the second form's model";
    EXPECT_EQ(L"Gabu / Rookie", TextOf(kWindow.GetNameText()));
    // Gabu has attribute 6, for which the window shows no text.
    EXPECT_EQ(L"", TextOf(kWindow.GetAttributeText()));
    // Gabu's skills are 1500, 0, 2500. Both numbers have skill records, so a count of 1 means the
    // list ends at the first 0 instead of skipping it.
    EXPECT_EQ(1, kWindow.GetSkillGrid()->GetItemCount());
    // The description belongs to the partner, so another form leaves it as it was.
    EXPECT_EQ(L"No information", TextOf(kWindow.GetDescriptionText()));
}

TEST_F(CreationWindowTest, PartnerThatCannotBeCreatedKeepsItsFormsViewable)
{
    CPelkoCreate& kWindow = OpenPartnerScreen();
    // Index 1 is Pal, as 31002 is not listed. Not being creatable disables the button and dims the
    // portrait, while the forms, model and description are still shown.
    kWindow.GetPartnerGrid()->SetSelectIndex(1, true);
    EXPECT_EQ(kPartnerPal, Creation()->GetSelectedPartner());
    EXPECT_FALSE(kWindow.GetCreateButton()->IsEnable());
    const auto* pPortrait = static_cast<const cString::sSPRITE*>(
        kWindow.GetPartnerGrid()->GetItemFormIndex(1)->GetItem()->FindElementByType(cString::SPRITE));
    ASSERT_NE(pPortrait, nullptr);
    EXPECT_FLOAT_EQ(0.3f, pPortrait->m_pControl->GetColor().r) << "dimmed";
    EXPECT_FLOAT_EQ(0.3f, pPortrait->m_pControl->GetColor().g);
    // Pal's own form and Tog.
    EXPECT_EQ(2, kWindow.GetEvolutionGrid()->GetItemCount());
    EXPECT_NE(Creation()->GetPartnerModel(), nullptr);
    EXPECT_EQ(L"Shy and kind", TextOf(kWindow.GetDescriptionText()));
}

TEST_F(CreationWindowTest, FormAndSkillTooltipsOfThePartnerScreen)
{
    CPelkoCreate& kWindow = OpenPartnerScreen();
    cGridListBox* pForms = kWindow.GetEvolutionGrid();
    // As with the costumes, the mouse position has to be set before each tooltip call. The two
    // tooltips are recorded in call order, the form first and the skill second.
    pForms->Update_ForMouse(pForms->GetClient().x + 5, pForms->GetClient().y + 5);
    kWindow.ShowFormTooltip();
    cGridListBox* pSkills = kWindow.GetSkillGrid();
    pSkills->Update_ForMouse(pSkills->GetClient().x + 5, pSkills->GetClient().y + 5);
    CharacterCreateWindow::ShowSkillTooltip(*pSkills, 1);
    ASSERT_EQ(2u, m_kLobbyHost.kTooltips.size());
    EXPECT_EQ(30, m_kLobbyHost.kTooltips[0].nKind);
    // A form tooltip needs both IDs, the partner as the main one and the form as the sub one.
    EXPECT_EQ(kPartnerKoro, m_kLobbyHost.kTooltips[0].nMainID);
    EXPECT_EQ(kFormAgu, m_kLobbyHost.kTooltips[0].nSubID);
    EXPECT_EQ(44, m_kLobbyHost.kTooltips[0].nWidth);
    EXPECT_EQ(29, m_kLobbyHost.kTooltips[1].nKind);
    EXPECT_EQ(1500, m_kLobbyHost.kTooltips[1].nMainID);
    EXPECT_EQ(1, m_kLobbyHost.kTooltips[1].nData) << "the partner flag";
}

TEST_F(CreationWindowTest, PartnerScreenCreateSendsTheRequest)
{
    auto pGate = StartGateServer();
    FillSlots({0});
    // The tamer and its name are settled through the contents, as the first screen would do,
    // because the creation record carries both halves. Opening the partner screen then chooses
    // Koro and its first form, and slot 0 being taken still leaves room.
    Creation()->BuildTamerList();
    Creation()->SelectTamer(kTamerRin);
    Creation()->CheckTamerName(L"Rin_03");
    CPelkoCreate& kWindow = OpenPartnerScreen();
    kWindow.GetNameBox()->SetText(L"Koro_03");
    kWindow.OnCreateButton();
    // Asked for by type, since the name check for "Rin_03" went out earlier on the same
    // connection.
    const std::vector<uint8_t> kRecord = Received(*pGate, protocol::TypeCreate);
    // Has to hold before byte 42, where the partner's name starts, is read.
    ASSERT_EQ(75u, kRecord.size());
    EXPECT_EQ("Koro_03", std::string(reinterpret_cast<const char*>(&kRecord[42])));
}

} // namespace
} // namespace lobbytest
