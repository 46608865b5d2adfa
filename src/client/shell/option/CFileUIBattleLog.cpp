/*
 * Puts the battle-log window 305 pixels above the two chat rows by default.
 */
#include "client/shell/option/CFileUIBattleLog.h"

CFileUIBattleLog::CFileUIBattleLog() : COptionUIChat("BATTLE_LOG", "BATTLE_LOG")
{
}

void CFileUIBattleLog::SetDefaults()
{
    m_kData.nExLevel = 0;
    m_kData.nX = 2;
    m_kData.nY = WindowTop(305);
}
