#pragma once
// The window manager: the one object that owns every in-game window (g_pGameIF, from the hand-over to
// the world until the in-game flow ends). It makes windows by type id through the window factory, keys
// them by type x 100 + sub id, keeps the windows opened during play in a z-ordered list (index 0 = top)
// and the always-present windows in a list of their own, decides each frame which window the mouse
// belongs to, raises and focuses windows, deletes closed windows, draws everything in a fixed order and
// dispatches Esc, Enter, hot keys, held-icon presses and drops and system events to the windows.
//
// The screen-wide objects it owns (alarm icons, pop-up menu, banner scene, global message, ...) and
// what it asks of the game come through UI::IInterfaceHost. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/EventWindowState.h"
#include "client/ui/UITypes.h"
#include "client/ui/cPtrArray.h"
#include "client/ui/cSprite.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class cBaseWindow;

class cGameInterface
{
public:
    // Answers of Update.
    enum eMOUSE_RESULT : int { MOUSE_USED = 0, MOUSE_FREE = 1, MOUSE_HELD = 2, MOUSE_FREE_CARD_SCENE = 3 };
    static constexpr int MAX_SUB_ID = 99;  // keys are type x 100 + sub id
    static constexpr int MSG_SORT_RUNNING = 30490;
    static constexpr int MSG_PELKO_STORAGE_WAIT = 30050;
    static constexpr int EVENT_TALK_REQUESTED = 226;
    static constexpr int EVENT_STORAGE_GIVE_UP = 374;
    static constexpr int EVENT_EVOLUTION_STORE_GIVE_UP = 410;
    static constexpr int PENDING_REWARD = 13;
    static constexpr int FLOW_ENCHANT_CARD = 10;

    // --- creation and teardown ---
    // Makes the manager (g_pGameIF), runs Init, then creates the screen-wide objects of other libraries.
    static cGameInterface* Create();
    // Deletes the manager, the open message boxes (without their actions) and the three dialogs.
    static void DestroyGameIF();
    // True while a message box is open or the money, quantity or naming dialog exists.
    static bool IsModalOpen();

    cGameInterface();
    ~cGameInterface();
    cGameInterface(const cGameInterface&) = delete;
    cGameInterface& operator=(const cGameInterface&) = delete;

    void Init();
    void Destroy();

    // --- windows by key ---
    cBaseWindow* GetWindow(int nType, int nSubID = 0) const;
    bool IsShowWindow(int nType, int nSubID = 0) const;
    static bool IsShowWindowSafe(int nType, int nSubID = 0);  // false without a manager
    // The one way to find another window: the window of T's type (T::kWindowType) and the sub id, as T;
    // null without a manager, when it is absent or of another class, and for the Shown form also while it
    // is hidden. The forms with a type serve a class that stands for several types.
    template <class T> static T* GetShownWindowSafe(int nSubID = 0) requires requires { T::kWindowType; };
    template <class T> static T* GetShownWindowSafe(int nType, int nSubID);
    template <class T> static T* GetWindowSafe(int nSubID = 0) requires requires { T::kWindowType; };
    template <class T> static T* GetWindowSafe(int nType, int nSubID);
    cBaseWindow* GetWindowByName(const char* pcName) const;
    // Null for a refused type, an unknown one and a sub id outside 0-99.
    cBaseWindow* OpenWindow(int nType, int nSubID = 0, int nValue = 0, bool bSound = true);
    bool CloseWindow(int nType, int nSubID = 0, bool bForce = false);
    // Open and close for code that may run without a manager (models, handlers): nothing then.
    static cBaseWindow* OpenWindowSafe(int nType, int nSubID = 0, int nValue = 0, bool bSound = true);
    static bool CloseWindowSafe(int nType, int nSubID = 0, bool bForce = false);
    // Takes the window out of the map and deletes it (the manager owns every window it made).
    void DeleteWindow(cBaseWindow* pWindow);
    void RequestRaise(cBaseWindow* pWindow, bool bFocus);
    bool IsTopWindow(const cBaseWindow* pWindow) const;

    // --- per frame ---
    int Update(float* pfElapsed);
    void Render();
    void ProcessFocus();
    void DeleteClosedWindows();

    // --- keys and mouse events ---
    bool OnEscape();
    bool OnEnter();
    bool OnHotKey(int nKeyEvent);
    bool OnIconPress(int x, int y, int nKind, int nId, int nCount);
    bool OnIconDrop(int x, int y, int nKind, int nId, int nCount);
    bool OnLButtonUp(int x, int y);
    bool OnRButtonUp(int x, int y);

