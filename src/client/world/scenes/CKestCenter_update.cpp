// CKestCenter's frame: the room and terminal views, dealing, choosing, the results and their cards.
#include "client/world/scenes/CKestCenter.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_NodeHolder.h"
#include "client/object/CsC_World.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/IRandomGenerator.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSpriteAni.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include "engine/main/scene/NiNode.h"

#include <algorithm>

namespace {

constexpr int kMouseOverNothing = 3; // the window manager's result while the scene runs
// These names have to match nodes of the room model. A node that is not found cannot be hovered or
// clicked, and the rest of the room goes on working.
constexpr const char* kTerminalNode = "ehchant_terminal";
constexpr const char* kExitNode = "exit";
constexpr float kTurnFactor = 1.8f;
// The room view turns up to these angles, the terminal view down to those.
constexpr float kRoomYaw = 0.27f;
constexpr float kRoomPitch = -0.02f;
constexpr float kTerminalYaw = 0.05f;
constexpr float kTerminalPitch = 0.02f;
// Added to the target distance: with the terminal view's 300 the windows open once the camera is
// nearer than 400, before it has come to rest.
constexpr float kWindowsDistance = 100.0f; // the windows open this close to the terminal view
constexpr int kMiddleColumn = 3;
constexpr int kDealFrames = 30;
constexpr float kRowTop = 0.04f;
constexpr float kLowerRowShare = 0.24f;
constexpr float kLowerRowGap = 0.005f;
// 485 is three column steps and half a card (3 * 140 + 65), which puts the middle column exactly
// at the screen's centre, where all cards start. Change these numbers together with the card
// width.
constexpr int kFirstLeft = 485; // from the screen's middle
constexpr int kColumnStep = 140;
constexpr const char* kDealSound = "game\\Card_Select.mp3";
constexpr const char* kSuccessEffect = "System\\Tactics_success.nif";
constexpr const char* kFailEffect = "System\\Tactics_enchant_fail.nif";
constexpr const char* kSuccessSound = "game\\Enchant_Success.mp3";
constexpr const char* kFailSound = "game\\Enchant_Fail.mp3";
constexpr const char* kFailVoice = "\\Tactics_Fail.wav";
constexpr float kEffectScale = 2.0f;
constexpr uint32_t kEffectAttach = 16;
constexpr int32_t kStatKinds = 4;

void PlaySound(const char* szFile)
{
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->PlaySound(szFile);
}

// StartShuffle hides the interface, so every way out of the card states has to show it again, as
// the time-out in UpdateChoose and the end of UpdateResult do.
void SetInterfaceShown(bool bShown)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->SetInterfaceShown(bShown);
}

bool IsConnected()
{
    return net::g_pGame != nullptr;
}

void AdvanceAni(cSpriteAni* pAni, float fDeltaTime)
{
    if (pAni != nullptr)
        pAni->Update(&fDeltaTime);
}

void RestartAni(cSpriteAni* pAni)
{
    if (pAni != nullptr)
        pAni->Play(true);
}

// Extra success cards besides the chosen one by the enchant level reached: a success shows 11, 8, 5 or 2
// more, a failure 12, 9, 6 or 3 (so both show 12, 9, 6 or 3 success cards).
int ExtraSuccessCards(bool bSuccess, int32_t nStatKind, int32_t nLevel)
{
    // Example: a success that reaches level 8 gives 11 - 6 = 5 extra cards, six with the chosen
    // one. An unknown stat kind counts like a level below 4. The result must stay at 13 or less,
    // the number of cards besides the chosen one, or MarkSuccessCards would never finish.
    const int nBase = bSuccess ? 11 : 12;
    if (nStatKind < 0 || nStatKind >= kStatKinds || nLevel < 4)
        return nBase;
    if (nLevel < 7)
        return nBase - 3;
    if (nLevel < 10)
        return nBase - 6;
    return nBase - 9;
}

} // namespace

// Dealing, choosing and the result share this one timer, so each start replaces the period before
// it.
void CKestCenter::StartTimer(uint32_t nMilliseconds)
{
    m_bTimerOn = 1;
    m_kTimer.SetInterval(nMilliseconds);
    m_kTimer.Restart();
}

