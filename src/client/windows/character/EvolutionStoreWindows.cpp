/*
 * Hands the store window's class to the shared registration template, nothing more.
 */
#include "client/windows/character/EvolutionStoreWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/character/cExtraEvolutionUI.h"

void RegisterEvolutionStoreWindows()
{
    RegisterWindow<cExtraEvolutionUI>();
}
