/*
 * Builds the tutorial's steps and their conditions from XML elements. Each Load reads its own
 * attributes first and then hands the element to LoadChildren, which fills m_kData and creates a
 * cTraceCondition for a "Condition" child. That condition's Load calls LoadChildren again, so
 * nested conditions form a chain, each link owned by the one outside it, and the recursion is as
 * deep as the nesting in the file.
 */
#include "client/windows/quest/tutorial/cIndicatorBase.h"

#include "client/windows/quest/tutorial/TraceXml.h"

#include <tinyxml.h>

namespace {

// An "Effect" child; false when Type or View is missing or TargetID is missing or 0.
bool ReadEffect(const TiXmlElement& kElement, sTraceEffect& kEffect)
{
    int32_t nTargetID = 0;
    // A missing or non-numeric TargetID leaves the 0 in place, and so does a fraction such as
    // "0.5", so one test for 0 covers them all.
    TraceXml::ReadTruncated(kElement, "TargetID", nTargetID);
    if (kElement.Attribute("Type") == nullptr || kElement.Attribute("View") == nullptr || nTargetID == 0)
        return false;
    // Any Type other than "Monster" counts as an NPC, and any View other than "Show" as hiding.
    kEffect.nKind = TraceXml::IsValue(kElement, "Type", "Monster") ? sTraceEffect::kMonster : sTraceEffect::kNpc;
    kEffect.nTargetID = nTargetID;
    kEffect.bShow = TraceXml::IsValue(kElement, "View", "Show") ? 1 : 0;
    return true;
}

// A "TraceUI" child over the pointer's five fields; false without Win.
bool ReadTraceUI(const TiXmlElement& kElement, sTraceData& kData)
{
    const char* szWindow = kElement.Attribute("Win");
    if (szWindow == nullptr)
        return false;
    // Starting from a fresh record makes a second "TraceUI" replace the whole target: attributes
    // it lacks return to their defaults instead of keeping the earlier element's values.
    sTraceData kFresh;
    kFresh.strWindowName = szWindow;
    if (TraceXml::IsValue(kElement, "Type", "Control"))
        kFresh.nTargetKind = sTraceData::TARGET_CONTROL;
    else if (TraceXml::IsValue(kElement, "Type", "Quest"))
        kFresh.nTargetKind = sTraceData::TARGET_QUEST;
    else if (TraceXml::IsValue(kElement, "Type", "Item"))
        kFresh.nTargetKind = sTraceData::TARGET_ITEM;
    else if (TraceXml::IsValue(kElement, "Type", "Window"))
        kFresh.nTargetKind = sTraceData::TARGET_WINDOW;
    if (const char* szControl = kElement.Attribute("Control"))
        kFresh.strControlName = szControl;
    TraceXml::ReadTruncated(kElement, "TargetValue", kFresh.nTargetValue);
    TraceXml::ReadTruncated(kElement, "TargetValueSub", kFresh.nTargetValueSub);
    // The picture and the highlights read so far stay.
    kData.strWindowName = kFresh.strWindowName;
    kData.nTargetKind = kFresh.nTargetKind;
    kData.strControlName = kFresh.strControlName;
    kData.nTargetValue = kFresh.nTargetValue;
    kData.nTargetValueSub = kFresh.nTargetValueSub;
    return true;
}

} // namespace

// Constructor and destructor are defined here, where cTraceCondition is a complete type, because
// the unique_ptr member has to be able to delete it.
cIndicatorBase::cIndicatorBase() = default;
cIndicatorBase::~cIndicatorBase() = default;

void cIndicatorBase::LoadChildren(const TiXmlElement& kElement)
{
    for (const TiXmlElement* pChild = kElement.FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        if (TraceXml::IsNamed(pChild, "Tooltip")) {
            if (const char* szImage = pChild->Attribute("img"))
                m_kData.strTooltipImage = szImage;
        } else if (TraceXml::IsNamed(pChild, "Effect")) {
            sTraceEffect kEffect;
            if (!ReadEffect(*pChild, kEffect))
                return;
            m_kData.kEffects.push_back(kEffect);
        } else if (TraceXml::IsNamed(pChild, "TraceUI")) {
            if (!ReadTraceUI(*pChild, m_kData))
                return;
        } else if (TraceXml::IsNamed(pChild, "Condition")) {
            auto pCondition = std::make_unique<cTraceCondition>();
            // A condition that fails to load is dropped on its own; an earlier one stays and the
            // loop goes on, unlike a refused "Effect" or "TraceUI".
            if (pCondition->Load(pChild))
                m_pCondition = std::move(pCondition);
        }
    }
}

bool cTrace::Load(const TiXmlElement* pElement)
{
    if (pElement == nullptr)
        return false;
    // Without "idx" the step keeps index 0.
    TraceXml::ReadInteger(*pElement, "idx", m_nIndex);
    LoadChildren(*pElement);
    return true;
}

bool cTraceCondition::Load(const TiXmlElement* pElement)
{
    if (pElement == nullptr)
        return false;
    const char* szType = pElement->Attribute("Type");
    if (szType == nullptr)
        return false;
    // The check is made and loaded before the children, so an unknown Type or refused attributes
    // reject the condition before any of its display is read.
    m_pCheck = cTraceBase::Create(szType);
    if (m_pCheck == nullptr || !m_pCheck->Load(*pElement))
        return false;
    LoadChildren(*pElement);
    return true;
}
