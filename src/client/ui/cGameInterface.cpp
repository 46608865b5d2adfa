// The window manager's creation and teardown, and its windows by key.

#include "client/ui/cGameInterface.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cHpBarMng.h"
#include "client/ui/cSprite.h"
#include "client/ui/cTalkBalloon.h"

#include "client/shell/ShellGlobals.h"

// Owns the game's windows, keyed by type and sub id, from creation to deletion. Create makes the
// one manager with its fixed windows and overlay parts, and DestroyGameIF takes it all down. A
// window stands in m_kWindows and in the fixed or the shown list; the raise queue and the focus
// pointer may refer to it too, so deletion has to go through DeleteWindow. OpenWindow reuses an
// existing window or creates one, and asks for it to be raised. The static functions accept a
// missing manager.
cGameInterface* g_pGameIF = nullptr;

namespace {

// The always-present windows made by Init, in this order.
struct sFIXED_WINDOW
{
    int nType;
    int nSubCount;   // sub ids 0 .. count - 1
    int nValue;      // the open value; -1: the sub id
    bool bShow;
    bool bFixedList; // false: the end of the shown list
};
constexpr sFIXED_WINDOW kFixedWindows[] = {
    {1, 1, 0, true, true},    {3, 1, 0, true, true},     {4, 1, 0, true, true},   {5, 1, 0, false, true},
    {6, 3, -1, true, true},   {151, 1, 0, true, false},  {152, 1, 0, true, false}, {8, 3, -1, true, true},
    {10, 2, -1, true, true},  {9, 1, 2, true, true},     {63, 1, 0, true, true},  {13, 1, 0, true, true},
    {17, 4, -1, true, true},  {82, 1, 0, true, true},
};

// Parts made by Init and by Create, in creation order.
constexpr int kInitParts[] = {UI::PART_ALARM, UI::PART_POPUP_MENU, UI::PART_BOSS_SCENE, UI::PART_GLOBAL_MESSAGE};
// (Then the manager's own overlays: the talk balloons, the HP bars and the partner help timer.)
constexpr int kCreateParts[] = {UI::PART_MONEY_SPRITES, UI::PART_BANNER_PLAYER, UI::PART_BANNER_QUEUE,
                                UI::PART_MAP_POOL};
// The order Destroy deletes the parts Create made (then the help timer, the HP bars and the balloons).
constexpr int kCreatePartsTeardown[] = {UI::PART_MAP_POOL, UI::PART_MONEY_SPRITES, UI::PART_BANNER_PLAYER,
                                        UI::PART_BANNER_QUEUE};

void CreatePart(int nPart)
{
    UI::GetInterfaceHost().CreatePart(nPart);
}

void DestroyPart(int nPart)
{
    UI::GetInterfaceHost().DestroyPart(nPart);
}

} // namespace

cGameInterface::cGameInterface()
{
    m_kEnterList = {{52, 0}, {104, 0}, {79, 0}, {108, 0}, {151, 0}};
}

// Destroy clears m_bInitDone, so running it earlier and again from here does not destroy the parts
// twice.
cGameInterface::~cGameInterface()
{
    Destroy();
}

// A second call returns the existing manager and creates nothing.
cGameInterface* cGameInterface::Create()
{
    if (g_pGameIF != nullptr)
        return g_pGameIF;
    // The global is set before Init, so code reached from there through g_pGameIF already finds
    // the manager.
    g_pGameIF = new cGameInterface;
    g_pGameIF->Init();
    for (int nPart : kCreateParts)
        CreatePart(nPart);
    CreateTalkBalloon();
    CreateHpBarMng();
    CreatePelkoHelpTimer();
    return g_pGameIF;
}

void cGameInterface::DestroyGameIF()
{
    if (g_pGameIF != nullptr) {
        cGameInterface* pManager = g_pGameIF;
        // The pointer is cleared only after the delete, so windows that close during teardown
        // still find the manager through the global.
        delete pManager;
        g_pGameIF = nullptr;
    }
    GetMessageBoxes().DeleteAllMessageBoxes();
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    kHooks.DeleteDialog(UI::DIALOG_QUANTITY);
    kHooks.DeleteDialog(UI::DIALOG_MONEY);
    kHooks.DeleteDialog(UI::DIALOG_NAMING);
    // The rich-text element pools and the markup parser live from the global initialisation to the
    // global teardown: the lobby and the next entry into the world still take elements from them.
}

