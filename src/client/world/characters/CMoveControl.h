#pragma once
// The click-to-move control: turns the player's clicks and movement keys into movement of the player's
// own tamer or partner and reports that movement to the game server, at most one move packet per send
// interval (a send in between replaces the waiting one). Every position it reports lies on a free cell
// of the map's walkability grid: a blocked destination is replaced by the first free candidate around a
// reference point (GetGridOffset's table). It also keeps the camera on the steered character and turns
// the movement keys into world directions from the camera's axes.
//
// The player's tamer and partner each carry one control by value; g_pMoveControl points at the one in
// use (SetMoveControlTarget switches it). The owners call Init, OnNewPath when they planned a path,
// SendStop when they dropped one, and Update then PostUpdate every frame; the character manager calls
// UpdateCamera on the control in use after every character was updated; the input layer calls the
// click, key and camera operations.
//
// Files: CMoveControl.cpp (life, keys, camera), CMoveControl_send.cpp (rate limit, validated sends,
// candidates), CMoveControl_frame.cpp (new paths, the per-frame steps), CMoveControl_click.cpp (clicks,
// switching the steered character). Main thread only.

#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class CsC_AvObject;
class cType;
struct CsPathRoute;

class CMoveControl
{
public:
    // Held movement keys (keyFlags bits).
    enum eKEY : int32_t { KEY_LEFT = 1, KEY_RIGHT = 2, KEY_FORWARD = 4, KEY_BACK = 8, KEY_ANY = 15 };
    // keyFlags while a re-plan of the held keys is forced.
    static constexpr int32_t kForceReplan = -1;
    // The highest index of the candidate table.
    static constexpr int32_t kLastCandidate = 12;
    // A ground click farther than this (2D) from the steered character moves nothing in play modes 1, 3.
    static constexpr float kMaxClickDistance = 20000.0f;
    // Range kept to a clicked character.
    static constexpr float kClickRange = 200.0f;
    // The camera glides this far per frame after a switch of the steered character.
    static constexpr float kCameraGlideStep = 50.0f;
    // The camera looks at the steered character's feet raised by this share of its height.
    static constexpr float kCameraFocusRaise = 0.8f;
    // The key target is at least this far ahead.
    static constexpr float kMinKeyDistance = 400.0f;

    CMoveControl() = default;

    // --- life ---
    // Binds the control to its character: last sent point = its truncated position, intervals by play
    // mode (1, 3: send 300 ms; 2: send 200 ms; key re-plan 200 ms), nothing sent yet, no key held.
    void Init(CsC_AvObject* pOwner);
    CsC_AvObject* GetOwner() const { return m_pOwner; }

    // --- keys ---
    // Drops the held keys without re-planning.
    void ResetKeys();
    // New held keys (eKEY bits; 0 releases them): plans the steered character's walk in the keys'
    // direction. Nothing unless this is the control in use, the flags changed and CanKeyMove.
    void SetKeys(int32_t nFlags);
    // False, and the keys dropped, without an owner or own tamer, or while the own tamer's state flags
    // hold 0x4 (personal shop), 0x8 or 0x40000000.
    bool CanKeyMove();
    // Plans the held keys again; drops them instead while a message box is open.
    void ReapplyKeys();
    int32_t GetKeyFlags() const { return m_nKeyFlags; }
    const NiPoint3& GetKeyDir() const { return m_vKeyDir; }
    // True while a movement key is held (any of the four key bits).
    bool IsKeyHeld() const { return (m_nKeyFlags & KEY_ANY) != 0; }
    // Forces the held keys to be re-planned at the next PostUpdate (lastKeyTick = 0).
    void ResetKeyTick() { m_nLastKeyTick = 0; }

    // --- reporting the owner's movement ---
    // The owner (or, while the tamer rides under tamer control, the partner) planned a path.
    void OnNewPath();
    // The owner dropped its path: hides the move point (control in use, or the own tamer rides) and,
    // with a game connection, reports where the owner stands.
    void SendStop();
    // The entry position after a map load, moved to a point whose 3 x 3 cells are free.
    void SendStopAt(float fX, float fY);
    // The per-frame step of the owner: reports a new path's first points, each reached waypoint's next
    // one, or, without a path, a position change (putting the owner back on a free cell when needed).
    // pPath is the owner's current route, null when it has none.
    void Update(uint16_t nID, float fX, float fY, float fHeading, const CsPathRoute* pPath);
    // After the frame: re-plans held keys every key interval and sends a waiting move packet once the
    // send interval has passed.
    void PostUpdate();
    void GetLastSent(int32_t& nX, int32_t& nY) const;
    void SetLastSent(int32_t nX, int32_t nY);
    bool IsSendPending() const { return m_nSendPending != 0; }

