// cGameInput: construction, the key messages, the modifier and the key-state queries.
#include "client/ui/cGameInput.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cGameInterface.h"

#include <windows.h>

namespace {

// Turns Windows key messages into calls on the window manager, the world view and the hot-key
// steps. OnMessage stores the message, updates the one held modifier and then decides whether
// HandleKey may see it, since text entry elsewhere keeps keys from the game. HandleKey tries its
// cases by priority: the blocks, the talk scene, Enter and Escape, the cash shop, and last the
// ordinary bindings. A binding matches on the key and on m_nModifier together, so the modifier has
// to be current before any matching. The key queries answer from the stored message and modifier,
// not from the keyboard.
constexpr uint32_t kScanIgnored1 = 241;
constexpr uint32_t kScanIgnored2 = 242;
constexpr uintptr_t kEnter = 13;
constexpr uintptr_t kEscape = 27;

// Bits 16 to 23 of lParam: 0x011D0001 gives 0x1D. The cast to 32 unsigned bits keeps the set top
// bit of a key-up from being shifted in as a sign.
uint32_t ScanCode(const cGameInput::sKEY_MESSAGE& kMessage)
{
    return (static_cast<uint32_t>(kMessage.lParam) >> 16) & 0xFFu;
}

// Bit 24 marks the extended keys; it is what separates right Ctrl and right Alt from the left
// ones, which share their scan codes.
bool IsExtended(const cGameInput::sKEY_MESSAGE& kMessage)
{
    return (static_cast<uint32_t>(kMessage.lParam) & (1u << 24)) != 0;
}

// Bit 30 tells that the key was already down before this message. It is set on every key-up too,
// so it means a repeat only for a key-down.
bool IsRepeat(const cGameInput::sKEY_MESSAGE& kMessage)
{
    return (static_cast<uint32_t>(kMessage.lParam) & (1u << 30)) != 0;
}

// The left or right modifier key of the scan code (mode 3 tells left from right), 0 for the scan codes
// that never are modifiers.
uint32_t ModifierKeyOf(const cGameInput::sKEY_MESSAGE& kMessage)
{
    const uint32_t uScan = ScanCode(kMessage);
    if (uScan == kScanIgnored1 || uScan == kScanIgnored2)
        return 0;
    // The scan code goes in without its extended prefix, so right Ctrl and right Alt come back as
    // VK_LCONTROL and VK_LMENU; UpdateModifier asks IsExtended for the side. The two Shift keys
    // have scan codes of their own. An unknown scan code gives 0.
    return MapVirtualKeyW(uScan, MAPVK_VSC_TO_VK_EX);
}

cGameInput::sKEY_MESSAGE FromMsg(const MSG& kMsg)
{
    cGameInput::sKEY_MESSAGE kMessage;
    kMessage.hWnd = kMsg.hwnd;
    kMessage.uMessage = kMsg.message;
    kMessage.wParam = kMsg.wParam;
    kMessage.lParam = kMsg.lParam;
    kMessage.uTime = kMsg.time;
    kMessage.ptPos = {static_cast<int>(kMsg.pt.x), static_cast<int>(kMsg.pt.y)};
    return kMessage;
}

// Without g_pResist nothing is blocked.
bool IsHotKeyBlocked()
{
    return g_pResist != nullptr && g_pResist->IsHotKeyBlocked();
}

bool IsShown(int nType, int nSubID = 0)
{
    return g_pGameIF != nullptr && g_pGameIF->IsShowWindow(nType, nSubID);
}

} // namespace

cGameInput::cGameInput() = default;

cGameInput::~cGameInput() = default;

void cGameInput::OnMessage(const tagMSG& kMessage)
{
    OnMessage(FromMsg(kMessage));
}

void cGameInput::OnMessage(const sKEY_MESSAGE& kMessage)
{
    // Stored before any filtering, so IsEnterUp and IsEscapeUp also see messages that never reach
    // HandleKey.
    m_kLastMessage = kMessage;
    const HWND hGame = static_cast<HWND>(g_hAppWindow);
    const bool bFocusElsewhere = GetFocus() != hGame;
    const bool bDiverted = bFocusElsewhere || g_IMEContext.IsEditWantingIme();
    // Runs even when the key is diverted to a text field; otherwise a Shift released there would
    // stay held for the game.
    UpdateModifier(kMessage);
    // These key-ups reach HandleKey even while text entry diverts the rest. The talk scene, for
    // one, turns its page and ends on the key-up of Enter and Escape.
    const bool bKeyUpThrough = kMessage.uMessage == WM_KEYUP &&
                               (kMessage.wParam == kEnter || kMessage.wParam == kEscape ||
                                kMessage.wParam == VK_UP || kMessage.wParam == VK_DOWN ||
                                kMessage.wParam == VK_NUMLOCK);
    // A game edit box is drawn by the game and holds no Windows focus, so its Enter key-down must still
    // reach the window manager's Enter handling (a line break, a dialog's confirm, the focused window's
    // Enter hook), which acts on key-down only. A control with the Windows focus (the chat's own edit)
    // sends its Enter on by itself.
    const bool bEnterDownThrough = !bFocusElsewhere && kMessage.uMessage == WM_KEYDOWN && kMessage.wParam == kEnter;
    if (!bDiverted || bKeyUpThrough || bEnterDownThrough)
        HandleKey(kMessage);
}