// The message boxes and the three input dialogs are not in the window map, so they are asked for
// separately.
bool cGameInterface::IsModalOpen()
{
    if (HasMessageBox())
        return true;
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    return kHooks.DialogExists(UI::DIALOG_MONEY) || kHooks.DialogExists(UI::DIALOG_QUANTITY) ||
           kHooks.DialogExists(UI::DIALOG_NAMING);
}

void cGameInterface::Init()
{
    // Tells Destroy that there are parts to take down.
    m_bInitDone = true;
    m_pBrightness.reset();
    m_pBrightness = std::make_unique<cSprite>();
    m_pBrightness->InitColor(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, 0.0f, 0.0f, 0.0f, 0.0f, true);
    UpdateBrightness();
    for (int nPart : kInitParts)
        CreatePart(nPart);
    for (const sFIXED_WINDOW& kRow : kFixedWindows) {
        // A value of -1 stands for the sub id: row {6, 3, -1} opens sub ids 0, 1 and 2 with values
        // 0, 1 and 2, while {9, 1, 2} opens sub id 0 with value 2.
        for (int nSub = 0; nSub < kRow.nSubCount; ++nSub)
            AddFixedWindow(kRow.nType, nSub, kRow.nValue < 0 ? nSub : kRow.nValue, kRow.bShow, kRow.bFixedList);
    }
    RefreshKeyLabels();
}

// Opens the window without sound, then sets its visibility, so a row with bShow false still exists
// and can be found by key. A type the factory cannot make is skipped.
void cGameInterface::AddFixedWindow(int nType, int nSubID, int nValue, bool bShow, bool bFixedList)
{
    cBaseWindow* pWindow = CreateWindowByType(nType, nSubID);
    if (pWindow == nullptr)
        return;
    pWindow->Open(nValue, false);
    pWindow->SetShowWindow(bShow);
    // The key uses the type the window itself reports, because DeleteWindow later computes the key
    // the same way.
    const int nKey = MakeKey(pWindow->GetWindowType(), nSubID);
    // The window already under the key stays. The new one was opened above, so it is closed before
    // it is deleted.
    if (m_kWindows.count(nKey) != 0) {
        pWindow->CloseInternal();
        delete pWindow;
        return;
    }
    m_kWindows[nKey] = pWindow;
    pWindow->SetFixed(bFixedList);
    (bFixedList ? m_kFixedWindows : m_kShownWindows).Add(pWindow);
}

// Takes down the Init parts, then the windows, then the parts and overlays Create added. The lists
// are emptied by deleting their windows, and what is left in the map follows.
void cGameInterface::Destroy()
{
    m_pBrightness.reset();
    // Kept in a local because the flag guards two separate steps around the deletion of the
    // windows.
    const bool bWasInit = m_bInitDone;
    if (m_bInitDone) {
        for (int nPart : kInitParts)
            DestroyPart(nPart);
    }
    // DeleteWindow takes each window out of its list.
    while (m_kFixedWindows.GetSize() > 0) {
        cBaseWindow* pWindow = Fixed(0);
        // Taken out here as well, since DeleteWindow returns early for a window the map does not
        // hold; without this line the loop would then never end.
        RemoveFromList(m_kFixedWindows, pWindow);
        DeleteWindow(pWindow);
    }
    while (m_kShownWindows.GetSize() > 0) {
        cBaseWindow* pWindow = Shown(0);
        RemoveFromList(m_kShownWindows, pWindow);
        DeleteWindow(pWindow);
    }
    // Whatever is still in the map is owned too.
    while (!m_kWindows.empty())
        DeleteWindow(m_kWindows.begin()->second);
    // The queue may still hold null entries that DeleteWindow left, so it is emptied together with
    // its flags.
    m_kRaiseQueue.RemoveAll();
    m_kRaiseFlags.RemoveAll();
    m_kShownWindows.RemoveAll();
    m_kFixedWindows.RemoveAll();
    m_kDeleteList.RemoveAll();
    m_pFocusedFixed = nullptr;
    m_kHidden.clear();
    if (bWasInit) {
        for (int nPart : kCreatePartsTeardown)
            DestroyPart(nPart);
        DestroyPelkoHelpTimer();
        DestroyHpBarMng();
        DestroyTalkBalloon();
    }
    m_bInitDone = false;
}

