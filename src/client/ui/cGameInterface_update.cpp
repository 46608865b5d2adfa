// The window manager's frame step: system checks, window updates, deletion of closed windows and the
// routing of the mouse.

#include "client/ui/cGameInterface.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cTalkBalloon.h"

namespace {

int GameMode()
{
    return UI::GetInterfaceHost().GetGameMode();
}

int BagCount()
{
    return UI::GetInterfaceHost().GetBagCount();
}

void UpdatePart(int nPart, float fElapsed)
{
    UI::GetInterfaceHost().UpdatePart(nPart, fElapsed);
}

} // namespace

// Runs in a fixed order: forced closes, window updates, deletion, and the mouse last. The early
// returns below therefore skip only the routing; the windows have already had their update. The
// result is one of the MOUSE_ values.
int cGameInterface::Update(float* pfElapsed)
{
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;

    // These two windows are not closed here; a give-up event is fired for each. The tests are
    // independent, so both events can go out in one frame.
    if (kHooks.IsSkillPending()) {
        if (IsShowWindow(WT_PELKO_ARCHIVE)) {
            CloseMessageBoxByCode(MSG_PELKO_STORAGE_WAIT, false);
            int nPayload = 0;
            FireGameEvent(EVENT_STORAGE_GIVE_UP, &nPayload);
        }
        if (IsShowWindow(WT_EXTRA_EVOLUTION))
            FireGameEvent(EVENT_EVOLUTION_STORE_GIVE_UP, nullptr);
    }
    if (kHooks.IsPartnerInBattle()) {
        if (cBaseWindow* pTeleport = GetWindow(WT_JUMP_BUSTER))
            pTeleport->Close(false);
    }
    PelkoHelpTick();
    if (g_pTalkBalloon != nullptr)
        g_pTalkBalloon->Update();
    UpdatePart(UI::PART_BANNER_QUEUE, fElapsed);
    UpdatePart(UI::PART_BANNER_PLAYER, fElapsed);

    // The windows take a pointer they may write through, so they share this copy. The two parts
    // updated after them still get the original time.
    float fFrame = fElapsed;
    CollectClosedWindows(&fFrame);
    ProcessFocus();
    DeleteCollectedWindows();

    UpdatePart(UI::PART_BOSS_SCENE, fElapsed);
    UpdatePart(UI::PART_GLOBAL_MESSAGE, fElapsed);

    if (IMessageBoxes& kBoxes = GetMessageBoxes(); kBoxes.GetMessageBoxCount() > 0) {
        kBoxes.UpdateMessageBox(fElapsed);
        return MOUSE_USED;
    }
    // Modes 1 and 2 keep the mouse without asking a window. Mode 0 lets it go while the interface
    // is hidden, and mode 3 keeps it once the card scene state is above 1; with state 1 the
    // routing still runs.
    const int nMode = GameMode();
    if (nMode == 1 || nMode == 2)
        return MOUSE_USED;
    if (nMode == 0 && !m_bShowInterface)
        return MOUSE_FREE;
    if (nMode == 3 && kHooks.GetCardSceneState() > 1)
        return MOUSE_USED;
    if (g_pGameInput != nullptr && g_pGameInput->IsRotating())
        return MOUSE_HELD;
    return RouteMouse();
}

// The same three steps as in Update, but the null time makes the collecting pass skip the window
// updates. ProcessFocus runs while the collected windows have not yet been passed to DeleteWindow.
void cGameInterface::DeleteClosedWindows()
{
    CollectClosedWindows(nullptr);
    ProcessFocus();
    DeleteCollectedWindows();
}

// Only collects. The loops index live lists, and taking an entry out midway would shift the next
// one into its place and skip it.
void cGameInterface::CollectClosedWindows(float* pfElapsed)
{
    for (int i = 0; i < m_kFixedWindows.GetSize(); ++i) {
        cBaseWindow* pWindow = Fixed(i);
        if (!pWindow->IsShowWindow())
            continue;
        if (pfElapsed != nullptr)
            pWindow->Update(pfElapsed);
        // Tested after the update, so a window that stops being created during its own update is
        // collected in the same pass.
        if (!pWindow->IsCreated())
            m_kDeleteList.Add(pWindow);
    }
    // Hidden windows miss only the update here and can still be collected, whereas a hidden fixed
    // window is passed over completely.
    for (int i = 0; i < m_kShownWindows.GetSize(); ++i) {
        cBaseWindow* pWindow = Shown(i);
        if (pfElapsed != nullptr && pWindow->IsShowWindow())
            pWindow->Update(pfElapsed);
        if (!pWindow->IsCreated())
            m_kDeleteList.Add(pWindow);
    }
}

