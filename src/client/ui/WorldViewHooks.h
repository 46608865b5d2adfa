#pragma once
// What the layers above the UI toolkit's users reach of the world's on-screen view through the UI library:
// the floating damage numbers, whose manager loads its numerals and motions above the character objects;
// and what the game input moves and asks of the world (the characters, the movement control, the camera,
// the object under the cursor, the talk scene).
// The manager's owner installs its implementation (SetWorldViewHooks); tests install the recording fake.
// By default nothing is shown. Main thread only.

#include <cstdint>

namespace UI {

// An object the game input found in the world: the object (opaque here) and its type key (bits 0-11 the
// index, bits 12-14 the class: 1 partner, 2 tamer, 3 dropped item, ...; the lower 15 bits are its id).
struct sWORLD_PICK
{
    void* pObject = nullptr;
    uint32_t uTypeKey = 0;
};

class WorldViewHooks
{
public:
    virtual ~WorldViewHooks() = default;

    // A floating damage number: motion index 0-1, numeral set 0-2, the value, the world position and the
    // angle in radians about the vertical axis.
    virtual void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float fX, float fY, float fZ,
                                  float fAngle);

    // --- the game input (keys and clicks in the world) ---
    // The object under the cursor, the player's own characters left out. Default: nothing there.
    virtual bool PickObject(sWORLD_PICK& kHit);
    // The tamer who rides the partner, when it is ridden and its owner exists. Default: not ridden.
    virtual bool GetRider(const void* pPartner, sWORLD_PICK& kRider);
    // The object becomes the player's target (the target ring and window).
    virtual void SetTarget(void* pObject);
    virtual void SelectNextTarget();  // the next monster becomes the target
    // The talk scene: its next page, its end.
    virtual void TalkNextPage();
    virtual void TalkEnd();
    // The player's tamer. Defaults: not riding, no animation (0), no capture animation.
    virtual bool IsTamerRiding();
    virtual uint32_t GetTamerAnimation();
    virtual bool IsCapturePlaying();
    virtual void ClearActionTarget();
    // The object becomes the tamer's action target and the tamer walks to its position.
    virtual void WalkToObject(void* pObject);
    // A switch between tamer and partner control is under way. Default: no.
    virtual bool IsControlSwitching();
    // The player connects from a premium PC room. Default: no.
    virtual bool IsPcRoom();
    // The movement control. Default: none exists (every other call does nothing).
    virtual bool HasMoveControl();
    // The keyboard movement bits (1 left, 2 right, 4 forward, 8 back); the control acts only on a change.
    virtual uint32_t GetKeyboardMove();
    virtual void SetKeyboardMove(uint32_t uBits);
    // Clears the keyboard bits and the pending point.
    virtual void ClearMoveInput();
    // The double-click action on an object (attack, talk, pick up, ...).
    virtual void ActOnObject(void* pObject);
    // Takes the camera's direction, clears the action target and moves to the ground under the cursor.
    virtual void MoveToCursorGround();
    // The camera: turn behind the character, rotate by a mouse difference, zoom by a wheel amount.
    virtual void TurnCameraBehind();
    virtual void RotateCamera(int nDeltaX, int nDeltaY);
    virtual void ZoomCamera(int nDelta);
};

// The installed implementation, or the do-nothing one when none is installed.
WorldViewHooks& GetWorldViewHooks();
// Installs an implementation (null restores the do-nothing one) and returns the one it replaces (or null).
WorldViewHooks* SetWorldViewHooks(WorldViewHooks* pHooks);

} // namespace UI