// Looks up only and never creates; a missing window gives null.
cBaseWindow* cGameInterface::GetWindow(int nType, int nSubID) const
{
    const auto it = m_kWindows.find(MakeKey(nType, nSubID));
    return it != m_kWindows.end() ? it->second : nullptr;
}

// False both for a hidden window and for one that does not exist.
bool cGameInterface::IsShowWindow(int nType, int nSubID) const
{
    const cBaseWindow* pWindow = GetWindow(nType, nSubID);
    return pWindow != nullptr && pWindow->IsShowWindow();
}

bool cGameInterface::IsShowWindowSafe(int nType, int nSubID)
{
    return g_pGameIF != nullptr && g_pGameIF->IsShowWindow(nType, nSubID);
}

cBaseWindow* cGameInterface::OpenWindowSafe(int nType, int nSubID, int nValue, bool bSound)
{
    return g_pGameIF != nullptr ? g_pGameIF->OpenWindow(nType, nSubID, nValue, bSound) : nullptr;
}

bool cGameInterface::CloseWindowSafe(int nType, int nSubID, bool bForce)
{
    return g_pGameIF != nullptr && g_pGameIF->CloseWindow(nType, nSubID, bForce);
}

// Compares every window in the map until one accepts the name, so it costs more than a lookup by
// key.
cBaseWindow* cGameInterface::GetWindowByName(const char* pcName) const
{
    for (const auto& kEntry : m_kWindows) {
        if (kEntry.second->IsName(pcName))
            return kEntry.second;
    }
    return nullptr;
}

// Refusals come first and return null. An existing window is reused, otherwise one is created and
// registered. Callers must expect null even for a valid type.
cBaseWindow* cGameInterface::OpenWindow(int nType, int nSubID, int nValue, bool bSound)
{
    // Another sub id would collide with the key of the next type.
    if (nSubID < 0 || nSubID > MAX_SUB_ID)
        return nullptr;
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    switch (nType) {
    case WT_TALK: {
        int nPayload = 0;
        // The event goes out before the check, so its handlers run even when an open NPC window
        // then refuses the talk.
        FireGameEvent(EVENT_TALK_REQUESTED, &nPayload);
        if (IsOpenNpcWindow(false))
            return nullptr;
        break;
    }
    case WT_STORE: case WT_PERSON_STORE: case WT_OVREL_SELL: case WT_OVREL_SCAN: case WT_ELEMENT_CHECK:
    case WT_ELEMENT_ATTACH: case WT_WAREHOUSE: case WT_TRADE: case WT_NOT_MADE_124: case WT_ITEM_PRODUCTION:
        // These windows do not open while the bags are being sorted; the player gets a message
        // instead.
        if (kHooks.IsSortRunning()) {
            PrintMessageByCode(MSG_SORT_RUNNING);
            return nullptr;
        }
        break;
    case WT_MAIN_OPTION:
        // One visible option page is enough to keep the main option from opening.
        for (int nPage : {WT_OPTION_MACRO, WT_OPTION_SOUND, WT_OPTION_GRAPHIC, WT_OPTION_INTERFACE,
                          WT_OPTION_USERGRADE}) {
            if (IsShowWindow(nPage))
                return nullptr;
        }
        break;
    default:
        break;
    }

    if (cBaseWindow* pWindow = GetWindow(nType, nSubID)) {
        // A window already shown is not opened again, so a new nValue has no effect on it; it is
        // only raised.
        if (!pWindow->IsShowWindow())
            pWindow->Open(nValue, bSound);
        RequestRaise(pWindow, true);
        return pWindow;
    }
    cBaseWindow* pWindow = CreateWindowByType(nType, nSubID);
    if (pWindow == nullptr)
        return nullptr;
    const int nKey = MakeKey(pWindow->GetWindowType(), nSubID);
    if (m_kWindows.count(nKey) != 0) {
        // A class answering another type's id: never let it replace (and leak) that window.
        delete pWindow;
        return nullptr;
    }
    // Registered and listed before Open runs, so code called from Open can find the window by its
    // key.
    m_kWindows[nKey] = pWindow;
    pWindow->SetFixed(false);
    m_kShownWindows.Add(pWindow);
    RequestRaise(pWindow, true);
    pWindow->Open(nValue, bSound);
    return pWindow;
}

