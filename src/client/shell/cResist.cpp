#include "client/shell/cResist.h"

#include <cstring>

cResist* g_pResist = nullptr;

cResist::cResist()
    : m_szAccountName{}, m_szServerName{}, m_szCharacterName{}, m_bCharacterLoaded(false),
      m_nKeyBindingVersion(kKeyBindingVersion), m_Global{}
{
    g_pResist = this;
}

cResist::~cResist()
{
    if (g_pResist == this)
        g_pResist = nullptr;
}

void cResist::Init()
{
    LoadGlobal();
}

void cResist::SetGlobalDefaults()
{
    int nDesktopWidth = 0;
    int nDesktopHeight = 0;
    GetDesktopSize(nDesktopWidth, nDesktopHeight);
    SetGlobalOptionDefaults(m_Global, nDesktopWidth, nDesktopHeight);
}

void cResist::LoadGlobal()
{
    SetGlobalDefaults();
    const sGLOBAL_OPTION kDefaults = m_Global;
    ReadGlobalOptionFile(kGlobalOptionFileName, kDefaults, m_Global);
}

void cResist::SaveGlobal()
{
    m_Global.nCountryCode = 100;
    std::memset(m_Global.szUserId, 0, sizeof(m_Global.szUserId));
    WriteGlobalOptionFile(kGlobalOptionFileName, m_Global);
}
