#pragma once
// What the UI library reaches of the world's on-screen view that is not the camera's (the camera and view
// are ICameraView): the floating damage numbers (called by the character objects), the loaded map's
// background colour and what a preview needs of a character object, and what the game input moves and asks of the
// world (the characters, the movement control, the object under the cursor, the talk scene). The top
// installs its implementation (SetWorldView); tests install the recording fake. By default there is
// no world: the background colour is kept, no object is loaded and nothing is under the cursor. The
// overlays over characters (HP bars, talk balloons, the quest arrow) read world objects as snapshots by
// kind and id, the player's own characters and the current map, project points to the screen and draw
// the arrow's node through it; absent: no object, no own characters, nothing on screen, nothing drawn, no
// player data, no window told. Main thread only.
//
// Character objects are incomplete types here: the UI hands them on, never opens them.

#include "engine/main/math/NiColor.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <string>

class CsC_AvObject;
class NiAVObject;

namespace UI {

// What a preview reads of a character object.
struct sPREVIEW_OBJECT
{
    bool bLoaded = false;  // fully loaded (load state 63, read under the object's lock)
    NiPoint3 kPos{0.0f, 0.0f, 0.0f};
    NiPoint3 kFacing{0.0f, -1.0f, 0.0f};
    float fBaseHeight = 0.0f;  // the model height before scaling
    float fScale = 1.0f;
    float fHeight = 0.0f;  // the object's height query
};

// Which geometry entries of a previewed object are drawn.
enum class ePREVIEW_DRAW : int32_t {
    WITH_VALUE = 0,      // every entry, drawn with the given value
    EXCEPT_FLAG_5 = 1,   // every entry whose flags do not intersect 5
    EXCEPT_FLAG_0 = 2,   // every entry whose flags do not intersect 0
};

// An object the game input found in the world: the object (opaque here) and its type key (bits 0-11 the
// index, bits 12-14 the class: 1 partner, 2 tamer, 3 dropped item, ...; the lower 15 bits are its id).
struct sWORLD_PICK
{
    void* pObject = nullptr;
    uint32_t uTypeKey = 0;
};

// How an overlay names its world object: the kind says which id space the id belongs to.
enum eWORLD_OBJECT_KIND : int32_t {
    OBJECT_CHARACTER = 0,  // a world character by its 16-bit object id
    OBJECT_SCENE = 1,      // an actor of the running event scene
    OBJECT_NPC = 2,        // an NPC by its id
    OBJECT_SHOP = 3,       // a world character carrying a shop sign (as OBJECT_CHARACTER)
    OBJECT_KIND_COUNT
};

// What an overlay reads of a world object, once per use (the object may be gone the next frame).
struct sWORLD_OBJECT
{
    int32_t nClassID = 0;              // 11, 12 partners; 13, 14 tamers; 15 monsters; ...
    NiPoint3 kPos{0.0f, 0.0f, 0.0f};
    float fHeight = 0.0f;              // the model height times the scale
    bool bLoaded = false;              // load state 63, read twice under the object's lock
    bool bRender = false;              // the render flag
    bool bFadeHidden = false;          // hidden by its fade property
    std::wstring strName;              // empty when it has none
    NiColor kLabelColor{1.0f, 1.0f, 1.0f};
    uint32_t nModelID = 0;
    float fHpRatio = 0.0f;             // current over maximum (or the server's HP byte / 255)
    float fDsRatio = 0.0f;             // the player's partner and tamer; 0 for others
    float fThirdRatio = 0.0f;          // the player's tamer: a second value over the maximum HP; 0 for others
};

// The player's own tamer and partner.
struct sOWN_CHARACTERS
{
    bool bTamer = false;
    uint32_t nTamerID = 0;             // 16-bit object id
    NiPoint3 kTamerPos{0.0f, 0.0f, 0.0f};
    bool bPartner = false;
    uint32_t nPartnerID = 0;
    NiPoint3 kPartnerPos{0.0f, 0.0f, 0.0f};
    bool bPartnerWalking = false;      // its path property has a current entry
    bool bPartnerInBattle = false;
};

class IWorldView
{
public:
    virtual ~IWorldView() = default;

    // A floating damage number: motion index 0-1, numeral set 0-2, the value, the world position and the
    // angle in radians about the vertical axis.
    virtual void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float fX, float fY, float fZ,
                                  float fAngle);

    // --- model previews ---
    // The loaded map's background colour into kColor; kColor is kept without a map.
    virtual void GetMapBackground(NiColorRGBA& kColor);
    // The object's place, size and load state; not loaded by default.
    virtual sPREVIEW_OBJECT DescribePreviewObject(const CsC_AvObject* pObject);
    // Draws the object's entries chosen by the mode (fValue for WITH_VALUE), then its effects when asked.
    // Nothing by default.
    virtual void RenderPreviewObject(CsC_AvObject* pObject, ePREVIEW_DRAW eMode, float fValue, bool bEffects);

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
    // The movement control turns the camera behind the character it steers.
    virtual void TurnCameraBehind();

    // --- the overlays over characters ---
    // The engine's world-to-screen transform: (screen x, screen y, depth); only a depth from 0 to 1 is in
    // view. Default: depth -1 (nothing in view).
    virtual NiPoint3 WorldToScreen(const NiPoint3& kPoint);
    // The object of a kind (eWORLD_OBJECT_KIND) and id; false (kOut untouched) when there is none.
    virtual bool FindObject(int32_t nKind, uint32_t nID, sWORLD_OBJECT& kOut);
    // The overhead label of that object (a partner or tamer) is drawn with the alpha.
    virtual void SetLabelAlpha(int32_t nKind, uint32_t nID, float fAlpha);
    virtual sOWN_CHARACTERS GetOwnCharacters();
    // The map the player is on. Default: the network's current map id.
    virtual uint32_t GetCurrentMapID();
    // The arrow's node is drawn in the world pass (its materials and controllers: ICameraView).
    virtual void RenderNode(NiAVObject* pNode);
    // The player data manager exists. Default: no.
    virtual bool HasPlayerData();
    // The mini map shows the arrow's target mark; the zone map forgets its arrow target.
    virtual void ArrowTargetSet();
    virtual void ArrowReleased();
};

// The installed implementation, or the base one when none is installed.
IWorldView& GetWorldView();
// Installs an implementation (null restores the base one) and returns the one it replaces (or null).
IWorldView* SetWorldView(IWorldView* pHooks);

} // namespace UI