bool CKestCenter::IsTimerRunning() const
{
    // The end is exclusive: with an interval of 10000, an elapsed time of 10000 already counts as
    // run out.
    return m_bTimerOn != 0 && GetClientTick() - m_kTimer.m_uLastTick < m_kTimer.m_uInterval;
}

uint32_t CKestCenter::GetTimerRemaining() const
{
    // The running test comes first because past the interval the subtraction would no longer give
    // a time left. Example: 2700 elapsed of 10000 gives 7300.
    return IsTimerRunning() ? m_kTimer.m_uInterval - (GetClientTick() - m_kTimer.m_uLastTick) : 0;
}

// Runs the handler of one state, then the objects common to all. A state set inside a handler gets
// its own handler from the next frame on.
void CKestCenter::Update(float fDeltaTime, int nMouseResult)
{
    switch (m_nState) {
    case STATE_ROOM:
        // After the exit click the popped flow may already have ended the scene, so nothing of it
        // may be touched any more, UpdateObjects included.
        if (!UpdateRoom(fDeltaTime, nMouseResult))
            return;
        break;
    case STATE_TERMINAL:
        UpdateTerminal(fDeltaTime);
        break;
    case STATE_DEAL:
        UpdateDeal(fDeltaTime);
        break;
    case STATE_CHOOSE:
        UpdateChoose(fDeltaTime);
        break;
    case STATE_RESULT:
        UpdateResult(fDeltaTime);
        break;
    default:
        break;
    }
    // Runs in the card states too, so the room and the partners go on moving behind the cards.
    UpdateObjects(fDeltaTime);
}

bool CKestCenter::UpdateRoom(float fDeltaTime, int nMouseResult)
{
    CsC_World& kWorld = CsC_GetWorld();
    NiNode* pRoot = m_pRoom != nullptr ? m_pRoom->GetRoot() : nullptr;
    // Without a room nothing can be picked; Esc still leaves through the window manager.
    if (nMouseResult == kMouseOverNothing && pRoot != nullptr) {
        const CsPoint kPoint = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
        // Clicks count on the release of the button, not on the press.
        const bool bReleased = g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_UP;
        const float fTime = static_cast<float>(kWorld.GetGameTime());
        NiAVObject* pTerminal = pRoot->FindByName(kTerminalNode);
        NiAVObject* pExit = pRoot->FindByName(kExitNode);
        // The terminal is tested first and wins if both nodes lie under the mouse.
        if (pTerminal != nullptr && kWorld.PickRay(pTerminal, kPoint.x, kPoint.y)) {
            m_nHover = HOVER_TERMINAL;
            // A highlight is animated only while its node is hovered, which is also the only time
            // Render draws it.
            if (m_pTerminalLight != nullptr)
                m_pTerminalLight->GetRoot()->Update(fTime);
            if (bReleased) {
                SetTerminalView();
                m_nState = STATE_TERMINAL;
                // Cleared so that UpdateTerminal opens the windows again for this visit once the
                // camera is near.
                m_bWindowsOpened = 0;
                m_nHover = HOVER_NONE;
            }
        } else if (pExit != nullptr && kWorld.PickRay(pExit, kPoint.x, kPoint.y)) {
            m_nHover = HOVER_EXIT;
            if (m_pExitLight != nullptr)
                m_pExitLight->GetRoot()->Update(fTime);
            if (bReleased) {
                // The windows are closed and the hover reset before the flow is popped, while the
                // scene surely still exists.
                if (g_pGameIF != nullptr)
                    g_pGameIF->CloseWindow(WT_ENCHANT_TACTICS);
                CloseBags();
                m_nHover = HOVER_NONE;
                if (g_pFlowMgr != nullptr)
                    g_pFlowMgr->PopFlow(kFlowID);
                return false;
            }
        } else {
            m_nHover = HOVER_NONE;
        }
    }
    UI::ICameraView& kCamera = UI::GetCameraView();
    // The camera turns only while it is still nearer than the room view's distance; the distance
    // itself is not changed here. The limits keep a long frame from turning it too far.
    if (m_fTargetDistance > kCamera.GetCameraDistance()) {
        const float fStep = fDeltaTime * kTurnFactor;
        kCamera.SetCameraRotation(std::min(kCamera.GetCameraHeading() + m_fYawSpeed * fStep, kRoomYaw),
                                  std::min(kCamera.GetCameraPitch() + m_fPitchSpeed * fStep, kRoomPitch));
    }
    return true;
}