// False when there is nothing visible to close; otherwise the window's own Close decides the
// result.
bool cGameInterface::CloseWindow(int nType, int nSubID, bool bForce)
{
    cBaseWindow* pWindow = GetWindow(nType, nSubID);
    if (pWindow == nullptr || !pWindow->IsShowWindow())
        return false;
    // Enables the window before the close is tried, for callers that must close a disabled one.
    if (bForce)
        pWindow->SetEnableWindow(true);
    return pWindow->Close(true);
}

// The only way out of the map: it unlinks the window everywhere, then closes and deletes it. The
// window's type and sub id must still give the key it was stored under, or nothing is deleted.
void cGameInterface::DeleteWindow(cBaseWindow* pWindow)
{
    if (pWindow == nullptr)
        return;
    const auto it = m_kWindows.find(MakeKey(pWindow->GetWindowType(), pWindow->GetSubID()));
    // A different window under the same key is left alone.
    if (it == m_kWindows.end() || it->second != pWindow)
        return;
    m_kWindows.erase(it);
    // A deleted window leaves no pointer behind: the draw lists and the raise queue are walked later.
    RemoveFromList(m_kShownWindows, pWindow);
    RemoveFromList(m_kFixedWindows, pWindow);
    for (int q = 0; q < m_kRaiseQueue.GetSize(); ++q) {
        // Set to null instead of removed, since m_kRaiseFlags is matched by index and would shift
        // against the queue.
        if (m_kRaiseQueue[q] == pWindow)
            m_kRaiseQueue[q] = nullptr;
    }
    if (m_pFocusedFixed == pWindow)
        m_pFocusedFixed = nullptr;
    // Called after the unlinking, so code that runs during the close no longer finds this window
    // in the map.
    pWindow->CloseInternal();
    delete pWindow;
}

// Only notes the wish; the order of the shown list does not change here.
void cGameInterface::RequestRaise(cBaseWindow* pWindow, bool bFocus)
{
    if (pWindow == nullptr)
        return;
    if (m_kRaiseQueue.Add(pWindow) && !m_kRaiseFlags.Add(bFocus ? 1 : 0))
        m_kRaiseQueue.Add(nullptr);  // never happens in practice; keeps the two arrays aligned
}

// Index 0 of the shown list is the top. Add puts a new window at the end, which is why OpenWindow
// also requests a raise. Null counts as top.
bool cGameInterface::IsTopWindow(const cBaseWindow* pWindow) const
{
    return pWindow == nullptr || (m_kShownWindows.GetSize() > 0 && Shown(0) == pWindow);
}

// Like the other cursor functions below, reads g_pGameIF on each call, so the cursor can keep
// calling while no manager exists; the answer is then false.
bool cGameInterface::CursorIconPress(int x, int y, int nKind, int nId, int nCount)
{
    return g_pGameIF != nullptr && g_pGameIF->OnIconPress(x, y, nKind, nId, nCount);
}

bool cGameInterface::CursorIconDrop(int x, int y, int nKind, int nId, int nCount)
{
    return g_pGameIF != nullptr && g_pGameIF->OnIconDrop(x, y, nKind, nId, nCount);
}

void cGameInterface::CursorPress(int x, int y)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->OnLButtonDown(x, y);
}

void cGameInterface::CursorRelease(int x, int y)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->OnLButtonUp(x, y);
}

void cGameInterface::CursorSecondaryRelease(int x, int y)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->OnRButtonUp(x, y);
}

// Tries each possible sub id, MAX_SUB_ID included, and stops at the first one shown.
bool cGameInterface::IsAnyWindowShown(int nType)
{
    if (g_pGameIF == nullptr)
        return false;
    for (int nSub = 0; nSub <= MAX_SUB_ID; ++nSub) {
        if (g_pGameIF->IsShowWindow(nType, nSub))
            return true;
    }
    return false;
}
