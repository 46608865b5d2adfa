/*
 * Puts the versus picture and the mode arrows at the top of registration step 1, and the back and
 * register buttons at the bottom. The button handlers pass their clicks to the model, and Notify
 * brings the view up to date when the model reports a new step or mode. The register button also
 * carries a state between calls: it is disabled once a request is out and enabled again when the
 * registration fails.
 */
#include "client/windows/event/battle/CBattleRegistViews.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cImage.h"
#include "client/windows/event/battle/BattleScreenParts.h"

namespace {

constexpr int kWidth = 1024;
constexpr char kVersus[] = "Battle\\BattleModeSelect\\battle_versus.tga";
constexpr char kBackTexture[] = "Battle\\Common\\Close_Btn.tga";
constexpr char kRegisterTexture[] = "Battle\\Common\\Common_Btn.tga";
constexpr CsPoint kVersusAt{414, 10};
constexpr CsPoint kVersusSize{196, 93};
constexpr int kButtonClick = 1;

} // namespace

void CBattleRegistBackUI::Build()
{
    const CsPoint kScreen = battle_screen::ScreenSize();
    // A column 1024 wide in the middle of the screen, starting at 448 when the screen is 1920
    // wide. It takes the full height because the lower buttons are placed from the bottom edge.
    InitScript(nullptr, kScreen.x / 2 - kWidth / 2, 0, kWidth, kScreen.y, false);
    m_pVersus = new cImage;
    m_pVersus->Init(GetRoot(), kVersusAt.x, kVersusAt.y, kVersusSize.x, kVersusSize.y, kVersus, false, 1.0f, 1.0f,
                    1.0f);
    m_pVersus->SetTexToken(kVersusSize.x, kVersusSize.y);
    AddChildControl(m_pVersus);
    m_pLeft = battle_screen::AddArrow(*this, 347, 24, true);
    m_pLeft->AddEvent(kButtonClick, this, &CBattleRegistBackUI::OnPrevMode);
    m_pRight = battle_screen::AddArrow(*this, 620, 24, false);
    m_pRight->AddEvent(kButtonClick, this, &CBattleRegistBackUI::OnNextMode);
    m_pBack = battle_screen::AddLabelButton(*this, 341, kScreen.y - 75, kBackTexture, "PELKO_BATTLE_REGIST_BACK");
    m_pBack->AddEvent(kButtonClick, this, &CBattleRegistBackUI::OnBack);
    m_pRegister = battle_screen::AddLabelButton(*this, 521, kScreen.y - 75, kRegisterTexture,
                                                "PELKO_BATTLE_REGIST_MODE_REGIST");
    m_pRegister->AddEvent(kButtonClick, this, &CBattleRegistBackUI::OnRegister);
    // Gives the picture the model's mode at once, without waiting for a notification.
    ShowMode();
}

// Modes count from 1 and picture states from 0, so mode 1 shows state 0 and mode 3 state 2.
void CBattleRegistBackUI::ShowMode()
{
    if (m_pVersus != nullptr && m_kContents != nullptr)
        m_pVersus->SetState(static_cast<int>(m_kContents->GetBattleMode()) - 1);
}

void CBattleRegistBackUI::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case BN_STEP_CHANGED: {
        int32_t nStep = 0;
        // A notification too short to hold a step leaves even the visibility as it was.
        if (!battle_screen::ReadStep(kStream, nStep))
            return;
        SetVisible(nStep == 1);
        if (nStep == 1)
            ShowMode();
        break;
    }
    case BN_MODE_CHANGED:
        ShowMode();
        break;
    // Opening step 1 again does not touch the register button; within this class only this case
    // enables it.
    case BN_REGIST_FAILED:
        if (m_pRegister != nullptr)
            m_pRegister->SetEnable(true);
        break;
    default:
        break;
    }
}

void CBattleRegistBackUI::OnPrevMode(UI::UIEventMng*, void*)
{
    if (m_kContents != nullptr)
        m_kContents->PrevMode();
}

void CBattleRegistBackUI::OnNextMode(UI::UIEventMng*, void*)
{
    if (m_kContents != nullptr)
        m_kContents->NextMode();
}

void CBattleRegistBackUI::OnBack(UI::UIEventMng*, void*)
{
    if (m_kContents != nullptr)
        m_kContents->PrevStep();
}

// The checks run from left to right, so a second click while the button is disabled never reaches
// RequestRegister. When that call answers false, the button stays enabled for another try.
void CBattleRegistBackUI::OnRegister(UI::UIEventMng*, void*)
{
    // Once the request is out the button waits for the server: only a refusal enables it again.
    if (m_kContents != nullptr && m_pRegister != nullptr && m_pRegister->IsEnable() && m_kContents->RequestRegister())
        m_pRegister->SetEnable(false);
}

int CBattleRegistBackUI::CheckMouse()
{
    bool bClicked = false;
    // WasClicked stands before the || so that each button gets its mouse pass even after an
    // earlier one was clicked.
    for (cButton* pButton : {m_pBack, m_pRegister, m_pLeft, m_pRight})
        bClicked = battle_screen::WasClicked(pButton) || bClicked;
    return bClicked ? 1 : 0;
}
