// cGameInput: the hot-key, special-key and movement steps of the key handler.
#include "client/ui/cGameInput.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cGameInterface.h"

#include <windows.h>

namespace {

// Bindings whose key-down marks them pressed.
constexpr int kPressable[] = {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 34, 35, 36, 38, 39, 40, 53};
// The order in which a key-up tries them: the first pressed match acts.
constexpr int kReleaseOrder[] = {22, 23, 24, 25, 27, 28, 30, 31, 34, 35, 36, 38, 26, 39, 40, 29, 53};
// Compares the lengths only. The entries must agree as well: one that is marked on key-down but
// not tried on key-up would never act.
static_assert(std::size(kPressable) == std::size(kReleaseOrder));

// The movement bindings and their bits.
struct sMOVE_KEY
{
    // An index into aBinding, so the player's own key for the direction is used.
    int nEntry;
    uint32_t uBit;
};
constexpr sMOVE_KEY kMoveKeys[] = {
    {cGameInput::KEY_FORWARD, cGameInput::MOVE_FORWARD},
    {cGameInput::KEY_BACK, cGameInput::MOVE_BACK},
    {cGameInput::KEY_RIGHT, cGameInput::MOVE_RIGHT},
    {cGameInput::KEY_LEFT, cGameInput::MOVE_LEFT},
};

constexpr int kPlayModeBattle = 2;
constexpr uintptr_t kSlash = 191;
constexpr uintptr_t kPrintScreen = 44;

// With Alt held Windows sends the system variants, so bindings with an Alt modifier depend on both
// kinds being accepted.
bool IsDown(uint32_t uMessage)
{
    return uMessage == WM_KEYDOWN || uMessage == WM_SYSKEYDOWN;
}

bool IsUp(uint32_t uMessage)
{
    return uMessage == WM_KEYUP || uMessage == WM_SYSKEYUP;
}

bool IsShown(int nType, int nSubID = 0)
{
    return g_pGameIF != nullptr && g_pGameIF->IsShowWindow(nType, nSubID);
}

void Open(int nType, int nSubID = 0)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->OpenWindow(nType, nSubID);
}

void Close(int nType, int nSubID = 0)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(nType, nSubID);
}

// Hidden and not yet created look the same to IsShown, so both lead to Open.
void Toggle(int nType)
{
    if (IsShown(nType))
        Close(nType);
    else
        Open(nType);
}

} // namespace

// An action needs a matching key-down and then a matching key-up, so holding a key does not repeat
// it and a key-up whose key-down went elsewhere does nothing.
bool cGameInput::HandleHotKey(const sKEY_MESSAGE& kMessage)
{
    if (m_pBindings == nullptr)
        return false;
    if (IsDown(kMessage.uMessage)) {
        // No break: when several entries share a key and modifier, each is marked, and the key-up
        // picks among them.
        for (int nEntry : kPressable) {
            if (Matches(kMessage, nEntry))
                m_pBindings->aBinding[nEntry].bPressed = 1;
        }
        return false;
    }
    if (!IsUp(kMessage.uMessage))
        return false;
    // Only the first marked match runs. If entries 26 and 27 share a key, 27 acts, because it
    // stands earlier in kReleaseOrder.
    for (int nEntry : kReleaseOrder) {
        sMACRO_KEY::sBINDING& kBinding = m_pBindings->aBinding[nEntry];
        // The modifier is compared again on release, so Ctrl has to be still held when the key of
        // a Ctrl binding comes up.
        if (!kBinding.bPressed || !Matches(kMessage, nEntry))
            continue;
        RunHotKey(nEntry);
        kBinding.bPressed = 0;
        return true;
    }
    return false;
}

// Entries outside the switch do nothing; the target, interface and movement bindings are served by
// the other two steps.
void cGameInput::RunHotKey(int nEntry)
{
    switch (nEntry) {
    case KEY_TAMER_STATUS_0:
    case KEY_TAMER_STATUS_1:
    case KEY_TAMER_STATUS_2:
        // The three entries are consecutive, so the difference is the tab: 24 - 22 = 2.
        ToggleTab(WT_TAMER_STATUS, nEntry - KEY_TAMER_STATUS_0);
        break;
    case KEY_PARTNER_STATUS_0:
    case KEY_PARTNER_STATUS_1:
    case KEY_PARTNER_STATUS_2:
        ToggleTab(WT_PARTNER_STATUS, nEntry - KEY_PARTNER_STATUS_0);
        break;
    case KEY_GUILD:
        ToggleTab(WT_GUILD, 0);
        break;
    case KEY_INVENTORY:
        ToggleBags();
        break;
    case KEY_ZONE_MAP:
        ToggleMap(WT_ZONE_MAP, WT_SMALL_MAP);
        break;
    case KEY_SMALL_MAP:
        ToggleMap(WT_SMALL_MAP, WT_ZONE_MAP);
        break;
    case KEY_QUEST_LIST:
        Toggle(WT_QUEST_LIST);
        break;
    case KEY_ACHIEVEMENT:
        Toggle(WT_ACHIEVEMENT);
        break;
    case KEY_REWARD:
        Toggle(WT_REWARD_EVENT);
        break;
    case KEY_SEAL: {
        int nValue = 3;
        FireGameEvent(EVENT_SEAL, &nValue);
        break;
    }
    case KEY_FRIENDS: {
        void* pNone = nullptr;
        FireGameEvent(EVENT_FRIENDS, &pNone);
        break;
    }
    case KEY_DAMAGE_METER:
        FireGameEvent(EVENT_DAMAGE_METER, nullptr);
        break;
    case KEY_CASH_SHOP:
        FireGameEvent(EVENT_CASH_SHOP, nullptr);
        break;
    default:
        break;
    }
}

