// cTalkScene's overlays: building and placing them, drawing the scene over the world, and the device reset.
#include "client/world/scenes/cTalkScene.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cButton.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cSprite.h"

#include "engine/main/render/NiRenderer.h"

namespace {

// Shares of the screen height: at 768 the top bar is 153 pixels high and the bottom bar 184,
// fractions dropped.
constexpr float kTopBarShare = 0.2f;
constexpr float kBottomBarShare = 0.24f;
constexpr float kDimAlpha = 0.5f;
constexpr int kButtonSize[2] = {85, 19};
constexpr int kSkipPos[2] = {10, 10};
constexpr int kSkipCell[2] = {67, 17};
constexpr int kNextPos[2] = {880, 600};
constexpr int kNextCell[2] = {78, 17};
constexpr int kTitlePointSize = 31;
constexpr int kTitlePos[2] = {512, 170};
constexpr int32_t kPortraitCamera = 11;
constexpr int kPortraitTop = 20;
constexpr float kDialogueFadeSpeed = 0.8f;
constexpr int kDialogueGap = 5;
// The draw order of the portrait slots: the first three lie over slots 4 and 5.
constexpr int kPortraitOrder[] = {3, 4, 0, 1, 2};
// Indexed by slot, not by drawing order. Slots 0 and 2 turn by opposite amounts, as do slots 3 and
// 4, and slot 1 is not turned.
constexpr float kPortraitTurn[cTalkScene::kPortraitCount] = {0.4f, 0.0f, -0.4f, 0.2f, -0.2f};

int ShareOf(int nSize, float fShare)
{
    return static_cast<int>(static_cast<float>(nSize) * fShare);
}

// Where slot i's picture stands on a screen of width w.
int PortraitX(int i, int w)
{
    // The product is formed before the division so that integer rounding costs less than a pixel.
    // At width 1024 slots 0 to 4 stand at -150, 9, 119, -56 and 114; a negative value starts the
    // picture left of the screen.
    switch (i) {
    case 0:
        return -150;
    case 1:
        return 2 * w / 5 - 400;
    case 2:
        return 4 * w / 5 - 700;
    case 3:
        return w / 5 - 260;
    default:
        return 3 * w / 5 - 500;
    }
}

void RenderSprite(cSprite* pSprite)
{
    if (pSprite != nullptr)
        pSprite->Render();
}

} // namespace

void cTalkScene::Init()
{
    const int w = g_nScreenWidth;
    const int h = g_nScreenHeight;
    m_pTopBar = std::make_unique<cSprite>();
    m_pBottomBar = std::make_unique<cSprite>();
    m_pTextBox = std::make_unique<cSprite>();
    m_pDim = std::make_unique<cSprite>();
    m_pTopBar->InitColor(nullptr, 0, 0, w, ShareOf(h, kTopBarShare), 0.0f, 0.0f, 0.0f, 1.0f, false);
    // The same truncated height is used for the position and the size, so the bar ends exactly at
    // the screen edge: at 768 it starts at 584 and is 184 high. The text box below takes the same
    // rectangle.
    m_pBottomBar->InitColor(nullptr, 0, h - ShareOf(h, kBottomBarShare), w, ShareOf(h, kBottomBarShare), 0.0f, 0.0f,
                            0.0f, 1.0f, false);
    m_pTextBox->Init(nullptr, 0, h - ShareOf(h, kBottomBarShare), w, ShareOf(h, kBottomBarShare), "Scene\\Win.tga",
                     false, 1.0f, 1.0f, 1.0f);
    m_pDim->InitColor(nullptr, 0, 0, w, h, 0.0f, 0.0f, 0.0f, kDimAlpha, false);

    m_pSkip = std::make_unique<cButton>();
    m_pSkip->Init(nullptr, kSkipPos[0], kSkipPos[1], kButtonSize[0], kButtonSize[1], "Scene\\Skip.tga", true);
    m_pSkip->SetTexToken(kSkipCell[0], kSkipCell[1]);
    m_pNext = std::make_unique<cButton>();
    m_pNext->Init(nullptr, kNextPos[0], kNextPos[1], kButtonSize[0], kButtonSize[1], "Scene\\Next.tga", true);
    m_pNext->SetTexToken(kNextCell[0], kNextCell[1]);

    cText::sTEXTINFO kTitle;
    kTitle.InitDefaultFont(kTitlePointSize, 0.98f, 0.98f, 0.98f);
    kTitle.uAlign = cText::ALIGN_CENTER;
    m_kTitle.Init(nullptr, kTitlePos[0], kTitlePos[1], kTitle, true);

    // A failed target becomes null instead of staying half set up, and RenderPortraits takes null
    // as the sign to skip the slot.
    for (std::unique_ptr<cRenderTex>& pTarget : m_apTarget) {
        pTarget = std::make_unique<cRenderTex>();
        if (!pTarget->Init(kPortraitSize[0], kPortraitSize[1], nullptr))
            pTarget.reset();
    }
}

