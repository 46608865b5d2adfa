/*
 * Builds the guide picture window and passes its events on to the tutorial model. The model's
 * image notification swaps the picture's texture, and the mouse pass serves the Skip button first
 * and the title bar second. Skipping ends nothing here: it only raises the message box. The two
 * static entry points look the model up themselves, so they need no window instance. The control
 * pointers are set by Create and cleared by Destroy, and the code that uses them in between tests
 * for null.
 */
#include "client/windows/quest/tutorial/cTutorialGuideUI.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/quest/tutorial/TraceText.h"

#include <string>

namespace {

constexpr float kTitleGrey = 0.98f;
constexpr int kTitleSize = 11;
constexpr int kTitleX = 193, kTitleY = 11;
constexpr int kSkipX = 300, kSkipY = 7, kSkipWidth = 80, kSkipHeight = 20;
constexpr int kSkipStyle = 2;
constexpr int kTooltipSize = 32;
constexpr int kTooltipPoints = 11;
constexpr int kButtonClicked = 4;

// The button's pass reports an action: pressed, held or clicked (not merely the cursor over it).
bool IsButtonAction(int nState) { return nState >= 2; }

} // namespace

cTutorialGuideUI::cTutorialGuideUI() : m_kContents(this, {CTutorialContents::NOTIFY_GUIDE_IMAGE})
{
    SetWindowName(kWindowName);
}

cTutorialGuideUI::~cTutorialGuideUI()
{
    Destroy();
}

bool cTutorialGuideUI::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cTutorialGuideUI::Create(int)
{
    if (!BeginCreate())
        return;
    // On a screen 768 high the window's top is 768 - 520 = 248 and its bottom 248 + 512 = 760,
    // which leaves 8 pixels below it.
    InitScript("Tutorial\\tooltip_bg.tga", kX, g_nScreenHeight - kBottomGap, kWidth, kHeight, true, ANCHOR_NONE,
               ANCHOR_NONE, false);
    cText::sTEXTINFO kTitle;
    kTitle.InitDefaultFont(kTitleSize, kTitleGrey, kTitleGrey, kTitleGrey);
    kTitle.uAlign = cText::ALIGN_CENTER | cText::ALIGN_VCENTER;
    kTitle.SetText(GetUIText(kTitleKey));
    AddText(&kTitle, kTitleX, kTitleY);
    // The picture fills the area under the title bar (32 + 480 = 512, the window's height); its
    // real texture arrives later through Notify.
    m_pPicture = AddSprite(kPictureX, kPictureY, kPictureWidth, kPictureHeight, " ");
    // A fixed label: the text table has no row for it.
    m_pSkip = AddButtonType(kSkipX, kSkipY, kSkipWidth, kSkipHeight, kSkipStyle, L"Skip", UI_SOUND_NONE);
}

void cTutorialGuideUI::Destroy()
{
    DeleteScript();
    // The controls go with the script, so a notification that comes after this must find null
    // instead of a dead sprite.
    m_pPicture = nullptr;
    m_pSkip = nullptr;
}

void cTutorialGuideUI::Update(float*)
{
    UpdateMoveWindow();
}

int cTutorialGuideUI::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    if (m_pSkip != nullptr) {
        const int nState = m_pSkip->Update_ForMouse();
        if (nState == kButtonClicked)
            OnSkip();
        // Skip covers x 300 to 380 and y 7 to 27, inside the title bar's 386 x 31. Returning here
        // keeps a press on the button from also starting a drag; mere hovering goes on to the
        // tooltip.
        if (IsButtonAction(nState))
            return nResult;
    }
    if (g_pCursor == nullptr)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    // The title bar is window-local, so the screen position is converted for this test; the
    // tooltip below takes the unconverted one.
    if (!kTitleBar.PtInRect(MousePosToWindowPos(kCursor.x, kCursor.y)))
        return nResult;
    if (g_pTooltipMng != nullptr && g_pTooltipMng->GetTooltip() != nullptr)
        g_pTooltipMng->GetTooltip()->SetTextTooltip(kCursor.x, kCursor.y, kTooltipSize, kTooltipSize,
                                                    GetUIText(kTooltipKey).c_str(), kTooltipPoints);
    BeginMoveWindow();
    return nResult;
}

void cTutorialGuideUI::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != CTutorialContents::NOTIFY_GUIDE_IMAGE || kStream.IsEnd())
        return;
    std::string strPath;
    // An unreadable path, or a window whose controls are not built, leaves the picture as it was.
    if (TraceText::Read(kStream, strPath) && m_pPicture != nullptr)
        m_pPicture->ChangeTexture(strPath.c_str());
}

void cTutorialGuideUI::OnSkip()
{
    if (m_kContents != nullptr && !IsMessageBoxOpen(kSkipCode))
        PrintMessageByCode(kSkipCode);
}

void cTutorialGuideUI::StartTutorial(uint32_t /*nNpcID*/, const wchar_t* /*szNpcName*/)
{
    auto* pModel = FindContents<CTutorialContents>();
    if (pModel == nullptr)
        return;
    pModel->StartTutorial();
    // The start hands back no result, so the model is asked whether it really runs before the
    // guide is shown.
    if (pModel->IsTutorialRunning())
        pModel->OnGameShow();
}

void cTutorialGuideUI::ContinueTutorial()
{
    auto* pModel = FindContents<CTutorialContents>();
    if (pModel != nullptr && pModel->IsTutorialRunning())
        pModel->OnGameShow();
}
