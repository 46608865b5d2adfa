/*
 * Creates the check a "Condition" element names and reads that check's attributes.
 * cTraceCondition::Load calls Create with the Type text and then Load on the result; a null from
 * Create or a false from Load rejects the whole condition. Most attributes are optional and leave
 * the member as it was when absent, so a check can load successfully with nothing to look for.
 * ReadTargetType and ReadStop hold the parsing that several checks share.
 */
#include "client/windows/quest/tutorial/cTraceBase.h"

#include "client/windows/quest/tutorial/TraceXml.h"

#include "base/StringCompare.h"

namespace {

// "NPC" 1, "Monster" 2, and for the UI check also "Vokar" 3 and "Item" 4; 0 otherwise and when missing.
int32_t ReadTargetType(const TiXmlElement& kElement, bool bWithUIKinds)
{
    if (TraceXml::IsValue(kElement, "TargetType", "NPC"))
        return cTraceBase::TARGET_NPC;
    if (TraceXml::IsValue(kElement, "TargetType", "Monster"))
        return cTraceBase::TARGET_MONSTER;
    // The two extra kinds depend on the caller: for a check that does not support them, "Vokar"
    // and "Item" end as TARGET_NONE, just like a misspelled word.
    if (bWithUIKinds && TraceXml::IsValue(kElement, "TargetType", "Vokar"))
        return cTraceBase::TARGET_VOKAR;
    if (bWithUIKinds && TraceXml::IsValue(kElement, "TargetType", "Item"))
        return cTraceBase::TARGET_ITEM;
    return cTraceBase::TARGET_NONE;
}

bool EqualsType(const char* szType, const char* szWord) { return EqualsNoCaseCStr(szType, szWord); }

} // namespace

std::unique_ptr<cTraceBase> cTraceBase::Create(const char* szType)
{
    if (EqualsType(szType, "UI"))
        return std::make_unique<cUITrace>();
    if (EqualsType(szType, "ObjectTrace"))
        return std::make_unique<cObjectTrace>();
    if (EqualsType(szType, "GamePage"))
        return std::make_unique<cGamePageTrace>();
    if (EqualsType(szType, "Map"))
        return std::make_unique<cMapTrace>();
    if (EqualsType(szType, "ObjectNearCheck"))
        return std::make_unique<cObjectNeerCheck>();
    // An unknown type gives null, which makes the caller drop the condition.
    return nullptr;
}

void cTraceBase::ReadStop(const TiXmlElement& kElement)
{
    // Only ever sets the flag; any other value, or none, leaves the member's initial state.
    if (TraceXml::IsValue(kElement, "Stop", "true"))
        m_bStop = 1;
}

bool cUITrace::Load(const TiXmlElement& kElement)
{
    if (const char* szWindow = kElement.Attribute("Win"))
        m_strWindowName = szWindow;
    if (const char* szControl = kElement.Attribute("Control"))
        m_strControlName = szControl;
    m_nTargetType = ReadTargetType(kElement, true);
    TraceXml::ReadTruncated(kElement, "TargetID", m_nTargetID);
    return true;
}

bool cObjectTrace::Load(const TiXmlElement& kElement)
{
    TraceXml::ReadTruncated(kElement, "TargetID", m_nTargetID);
    ReadStop(kElement);
    m_nTargetType = ReadTargetType(kElement, true);
    return true;
}

// The one check that can refuse its element: without one of the two known page names there is no
// page to compare, so the condition is dropped.
bool cGamePageTrace::Load(const TiXmlElement& kElement)
{
    if (TraceXml::IsValue(kElement, "PageName", "PelkoEnchantPage"))
        m_nPage = kEnchantPage;
    else if (TraceXml::IsValue(kElement, "PageName", "PelkoDataTradePage"))
        m_nPage = kDataTradePage;
    else
        return false;
    return true;
}

bool cMapTrace::Load(const TiXmlElement& kElement)
{
    TraceXml::ReadTruncated(kElement, "TargetMapIDX", m_nMapID);
    return true;
}

bool cObjectNeerCheck::Load(const TiXmlElement& kElement)
{
    TraceXml::ReadTruncated(kElement, "TargetID", m_nTargetID);
    ReadStop(kElement);
    // Passes false, unlike cObjectTrace, so only "NPC" and "Monster" are recognized as targets
    // here.
    m_nTargetType = ReadTargetType(kElement, false);
    return true;
}
