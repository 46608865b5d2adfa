/*
 * Builds and runs the controls the two creation screens have in common and passes the player's
 * actions on to the creation model. SaveMusicVolume has to come before the first voice, because
 * UpdateVoice and ReleaseMainParts fade the music back to the value it stored. CreateMainControls
 * makes the buttons that mouse and keys work on, and both inputs end in OnBack or in the derived
 * window's OnCreateButton. FillSkillGrid attaches a skill id to each icon, which ShowSkillTooltip
 * reads back under the cursor. ReleaseMainParts undoes all this and clears the pointers that the
 * input code tests.
 */
#include "client/lobby/CharacterCreateWindow.h"

#include "client/lobby/ILobbyHost.h"
#include "client/lobby/LobbyLayout.h"
#include "client/lobby/LobbyText.h"

#include "client/shell/AppMessage.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSound.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cString.h"

namespace {

// Bit 30 of a key message's lParam: the key was already down (an auto-repeat).
constexpr LPARAM kRepeatBit = LPARAM(1) << 30;
constexpr float kHintGrey = 0.5f;

void Label(cButton* pButton, const char* szKey)
{
    cText::sTEXTINFO kInfo = Lobby::MakeTextInfo(13, 1.0f, 1.0f, 1.0f, cText::ALIGN_CENTER);
    kInfo.SetText(Lobby::UIText(szKey));
    pButton->SetTextInfo(&kInfo);
}

} // namespace

CharacterCreateWindow::CharacterCreateWindow(int nNotifyID) : m_kContents(this, {nNotifyID})
{
}

bool CharacterCreateWindow::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// ---------------------------------------------------------------- building

void CharacterCreateWindow::SaveMusicVolume()
{
    // Without settings the member keeps its initial 1.0, and the music later fades back to that.
    if (g_pResist != nullptr)
        m_fSavedMusicVolume = g_pResist->m_Global.fMusicVolume;
}

void CharacterCreateWindow::CreateBackground()
{
    InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false);
    AddSprite(0, 0, g_nScreenWidth, g_nScreenHeight, "Lobby\\CharacterCreate\\Background.dds");
}

void CharacterCreateWindow::CreateMainControls(const char* szTitleKey, const char* szEmptyKey)
{
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    m_kMain.InitScript(nullptr, 0, 0, W, H, false);
    m_kMain.AddSprite((W - 446) / 2, 0, 446, 118, "Lobby\\TopText_BG.tga");
    cText::sTEXTINFO kTitle = Lobby::MakeTextInfo(15, kTextGrey, cText::ALIGN_CENTER);
    kTitle.SetText(Lobby::UIText(szTitleKey));
    m_kMain.AddText(&kTitle, W / 2, 49);

    // Back and Create sit 400 pixels left and right of the centred position. At a width of 1024
    // that is x = 424 - 400 = 24 and 424 + 400 = 824; 976 is the narrowest width at which both
    // fit, at 0 and 800.
    m_pBack = m_kMain.AddButton((W - 176) / 2 - 400, H - 80, 176, 50, 0, 50, "CommonUI\\Simple_btn_L.tga", kClickSound);
    Label(m_pBack, "CHARACTER_CREATE_BACK");
    m_pBack->AddEvent(1, this, &CharacterCreateWindow::OnBack);

    m_kMain.AddSprite((W - 256) / 2, H - 80, 256, 68, "Lobby\\CharacterCreate\\input_field.tga");
    m_pNameBox = new cEditBox;
    m_pNameBox->Init(m_kMain.GetRoot(), (W - 150) / 2, H - 55, 150, 28,
                     Lobby::MakeTextInfo(11, kTextGrey, kTextGrey, kTextGrey, cText::ALIGN_LEFT, true), false);
    // Taken from the model so that the field and CheckNameRules share one upper limit. The minimum
    // length and the permitted characters are left to that check.
    m_pNameBox->m_nMaxLength = CharacterCreateContents::kNameMaxLength;
    m_pNameBox->SetGuideText(Lobby::UIText(szEmptyKey).c_str(), kHintGrey, kHintGrey, kHintGrey);
    m_pNameBox->CreateCaret(kTextGrey, kTextGrey, kTextGrey);
    m_kMain.AddChildControl(m_pNameBox);
    m_pNameBox->SetFocus();

    m_pCreate = m_kMain.AddButton((W - 176) / 2 + 400, H - 80, 176, 50, 0, 50, "CommonUI\\Simple_btn_L.tga",
                                  kClickSound);
    Label(m_pCreate, "CHARACTER_CREATE_CREATE");
    m_pCreate->AddEvent(1, this, &CharacterCreateWindow::OnCreateButton);
}