// The counterpart of the room view: the camera turns back while it is farther than its target, and
// the windows open near the end of the approach.
void CKestCenter::UpdateTerminal(float fDeltaTime)
{
    UI::ICameraView& kCamera = UI::GetCameraView();
    const float fDistance = kCamera.GetCameraDistance();
    if (m_fTargetDistance < fDistance) {
        const float fStep = fDeltaTime * kTurnFactor;
        kCamera.SetCameraRotation(std::max(kCamera.GetCameraHeading() - m_fYawSpeed * fStep, kTerminalYaw),
                                 std::max(kCamera.GetCameraPitch() - m_fPitchSpeed * fStep, kTerminalPitch));
    }
    // The flag makes the windows open once a visit. It is still set when a card round returns to
    // this state, so the windows are not opened a second time then.
    if (m_bWindowsOpened != 0 ||
        static_cast<int>(fDistance) >= static_cast<int>(m_fTargetDistance + kWindowsDistance))
        return;
    if (g_pGameIF != nullptr) {
        g_pGameIF->OpenWindow(WT_ENCHANT_TACTICS, 0, 0, true);
        const int nBags = UI::GetInterfaceHost().GetBagCount();
        // The bag's index is passed twice, so every bag gets its own inventory window.
        for (int i = 0; i < nBags; ++i)
            g_pGameIF->OpenWindow(WT_INVENTORY, i, i, false);
    }
    m_bWindowsOpened = 1;
}

// Fixes each card's final rectangle from the current screen size and puts all cards in the centre
// column of their row. UpdateDeal then moves them outward, sideways only.
void CKestCenter::StartShuffle()
{
    m_nState = STATE_DEAL;
    SetInterfaceShown(false);
    m_nHoverCard = -1;
    m_nChosenCard = -1;
    // UpdateDeal does not look at this timer, and StartCountdown starts it anew, so dealing takes
    // nothing from the ten seconds.
    StartTimer(kChooseTime);
    const int w = g_nScreenWidth;
    const float h = static_cast<float>(g_nScreenHeight);
    // Example for a height of 1080: the upper row starts at 43, the lower at 1080 - 259.2 + 5, cut
    // to 825.
    const int anTop[2] = {static_cast<int>(kRowTop * h),
                          static_cast<int>(h - kLowerRowShare * h + static_cast<float>(static_cast<int>(kLowerRowGap * h)))};
    for (int i = 0; i < kCardCount; ++i) {
        sENCHANT_CARD& kCard = m_akCard[i];
        // On a width of 1920 the columns start at 475, 615, 755, 895 and so on to 1315; column 3
        // at 895 equals the starting fX.
        kCard.nLeft = w / 2 - kFirstLeft + kColumnStep * (i % kCardColumns);
        kCard.nRight = kCard.nLeft + kCardWidth;
        kCard.nTop = anTop[i / kCardColumns];
        kCard.nBottom = kCard.nTop + kCardHeight;
        kCard.fX = static_cast<float>(w / 2 - kCardWidth / 2);
        kCard.fY = static_cast<float>(kCard.nTop);
    }
    PlaySound(kDealSound);
}