// With the window shown, the key goes to the tab, and the window closes when ShowWindowTab returns
// false. With it hidden, the window is opened first and the tab chosen only if that succeeded,
// since OpenWindow can refuse with null.
void cGameInput::ToggleTab(int nType, int nTab)
{
    UI::IInterfaceHost& kHooks = UI::GetInterfaceHost();
    if (IsShown(nType)) {
        if (!kHooks.ShowWindowTab(nType, nTab))
            Close(nType);
        return;
    }
    if (g_pGameIF != nullptr && g_pGameIF->OpenWindow(nType) != nullptr)
        kHooks.ShowWindowTab(nType, nTab);
}

void cGameInput::ToggleBags()
{
    const int nBags = UI::GetInterfaceHost().GetBagCount();
    // Bag 0 decides for all bags, and it is read before the loop because the loop's first step
    // closes it. Asking again for each bag could leave some open and others closed.
    const bool bClose = IsShown(WT_INVENTORY, 0);
    // Bounded by MAX_SUB_ID as well, since the bag index serves as the window's sub id.
    for (int nBag = 0; nBag < nBags && nBag <= cGameInterface::MAX_SUB_ID; ++nBag) {
        if (bClose)
            Close(WT_INVENTORY, nBag);
        else if (g_pGameIF != nullptr)
            g_pGameIF->OpenWindow(WT_INVENTORY, nBag, nBag);  // a bag's open value is its index too
    }
    if (bClose && UI::GetWorldView().IsPcRoom())
        Close(WT_PCROOM_INVENTORY);
}

// The two maps exclude each other: the other one is closed before this one is toggled. In battle
// neither key does anything.
void cGameInput::ToggleMap(int nType, int nOther)
{
    if (g_nPlayMode == kPlayModeBattle)
        return;
    if (IsShown(nOther))
        Close(nOther);
    Toggle(nType);
}

// Acts on key-up only, so each press counts once.
bool cGameInput::HandleSpecialKey(const sKEY_MESSAGE& kMessage)
{
    if (!IsUp(kMessage.uMessage))
        return false;
    if (kMessage.wParam == kSlash) {
        // The chat input opens only with the interface shown, but the key counts as used either
        // way and is not tried against the bindings below.
        if (g_pGameIF != nullptr && g_pGameIF->IsInterfaceShown())
            UI::GetInterfaceHost().OpenChatInput(L"/");
        return true;
    }
    // Windows normally sends no key-down for Print Screen, so the key-up is the message to act on.
    // There is no return here: the key is still tried against the two bindings.
    if (kMessage.wParam == kPrintScreen)
        TakeScreenShot();
    if (Matches(kMessage, KEY_NEXT_TARGET)) {
        UI::GetWorldView().SelectNextTarget();
        return true;
    }
    if (Matches(kMessage, KEY_INTERFACE)) {
        if (g_pGameIF != nullptr)
            g_pGameIF->SetInterfaceShown(!g_pGameIF->IsInterfaceShown());
        return true;
    }
    return false;
}

// Keeps one bit per direction, so keys combine: forward and then right gives 4 | 2 = 6, and
// releasing forward leaves 6 & ~4 = 2.
void cGameInput::HandleMovementKey(const sKEY_MESSAGE& kMessage)
{
    UI::IWorldView& kWorld = UI::GetWorldView();
    if (g_pResist == nullptr || g_pResist->m_Global.nMoveByKeyboard == 0 || m_pBindings == nullptr)
        return;
    // Leaves the stored bits untouched while the character may not be steered from the keyboard.
    if (!kWorld.HasMoveControl() || kWorld.IsControlSwitching() || g_nSceneMode != 0 ||
        kWorld.GetTamerAnimation() == ANIMATION_NO_MOVE)
        return;
    uint32_t uBits = kWorld.GetKeyboardMove();
    for (const sMOVE_KEY& kMove : kMoveKeys) {
        // Pressing needs the exact modifier, releasing only the key. If Shift goes down between
        // the two, the key-up still clears the bit; otherwise the character would keep walking.
        if (IsDown(kMessage.uMessage) && Matches(kMessage, kMove.nEntry))
            uBits |= kMove.uBit;
        else if (IsUp(kMessage.uMessage) && MatchKey(kMessage) == m_pBindings->aBinding[kMove.nEntry].nKey)
            uBits &= ~kMove.uBit;
    }
    // Written back on each message that gets this far, also when no bit changed.
    kWorld.SetKeyboardMove(uBits);
}