void CharacterCreateWindow::ReleaseMainParts()
{
    // The music is faded back only when a voice is still held. If the voice ended earlier,
    // UpdateVoice has already done it.
    if (m_pVoice != nullptr && g_pSoundMgr != nullptr) {
        g_pSoundMgr->StopSound(m_pVoice);
        g_pSoundMgr->FadeMusicVolume(m_fSavedMusicVolume);
    }
    m_pVoice = nullptr;
    // The focus is given up while the name box still exists; the main part owns the box and is
    // deleted just below.
    if (m_pNameBox != nullptr)
        m_pNameBox->ReleaseFocus(true);
    DeleteScript();
    m_kMain.DeleteScript();
    // These pointed to controls of the deleted main part. Null makes Clicked and OnKeyMessage
    // ignore input until the controls are built again.
    m_pNameBox = nullptr;
    m_pBack = nullptr;
    m_pCreate = nullptr;
}

// ---------------------------------------------------------------- grids and skills

cGridListBox* CharacterCreateWindow::AddGrid(cScriptUI& kPart, int x, int y, int nWidth, int nHeight, int nGap, int nItemWidth,
                      int nItemHeight, const char* szHighlight, bool bSelect)
{
    auto* pGrid = new cGridListBox;
    pGrid->Init(kPart.GetRoot(), x, y, nWidth, nHeight, nGap, nGap, nItemWidth, nItemHeight, 0,
                cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 0);
    pGrid->SetMouseOverImg(szHighlight);
    if (bSelect)
        pGrid->SetSelectImg(szHighlight);
    pGrid->SetHighlightBehind(false);
    // The part takes the grid as its child, so the pointer returned is for use, not for the caller
    // to delete.
    kPart.AddChildControl(pGrid);
    return pGrid;
}

CharacterCreateWindow::sSKILL_ICON CharacterCreateWindow::SkillIconOf(int nIconID)
{
    // Tested first, because otherwise 50001 would fall through to set 15 with index 1.
    if (nIconID >= 50000 && nIconID <= 50002)
        return {14, nIconID};
    const int nIndex = nIconID % 1000;
    // The limits rise, so each test relies on the ones before it: 2345 gives set 12, index 345,
    // and 4007 gives set 15, index 7.
    if (nIconID < 2000)
        return {11, nIndex};
    if (nIconID < 3000)
        return {12, nIndex};
    if (nIconID < 4000)
        return {13, nIndex};
    return {15, nIndex};
}

void CharacterCreateWindow::FillSkillGrid(cGridListBox& kGrid, const CharacterCreateContents::SkillList& kSkills)
{
    kGrid.RemoveAllItem();
    // Item ids are just positions from 0. The skill id travels in the user data instead, so the
    // same skill may appear twice.
    int nID = 0;
    for (const CharacterCreateContents::sSkillEntry& kSkill : kSkills) {
        const sSKILL_ICON kIcon = SkillIconOf(kSkill.nIconID);
        auto* pLine = new cString;
        pLine->AddIcon(kSkillIconSize, kSkillIconSize, kIcon.nSet, kIcon.nIndex);
        auto* pItem = new cGridListBoxItem(nID++, kSkillIconSize, kSkillIconSize);
        pItem->SetItem(pLine);
        pItem->SetUserData(new sSkillInfo(kSkill.nSkillID));
        kGrid.AddItem(pItem);
    }
}

