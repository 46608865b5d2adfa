#include "launcher/InstallPath.h"

bool IsPlainFileName(const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L"..")
        return false;
    for (const wchar_t c : name) {
        if (c == L'\\' || c == L'/' || c == L':' || c < L' ')
            return false;
    }
    return true;
}
