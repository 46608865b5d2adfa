/*
 * Adds the flag for other messages to the position and size step that the base class stores.
 */
#include "client/shell/option/CFileUIChatting.h"

#include <tinyxml.h>

CFileUIChatting::CFileUIChatting() : COptionUIChat("MAIN", "MAIN")
{
}

void CFileUIChatting::Write(TiXmlElement& kElement) const
{
    COptionUIChat::Write(kElement);
    kElement.SetAttribute("ShowEtc", m_kData.bShowEtc ? 1 : 0);
}

bool CFileUIChatting::Read(const TiXmlElement& kElement)
{
    COptionUIChat::Read(kElement);
    // Text that is not a boolean leaves the flag alone, so after Load's SetDefaults it stays
    // false.
    ReadFlag(kElement, "ShowEtc", false, m_kData.bShowEtc);
    return true;
}

void CFileUIChatting::SetDefaults()
{
    m_kData.nExLevel = 2;
    m_kData.nX = 2;
    m_kData.nY = WindowTop(135);
    m_kData.bShowEtc = false;
}
