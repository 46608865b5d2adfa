// The chance game's window: building, binding, closing, the mouse pass and drawing.
#include "client/windows/character/cMinigame.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/windows/character/MakeTacticsContents.h"
#include "client/windows/character/StencilMask.h"

#include <string>

namespace {

constexpr int kPressed = 2;  // a button's answer for a press
constexpr int kClicked = 4;  // a button's answer for a click
constexpr int kOpenSound = 0;
constexpr int kCloseSound = 1;
constexpr int kLetterY = 40;
constexpr int kLetterHeight = 32;

} // namespace

cMinigame::cMinigame()
    : m_kContents(this, {MakeTacticsContents::NOTIFY_CHANCE_STARTED, MakeTacticsContents::NOTIFY_CHANCE_COLUMN,
                         MakeTacticsContents::NOTIFY_CHANCE_TIMEOUT, MakeTacticsContents::NOTIFY_CHANCE_ENDING})
{
}

cMinigame::~cMinigame()
{
    if (IsCreated())
        Destroy();
}

bool cMinigame::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// The stream is not used: each step reads what it needs through the getters of the contents.
void cMinigame::Notify(const int& nNotifyID, ContentsStream&)
{
    switch (nNotifyID) {
    case MakeTacticsContents::NOTIFY_CHANCE_STARTED:
        Start();
        break;
    case MakeTacticsContents::NOTIFY_CHANCE_COLUMN:
        OnJudgedStop();
        break;
    case MakeTacticsContents::NOTIFY_CHANCE_TIMEOUT:
        OnTimeoutAcknowledged();
        break;
    case MakeTacticsContents::NOTIFY_CHANCE_ENDING:
        OnFinalResult();
        break;
    default:
        break;
    }
}

// --- life ---

void cMinigame::Create(int)
{
    if (!BeginCreate())
        return;
    // Centred across the screen, with its middle a third of the way down. On a 1024 x 768 screen
    // the corner is at x = 512 - 140 = 372 and y = 256 - 175 = 81.
    InitScript("MiniGame\\main.tga", g_nScreenWidth / 2 - kWidth / 2, g_nScreenHeight / 3 - kHeight / 2, kWidth,
               kHeight, false, ANCHOR_NONE, ANCHOR_NONE, true);
    m_pStop = AddButton(108, 245, 70, 70, 0, 80, "MiniGame\\Mini_Stop.tga", UI_SOUND_NONE);
    m_pOut = AddButton(195, 285, 70, 42, 0, 36, "MiniGame\\Mini_Out.tga", UI_SOUND_NONE);
    m_pLettersIndicator = AddButton(17, 250, 72, 16, 0, 12, "MiniGame\\Mini_Letters.tga", UI_SOUND_NONE);
    m_pUpIndicator = AddButton(17, 278, 72, 16, 0, 12, "MiniGame\\Mini_Up.tga", UI_SOUND_NONE);

    m_spFillStencil = NewStencilMask(kStencilReference);
    m_spNetStencil = NewStencilMasked(kStencilReference);
    for (int i = 0; i < kColumnCount; ++i) {
        sCOLUMN& kColumn = m_akColumns[static_cast<size_t>(i)];
        // Column 0 starts at 32 and column 6 at 32 + 31 * 6 = 218. Pitch and width are equal, so
        // the columns touch without overlapping.
        const int x = kColumnX + kColumnPitch * i;
        const std::string strLetter = std::string("MiniGame\\") + kLetters[static_cast<size_t>(i)] + ".tga";
        kColumn.pLetter = AddButton(x, kLetterY, kColumnWidth, kLetterHeight, 0, kLetterHeight, strLetter.c_str(),
                                    UI_SOUND_NONE);
        kColumn.pFill = std::make_unique<cSprite>();
        kColumn.pFill->InitTexStencil(GetRoot(), x, kBarFoot, kColumnWidth, kBarHeight, nullptr, false,
                                      m_spFillStencil, 1.0f, 1.0f, 1.0f);
        // An alpha of 0 keeps the rectangle out of sight while it still marks the stencil.
        kColumn.pFill->SetAlpha(0.0f);
        kColumn.pNet = std::make_unique<cSprite>();
        kColumn.pNet->InitStencil(GetRoot(), x, kBarTop, kColumnWidth, kBarHeight, "MiniGame\\bar_net.tga", false,
                                  m_spNetStencil, 1.0f, 1.0f, 1.0f);
        kColumn.nTime = 0;
        // A placeholder that is not zero, since BarHeight takes a limit of 0 as a full bar. Start
        // and BeginColumn put in the real limits.
        kColumn.nLimit = 1;
        kColumn.nState = COLUMN_OPEN;
    }
    // Start does not reset the current column, so a new game depends on these values being set
    // here.
    m_nCurrent = 0;
    m_nFlagCount = 0;
    m_bRunning = 0;
    m_bCountingDown = 0;
    m_bStopAllowed = 0;
}

