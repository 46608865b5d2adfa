/*
 * Stores a chat window's position and size step as integer attributes, and gives the derived
 * options their element path, flag parsing and default window height. Reading treats an absent
 * attribute and an unreadable one differently.
 */
#include "client/shell/option/COptionUIChat.h"

#include "client/shell/ShellGlobals.h"

#include <tinyxml.h>

namespace {

constexpr int32_t kTwoChatRows = 2 * 51;

// An integer attribute: a missing one stores 0, one that is not an integer leaves the value.
void ReadInt(const TiXmlElement& kElement, const char* szAttribute, int32_t& nValue)
{
    int nRead = 0;
    // Parses into a local first, so that a failed conversion cannot disturb the stored value.
    switch (kElement.QueryIntAttribute(szAttribute, &nRead)) {
    case TIXML_SUCCESS:
        nValue = nRead;
        break;
    case TIXML_NO_ATTRIBUTE:
        nValue = 0;
        break;
    default:
        break;
    }
}

} // namespace

COptionUIChat::COptionUIChat(const char* szName, const char* szElement) : m_vecPath{"CHAT"}
{
    m_kData.strName = szName;
    // A null name leaves the path at CHAT alone; building a string from null would be undefined.
    if (szElement != nullptr)
        m_vecPath.emplace_back(szElement);
}

void COptionUIChat::Write(TiXmlElement& kElement) const
{
    kElement.SetAttribute("X", m_kData.nX);
    kElement.SetAttribute("Y", m_kData.nY);
    kElement.SetAttribute("ExLevel", m_kData.nExLevel);
}

bool COptionUIChat::Read(const TiXmlElement& kElement)
{
    ReadInt(kElement, "X", m_kData.nX);
    ReadInt(kElement, "Y", m_kData.nY);
    ReadInt(kElement, "ExLevel", m_kData.nExLevel);
    return true;
}

void COptionUIChat::ReadFlag(const TiXmlElement& kElement, const char* szAttribute, bool bDefault, bool& bValue)
{
    bool bRead = false;
    switch (kElement.QueryBoolAttribute(szAttribute, &bRead)) {
    case TIXML_SUCCESS:
        bValue = bRead;
        break;
    case TIXML_NO_ATTRIBUTE:
        bValue = bDefault;
        break;
    default:
        break;
    }
}

int32_t COptionUIChat::WindowTop(int32_t nLift)
{
    // Uses the screen height at the time of the call: at 768, a lift of 135 gives 768 - 102 - 135
    // = 531.
    return g_nScreenHeight - kTwoChatRows - nLift;
}
