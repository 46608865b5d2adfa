#pragma once
// The program's own entries in the factories for the object's lifetime, the registries put back as they
// were when it goes: every library's contents (ProgramContents) and the application's flows
// (ProgramFlows), registered by the same functions the libraries' install files call.

#include "client/app/AppInstall.h"
#include "client/lobby/LobbyInstall.h"
#include "client/shell/ShellInstall.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/flow/CreateFlowObject.h"
#include "client/windows/WindowsInstall.h"
#include "client/world/WorldInstall.h"

namespace app_test {

class ProgramContents final
{
public:
    ProgramContents() : m_kSaved(ContentsCreators().Save())
    {
        RegisterShellContents();
        RegisterWorldContents();
        RegisterLobbyContents();
        RegisterWindowsContents();
    }
    ~ProgramContents() { ContentsCreators().Restore(m_kSaved); }
    ProgramContents(const ProgramContents&) = delete;
    ProgramContents& operator=(const ProgramContents&) = delete;

private:
    Registry<ContentsCreator>::Table m_kSaved;
};

class ProgramFlows final
{
public:
    ProgramFlows() : m_kSaved(FlowCreators().Save()) { RegisterAppFlows(); }
    ~ProgramFlows() { FlowCreators().Restore(m_kSaved); }
    ProgramFlows(const ProgramFlows&) = delete;
    ProgramFlows& operator=(const ProgramFlows&) = delete;

private:
    Registry<FlowCreator>::Table m_kSaved;
};

} // namespace app_test