// Works from the scan code, so a modifier is still recognised when the input method has replaced
// wParam. The field holds one code: left Shift, then left Ctrl leaves only left Ctrl, and
// releasing either one sets 0.
void cGameInput::UpdateModifier(const sKEY_MESSAGE& kMessage)
{
    const uint32_t uMessage = kMessage.uMessage;
    const bool bDown = uMessage == WM_KEYDOWN;
    const bool bUp = uMessage == WM_KEYUP;
    switch (ModifierKeyOf(kMessage)) {
    case VK_LSHIFT:
        // Messages of any other kind leave the modifier alone. A Shift pressed while Alt is held
        // arrives as WM_SYSKEYDOWN, so the Alt code stays.
        if (bDown || bUp)
            m_nModifier = bDown ? uint32_t{MACRO_MODIFIER_LEFT_SHIFT} : 0u;
        break;
    case VK_RSHIFT:
        if (bDown || bUp)
            m_nModifier = bDown ? uint32_t{MACRO_MODIFIER_RIGHT_SHIFT} : 0u;
        break;
    case VK_LCONTROL:
        if (bDown)
            m_nModifier = IsExtended(kMessage) ? MACRO_MODIFIER_RIGHT_CTRL : MACRO_MODIFIER_LEFT_CTRL;
        else if (bUp)
            m_nModifier = 0;
        break;
    case VK_LMENU:
        // Windows reports Alt as a system key, but as a plain WM_KEYDOWN while Ctrl is held, so
        // both kinds count.
        if (bDown || uMessage == WM_SYSKEYDOWN)
            m_nModifier = IsExtended(kMessage) ? MACRO_MODIFIER_RIGHT_ALT : MACRO_MODIFIER_LEFT_ALT;
        else if (bUp || uMessage == WM_SYSKEYUP)
            m_nModifier = 0;
        break;
    default:
        break;
    }
}

// The order of the tests is the priority: an earlier case hides the key from all later ones. The
// result tells whether the key was used.
bool cGameInput::HandleKey(const sKEY_MESSAGE& kMessage)
{
    if (IsHotKeyBlocked())
        return false;
    UI::IWorldView& kWorld = UI::GetWorldView();
    if (g_nSceneMode == 3 && UI::GetInterfaceHost().GetCardSceneState() > 1)
        return false;
    if (kWorld.IsCapturePlaying() || IsShown(WT_WEBWIN))
        return false;

    const uintptr_t uKey = kMessage.wParam;
    if (g_nSceneMode == 1) {
        // In this scene only key-ups act, and no other key gets past this block, so no binding
        // runs during it.
        if (kMessage.uMessage != WM_KEYUP)
            return false;
        if (uKey == kEnter) {
            kWorld.TalkNextPage();
            return true;
        }
        if (uKey == kEscape) {
            kWorld.TalkEnd();
            return true;
        }
        return false;
    }

    if (kMessage.uMessage == WM_KEYDOWN && (uKey == kEnter || uKey == kEscape)) {
        // A held Enter or Escape is swallowed here, so it acts once per press instead of at the
        // keyboard's repeat rate.
        if (g_pGameIF == nullptr || IsRepeat(kMessage))
            return true;
        // Escape takes one step per press: it first brings back a hidden interface, then lets
        // OnEscape use it, and opens the main option only when OnEscape returns false.
        if (uKey == kEnter)
            g_pGameIF->OnEnter();
        else if (!g_pGameIF->IsInterfaceShown())
            g_pGameIF->SetInterfaceShown(true);
        else if (!g_pGameIF->OnEscape())
            g_pGameIF->OpenWindow(WT_MAIN_OPTION);
        return true;
    }

    // While the shop is shown only its own binding is examined; the other hot keys, the special
    // keys and movement get nothing.
    if (IsShown(WT_CASHSHOP))
        return HandleCashShopKey(kMessage);

    // The three steps run one after another whatever they return, so one key can both move the
    // character and serve a hot key. Only OnHotKey decides the result.
    HandleHotKey(kMessage);
    HandleSpecialKey(kMessage);
    HandleMovementKey(kMessage);
    return g_pGameIF != nullptr && g_pGameIF->OnHotKey(static_cast<int>(uKey));
}