    // --- the mouse cursor's calls (g_pGameIF's; false or nothing without a manager) ---
    static bool CursorIconPress(int x, int y, int nKind, int nId, int nCount);
    static bool CursorIconDrop(int x, int y, int nKind, int nId, int nCount);
    static void CursorPress(int x, int y);
    static void CursorRelease(int x, int y);
    static void CursorSecondaryRelease(int x, int y);
    // Whether a window of the type is shown, under any sub id.
    static bool IsAnyWindowShown(int nType);
    bool OnLButtonDown(int x, int y);

    // --- broadcasts ---
    void OnDieAll();
    void UnlockAllWindows();
    void OnFlowChangeAll();
    void ResetDeviceAll();
    void RefreshKeyLabels();

    // --- hiding ---
    void HideAllWindows();
    void RestoreHiddenWindows();

    // --- queries ---
    bool IsOpenNpcWindow(bool bWithTalk) const;
    bool IsEnterWindowActive() const;
    bool IsRewardPending() const;
    void UpdateBrightness();

    // The state of the capsule machine, team match and card vote events (see EventWindowState.h).
    sEVENT_WINDOW_STATE& GetEventState() { return m_kEventState; }

    bool IsInterfaceShown() const { return m_bShowInterface; }
    void SetInterfaceShown(bool bShow) { m_bShowInterface = bShow; }
    cBaseWindow* GetFocusedFixedWindow() const { return m_pFocusedFixed; }
    const cPtrArray& GetShownWindows() const { return m_kShownWindows; }
    const cPtrArray& GetFixedWindows() const { return m_kFixedWindows; }
    cSprite* GetBrightnessOverlay() const { return m_pBrightness.get(); }

    static int MakeKey(int nType, int nSubID) { return nType * 100 + nSubID; }

private:
    // The shared step of the button hooks.
    bool DispatchButton(int nButton, int x, int y, bool (cBaseWindow::*pfnHandler)(CsPoint));
    // The shared step of the held-icon hooks; false when no window lies under the point.
    bool DispatchIcon(int x, int y, bool bDrop, int nKind, int nId, int nCount, bool& bAnswer);
    // Steps 4 and 5 of Update (with the Update calls or without).
    void CollectClosedWindows(float* pfElapsed);
    void DeleteCollectedWindows();
    int RouteMouse();
    int MousePass(cBaseWindow* pWindow);
    // A window group's routing (every member asked); nullptr-terminated lists come from the callers.
    int RouteGroup(const std::vector<cBaseWindow*>& kMembers);
    void AddFixedWindow(int nType, int nSubID, int nValue, bool bShow, bool bFixedList);
    void RemoveFromList(cPtrArray& kList, cBaseWindow* pWindow);
    template <class F> void ForEachWindow(F fn, bool bShownOnly);
    cBaseWindow* Shown(int i) const { return m_kShownWindows.GetAt<cBaseWindow>(i); }
    cBaseWindow* Fixed(int i) const { return m_kFixedWindows.GetAt<cBaseWindow>(i); }

    bool m_bShowInterface = true;
    bool m_bInitDone = false;  // Init ran: Destroy deletes the parts it and Create made
    std::unique_ptr<cSprite> m_pBrightness;
    cPtrArray m_kRaiseQueue{cPtrArray::GROW_DOUBLE};
    cByteArray m_kRaiseFlags{cByteArray::GROW_DOUBLE};
    std::map<int, cBaseWindow*> m_kWindows;
    cPtrArray m_kShownWindows{cPtrArray::GROW_DOUBLE};
    cPtrArray m_kFixedWindows{cPtrArray::GROW_DOUBLE};
    cPtrArray m_kDeleteList{cPtrArray::GROW_DOUBLE};
    std::vector<std::pair<int, int>> m_kEnterList;
    cBaseWindow* m_pFocusedFixed = nullptr;
    std::map<int, bool> m_kHidden;
    sEVENT_WINDOW_STATE m_kEventState;
};

extern cGameInterface* g_pGameIF;

template <class T> T* cGameInterface::GetWindowSafe(int nType, int nSubID)
{
    return g_pGameIF != nullptr ? dynamic_cast<T*>(g_pGameIF->GetWindow(nType, nSubID)) : nullptr;
}

template <class T> T* cGameInterface::GetWindowSafe(int nSubID) requires requires { T::kWindowType; }
{
    return GetWindowSafe<T>(T::kWindowType, nSubID);
}

template <class T> T* cGameInterface::GetShownWindowSafe(int nType, int nSubID)
{
    T* pWindow = GetWindowSafe<T>(nType, nSubID);
    return pWindow != nullptr && pWindow->IsShowWindow() ? pWindow : nullptr;
}

template <class T> T* cGameInterface::GetShownWindowSafe(int nSubID) requires requires { T::kWindowType; }
{
    return GetShownWindowSafe<T>(T::kWindowType, nSubID);
}
