// cGameInput: the display text of a key binding.
#include "client/ui/cGameInput.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

// Builds the short text that shows a binding to the player, such as "Ctl I". GetKeyName checks the
// entry, refuses keys that cannot be bound, then joins a modifier prefix from one table with the
// text KeyText finds for the key. The tables and the lookup are free of shared state; the result
// goes only into the caller's buffer.
struct sMODIFIER_NAME
{
    uint32_t uModifier;
    const wchar_t* pcPrefix;
};
constexpr sMODIFIER_NAME kModifierNames[] = {
    {MACRO_MODIFIER_LEFT_SHIFT, L"Sft "}, {MACRO_MODIFIER_RIGHT_SHIFT, L"RSft "},
    {MACRO_MODIFIER_LEFT_CTRL, L"Ctl "},  {MACRO_MODIFIER_RIGHT_CTRL, L"RCtl "},
    {MACRO_MODIFIER_LEFT_ALT, L"Alt "},   {MACRO_MODIFIER_RIGHT_ALT, L"RAlt "},
};

struct sKEY_NAME
{
    uint32_t uKey;
    const wchar_t* pcName;
};
// Keys whose text is not their own character (digits, letters, the numeric pad and F-keys are made).
constexpr sKEY_NAME kKeyNames[] = {
    {8, L"BS"},      {9, L"Tab"},    {19, L"Pause"}, {20, L"Cap"},   {32, L"space"}, {33, L"PgUp"},
    {34, L"PgDn"},   {35, L"End"},   {36, L"Home"},  {37, L"Left"},  {38, L"Up"},    {39, L"Right"},
    {40, L"Down"},   {45, L"Ins"},   {46, L"Del"},   {106, L"*"},    {107, L"Num+"}, {109, L"Num-"},
    {110, L"Num."},  {111, L"Num/"}, {144, L"NumLk"}, {145, L"ScoLk"}, {186, L";"},  {187, L"="},
    {188, L","},     {189, L"-"},    {190, L"."},    {191, L"/"},    {192, L"~"},    {219, L"["},
    {220, L"\\"},    {221, L"]"},    {222, L"'"},
};

// Keys that cannot be bound.
constexpr uint32_t kUnbindable[] = {13, 27, 44, 91, 92, 93, 95, 124, 125, 126, 146, 225, 226};
constexpr uint32_t kUnbindableFirst = 160;  // 160 to 181: the left/right modifiers and browser keys
constexpr uint32_t kUnbindableLast = 181;

// Two tests, a range and single keys; GetKeyName asks here before it looks for any text.
bool IsUnbindable(uint32_t uKey)
{
    return (uKey >= kUnbindableFirst && uKey <= kUnbindableLast) ||
           std::find(std::begin(kUnbindable), std::end(kUnbindable), uKey) != std::end(kUnbindable);
}

// Digit and letter key codes equal their characters. The number pad and F-keys are computed: 101 -
// 96 = 5 gives "Num5", 116 - 111 = 5 gives "F5". A key found nowhere gives an empty text.
std::wstring KeyText(uint32_t uKey)
{
    if ((uKey >= '0' && uKey <= '9') || (uKey >= 'A' && uKey <= 'Z'))
        return std::wstring(1, static_cast<wchar_t>(uKey));
    if (uKey >= 96 && uKey <= 105)
        return L"Num" + std::to_wstring(uKey - 96);
    if (uKey >= 112 && uKey <= 123)
        return L"F" + std::to_wstring(uKey - 111);
    for (const sKEY_NAME& kName : kKeyNames) {
        if (kName.uKey == uKey)
            return kName.pcName;
    }
    return {};
}

} // namespace

bool cGameInput::GetKeyName(const sMACRO_KEY* pBindings, int nEntry, wchar_t* pcBuffer, size_t uSize)
{
    if (pcBuffer == nullptr || uSize == 0)
        return false;
    // Emptied first, so every later return leaves a terminated text, also the false for an
    // unbindable key.
    pcBuffer[0] = L'\0';
    if (pBindings == nullptr || nEntry < 0 || nEntry >= sMACRO_KEY::kBindingCount)
        return true;
    const sMACRO_KEY::sBINDING& kBinding = pBindings->aBinding[nEntry];
    if (kBinding.nKey == 0)
        return true;
    if (IsUnbindable(kBinding.nKey))
        return false;
    std::wstring kText;
    // Modifier 0 matches no row and leaves the prefix empty.
    for (const sMODIFIER_NAME& kName : kModifierNames) {
        if (kName.uModifier == kBinding.nModifier)
            kText = kName.pcPrefix;
    }
    kText += KeyText(kBinding.nKey);
    // wcsncpy writes no terminator when it cuts the text, hence the next line: with uSize 4, "Ctl
    // I" becomes "Ctl".
    std::wcsncpy(pcBuffer, kText.c_str(), uSize - 1);
    pcBuffer[uSize - 1] = L'\0';
    return true;
}
