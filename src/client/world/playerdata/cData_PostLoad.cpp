#include "client/world/playerdata/cData_PostLoad.h"

#include <cstring>

cData_PostLoad::cData_PostLoad()
{
    // The fields Init leaves alone start zeroed too, so a record never carries stale bytes.
    std::memset(&m_kTamer, 0, sizeof(m_kTamer));
    std::memset(&m_kPartner, 0, sizeof(m_kPartner));
    m_kTamer.Init();
    m_kPartner.Init();
}

void cData_PostLoad::Clear()
{
    m_kTamer.kType.Clear();
    m_kTamer.nBaseEvoUnit = 0;
    m_kPartner.kType.Clear();
    m_kPartner.nBaseEvoUnit = 0;
}

void cData_PostLoad::SetPosition(int32_t nX, int32_t nY)
{
    m_nPrevX = m_nX;
    m_nPrevY = m_nY;
    m_nX = nX;
    m_nY = nY;
}
