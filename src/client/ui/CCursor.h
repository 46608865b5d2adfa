#pragma once
// The program's one mouse object (g_pCursor). It turns the game window's mouse messages into one button
// state per frame that every control and window polls, keeps the cursor point in client pixels, shows
// one of six cursor shapes chosen from the object under the mouse, and carries an icon (an item, skill
// or partner picture) that the player drags between windows, drawing it at the mouse point while the
// system cursor is hidden.
//
// Frame rhythm: the flows hand every window message to OnMessage first, the controls poll the state in
// their update, EndFrame runs last in the update (a down becomes held, everything else but a held
// button becomes 0) and RenderIcon last in the render.
//
// Primary and secondary button follow the settings' handedness byte (g_pResist): non-zero, the left
// button is primary; zero, the right one. Without settings the left button is primary.
//
// What the cursor needs of higher layers comes through UI::ICursorHost (ICursorHost.h).
// Files: CCursor.cpp (messages and states), CCursor_shape.cpp (shapes), CCursor_icon.cpp (held icons).

#include "base/CSingleton.h"
#include "client/network/port/WindowTypes.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/UITypes.h"
#include "client/ui/sSLOT_RECT.h"

#include <array>
#include <cstdint>
#include <memory>

struct HICON__;
struct HINSTANCE__;

class CCursor : public CSingleton<CCursor>
{
public:
    // Button states (what controls compare against).
    enum eBUTTON_STATE : int {
        NONE = 0,
        PRIMARY_DOWN = 1,
        PRIMARY_UP = 2,
        PRIMARY_HELD = 3,
        SECONDARY_DOWN = 4,
        SECONDARY_UP = 5,
        SECONDARY_HELD = 6,
        MIDDLE_DOWN = 7,
        MIDDLE_HELD = 8,  // set only by callers
        MIDDLE_UP = 9,
        OUTSIDE = 10,     // CheckClickBox's answer outside the box; never stored
    };
    // Cursor shapes.
    enum eSHAPE : int {
        SHAPE_DEFAULT = 0,
        SHAPE_HAND = 1,     // a dropped item
        SHAPE_OVREL = 2,    // an egg-trade NPC
        SHAPE_STORE = 3,    // a shop
        SHAPE_TALK = 4,     // any other NPC
        SHAPE_ATTACK = 5,   // a monster
        SHAPE_COUNT = 6,
        SHAPE_HIDDEN = 7,   // the system cursor is hidden
    };
    // Kinds of held icons (where the icon came from).
    enum eICON_KIND : int {
        ICON_NONE = 0,
        ICON_INVENTORY = 1,
        ICON_WAREHOUSE = 2,
        ICON_SHARED_WAREHOUSE = 3,
        ICON_EQUIPMENT = 4,
        ICON_DEVICE = 5,
        ICON_TAMER_SKILL = 6,
        ICON_PARTNER_SKILL = 7,
        ICON_QUICK_SLOT = 8,
        ICON_CENTER_BAR = 9,
        ICON_PARTNER = 10,
    };
    // Window types the cursor asks about.
    // Messages.
    static constexpr int MESSAGE_DROP_ITEM = 11011;
    static constexpr int TALK_DROP_ITEM = 11011;

    CCursor();
    virtual ~CCursor();  // deletes the warehouse view; the singleton base clears g_pCursor

    // Loads the six shapes, sets shape 0 (when shown and different), makes a new warehouse view and
    // clears held kind, pressed-outside flag and held slot.
    void Init(HINSTANCE__* hInstance);
    // Index above 5 (or below 0): ignored. Tries base + ".Cur", base + ".Ani", then the program's cursor
    // resource; stores what the last attempt gave (no cursor when all fail; no message).
    void LoadCursorShape(int nIndex, const wchar_t* pcBaseName, int nResource, HINSTANCE__* hInstance);

    // Every window message of the game window.
    void OnMessage(uint32_t uMessage, uintptr_t wParam, intptr_t lParam);
    void EndFrame();