// Movement goes by frames and not by time, so the deal takes longer at a low frame rate;
// fDeltaTime only drives the card animation.
void CKestCenter::UpdateDeal(float fDeltaTime)
{
    const int nHalf = g_nScreenWidth / 2;
    bool bAllPlaced = true;
    for (sENCHANT_CARD& kCard : m_akCard) {
        // The card's index is its distance from the start of the array.
        const int nColumn = static_cast<int>(&kCard - m_akCard) % kCardColumns;
        const float fLeft = static_cast<float>(kCard.nLeft);
        bool bPlaced = nColumn == kMiddleColumn;
        if (!bPlaced) {
            // A fixed step a frame, so every card arrives in the same number of frames.
            kCard.fX += static_cast<float>(kCard.nLeft + kCardWidth / 2 - nHalf) / static_cast<float>(kDealFrames);
            // Columns left of the middle move left and those right of it move right, so the test
            // for having arrived turns round. Example at width 1920: column 0 moves (475 + 65 -
            // 960) / 30 = -14 a frame, from 895 to 475 in 30 frames.
            bPlaced = nColumn < kMiddleColumn ? kCard.fX <= fLeft : kCard.fX >= fLeft;
        }
        if (bPlaced) {
            // Putting the card on its exact place removes any overshoot, also for a card that
            // arrived earlier and was stepped again this frame.
            kCard.fX = fLeft;
            kCard.fY = static_cast<float>(kCard.nTop);
        }
        // Compared in whole pixels, so a card less than a pixel short of its place on its way left
        // counts as arrived; the choosing state draws at nLeft anyway.
        if (static_cast<int>(kCard.fX) != kCard.nLeft)
            bAllPlaced = false;
    }
    AdvanceAni(m_apAni[ANI_CARD_BACK].get(), fDeltaTime);
    if (bAllPlaced)
        StartCountdown();
}

void CKestCenter::StartCountdown()
{
    m_nState = STATE_CHOOSE;
    m_nHoverCard = -1;
    m_nChosenCard = -1;
    // Both flags must be clear for a new round, or its time-out would draw no card.
    m_bRequestSent = 0;
    m_bTimeoutDrawn = 0;
    StartTimer(kChooseTime);
}

void CKestCenter::UpdateChoose(float fDeltaTime)
{
    if (IsTimerRunning()) {
        const CsPoint kPoint = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
        // Found anew each frame, so leaving the cards removes the highlight. Cards of a row are
        // 130 wide at steps of 140 and cannot overlap.
        m_nHoverCard = -1;
        for (int i = 0; i < kCardCount; ++i) {
            const sENCHANT_CARD& kCard = m_akCard[i];
            if (CsRect{kCard.nLeft, kCard.nTop, kCard.nRight, kCard.nBottom}.PtInRect(kPoint))
                m_nHoverCard = i;
        }
        if (m_nHoverCard != -1 && g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_UP) {
            m_nChosenCard = m_nHoverCard;
            SendChoice(true);
        }
    } else if (m_bRequestSent == 0 && m_bTimeoutDrawn == 0) {
        // The time ran out: one random card is chosen and sent once. Without a partner to enchant no
        // answer will come, so the scene goes back to the terminal; otherwise it waits for the answer.
        m_bTimeoutDrawn = 1;
        // Stored before sending, because the result marks and frames this card when the answer
        // comes.
        m_nChosenCard = GetRandom() % kCardCount;
        if (!IsConnected()) {
            ShowFail(1);
        } else if (GetWorldHost().SendEnchantCard(m_nChosenCard)) {
            m_bRequestSent = 1;
        } else if (!GetWorldHost().IsEnchantPartnerSelected()) {
            // This leaves the card states without a result, so the interface has to come back
            // here.
            m_nState = STATE_TERMINAL;
            SetInterfaceShown(true);
        }
    }
    AdvanceAni(m_apAni[ANI_CARD_BACK].get(), fDeltaTime);
    AdvanceAni(m_apAni[ANI_SELECT].get(), fDeltaTime);
}

// A taken choice changes no state here; ShowSuccess or ShowFail does that when the answer arrives.
// After a refusal m_bRequestSent stays 0, so the player can pick again while time is left, and
// otherwise the time-out still draws its card.
void CKestCenter::SendChoice(bool bShowMessage)
{
    if (!IsConnected()) {
        ShowFail(1);
        return;
    }
    if (GetWorldHost().SendEnchantCard(m_nChosenCard)) {
        m_bRequestSent = 1;
        return;
    }
    if (bShowMessage)
        PrintMessageByCode(kRefusedMessage);
}