void cGameInterface::DeleteCollectedWindows()
{
    for (int i = 0; i < m_kDeleteList.GetSize(); ++i) {
        DeleteWindow(m_kDeleteList.GetAt<cBaseWindow>(i));
    }
    m_kDeleteList.RemoveAll();
}

// Takes out the first match and stops, because the indices behind it have shifted. The window
// itself is not deleted, and an absent one changes nothing.
void cGameInterface::RemoveFromList(cPtrArray& kList, cBaseWindow* pWindow)
{
    for (int i = 0; i < kList.GetSize(); ++i) {
        if (kList[i] == pWindow) {
            kList.RemoveAt(i);
            return;
        }
    }
}

// A disabled window still gets a mouse pass, through its own method. The callers read answers 1
// and 2 as used, and 2 also as a wish to be raised.
int cGameInterface::MousePass(cBaseWindow* pWindow)
{
    return pWindow->IsEnableWindow() ? pWindow->Update_ForMouse() : pWindow->Update_ForMouse_Disable();
}

// Asks each member even after one has used the mouse. The answers 0, 2, 1 give MOUSE_USED and
// raise the second window. With no taker the result is MOUSE_HELD, so a group does not report the
// mouse as free.
int cGameInterface::RouteGroup(const std::vector<cBaseWindow*>& kMembers)
{
    int nResult = MOUSE_HELD;
    for (cBaseWindow* pWindow : kMembers) {
        const int nAnswer = MousePass(pWindow);
        if (nAnswer == 1 || nAnswer == 2)
            nResult = MOUSE_USED;
        if (nAnswer == 2)
            RequestRaise(pWindow, true);
    }
    return nResult;
}

// The first special window found decides: the minigame alone, then the gotcha group, then the
// trade and event group. Other windows are asked only when none of these exists.
int cGameInterface::RouteMouse()
{
    if (cBaseWindow* pGame = GetWindow(WT_MINIGAME)) {
        const int nAnswer = MousePass(pGame);
        if (nAnswer == 2)
            RequestRaise(pGame, true);
        return nAnswer == 1 || nAnswer == 2 ? MOUSE_USED : MOUSE_HELD;
    }

    const int nBags = BagCount();
    const auto AddShownBags = [&](std::vector<cBaseWindow*>& kMembers) {
        for (int nBag = 0; nBag < nBags && nBag <= MAX_SUB_ID; ++nBag) {
            cBaseWindow* pBag = GetWindow(WT_INVENTORY, nBag);
            if (pBag != nullptr && pBag->IsShowWindow())
                kMembers.push_back(pBag);
        }
    };
    // Unlike the bags, these windows are added without a visibility test.
    const auto AddIfExists = [&](std::vector<cBaseWindow*>& kMembers, int nType) {
        if (cBaseWindow* pWindow = GetWindow(nType))
            kMembers.push_back(pWindow);
    };

    if (cBaseWindow* pGotcha = GetWindow(WT_GOTCHA)) {
        std::vector<cBaseWindow*> kMembers{pGotcha};
        AddShownBags(kMembers);
        AddIfExists(kMembers, WT_CHAT_OPTION);
        return RouteGroup(kMembers);
    }
    if (GetWindow(WT_TRADE) != nullptr || GetWindow(WT_PERSON_STORE) != nullptr ||
        GetWindow(WT_CARD_EVENT) != nullptr || GetWindow(WT_SUNEUNG_EVENT) != nullptr) {
        std::vector<cBaseWindow*> kMembers;
        AddIfExists(kMembers, WT_CHAT_OPTION);
        AddShownBags(kMembers);
        for (int nType : {WT_TRADE, WT_PERSON_STORE, WT_MAIL_BUTTON, WT_MAIL, WT_CARD_EVENT, WT_SUNEUNG_EVENT})
            AddIfExists(kMembers, nType);
        return RouteGroup(kMembers);
    }

    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    if (kHooks.PopUpMenuMouse())
        return MOUSE_USED;
    // True ends the walk, so here a single window takes the mouse. Shown windows come first, and a
    // fixed one is asked only if none of them used it.
    const auto Offer = [&](cBaseWindow* pWindow) {
        if (!pWindow->IsShowWindow())
            return false;
        const int nAnswer = MousePass(pWindow);
        if (nAnswer == 2)
            RequestRaise(pWindow, true);
        return nAnswer == 1 || nAnswer == 2;
    };
    for (int i = 0; i < m_kShownWindows.GetSize(); ++i) {
        if (Offer(Shown(i)))
            return MOUSE_USED;
    }
    for (int i = 0; i < m_kFixedWindows.GetSize(); ++i) {
        if (Offer(Fixed(i)))
            return MOUSE_USED;
    }
    return GameMode() == 3 ? MOUSE_FREE_CARD_SCENE : MOUSE_FREE;
}