void cMinigame::CloseInternal()
{
    m_kContents.RemoveObserver();
    ResetWindow();
}

// The script owns the buttons, so their pointers are just cleared after DeleteScript. The bars'
// sprites belong to the columns and are released here.
void cMinigame::Destroy()
{
    DeleteScript();
    m_pStop = m_pOut = m_pLettersIndicator = m_pUpIndicator = nullptr;
    for (sCOLUMN& kColumn : m_akColumns) {
        kColumn.pLetter = nullptr;
        kColumn.pFill.reset();
        kColumn.pNet.reset();
    }
    m_spFillStencil = nullptr;
    m_spNetStencil = nullptr;
}

// Escape and the out button both end here. The server is told and the countdown pop-up closed
// first, while the contents are still bound; CloseInternal then stops the notifications. Returns
// false, with nothing done, while the window is disabled.
bool cMinigame::Close(bool bSound)
{
    if (!IsEnableWindow())
        return false;
    if (bSound)
        PlayCloseSound();
    if (m_kContents != nullptr) {
        // Also after the seventh column: the server takes 0 as the player leaving the finished game.
        m_kContents->SendChanceEnd(0);
        cGameInterface::CloseWindowSafe(WT_BG_SPRITE, MakeTacticsContents::kCountdownSubID, true);
    }
    SetShowWindow(false);
    CloseInternal();
    return true;
}

void cMinigame::PlayOpenSound()
{
    PlayInterfaceSound(kOpenSound);
}

void cMinigame::PlayCloseSound()
{
    PlayInterfaceSound(kCloseSound);
}

bool cMinigame::OnEscape()
{
    // The answer of Close is not passed on: true is returned even if the window refused to close.
    Close(true);
    return true;
}

// --- mouse ---

int cMinigame::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // Neither button is polled before the countdown has ended; until then the game can be left
    // with Escape.
    if (nResult == 0 || m_bRunning == 0)
        return 0;
    // The stop reacts to the press, not to the completed click, so holding the button down does
    // not delay it. The out button is not polled in the same pass.
    if (m_pStop != nullptr && m_pStop->Update_ForMouse() == kPressed) {
        Stop();
        return nResult;
    }
    if (m_pOut != nullptr && m_pOut->Update_ForMouse() == kClicked)
        Close(true);
    return nResult;
}

// --- drawing ---

void cMinigame::Render()
{
    RenderScript();
    if (m_bRunning == 0)
        return;
    for (int i = 0; i < kColumnCount; ++i)
        DrawColumn(i, ColumnHeight(i));
}

void cMinigame::DrawColumn(int i, int nHeight)
{
    sCOLUMN& kColumn = m_akColumns[static_cast<size_t>(i)];
    if (kColumn.pFill == nullptr || kColumn.pNet == nullptr)
        return;
    const int x = kColumnX + kColumnPitch * i;
    // The fill hangs its height above the foot: a height of 75 starts at 225 - 75 = 150, a full
    // 151 at 74. An empty bar also gets width 0, so it marks nothing.
    kColumn.pFill->SetPosSize(x, kBarFoot - nHeight, nHeight > 0 ? kColumnWidth : 0, nHeight);
    // The fill has to be drawn before the net, which shows only where the stencil is already
    // marked.
    kColumn.pFill->Render();
    kColumn.pNet->Render();
}

void cMinigame::ResetDevice()
{
    ResetDeviceScript();
    // The columns hold these sprites themselves, so they are reset one by one beside the script.
    for (sCOLUMN& kColumn : m_akColumns) {
        if (kColumn.pFill != nullptr)
            kColumn.pFill->ResetDevice();
        if (kColumn.pNet != nullptr)
            kColumn.pNet->ResetDevice();
    }
}