void cTalkScene::ResetDevice()
{
    if (m_pSkip != nullptr)
        m_pSkip->ResetDevice();
    if (m_pNext != nullptr)
        m_pNext->ResetDevice();
    m_kTitle.ResetDevice();
    // Targets are initialised again in place. One that fails now is dropped and its slot stays
    // without a picture until Init builds the targets again; slots already empty are passed over.
    for (std::unique_ptr<cRenderTex>& pTarget : m_apTarget)
        if (pTarget != nullptr && !pTarget->Init(kPortraitSize[0], kPortraitSize[1], nullptr))
            pTarget.reset();
}

void cTalkScene::Render()
{
    if (!IsPlaying())
        return;
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (pRenderer != nullptr) {
        // A render target group that is still open is ended before the default one is begun, since
        // the renderer works with one active group at a time.
        if (pRenderer->IsRenderTargetGroupActive())
            pRenderer->EndRenderTargetGroup();
        pRenderer->BeginUsingDefaultRenderTargetGroup(0);
        pRenderer->SetScreenSpaceCameraData();
    }
    // The order is the layering: the dim sprite lies under everything, the portraits cover the top
    // bar, and the bottom bar and text box cover the lower part of the portraits so that the
    // dialogue stays readable.
    RenderSprite(m_pDim.get());
    RenderSprite(m_pTopBar.get());
    // Until the first step has been shown the portrait slots are not filled in, so the wait for
    // the models shows the bars without speakers.
    if (m_bReady != 0)
        RenderPortraits();
    RenderSprite(m_pBottomBar.get());
    RenderSprite(m_pTextBox.get());
    RenderDialogue();
    // The same test as in Update, so Skip is drawn exactly when it can also be pressed.
    if (m_pScene->kInfo.nSwitch == 1 && m_pSkip != nullptr)
        m_pSkip->Render();
    if (m_pNext != nullptr)
        m_pNext->Render();
    if (m_fTitleAlpha > 0.0f)
        m_kTitle.Render();
}

void cTalkScene::RenderPortraits()
{
    UI::ICameraView& kCamera = UI::GetCameraView();
    CsGBSubCamera* pCamera = kCamera.GetSubCamera(kPortraitCamera);
    for (int i : kPortraitOrder) {
        const sPORTRAIT& kPortrait = m_akPortrait[i];
        cRenderTex* pTarget = m_apTarget[i].get();
        CsC_AvObject* pActor = FindActor(kPortrait.nActorID);
        // A slot can name an actor and still lack a target, and the reverse, so all three are
        // needed before drawing.
        if (kPortrait.nActorID == 0 || pTarget == nullptr || pActor == nullptr)
            continue;
        pTarget->BeginRender();
        // Set for each picture before the object is drawn, since the camera height belongs to the
        // actor shown in this step.
        pTarget->m_fHeightScale = kPortrait.fHeight;
        pTarget->RenderObjectRot(pCamera, pActor, kPortrait.fDistance, kPortraitTurn[i]);
        pTarget->EndRender(pCamera, PortraitX(i, g_nScreenWidth), kPortraitTop);
    }
}

void cTalkScene::RenderDialogue()
{
    if (m_nDialogueFade == FADE_IN) {
        // The fade advances here, not in Update, so each call moves it by one frame's time. At 0.8
        // per second a full fade takes 1.25 seconds; a frame of 0.02 seconds adds 0.016.
        m_fDialogueAlpha += kDialogueFadeSpeed * g_fDeltaTime;
        if (m_fDialogueAlpha >= 1.0f) {
            // Clamped before it is applied, so a long frame cannot push the text above full
            // opacity.
            m_fDialogueAlpha = 1.0f;
            m_nDialogueFade = FADE_NONE;
        }
        m_kLines.SetAlpha(m_fDialogueAlpha);
    } else if (m_nDialogueFade == FADE_OUT) {
        m_fDialogueAlpha -= kDialogueFadeSpeed * g_fDeltaTime;
        if (m_fDialogueAlpha <= 0.0f) {
            m_fDialogueAlpha = 0.0f;
            m_nDialogueFade = FADE_NONE;
            m_kLines.Delete();
            return;
        }
        m_kLines.SetAlpha(m_fDialogueAlpha);
    }
    // Starts at an eighth of the width and at the top edge of the text box: 128 and 584 on a 1024
    // x 768 screen.
    m_kLines.Render(g_nScreenWidth / 8, g_nScreenHeight - ShareOf(g_nScreenHeight, kBottomBarShare), kDialogueGap,
                    cText::ALIGN_LEFT);
}
