// cGameInput: clicks in the world and the camera's mouse handling, once a frame.
#include "client/ui/cGameInput.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/ICameraView.h"
#include "client/ui/IWorldView.h"

#include <windows.h>

namespace {

// Works once a frame from the cursor's button state: Update lets the window manager's answer
// choose between the world click and the camera. A click first drops the pending movement, then
// walks, picks up or targets, and acts on the object when it is the second click in time. The
// camera part keeps a drag in m_bRotating and two points from the button's press to its release.
constexpr uint32_t kClassPartner = 1;
constexpr uint32_t kClassItem = 3;
constexpr uint32_t kIdMask = 0x7FFFu;
constexpr int kPlayModeBattle = 2;

// Bits 12 to 14 of the type key: 0x3005 >> 12 & 7 = 3, an item.
uint32_t ClassOf(uint32_t uTypeKey)
{
    return (uTypeKey >> 12) & 7u;
}

} // namespace

void cGameInput::Update(int nUIResult)
{
    if (g_pResist != nullptr && g_pResist->IsHotKeyBlocked())
        return;
    // HandleCamera and ClickWorld's caller use g_pCursor without a further check.
    if (g_pCursor == nullptr)
        return;
    if ((nUIResult == 1 || nUIResult == 3) && g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN)
        ClickWorld();
    if (nUIResult == 1 || nUIResult == 2)
        HandleCamera();
}

void cGameInput::ClickWorld()
{
    UI::IWorldView& kWorld = UI::GetWorldView();
    const bool bByKeyboard = g_pResist != nullptr && g_pResist->m_Global.nMoveByKeyboard != 0;
    // Taken before ClearMoveInput, so it tells how the keyboard stood at the moment of the click.
    const bool bMoveKeyHeld = bByKeyboard && kWorld.HasMoveControl() && kWorld.GetKeyboardMove() != 0;
    kWorld.ClearMoveInput();
    m_nModifier = 0;

    UI::sWORLD_PICK kHit;
    if (!kWorld.PickObject(kHit)) {
        // A click on the ground does not override a held movement key.
        if (bMoveKeyHeld)
            return;
        const bool bByMouse = g_pResist != nullptr && g_pResist->m_Global.nMoveByMouse != 0;
        if ((bByMouse && !kWorld.IsControlSwitching()) || g_nPlayMode == kPlayModeBattle)
            kWorld.MoveToCursorGround();
        return;
    }

    if (ClassOf(kHit.uTypeKey) == kClassPartner) {
        // A click on a ridden partner means its rider, so everything below works with the rider's
        // object and key.
        UI::sWORLD_PICK kRider;
        if (kWorld.GetRider(kHit.pObject, kRider))
            kHit = kRider;
    }
    if (ClassOf(kHit.uTypeKey) == kClassItem) {
        if (kWorld.IsTamerRiding())
            PrintMessageByCode(MSG_RIDING_NO_PICKUP);
        else
            kWorld.WalkToObject(kHit.pObject);
    } else {
        kWorld.ClearActionTarget();
        kWorld.SetTarget(kHit.pObject);
    }

    const double dNow = g_dGameTime;
    // Clicks at 10.0 and 10.6 on one object give 0.6 < 1.0, so the second acts. The far negative
    // start value keeps the very first click from counting as a second one.
    if (dNow - m_dDoubleClickStart < m_dDoubleClickLength && (kHit.uTypeKey & kIdMask) == (m_uLastTarget & kIdMask))
        kWorld.ActOnObject(kHit.pObject);
    m_dDoubleClickStart = dNow;
    m_uLastTarget = kHit.uTypeKey;
}

void cGameInput::HandleCamera()
{
    UI::ICameraView& kCamera = UI::GetCameraView();
    const CsPoint ptPos = g_pCursor->GetPos();
    switch (g_pCursor->GetButtonState()) {
    case CCursor::SECONDARY_DOWN: {
        m_ptRotateStart = ptPos;
        // The drag is measured in client points, but the system cursor is placed in screen points,
        // so both are kept.
        POINT kScreen{ptPos.x, ptPos.y};
        if (g_hAppWindow != nullptr)
            ClientToScreen(static_cast<HWND>(g_hAppWindow), &kScreen);
        m_ptRotateAnchor = {static_cast<int>(kScreen.x), static_cast<int>(kScreen.y)};
        m_bRotating = 1;
        g_pCursor->HideSystemCursor();
        break;
    }
    case CCursor::SECONDARY_HELD:
        // Each frame turns by the distance from the start, then puts the cursor back, so the next
        // distance starts from zero: (412, 295) against (400, 300) turns by 12 and -5.
        if (m_bRotating && !(ptPos == m_ptRotateStart)) {
            kCamera.RotateCamera(ptPos.x - m_ptRotateStart.x, ptPos.y - m_ptRotateStart.y);
            UI::GetCursorHost().PlaceSystemCursor(m_ptRotateAnchor.x, m_ptRotateAnchor.y);
        }
        break;
    case CCursor::SECONDARY_UP:
        m_bRotating = 0;
        g_pCursor->ShowSystemCursor();
        break;
    case CCursor::MIDDLE_DOWN:
        UI::GetWorldView().TurnCameraBehind();
        break;
    default:
        break;
    }
    if (const int nWheel = g_pCursor->GetWheel(); nWheel != 0) {
        // The sign is reversed, and the wheel is cleared afterwards so that one turn zooms once.
        kCamera.ZoomCamera(static_cast<float>(-nWheel));
        g_pCursor->ClearWheel();
    }
}
