// Broadcasts to every window, hiding and restoring, and the manager's queries.

#include "client/ui/cGameInterface.h"

#include "client/ui/IInterfaceHost.h"
#include "client/ui/cBaseWindow.h"

// Runs fn over the fixed windows first, then the opened ones from top to bottom. The shown test is
// made just before each call, so a window that an earlier call hid is skipped. fn must not take
// windows out of the lists: the next one would slide into the current index and be missed.
template <class F> void cGameInterface::ForEachWindow(F fn, bool bShownOnly)
{
    for (int i = 0; i < m_kFixedWindows.GetSize(); ++i) {
        if (!bShownOnly || Fixed(i)->IsShowWindow())
            fn(Fixed(i));
    }
    for (int i = 0; i < m_kShownWindows.GetSize(); ++i) {
        if (!bShownOnly || Shown(i)->IsShowWindow())
            fn(Shown(i));
    }
}

void cGameInterface::OnDieAll()
{
    ForEachWindow([](cBaseWindow* p) { p->OnDie(); }, true);
}

void cGameInterface::UnlockAllWindows()
{
    ForEachWindow([](cBaseWindow* p) { p->OnUnlockAll(); }, true);
}

void cGameInterface::OnFlowChangeAll()
{
    ForEachWindow([](cBaseWindow* p) { p->OnFlowChange(); }, true);
}

void cGameInterface::ResetDeviceAll()
{
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    const auto Dialog = [&](int nDialog) {
        kHooks.ResetDeviceDialog(nDialog);
    };
    const auto Part = [&](int nPart) {
        kHooks.ResetDevicePart(nPart);
    };
    Dialog(UI::DIALOG_QUANTITY);
    Dialog(UI::DIALOG_NAMING);
    Part(UI::PART_ALARM);
    Part(UI::PART_POPUP_MENU);
    Dialog(UI::DIALOG_MONEY);
    kHooks.ResetDeviceHatchReveal();
    Part(UI::PART_BOSS_SCENE);
    // These two lists hold only windows, which is why the dialogs and parts above are named one by
    // one. Passing false includes hidden windows, as they can be shown again later without another
    // reset.
    ForEachWindow([](cBaseWindow* p) { p->ResetDevice(); }, false);
}

void cGameInterface::RefreshKeyLabels()
{
    for (int i = 0; i < m_kFixedWindows.GetSize(); ++i) {
        if (Fixed(i)->IsShowWindow())
            Fixed(i)->RefreshKeyLabels();
    }
}

// Records the state of every window in the map by key, hidden ones included. Call it once per
// restore: a second call would record everything as hidden and lose the first record.
void cGameInterface::HideAllWindows()
{
    m_kHidden.clear();
    for (const auto& kEntry : m_kWindows) {
        const bool bShown = kEntry.second->IsShowWindow();
        m_kHidden[kEntry.first] = bShown;
        if (bShown)
            kEntry.second->SetShowWindow(false);
    }
}

void cGameInterface::RestoreHiddenWindows()
{
    for (const auto& kEntry : m_kHidden) {
        const auto it = m_kWindows.find(kEntry.first);
        // Looked up by key because a window may have been deleted since the hiding; its entry is
        // then passed over.
        if (it != m_kWindows.end())
            it->second->SetShowWindow(kEntry.second);
    }
    m_kHidden.clear();
}

bool cGameInterface::IsOpenNpcWindow(bool bWithTalk) const
{
    for (int nType : {WT_STORE, WT_OVREL_SCAN, WT_OVREL_SELL, WT_MAKE_TACTICS, WT_ELEMENT_CHECK, WT_ELEMENT_ATTACH,
                      WT_WAREHOUSE, WT_TRADE, WT_PELKO_ARCHIVE, WT_SKILL_FORSTER, WT_PERSON_STORE, WT_NOT_MADE_124,
                      WT_ITEM_PRODUCTION}) {
        if (IsShowWindow(nType))
            return true;
    }
    if (bWithTalk) {
        for (int nType : {WT_TALK, WT_QUEST_REV, WT_QUEST_COMP}) {
            if (IsShowWindow(nType))
                return true;
        }
    }
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    const int nMode = kHooks.GetGameMode();
    // Game modes 1 to 3 count as an open NPC window even when none of the listed windows is shown.
    if (nMode >= 1 && nMode <= 3)
        return true;
    for (int nType : {WT_CARD_EVENT, WT_GOTCHA, WT_VANTOR_MATCHING, WT_ACCESSORY, WT_SUNEUNG_EVENT, WT_NOT_MADE_137}) {
        if (IsShowWindow(nType))
            return true;
    }
    return false;
}

// More than a query: it sends the Enter key to the shown windows of the enter list, in list order,
// until one uses it.
bool cGameInterface::IsEnterWindowActive() const
{
    for (const auto& kKey : m_kEnterList) {
        cBaseWindow* pWindow = GetWindow(kKey.first, kKey.second);
        if (pWindow != nullptr && pWindow->IsShowWindow() && pWindow->OnEnterKey())
            return true;
    }
    return false;
}

bool cGameInterface::IsRewardPending() const
{
    return UI::GetInterfaceHost().IsPending(PENDING_REWARD);
}
