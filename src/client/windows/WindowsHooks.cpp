/*
 * Holds the installed hooks in one seam object, which the getter and the setter share, and gives
 * the default answers that apply where an implementation overrides nothing.
 */
#include "client/windows/WindowsHooks.h"

#include "base/InstalledSeam.h"

namespace {
InstalledSeam<sWINDOWS_HOOKS> s_kWindowsHooks;
}

sWINDOWS_HOOKS& GetWindowsHooks()
{
    return s_kWindowsHooks.Get();
}

sWINDOWS_HOOKS* SetWindowsHooks(sWINDOWS_HOOKS* pHooks)
{
    return s_kWindowsHooks.Set(pHooks);
}

bool sWINDOWS_HOOKS::IsPlayerBusy()
{
    return false;
}

bool sWINDOWS_HOOKS::GetTamerDistanceTo(int nObjectId, float& fDistance)
{
    (void)nObjectId;
    // Written even on failure, so the caller's variable has a defined value.
    fDistance = 0.0f;
    return false;
}

void sWINDOWS_HOOKS::ClosePartnerDeletePrompt() {}

void sWINDOWS_HOOKS::PostQuit() {}

void sWINDOWS_HOOKS::AddTamerTableEffect(const char*) {}

bool sWINDOWS_HOOKS::PumpMediaEvents()
{
    return false;
}

void sWINDOWS_HOOKS::StopMediaPlayback() {}
