/*
 * Forwards the launcher's file name check to the shared path helper.
 */
#include "launcher/InstallPath.h"

#include "base/PathUtil.h"

bool IsPlainFileName(const std::wstring& name)
{
    return IsPlainFileNameW(name);
}