    // --- camera ---
    // Keeps the camera on the owner (gliding after a switch of the steered character), re-plans held keys
    // along the camera's new axes and moves the map's view centre.
    void UpdateCamera();
    // camDir and camRight from the camera's rotation (first and third columns).
    void CopyCameraAxes();
    // The four key vectors from the camera axes, flattened and normalised; then as ReapplyKeys.
    void UpdateKeyVectors();
    // Turns the camera behind the owner at the auto-turn speed.
    void CameraTurnBehind();
    bool IsPartnerMode() const { return m_bPartnerMode != 0; }
    bool GetShownMode() const { return m_bShownMode != 0; }
    // True while the camera glides to a newly steered character.
    bool IsCameraGliding() const { return m_bPartnerMode != m_bShownMode; }

    // --- input ---
    // A click on a character of the type word.
    void OnClickObject(const cType& kType, CsC_AvObject* pObject);
    // A click on the ground at a screen point: walks the steered character there (range kept short of
    // it, nFlag 1 shows the move point).
    void OnClickGround(int32_t nScreenX, int32_t nScreenY, float fRange, int32_t nFlag, bool bKeepAction);

    // --- sending (with the rate limit) ---
    void SendMove(uint16_t nID, int32_t nX, int32_t nY, float fHeading);
    // As SendMove with the second point; the first is not sent.
    void SendMoveTwoPoint(uint16_t nID, int32_t nX1, int32_t nY1, int32_t nX2, int32_t nY2, float fHeading);
    // Sends Q when it is a free cell, else the first free candidate around P from index nIndex + 1 on,
    // P itself after index 12. False (nothing sent) when the truncated Q is the last sent point.
    bool SendMoveValidated(uint16_t nID, float fPX, float fPY, float fQX, float fQY, float fHeading, int32_t nIndex);
    // The first free pair of candidates around P and Q (in table order); without one, Q unchecked (false).
    bool SendTwoPointValidated(uint16_t nID, float fPX, float fPY, float fQX, float fQY, float fHeading);
    // The entry position: the candidate when its 3 x 3 cells are free, else the candidates around (x, y)
    // from nStart on, else the own tamer's control's last sent point (nothing without an own tamer).
    void SendStopValidated(float fX, float fY, float fCandX, float fCandY, int32_t nStart);
    // Candidate nIndex (0 to 12) around (x, y), cell size apart; kOut unchanged for another index.
    static void GetGridOffset(float fX, float fY, int32_t nIndex, NiPoint3& kOut);

private:
    friend void SetMoveControlTarget(bool bPartner);

    // Sends one validated point of SendMoveValidated's chain.
    void SendAccepted(uint16_t nID, int32_t nX, int32_t nY, float fHeading);
    // The character the keys move: the owner, or the own partner while the own tamer rides.
    CsC_AvObject* GetKeyMover() const;
    // The control whose pathChanged this frame reads (the own partner's while the tamer rides under
    // tamer control).
    CMoveControl& PathFlagHolder();
    void SendNow(uint16_t nID, int32_t nX, int32_t nY, float fHeading);

    NiPoint3 m_vKeyDir{ 0.0f, 0.0f, 0.0f };
    NiPoint3 m_vKeyVecLeft{ 0.0f, 0.0f, 0.0f };
    NiPoint3 m_vKeyVecRight{ 0.0f, 0.0f, 0.0f };
    NiPoint3 m_vKeyVecForward{ 0.0f, 0.0f, 0.0f };
    NiPoint3 m_vKeyVecBack{ 0.0f, 0.0f, 0.0f };
    int32_t m_nKeyFlags = 0;
    uint32_t m_nLastKeyTick = 0;
    uint32_t m_nKeyInterval = 0;
    NiPoint3 m_vCamDir{ 0.0f, 0.0f, 0.0f };
    NiPoint3 m_vCamRight{ 0.0f, 0.0f, 0.0f };
    uint8_t m_bPartnerMode = 0;
    uint8_t m_bShownMode = 0;
    CsC_AvObject* m_pOwner = nullptr; // not owned
    uint8_t m_bPathChanged = 0;
    int32_t m_nPathNodeCount = 0;
    int32_t m_nLastSentX = 0;
    int32_t m_nLastSentY = 0;
    uint32_t m_nLastSendTick = 0;
    uint32_t m_nSendInterval = 0;
    int32_t m_nSendPending = 0;
    uint16_t m_nPendingID = 0;
    int32_t m_nPendingX = 0;
    int32_t m_nPendingY = 0;
    float m_fPendingHeading = 0.0f;
};

// The control in use (the tamer's or the partner's); null until the map has loaded and after its
// character is deleted.
extern CMoveControl* g_pMoveControl;

// Switches the steered character (true: the partner) when the own tamer and partner exist: swaps their
// move speeds, sets their behaviours and lets the camera glide to the new one. Nothing when the chosen
// control already is the control in use.
void SetMoveControlTarget(bool bPartner);
