// The options button: the option dialog, modal over the launcher window.
#include "launcher/CVelquistDlg.h"

#include "launcher/COption.h"

#include <windows.h>

namespace {

// The option dialog works with narrow paths in code page 949.
std::string ToCodePage949(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(949, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(949, 0, text.data(), length, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

} // namespace

void CVelquistDlg::OpenOptionDialog()
{
    COption option(ToCodePage949(m_strLauncherFolder), GetSafeHwnd());
    option.DoModal();
}
