/*
 * Puts the system-message window 220 pixels above the two chat rows by default.
 */
#include "client/shell/option/CFileUISystem.h"

CFileUISystem::CFileUISystem() : COptionUIChat("SYSTEM", "SYSTEM")
{
}

void CFileUISystem::SetDefaults()
{
    m_kData.nExLevel = 0;
    m_kData.nX = 2;
    m_kData.nY = WindowTop(220);
}
