/*
 * Gives the lobby screens one life cycle, built from shared steps that work on the flow's screen
 * and fade. The constructor fixes the content id and the set-up order, and the base hooks then do
 * the same work for each screen. Subclasses override a hook only where their screen departs from
 * that. The base fades out on a change only, so flows that also fade out on a push or a pop add
 * that themselves.
 */
#include "client/app/flow/CLobbyFlow.h"

#include "client/app/flow/FlowSteps.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/flow/eFlowID.h"

namespace Flow {

CLobbyFlow::CLobbyFlow(int nFlowID, int nContentsID, eSETUP eSetup)
    : CScreenFlow(nFlowID), m_nContentsID(nContentsID), m_eSetup(eSetup)
{
}

bool CLobbyFlow::Initialize()
{
    // CreateScreen comes before LoadScreen in every order; only the places of the fade and the
    // music move. There is no default case, so a value outside the enum would create nothing and
    // still go on to the blur.
    switch (m_eSetup) {
    case SETUP_LOAD_THEN_FADE:
        CreateScreen();
        LoadScreen();
        CreateFade();
        PlayOpeningMusic();
        break;
    case SETUP_FADE_THEN_LOAD:
        CreateScreen();
        CreateFade();
        LoadScreen();
        PlayOpeningMusic();
        break;
    case SETUP_MUSIC_FIRST:
        PlayOpeningMusic();
        CreateScreen();
        LoadScreen();
        CreateFade();
        break;
    }
    SetLobbyBlur();
    return true;
}

void CLobbyFlow::Uninitialize()
{
    DeleteScreen();
    DeleteFade();
}

void CLobbyFlow::Enter()
{
    CScreenFlow::Enter();
    // Zero counts as a valid content id and only negative values are skipped: CPelkoCreateFlow
    // passes -1, so neither its Enter nor its Leave calls TellContent.
    if (m_nContentsID >= 0)
        TellContent(m_nContentsID);
}

void CLobbyFlow::Leave(int nNextFlowID)
{
    CScreenFlow::Leave(nNextFlowID);
    if (m_nContentsID >= 0)
        TellContent(m_nContentsID);
}

intptr_t CLobbyFlow::MsgProc(const App::sAPP_MESSAGE& kMessage)
{
    // The cursor has had the message from the flow manager already.
    PassMessageToScreen(kMessage);
    return 0;
}

void CLobbyFlow::OnChangeRequested(int /*nFlowID*/)
{
    FadeOut();
}

void CLobbyFlow::Update()
{
    UpdateScreenOrBoxes();
}

void CLobbyFlow::PreRender()
{
    UpdateScreenFrame();
}

void CLobbyFlow::RenderBackground()
{
    if (GetScreen() != nullptr)
        GetScreen()->RenderBackground();
}

void CLobbyFlow::Render3D()
{
    RenderScreen3D();
}

void CLobbyFlow::RenderOverlay()
{
    RenderScreenOverlay();
}

// --- login ---

CLoginFlow::CLoginFlow() : CLobbyFlow(FLOW_LOGIN, CONTENTS_LOGIN, SETUP_FADE_THEN_LOAD)
{
}

bool CLoginFlow::Initialize()
{
    // The result can be dropped because the base has no failing path and returns true.
    CLobbyFlow::Initialize();
    if (g_pServiceConfig != nullptr)
        g_pServiceConfig->ClearSecondPassword();
    return true;
}

// --- server selection ---

CServerSelectFlow::CServerSelectFlow() : CLobbyFlow(FLOW_SERVER_SELECT, CONTENTS_SERVER_SELECT, SETUP_MUSIC_FIRST)
{
}

// Spells out the pass instead of calling RenderScreen3D, so that the tooltips fall between the
// screen's 3D part and the post effect.
void CServerSelectFlow::Render3D()
{
    SetCameraOnRenderer();
    if (GetScreen() != nullptr)
        GetScreen()->Render3D();
    RenderTooltips();
    RenderPostEffect();
}

void CServerSelectFlow::RenderOverlay()
{
    SetScreenSpaceCamera();
    if (GetScreen() != nullptr)
        GetScreen()->RenderScreenUI();
    // Drawn before the notice panel and the message boxes, which therefore stay visible over a
    // fade. CLoadingFlow draws its fade after the boxes instead.
    RenderFade(GetFade());
    RenderNoticePanel(0);
    RenderMessageBoxes();
}

// --- second password ---

CSecondPasswordFlow::CSecondPasswordFlow()
    : CLobbyFlow(FLOW_SECOND_PASSWORD, CONTENTS_SECOND_PASSWORD, SETUP_MUSIC_FIRST)
{
}

// Message boxes are not updated here either. The inherited Update still runs UpdateScreenOrBoxes,
// so the page keeps getting its logic step.
intptr_t CSecondPasswordFlow::MsgProc(const App::sAPP_MESSAGE& /*kMessage*/)
{
    return 0;
}

// --- character selection ---

CCharacterSelectFlow::CCharacterSelectFlow()
    : CLobbyFlow(FLOW_CHARACTER_SELECT, CONTENTS_CHARACTER_SELECT, SETUP_FADE_THEN_LOAD)
{
}

void CCharacterSelectFlow::OnCovered(int nNewFlowID)
{
    CLobbyFlow::OnCovered(nNewFlowID);
    // Holds until OnUncovered clears it; without that call the screen would go on skipping frames
    // after its return.
    SetFrameSkip(true);
}

void CCharacterSelectFlow::OnUncovered(int nTargetFlowID)
{
    CLobbyFlow::OnUncovered(nTargetFlowID);
    SetFrameSkip(false);
    // Reverses the fade-out begun in OnPushRequested, which would otherwise leave the returning
    // screen dark.
    FadeIn();
}

void CCharacterSelectFlow::OnPushRequested(int /*nFlowID*/)
{
    FadeOut();
}

// --- character creation ---

CCharacterCreateFlow::CCharacterCreateFlow()
    : CLobbyFlow(FLOW_CHARACTER_CREATE, CONTENTS_CHARACTER_CREATE, SETUP_LOAD_THEN_FADE)
{
}

// This screen can be left by a pop as well as by a change, and the base fades out only for the
// change.
void CCharacterCreateFlow::OnPopRequested()
{
    FadeOut();
}

// --- partner creation ---

CPelkoCreateFlow::CPelkoCreateFlow() : CLobbyFlow(FLOW_PELKO_CREATE, -1, SETUP_LOAD_THEN_FADE)
{
}

void CPelkoCreateFlow::OnPopRequested()
{
    FadeOut();
}

// Render3D is emptied in the class, so the scene is drawn once, here; with the base version left
// in place it would be drawn in both passes.
void CPelkoCreateFlow::Render3DExtra()
{
    RenderScreen3D();
}

} // namespace Flow