    // --- button state ---
    int GetButtonState() const { return m_nButtonState; }
    // States 1, 3, 4 and 6 are stored unchanged; any other ends a camera drag (showing the system
    // cursor) and is stored, or 0 is stored when a drag was running.
    void SetButtonState(int nState);
    // The state when x <= point.x <= x + width and y <= point.y <= y + height, else OUTSIDE.
    int CheckClickBox(int x, int y, int nWidth, int nHeight) const;
    // The state when the rectangle holds the point (right and bottom edges outside), else OUTSIDE.
    int CheckClickBox(const CsRect& kRect) const;
    CsPoint GetPos() const { return m_ptPos; }
    void SetPos(const CsPoint& kPoint) { m_ptPos = kPoint; }  // until the next message re-reads it
    int GetWheel() const { return m_nWheel; }
    void ClearWheel() { m_nWheel = 0; }
    // Whether the left button is the primary one now.
    static bool IsLeftPrimary();

    // --- shapes ---
    void SetShape(int nIndex);
    // The shape for the object the pick code found under the mouse (null: default).
    void SetShapeByTarget(const void* pObject);
    void HideSystemCursor();
    void ShowSystemCursor();
    int GetShape() const { return m_nShape; }
    bool IsSystemCursorShown() const { return m_bShowSystemCursor; }
    HICON__* GetShapeHandle(int nIndex) const;

    // --- held icons ---
    void SetIcon(int nKind, int nId, int nCount, sSLOT_RECT* pSlot);
    void SetIconSubInfo(int nSubOwner, int nSubKind, int nSubId);
    void ReleaseIcon();
    void ReleaseIconAndResetShape();
    // False when nothing is held; else releases the icon unless a message box is open, and true.
    bool CancelIconBySecondary();
    void RenderIcon();
    // The world-drop rule; true when the release is used up.
    bool DropOutsideWindows();
    void DiscardHeldItem();
    bool IsHeldInventoryItem(uint32_t uItemId) const;
    void MarkPressOutside() { m_bPressOutside = true; }

    int GetIconKind() const { return m_nIconKind; }
    int GetIconId() const { return m_nIconId; }
    int GetIconCount() const { return m_nIconCount; }
    sSLOT_RECT* GetIconSlot() const { return m_pIconSlot; }
    bool IsPressOutside() const { return m_bPressOutside; }
    int GetSubOwner() const { return m_nSubOwner; }
    int GetSubKind() const { return m_nSubKind; }
    int GetSubId() const { return m_nSubId; }
    const UI::ICursorWarehouse* GetWarehouse() const { return m_pWarehouse.get(); }

private:
    void OnPrimaryDown();
    void OnPrimaryUp(bool bLeftPrimary);
    void OnSecondaryDown();
    void OnSecondaryUp();
    // Reads and clears the game input's camera-drag flag, showing the system cursor when it was set.
    bool EndCameraDrag();
    void ApplyShapeHandle();  // the current shape as class cursor and current cursor
    // The slot record a held item of kind 1-5 came from; null when that slot is empty.
    const cItemData* GetSourceItem() const;

    int m_nButtonState = NONE;
    CsPoint m_ptPos;
    int m_nWheel = 0;
    int m_nIconKind = ICON_NONE;
    int m_nIconId = 0;
    int m_nIconCount = 0;
    sSLOT_RECT* m_pIconSlot = nullptr;  // not owned
    bool m_bPressOutside = false;
    int m_nSubOwner = 0;
    int m_nSubKind = 0;
    int m_nSubId = 0;
    int m_nShape = SHAPE_HIDDEN;
    std::array<HICON__*, SHAPE_COUNT> m_ahShape{};  // shared system cursors or loaded ones (not destroyed)
    bool m_bShowSystemCursor = true;
    std::unique_ptr<UI::ICursorWarehouse> m_pWarehouse;
};

inline CCursor*& g_pCursor = CSingleton<CCursor>::Slot();
