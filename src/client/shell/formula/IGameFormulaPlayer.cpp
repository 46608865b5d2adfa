#include "client/shell/formula/IGameFormulaPlayer.h"

namespace {
IGameFormulaPlayer* s_pPlayer = nullptr;
}

IGameFormulaPlayer* SetGameFormulaPlayer(IGameFormulaPlayer* pPlayer)
{
    IGameFormulaPlayer* pPrevious = s_pPlayer;
    s_pPlayer = pPlayer;
    return pPrevious;
}

IGameFormulaPlayer* GetGameFormulaPlayer()
{
    return s_pPlayer;
}
