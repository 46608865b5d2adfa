#pragma once
// The one fake of sWINDOWS_HOOKS: installed for its lifetime (the hooks it replaced are put back when it
// goes). It answers as the base does until the windows add operations a test must script.

#include "client/windows/WindowsHooks.h"

namespace test {

class FakeWindowsHooks final : public sWINDOWS_HOOKS
{
public:
    FakeWindowsHooks() : m_pReplaced(SetWindowsHooks(this)) {}
    ~FakeWindowsHooks() override { SetWindowsHooks(m_pReplaced); }
    FakeWindowsHooks(const FakeWindowsHooks&) = delete;
    FakeWindowsHooks& operator=(const FakeWindowsHooks&) = delete;

private:
    sWINDOWS_HOOKS* m_pReplaced = nullptr;
};

} // namespace test
