/*
 * Loads scenes, each an info block with a list of lines, and targets, and finds them by scene id
 * or model id. The binary file holds the scenes followed by the targets. The workbook spreads them
 * over three sheets, and its loader also writes scene ids into the trailing values of the quests
 * in g_pQuestMng. In that mode the quest table must be loaded first, since a later quest load
 * would replace the records that carry the links.
 */
#include "client/table/CsSceneDataMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsTableMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableMessage.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookCountry.h"
#include "client/table/WorkbookPath.h"

#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <windows.h>

CsSceneDataMng* g_pSceneDataMng = nullptr;

static_assert(CsSceneDataMng::kQuestLinkCount == CsQuestMng::kMaxTrailingValues,
              "the quest record's trailing values are its scene links");

namespace {

constexpr size_t kSmallestScene = sizeof(CsSceneDataMng::sSCENE_INFO) + sizeof(int32_t); // no lines

bool ReadScene(CsTableReader& kReader, CsSceneDataMng::sSCENE& kScene)
{
    int32_t nLines = 0;
    // The count is read with the size of one line as its unit, before the vector is sized from it.
    if (!kReader.Read(kScene.kInfo) || !kReader.ReadCount(nLines, sizeof(CsSceneDataMng::sSCENE_LINE)))
        return false;
    TerminateFixedText(kScene.kInfo.szName);
    TerminateFixedText(kScene.kInfo.szText);

    // All lines are created up front and read in place. If one fails, the scene is left half
    // filled and the caller discards it.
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
    // Ids are signed but the map's key is unsigned. The loaders use the same cast, so an id of -1
    // is stored and found under 4294967295.
    return FindRecord(m_mapScene, static_cast<uint32_t>(nSceneID));
}

const CsSceneDataMng::sTARGET* CsSceneDataMng::FindTargetByModel(int32_t nModelID) const
{
    // The map is keyed by target id, so a model id needs a walk through the targets; if several
    // share a model, the first in map order is returned.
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
    // The links are cleared before the sheets are read because the last step only sets links and
    // would leave old ones standing. That step also fills in scenes which _LoadSceneDataExcel must
    // already have made. Each step returns quietly when its sheet can't be opened, so the load
    // still succeeds.
    _ClearQuestLinks();
    const std::string kPath = GetWorkbookPath("QV_Scene");
    _LoadTargetExcel(kPath.c_str());
    _LoadSceneDataExcel(kPath.c_str());
    _LoadSceneInfoExcel(kPath.c_str());
    return true;
}

void CsSceneDataMng::_LoadTargetExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "target") || !kReader.SetRow(1))
        return;
    while (kReader.MoveNext()) {
        auto pTarget = std::make_unique<sTARGET>();
        if (kReader.GetSignedInt(0, pTarget->nTargetID) == 0)
            continue;
        kReader.GetSignedInt(1, pTarget->nModelID);
        // Workbook countries have a name in column 2, which moves the two floats from columns 2
        // and 3 to 3 and 4.
        int nFloats = 2;
        if (IsWorkbookCountry()) {
            ReadCountryText(kReader, 2, pTarget->szName);
            nFloats = 3;
        }
        kReader.GetFloat(nFloats, pTarget->fValue1);
        kReader.GetFloat(nFloats + 1, pTarget->fValue2);
        const uint32_t nKey = static_cast<uint32_t>(pTarget->nTargetID);
        m_mapTarget[nKey] = std::move(pTarget);
    }
}