void CKestCenter::ShowSuccess(int32_t nStatKind)
{
    ShowResult(true, nStatKind);
}

void CKestCenter::ShowFail(int32_t nStatKind)
{
    ShowResult(false, nStatKind);
}

void CKestCenter::ShowResult(bool bSuccess, int32_t nStatKind)
{
    // Has to be set before MarkSuccessCards, which copies it to the chosen card.
    m_bResult = bSuccess ? 1 : 0;
    // Both kinds of card animation restart, because either result shows a mix of success and fail
    // cards.
    for (int nAni : {ANI_SUCCESS_BANNER, ANI_FAIL_BANNER, ANI_SUCCESS_CARD, ANI_FAIL_CARD})
        RestartAni(m_apAni[nAni].get());
    if (m_apPedestal[0] != nullptr)
        m_apPedestal[0]->AddEffect(bSuccess ? kSuccessEffect : kFailEffect, kEffectScale, kEffectAttach, false);
    PlaySound(bSuccess ? kSuccessSound : kFailSound);
    m_nState = STATE_RESULT;
    // Replaces what is left of the choosing time; UpdateResult ends the state when it runs out.
    StartTimer(kResultTime);

    const int32_t nLevel = GetCharacters().GetPartnerEnchantLevel(nStatKind);
    MarkSuccessCards(ExtraSuccessCards(bSuccess, nStatKind, nLevel));
}

// Decides which cards turn up as successes: the chosen one by the real result, then nExtra
// different others at random. Example: a failure with 12 extra leaves two fail cards, the chosen
// one and one other.
void CKestCenter::MarkSuccessCards(int nExtra)
{
    for (sENCHANT_CARD& kCard : m_akCard)
        kCard.bSuccess = 0;
    const bool bChosen = m_nChosenCard >= 0 && m_nChosenCard < kCardCount;
    if (bChosen)
        m_akCard[m_nChosenCard].bSuccess = m_bResult;
    // Counts only cards newly marked; a draw of the chosen card or of one already marked is
    // repeated. Skipping the chosen card keeps it a fail card after a failure.
    for (int nAdded = 0; nAdded < nExtra;) {
        const int r = GetRandom() % kCardCount;
        if (r == m_nChosenCard || m_akCard[r].bSuccess != 0)
            continue;
        m_akCard[r].bSuccess = 1;
        ++nAdded;
    }
}

// Leaves the state, the timer and the cards as they are, unlike ShowFail.
void CKestCenter::PlayFailEffect()
{
    if (m_apPedestal[0] != nullptr)
        m_apPedestal[0]->AddEffect(kFailEffect, kEffectScale, kEffectAttach, false);
    PlaySound(kFailVoice);
}

void CKestCenter::UpdateResult(float fDeltaTime)
{
    // The selection animation goes on as well, since it frames the chosen card during the result.
    for (int nAni : {ANI_SUCCESS_BANNER, ANI_FAIL_BANNER, ANI_SUCCESS_CARD, ANI_FAIL_CARD, ANI_SELECT})
        AdvanceAni(m_apAni[nAni].get(), fDeltaTime);
    if (IsTimerRunning())
        return;
    // The scene returns to the terminal view, not the room, so another round can be started from
    // the enchant window.
    m_nState = STATE_TERMINAL;
    SetInterfaceShown(true);
}

// The room is updated with the absolute game time, the partners with the time since the last
// frame.
void CKestCenter::UpdateObjects(float fDeltaTime)
{
    UI::GetCameraView().UpdateCameraNode();
    if (NiNode* pRoot = m_pRoom != nullptr ? m_pRoom->GetRoot() : nullptr)
        pRoot->Update(static_cast<float>(CsC_GetWorld().GetGameTime()));
    if (m_apPedestal[0] != nullptr)
        m_apPedestal[0]->Update(fDeltaTime);
    if (m_apPedestal[1] != nullptr && IsSecondPedestalShown())
        m_apPedestal[1]->Update(fDeltaTime);
}