void CharacterCreateWindow::ShowSkillTooltip(cGridListBox& kGrid, int nSkillFlag)
{
    const cGridListBoxItem* pItem = kGrid.GetMouseOverItem();
    // The cast gives null for an item without data or with another kind of data, so those show no
    // tooltip, just like an empty spot.
    const auto* pInfo = pItem != nullptr ? dynamic_cast<const sSkillInfo*>(pItem->GetUserData()) : nullptr;
    if (pInfo == nullptr)
        return;
    const CsPoint kAt = pItem->GetDrawnPos();
    GetLobbyHost().SetTooltip(kAt.x, kAt.y, kSkillIconSize, kSkillIconSize, kTooltipWidth, kSkillTooltipKind,
                               pInfo->nSkillID, 0, nSkillFlag);
}

// ---------------------------------------------------------------- voice

void CharacterCreateWindow::PlayVoice(const std::string& strFile)
{
    if (g_pSoundMgr == nullptr)
        return;
    if (m_pVoice != nullptr)
        g_pSoundMgr->StopSound(m_pVoice);
    // Dropped before the early return and the new call, so that a stopped sound is not held when
    // the name is empty or the file does not play.
    m_pVoice = nullptr;
    if (strFile.empty())
        return;
    m_pVoice = g_pSoundMgr->PlaySound(strFile.c_str());
    if (m_pVoice != nullptr)
        m_pVoice->SetGain(1.0f);
}

void CharacterCreateWindow::UpdateVoice()
{
    if (m_pVoice == nullptr || g_pSoundMgr == nullptr)
        return;
    // The sound belongs to the manager and can end there by itself, so the manager is asked on
    // each call before the voice counts as still playing.
    if (g_pSoundMgr->IsOwnSound(m_pVoice)) {
        g_pSoundMgr->SetMusicVolume(kVoiceMusicVolume);
        return;
    }
    g_pSoundMgr->FadeMusicVolume(m_fSavedMusicVolume);
    // Clearing the pointer makes the next call return at the top, so the fade is started once and
    // not again on each update.
    m_pVoice = nullptr;
}

// ---------------------------------------------------------------- input

bool CharacterCreateWindow::Clicked(cButton* pButton)
{
    // The order matters: a missing or hidden button is not asked for its mouse state at all.
    return pButton != nullptr && pButton->IsVisible() && pButton->Update_ForMouse() == kButtonClicked;
}

bool CharacterCreateWindow::UpdateMainMouse()
{
    // When Create reports a click, Back is not polled in that pass. The result only says that a
    // click happened; the handlers were attached in CreateMainControls.
    return Clicked(m_pCreate) || Clicked(m_pBack);
}

void CharacterCreateWindow::OnBack(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr)
        m_kContents->Back();
}

intptr_t CharacterCreateWindow::OnKeyMessage(const App::sAPP_MESSAGE& kMessage)
{
    // Testing m_pCreate covers m_pBack too, since both are made in CreateMainControls and cleared
    // in ReleaseMainParts.
    if (m_kContents == nullptr || m_pCreate == nullptr)
        return 0;
    const bool bEnter = kMessage.wParam == VK_RETURN;
    const bool bEscape = kMessage.wParam == VK_ESCAPE;
    if (!bEnter && !bEscape)
        return 0;
    if (kMessage.uMessage == WM_KEYDOWN) {
        // Repeats of a held key are reported as handled but do nothing, so the press lock is set
        // once per press.
        if ((kMessage.lParam & kRepeatBit) != 0)
            return 1;
        if (bEnter && m_pCreate->IsEnable())
            m_pCreate->SetPressLock();
        else if (bEscape)
            m_pBack->SetPressLock();
        return 1;
    }
    if (kMessage.uMessage != WM_KEYUP)
        return 0;
    // The action runs on release, and Create is tested again because it may have been disabled
    // since the key went down. Enter on a disabled Create does nothing but still counts as
    // handled.
    if (bEnter && m_pCreate->IsEnable()) {
        m_pCreate->ReleasePressLock();
        OnCreateButton();
    } else if (bEscape) {
        // The lock is released before the handler, because OnBack leaves the screen and the button
        // should not be touched after that.
        m_pBack->ReleasePressLock();
        OnBack();
    }
    return 1;
}
