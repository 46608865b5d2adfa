/*
 * Loads the tutorial steps into m_kSteps and answers lookups in it. LoadIndicatorFile gets a
 * parsed document from ReadDocument, which measures the nesting before the recursive parser sees
 * the text, and passes each node under the root to LoadQuest, which fills the quest, state and
 * step maps. FindSteps and FindTrace then serve the selection code, which keeps plain pointers to
 * records inside these maps, so entries must not be removed or replaced while one is shown.
 */
#include "client/windows/quest/tutorial/cIndicatorInfos.h"

#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/quest/tutorial/TraceXml.h"

#include "base/CsLogFile.h"
#include "base/XmlNesting.h"
#include "pack/PackArchives.h"

#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kArchive = 0;

// "Befor" 0, "Accept" 1, "Complete" 2; -1 for another element.
int32_t StateOf(const TiXmlElement& kElement)
{
    if (TraceXml::IsNamed(&kElement, "Befor"))
        return cIndicatorInfos::STATE_BEFORE;
    if (TraceXml::IsNamed(&kElement, "Accept"))
        return cIndicatorInfos::STATE_ACCEPTED;
    if (TraceXml::IsNamed(&kElement, "Complete"))
        return cIndicatorInfos::STATE_COMPLETE;
    return -1;
}

// The real file nests a handful of levels; the parser and the condition reader recurse once per level,
// so a file nested deeper than this is refused before either runs out of stack.
constexpr int kMaxNesting = 64;

bool IsShallowEnough(std::string_view kText)
{
    if (IsXmlNestedWithin(kText, kMaxNesting))
        return true;
    WriteTextLog(g_pCriticalLog, L"Tutorial indicator file nested deeper than %d levels: not read", kMaxNesting);
    return false;
}

// The document from the archive, else from the disk; false when neither gives a parsed document.
bool ReadDocument(TiXmlDocument& kDocument)
{
    // The archive takes precedence: once it lists the path, a failed read there does not fall back
    // to the disk.
    if (!PackHasFile(kArchive, cIndicatorInfos::kFilePath)) {
        // This text serves only to measure the nesting; LoadFile reads the file again by its path.
        // A missing file gives empty text here and fails in LoadFile.
        std::ifstream kFile(cIndicatorInfos::kFilePath, std::ios::binary);
        const std::string strText{std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
        return IsShallowEnough(strText) && kDocument.LoadFile(cIndicatorInfos::kFilePath, TIXML_DEFAULT_ENCODING);
    }
    char* pBuffer = nullptr;
    const uint32_t nSize = PackReadFile(kArchive, &pBuffer, cIndicatorInfos::kFilePath);
    // Takes ownership before the size is tested, so the early returns below release the buffer
    // too.
    const std::unique_ptr<char[]> pOwned(pBuffer);
    if (nSize == 0 || pBuffer == nullptr)
        return false;
    const std::string strText(pBuffer, nSize); // the archive's copy need not end with a zero
    if (!IsShallowEnough(strText))
        return false;
    kDocument.Parse(strText.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !kDocument.Error();
}

} // namespace

// Only names the notifications to observe; the binding itself is made in BindContents.
cIndicatorInfos::cIndicatorInfos() : m_kContents(this, std::vector<int>(std::begin(kObserved), std::end(kObserved)))
{
}

cIndicatorInfos::~cIndicatorInfos()
{
    // Observation ends first so that no notification selects a step during teardown. Clear runs in
    // the destructor body, while m_kSteps still holds the record m_pShown points to.
    m_kContents.RemoveObserver();
    Clear();
}

bool cIndicatorInfos::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cIndicatorInfos::LoadIndicatorFile()
{
    TiXmlDocument kDocument;
    if (!ReadDocument(kDocument))
        return;
    // The first top-level node is the declaration; the root is the one after it.
    const TiXmlNode* pFirst = kDocument.FirstChild();
    // The root is found by position, so without a declaration, or with a comment between it and
    // the root, the name test fails and nothing is loaded.
    const TiXmlNode* pRoot = pFirst != nullptr ? pFirst->NextSibling() : nullptr;
    if (!TraceXml::IsNamed(pRoot, "QUESTINDICATOR"))
        return;
    // Comments and text give null from ToElement, which LoadQuest refuses; its result is ignored
    // so one bad quest does not stop the rest.
    for (const TiXmlNode* pChild = pRoot->FirstChild(); pChild != nullptr; pChild = pChild->NextSibling())
        LoadQuest(pChild->ToElement());
}

bool cIndicatorInfos::LoadQuest(const TiXmlElement* pElement)
{
    if (pElement == nullptr || !TraceXml::IsNamed(pElement, "Quest"))
        return false;
    int32_t nQuestID = 0;
    if (!TraceXml::ReadTruncated(*pElement, "ID", nQuestID))
        return false;
    // The id is claimed before any state is read, so even an empty "Quest" blocks later ones with
    // the same id.
    const auto [itQuest, bNewQuest] = m_kSteps.try_emplace(nQuestID);
    if (!bNewQuest)
        return false;
    for (const TiXmlElement* pState = pElement->FirstChildElement(); pState != nullptr;
         pState = pState->NextSiblingElement()) {
        const int32_t nState = StateOf(*pState);
        if (nState < 0)
            continue;
        // A repeated state is skipped whole; its steps are not merged into the first one.
        const auto [itState, bNewState] = itQuest->second.try_emplace(nState);
        if (!bNewState)
            continue;
        for (const TiXmlElement* pStep = pState->FirstChildElement(); pStep != nullptr;
             pStep = pStep->NextSiblingElement()) {
            if (!TraceXml::IsNamed(pStep, "Trace"))
                continue;
            auto pTrace = std::make_unique<cTrace>();
            // try_emplace moves from pTrace only when it inserts, so for a repeated index the new
            // step stays in pTrace and is freed at the end of this pass.
            if (pTrace->Load(pStep))
                itState->second.try_emplace(pTrace->GetIndex(), std::move(pTrace));
        }
    }
    return true;
}

const cIndicatorInfos::StepMap* cIndicatorInfos::FindSteps(int32_t nQuestID, int32_t nState) const
{
    const auto itQuest = m_kSteps.find(nQuestID);
    if (itQuest == m_kSteps.end())
        return nullptr;
    const auto itState = itQuest->second.find(nState);
    return itState != itQuest->second.end() ? &itState->second : nullptr;
}

cTrace* cIndicatorInfos::FindTrace(int32_t nQuestID, int32_t nState, int32_t nIndex) const
{
    const StepMap* pSteps = FindSteps(nQuestID, nState);
    if (pSteps == nullptr)
        return nullptr;
    const auto itStep = pSteps->find(nIndex);
    return itStep != pSteps->end() ? itStep->second.get() : nullptr;
}
