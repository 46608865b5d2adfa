// cOptionMacro: a key press for the waiting action, and the answers of box 20000.
#include "client/windows/system/option/cOptionMacro.h"

#include "client/shell/IMessageBoxes.h"
#include "client/ui/cGameInput.h"

#include <windows.h>

namespace {

constexpr uint32_t kEnter = 13;
constexpr uint32_t kSpace = 32;
constexpr uint32_t kPrintScreen = 44;

uint32_t ScanCode(const cGameInput::sKEY_MESSAGE& kMessage)
{
    return (static_cast<uint32_t>(kMessage.lParam) >> 16) & 0xFFu;
}

} // namespace

bool cOptionMacro::OnHotKey(int nKeyEvent)
{
    sOP_CHECK_RADIO* pItem = GetPendingRadio();
    if (pItem == nullptr || g_pGameInput == nullptr)
        return false;
    const cGameInput::sKEY_MESSAGE& kMessage = g_pGameInput->GetLastMessage();
    if (cGameInput::IsModifierKey(kMessage))
        return false;
    uint32_t uKey = static_cast<uint32_t>(nKeyEvent);
    // A key the input method held back: its own key, from the scan code.
    if (uKey == VK_PROCESSKEY)
        uKey = MapVirtualKeyW(ScanCode(kMessage), MAPVK_VSC_TO_VK_EX);
    if (kMessage.uMessage != WM_KEYDOWN && kMessage.uMessage != WM_SYSKEYDOWN)
        return false;
    // Key 0 means "unbound": a scan code without a key binds nothing.
    if (uKey == 0 || uKey == kEnter || uKey == kSpace || uKey == kPrintScreen)
        return false;

    const int nAction = pItem->nID;
    const uint32_t uModifier = g_pGameInput->GetModifier();
    for (int i = 0; i < sMACRO_KEY::kBindingCount; ++i) {
        const sMACRO_KEY::sBINDING& kOther = m_kWorking.aBinding[i];
        if (i == nAction || kOther.nKey != uKey || kOther.nModifier != uModifier)
            continue;
        m_kConflict = {nAction, i, pItem, uKey, uModifier};
        PrintMessageByCode(kMsgConflict);
        return true;
    }
    sMACRO_KEY::sBINDING& kBinding = m_kWorking.aBinding[nAction];
    kBinding.nKey = uKey;
    kBinding.nModifier = uModifier;
    ShowKeyName(*pItem, nAction);
    EndPending();
    // The key goes on to the other windows (a binding made is not a key used).
    return false;
}

void cOptionMacro::ResolveKeyConflict()
{
    const sCONFLICT kConflict = m_kConflict;
    m_kConflict = {};
    if (kConflict.pItem == nullptr || kConflict.pItem != GetPendingRadio())
        return;
    sMACRO_KEY::sBINDING& kBinding = m_kWorking.aBinding[kConflict.nAction];
    kBinding.nKey = kConflict.nKey;
    kBinding.nModifier = kConflict.nModifier;
    ShowKeyName(*kConflict.pItem, kConflict.nAction);
    sMACRO_KEY::sBINDING& kOther = m_kWorking.aBinding[kConflict.nOther];
    kOther.nKey = 0;
    kOther.nModifier = 0;
    if (sOP_CHECK_RADIO* pOther = FindKeyItem(kConflict.nOther))
        ShowKeyName(*pOther, kConflict.nOther);
    EndPending();
}

void cOptionMacro::CancelPendingKey()
{
    m_kConflict = {};
    EndPending();
}
