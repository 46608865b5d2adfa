#include "client/table/CsSceneDataMng.h"

#include "client/table/CsQuestMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <memory>
#include <utility>

CsSceneDataMng* g_pSceneDataMng = nullptr;

static_assert(CsSceneDataMng::kQuestLinkCount == CsQuestMng::kMaxTrailingValues,
              "the quest record's trailing values are its scene links");

namespace {

constexpr size_t kSmallestScene = sizeof(CsSceneDataMng::sSCENE_INFO) + sizeof(int32_t); // no lines

bool ReadScene(CsTableReader& kReader, CsSceneDataMng::sSCENE& kScene)
{
    int32_t nLines = 0;
    if (!kReader.Read(kScene.kInfo) || !kReader.ReadCount(nLines, sizeof(CsSceneDataMng::sSCENE_LINE)))
        return false;
    TerminateFixedText(kScene.kInfo.szName);
    TerminateFixedText(kScene.kInfo.szText);

    kScene.vecLine.resize(static_cast<size_t>(nLines));
    for (CsSceneDataMng::sSCENE_LINE& kLine : kScene.vecLine) {
        if (!kReader.Read(kLine))
            return false;
        TerminateFixedText(kLine.szText);
        TerminateFixedText(kLine.szText1);
        TerminateFixedText(kLine.szText2);
    }
    return true;
}

} // namespace

const CsSceneDataMng::sSCENE* CsSceneDataMng::FindScene(int32_t nSceneID) const
{
    return FindRecord(m_mapScene, static_cast<uint32_t>(nSceneID));
}

const CsSceneDataMng::sTARGET* CsSceneDataMng::FindTargetByModel(int32_t nModelID) const
{
    for (const auto& [nKey, pTarget] : m_mapTarget)
        if (pTarget != nullptr && pTarget->nModelID == nModelID)
            return pTarget.get();
    return nullptr;
}

void CsSceneDataMng::Delete()
{
    ClearRecordMap(m_mapScene);
    ClearRecordMap(m_mapTarget);
}

bool CsSceneDataMng::_LoadExcel()
{
    _ClearQuestLinks();
    return CsTableBase::_LoadExcel();
}

void CsSceneDataMng::_ClearQuestLinks()
{
    if (g_pQuestMng == nullptr)
        return;
    // The quest table is read-only to everyone else; this table is the one writer of the links, and it
    // loads (on the loader thread) before anything reads them.
    for (const auto& [nQuestID, pQuest] : g_pQuestMng->GetQuestMap())
        if (pQuest != nullptr)
            for (int32_t& nLink : pQuest->aTrailing)
                nLink = 0;
}

bool CsSceneDataMng::_ReadFile(CsTableReader& kReader)
{
    int32_t nScenes = 0;
    if (!kReader.ReadCount(nScenes, kSmallestScene))
        return false;
    for (int32_t i = 0; i < nScenes; ++i) {
        auto pScene = std::make_unique<sSCENE>();
        if (!ReadScene(kReader, *pScene))
            return false;
        const uint32_t nKey = static_cast<uint32_t>(pScene->kInfo.nSceneID);
        m_mapScene[nKey] = std::move(pScene);
    }

    return ReadPlainSection<sTARGET>(kReader, [this](const sTARGET& kTarget) {
        auto pTarget = std::make_unique<sTARGET>(kTarget);
        TerminateFixedText(pTarget->szName);
        m_mapTarget[static_cast<uint32_t>(kTarget.nTargetID)] = std::move(pTarget);
        return true;
    });
}