void CsSceneDataMng::_LoadSceneDataExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "scene_data") || !kReader.SetRow(2))
        return;
    std::unique_ptr<sSCENE> pScene;
    // Moves the scene being built into the map and leaves pScene null; without a scene it does
    // nothing.
    auto store = [this, &pScene]() {
        if (pScene) {
            const uint32_t nKey = static_cast<uint32_t>(pScene->kInfo.nSceneID);
            m_mapScene[nKey] = std::move(pScene);
        }
    };
    // The row number serves the message box alone. It is counted in the loop header so that
    // skipped rows count too.
    for (int nRow = 3; kReader.MoveNext(); ++nRow) {
        int32_t nSceneID = 0;
        if (kReader.GetSignedInt(0, nSceneID) == 0)
            continue;
        // A change of id ends the current scene, so the rows of a scene must be adjacent. Ids 5,
        // 5, 7 give two scenes; another 5 after the 7 would start a new scene that replaces the
        // first.
        if (!pScene || pScene->kInfo.nSceneID != nSceneID) {
            store();
            pScene = std::make_unique<sSCENE>();
            pScene->kInfo.nSceneID = nSceneID;
        }
        auto pLine = std::make_unique<sSCENE_LINE>();
        // The columns do not follow the field order: values 1 to 4 come from columns 2, 4, 8 and
        // 12, values 5 to 7 from 6, 10 and 14.
        kReader.GetSignedInt(2, pLine->nValue1);
        kReader.GetSignedInt(4, pLine->nValue2);
        kReader.GetSignedInt(8, pLine->nValue3);
        kReader.GetSignedInt(12, pLine->nValue4);
        kReader.GetSignedInt(6, pLine->nValue5);
        kReader.GetSignedInt(10, pLine->nValue6);
        kReader.GetSignedInt(14, pLine->nValue7);
        switch (g_nCountryCode) {
        case 100:
        case 101:
            kReader.GetNarrowWText(18, pLine->szText);
            break;
        case 102:
        case 104: {
            wchar_t szText[CsExcelReader::kCellBufferSize];
            kReader.GetNarrowWText(18, szText);
            const size_t nLength = std::wcslen(szText);
            // The longest text accepted is 1022 units, copied with its terminator. A longer one is
            // reported with its row and not copied, but the line is still added, which keeps the
            // positions of the lines after it.
            if (nLength < 1023)
                std::wmemcpy(pLine->szText, szText, nLength + 1);
            else
                TableMessageW(MB_OK, L"Scene_data의  Row : %d, 의 대사 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d", nRow,
                           static_cast<int>(nLength), 1024);
            break;
        }
        default:
            kReader.GetColumnWText(18, pLine->szText);
            break;
        }
        kReader.GetStringN(16, pLine->szText1);
        kReader.GetStringN(17, pLine->szText2);
        pScene->vecLine.push_back(*pLine);
    }
    // The last scene has no following row to push it into the map, so it is stored here.
    store();
}

void CsSceneDataMng::_LoadSceneInfoExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "scene_info") || !kReader.SetRow(1))
        return;
    while (kReader.MoveNext()) {
        int32_t nValue = 0, nSceneID = 0;
        // Column 0 is tested for 0 only; the scene id comes from column 1.
        if (kReader.GetSignedInt(0, nValue) == 0)
            continue;
        sSCENE* pScene = FindRecord(m_mapScene, static_cast<uint32_t>(kReader.GetSignedInt(1, nSceneID)));
        if (pScene == nullptr)
            continue;  // no "scene_data" rows made this scene
        // The name column shifts all that follow: with it the group is in column 4 and the text in
        // column 9, without it in 3 and 8.
        int c = 3;
        if (IsWorkbookCountry())
            ReadCountryText(kReader, c++, pScene->kInfo.szName);
        kReader.GetSignedInt(c, pScene->kInfo.nGroup);
        kReader.GetSignedInt(c + 1, pScene->kInfo.nNumber);
        uint32_t nFirstQuest = 0, nFourthQuest = 0;
        kReader.GetInt(c + 2, nFirstQuest);
        kReader.GetInt(c + 3, nFourthQuest);
        pScene->kInfo.nSwitch = kReader.GetSignedInt(c + 4, nValue) == 1 ? 1 : 0;
        kReader.GetStringN(c + 5, pScene->kInfo.szText);
        if (g_pQuestMng != nullptr) {
            // The map is const but the quests it points to are not, which permits this write. An
            // unknown quest id is passed over, and if two rows name the same quest for this slot,
            // the later scene id stays.
            if (CsQuestMng::sINFO* pQuest = FindRecord(g_pQuestMng->GetQuestMap(), nFirstQuest))
                pQuest->aTrailing[kQuestLinkFirst] = nSceneID;
            if (CsQuestMng::sINFO* pQuest = FindRecord(g_pQuestMng->GetQuestMap(), nFourthQuest))
                pQuest->aTrailing[kQuestLinkFourth] = nSceneID;
        }
    }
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
        // A failure here drops this scene and ends the load, but the scenes read before it remain
        // in the map.
        if (!ReadScene(kReader, *pScene))
            return false;
        const uint32_t nKey = static_cast<uint32_t>(pScene->kInfo.nSceneID);
        m_mapScene[nKey] = std::move(pScene);
    }

    // The targets follow directly after the last scene, so this can run only once every scene has
    // been read in full.
    return ReadPlainSection<sTARGET>(kReader, [this](const sTARGET& kTarget) {
        // The handler receives a const record, so the name is terminated in an owned copy. A
        // target id met again replaces the earlier target.
        auto pTarget = std::make_unique<sTARGET>(kTarget);
        TerminateFixedText(pTarget->szName);
        m_mapTarget[static_cast<uint32_t>(kTarget.nTargetID)] = std::move(pTarget);
        return true;
    });
}