// Same press-then-release rule as HandleHotKey, for one entry: the key-down only sets the mark,
// and a key-up without the mark does nothing.
bool cGameInput::HandleCashShopKey(const sKEY_MESSAGE& kMessage)
{
    if (!Matches(kMessage, KEY_CASH_SHOP))
        return false;
    // m_pBindings is not null here, because Matches returns false without bindings.
    sMACRO_KEY::sBINDING& kBinding = m_pBindings->aBinding[KEY_CASH_SHOP];
    if (kMessage.uMessage == WM_KEYDOWN || kMessage.uMessage == WM_SYSKEYDOWN) {
        kBinding.bPressed = 1;
        return false;
    }
    if ((kMessage.uMessage == WM_KEYUP || kMessage.uMessage == WM_SYSKEYUP) && kBinding.bPressed) {
        kBinding.bPressed = 0;
        RunHotKey(KEY_CASH_SHOP);
        return true;
    }
    return false;
}

// The result is 64 bits wide so that -1 can never equal a 32-bit binding key.
int64_t cGameInput::MatchKey(const sKEY_MESSAGE& kMessage)
{
    if (kMessage.wParam != VK_PROCESSKEY)
        return static_cast<int64_t>(kMessage.wParam);
    // A key the input method held back: its own key, from the scan code. A scan code without a key
    // matches nothing (key 0 is an unbound entry, not a key).
    const uint32_t uKey = MapVirtualKeyW(ScanCode(kMessage), MAPVK_VSC_TO_VK);
    return uKey == 0 ? -1 : static_cast<int64_t>(uKey);
}

// The modifier must be equal, not merely included: an entry with modifier 0 does not match while
// Shift is held. nEntry is not checked here and must be below kBindingCount.
bool cGameInput::Matches(const sKEY_MESSAGE& kMessage, int nEntry) const
{
    if (m_pBindings == nullptr)
        return false;
    const sMACRO_KEY::sBINDING& kBinding = m_pBindings->aBinding[nEntry];
    return MatchKey(kMessage) == static_cast<int64_t>(kBinding.nKey) && m_nModifier == kBinding.nModifier;
}

// Compares the key alone; a caller that also cares about the modifier asks IsBindingModifier.
// Entries out of range answer false.
bool cGameInput::IsBindingKey(uint32_t uKey, int nEntry) const
{
    return m_pBindings != nullptr && nEntry >= 0 && nEntry < sMACRO_KEY::kBindingCount &&
           m_pBindings->aBinding[nEntry].nKey == uKey;
}

bool cGameInput::IsBindingModifier(int nEntry) const
{
    return m_pBindings != nullptr && nEntry >= 0 && nEntry < sMACRO_KEY::kBindingCount &&
           m_pBindings->aBinding[nEntry].nModifier == m_nModifier;
}

// Drops the pressed marks, so the key-up of a key that is still down no longer runs its action.
void cGameInput::ClearPressed()
{
    if (m_pBindings != nullptr)
        m_pBindings->ClearPressed();
}

// Relies on the virtual keys from VK_LSHIFT to VK_RMENU being consecutive: Shift, Ctrl and Alt,
// left and right. The 0 for an unknown scan code falls outside.
bool cGameInput::IsModifierKey(const sKEY_MESSAGE& kMessage)
{
    const uint32_t uKey = ModifierKeyOf(kMessage);
    return uKey >= VK_LSHIFT && uKey <= VK_RMENU;
}

bool cGameInput::IsModifierKey(const tagMSG& kMessage)
{
    return IsModifierKey(FromMsg(kMessage));
}

// True from the key-up until the next key message replaces it, so it describes the last event, not
// a key state.
bool cGameInput::IsEnterUp() const
{
    return m_kLastMessage.uMessage == WM_KEYUP && m_kLastMessage.wParam == kEnter;
}

bool cGameInput::IsEscapeUp() const
{
    return m_kLastMessage.uMessage == WM_KEYUP && m_kLastMessage.wParam == kEscape;
}

// Reads the single modifier code, so it turns false when Ctrl or Alt is pressed after Shift.
bool cGameInput::IsShiftDown() const
{
    return m_nModifier == MACRO_MODIFIER_LEFT_SHIFT || m_nModifier == MACRO_MODIFIER_RIGHT_SHIFT;
}

bool cGameInput::IsAltDown() const
{
    return m_nModifier == MACRO_MODIFIER_LEFT_ALT || m_nModifier == MACRO_MODIFIER_RIGHT_ALT;
}

// The lower 15 bits identify the object. Clearing them keeps a later object that gets the same id
// from counting as the second click of a double click: 0x13005 becomes 0x10000.
void cGameInput::ForgetTarget(uint32_t uObjectTypeKey)
{
    if ((m_uLastTarget & 0x7FFFu) == (uObjectTypeKey & 0x7FFFu))
        m_uLastTarget &= ~0x7FFFu;
}

bool cGameInput::TakeRotating()
{
    const bool bWas = m_bRotating != 0;
    m_bRotating = 0;
    return bWas;
}
