/*
 * Decides whether a tamer may use a capsule machine and finds an NPC's first machine.
 */
#include "client/windows/common/GotchaMachineAccess.h"

namespace GotchaMachineAccess {

int Check(const CsGotchaMng::sMACHINE& kMachine, int32_t nTamerLevel)
{
    if (kMachine.nSwitch == 0)
        return kClosed;
    // Both bounds are excluded: with 10 and 20, levels 11 to 19 pass.
    if (nTamerLevel <= kMachine.nMinLevel || nTamerLevel >= kMachine.nMaxLevel)
        return kLevelRefused;
    return 0;
}

const CsGotchaMng::sMACHINE* FirstMachine(int32_t nNpcID)
{
    if (g_pGotchaMng == nullptr)
        return nullptr;
    // Indices without a row are skipped.
    for (int i = 0; i < g_pGotchaMng->GetMachineCount(); ++i)
        if (const CsGotchaMng::sMACHINE* pMachine = g_pGotchaMng->FindMachineItem(nNpcID, i))
            return pMachine;
    return nullptr;
}

} // namespace GotchaMachineAccess
