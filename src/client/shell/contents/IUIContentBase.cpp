/*
 * Gives the optional hooks empty bodies, so a derived content overrides just those it needs.
 */
#include "client/shell/contents/IUIContentBase.h"

// Virtual, because the registry deletes contents through a pointer to this base.
IUIContentBase::~IUIContentBase() = default;

void IUIContentBase::ReservedHook(int /*nArgument*/)
{
}

void IUIContentBase::OnRouterStreamEvent(const int& /*nRouterID*/, ContentsStream& /*kStream*/)
{
}

void IUIContentBase::OnGameEnter()
{
}

void IUIContentBase::OnGameLeave()
{
}

void IUIContentBase::OnGameCovered(const int& /*nFlowID*/)
{
}

void IUIContentBase::OnGameUncovered(const int& /*nFlowID*/)
{
}

void IUIContentBase::ReservedHookA()
{
}

void IUIContentBase::ReservedHookB()
{
}
