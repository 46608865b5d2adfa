/*
 * Runs a notice through three timed phases, ending as a button that opens the talk window. Create
 * builds both controls and starts the appearance, Update advances the phase, and Update_ForMouse
 * reacts to the button once the last phase is reached. The phase, timer and notice position are
 * shared by StartAppear and Update, so calling StartAppear restarts the sequence from any phase.
 * If a quest is already fully done at creation, the talk window is opened at once, without waiting
 * for the button.
 */
#include "client/windows/quest/cVokarQuest.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSpriteAni.h"
#include "client/windows/quest/TalkWindows.h"
#include "client/windows/quest/cTalk.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/cData_QuestList.h"
#include "client/world/quest/cQuestProcess.h"

namespace {

constexpr int kDesignX = 784;
constexpr int kDesignY = 690;
constexpr const char* kButtonTexture = "VokarQuest\\Quest.tga";
constexpr int kButtonFrames = 12;
constexpr float kFrameSeconds = 0.1f;
constexpr int kNoticeWidth = 178;
constexpr int kNoticeHeight = 128;
constexpr int kNoticeFrames = 4;
constexpr const char* kSound = "System\\Vokar_Quest.wav";
constexpr int kSilent = 23;

} // namespace

void cVokarQuest::Create(int)
{
    if (!BeginCreate())
        return;
    SetWindowName(kWindowName);
    InitScript(nullptr, kDesignX, kDesignY, kSize, kSize, false, ANCHOR_FAR_EDGE, ANCHOR_FAR_EDGE);
    m_pButton = AddButton(0, 0, kSize, kSize, kSize, 0, kButtonTexture, kSilent);
    m_pButton->SetAnimation(0, 0, kSize, kSize, kButtonTexture, nullptr, kButtonFrames, false, kSize, kSize,
                            cSpriteAni::SOURCE_CELLS, kButtonFrames);
    m_pButton->SetAniFrameTime(kFrameSeconds);
    m_pButton->SetName("VokarBtn");
    m_pButton->SetVisible(false);
    m_pNotice = new cSpriteAni;
    m_pNotice->Init(cSpriteAni::PLAY_LOOP, nullptr, 0, 0, kNoticeWidth, kNoticeHeight, "VokarQuest\\Ani\\Vo_Quest_", "tga",
                    kNoticeFrames, false, 0, 0, cSpriteAni::SOURCE_FILES, 0);
    m_pNotice->SetFrameTime(kFrameSeconds);
    AddChildControl(m_pNotice);
    // Has to follow the creation of both controls: StartAppear skips null ones, so called earlier
    // it would neither show the notice nor start its animation.
    StartAppear();
    if (HasReadyDeviceQuest())
        OpenDeviceTalk();
}

void cVokarQuest::Destroy()
{
    DeleteScript();
    // DeleteScript has released the controls, so the borrowed pointers are cleared; the other
    // methods test them for null.
    m_pButton = nullptr;
    m_pNotice = nullptr;
}

void cVokarQuest::StartAppear()
{
    PlayInterfaceSoundFile(kSound);
    // At 1024 by 768 the notice starts at (416, 98).
    m_ptNotice = { g_nScreenWidth / 2 - 96, g_nScreenHeight / 2 - 286 };
    m_fTimer = kStandSeconds;
    m_nPhase = PHASE_STAND;
    if (m_pNotice != nullptr) {
        m_pNotice->SetPos(m_ptNotice.x, m_ptNotice.y);
        m_pNotice->SetVisible(true);
        m_pNotice->Play(true);
    }
    if (m_pButton != nullptr)
        m_pButton->SetVisible(false);
}

void cVokarQuest::Update(float* pfElapsed)
{
    const float fDelta = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    if (m_nPhase == PHASE_STAND) {
        m_fTimer -= fDelta;
        if (m_fTimer < 0.0f) {
            // The timer counts down while standing and up while flying, so it must start the
            // flight at exactly zero.
            m_fTimer = 0.0f;
            m_nPhase = PHASE_FLY;
        }
        if (m_pNotice != nullptr) {
            float fStep = fDelta;
            m_pNotice->Update(&fStep);
        }
    } else if (m_nPhase == PHASE_FLY) {
        const int W = g_nScreenWidth;
        const int H = g_nScreenHeight;
        const float t = fDelta / kFlightSeconds;
        // The step is the whole distance times the elapsed share of the flight. At 1024 by 768 the
        // way is 322 by 548 pixels, so a 0.02 s frame moves it 16 by 27, with fractions dropped.
        m_ptNotice.x += static_cast<int>(static_cast<float>(W - W / 2 - 190) * t);
        m_ptNotice.y += static_cast<int>(static_cast<float>(H - H / 2 + 164) * t);
        m_fTimer += fDelta;
        if (m_fTimer > kFlightSeconds) {
            m_nPhase = PHASE_BUTTON;
            // Sets the exact end point, (738, 646) at 1024 by 768, because the truncated steps
            // fall short of it.
            m_ptNotice = { W - 286, H - 122 };
            if (m_pNotice != nullptr)
                m_pNotice->SetVisible(false);
            if (m_pButton != nullptr)
                m_pButton->SetVisible(true);
        } else if (m_pNotice != nullptr) {
            m_pNotice->SetPos(m_ptNotice.x, m_ptNotice.y);
            float fStep = fDelta;
            m_pNotice->Update(&fStep);
        }
    }
    if (m_pButton != nullptr) {
        float fStep = fDelta;
        m_pButton->Update(&fStep);
    }
}

int cVokarQuest::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0) {
        // The button still gets its mouse update here, but its result is ignored, so the talk
        // window cannot open on this path.
        if (m_pButton != nullptr)
            m_pButton->Update_ForMouse();
        return 0;
    }
    // Until the button is showing, the window reports 0 even when the base class found something.
    if (m_nPhase != PHASE_BUTTON)
        return 0;
    if (m_pButton != nullptr && m_pButton->Update_ForMouse() == 4)
        OpenDeviceTalk();
    return nResult;
}

bool cVokarQuest::OpenDeviceTalk()
{
    if (cGameInterface::IsShowWindowSafe(WT_TALK) || cGameInterface::IsShowWindowSafe(WT_QUEST_REV) ||
        cGameInterface::IsShowWindowSafe(WT_QUEST_COMP) || g_pGameIF == nullptr)
        return false;
    auto* pTalk = dynamic_cast<cTalk*>(g_pGameIF->OpenWindow(cTalk::kWindowType, 0, 0, true));
    if (pTalk == nullptr)
        return false;
    CsC_AvObject* pEventNpc = TalkWindows::EventNpc();
    // A talk window that already has this target is left as it is, not set up again.
    if (pTalk->GetTarget() != pEventNpc)
        pTalk->SetTarget(pEventNpc, true);
    return true;
}

bool cVokarQuest::HasReadyDeviceQuest()
{
    if (g_pDataMng == nullptr)
        return false;
    for (const auto& [nQuestID, kEntry] : g_pDataMng->GetQuestList().GetProcessingList().GetEntries())
        if (kEntry.pProcess != nullptr && kEntry.pProcess->bAllDone != 0)
            return true;
    return false;
}
