// The player data manager's life cycle: creation, set-up, release, the world reset and the frame step.
#include "client/world/playerdata/CDataMng.h"

#include "client/object/CsC_World.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/AdaptPelkoArchiveSystem.h"
#include "client/shell/contents/AdaptWareHouse.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/world/ICharacters.h"
#include "client/world/IWorldHost.h"
#include "client/world/quest/cQuestProcess.h"

#include "engine/main/image/NiSourceTexture.h"

CDataMng* g_pDataMng = nullptr;

namespace {

// The consignment-store content clears its list and money on this event.
constexpr int kEventUnionStoreClear = 304;
// The encyclopedia content resets its entries on this event.
constexpr int kEventEncyclopediaReset = 160;

IUIContentBase* FindContents(int nContentsID)
{
    return g_pContentsSystem != nullptr ? g_pContentsSystem->GetContents(nContentsID) : nullptr;
}

} // namespace

CDataMng::CDataMng() : m_kLockPos(UI::cGrowArray<int32_t>::GROW_DOUBLE, 0) {}

CDataMng::~CDataMng()
{
    m_kShared.pWareHouse.reset();
    m_kShared.pPelkoArchive.reset();
    m_kShared.spTeamIcon = nullptr;
}

void CDataMng::Init()
{
    m_kQuestTrack.Init();
    m_kTactics.Init();
    m_kQuestList.Init();
    m_kMapOpen.SetFirstUpdate();
    m_kCash.Init();
    m_kServerSync.ResetAll();
    m_kAchieve.LoadIcons();
    m_kSortCooldown.dDuration = kSortCooldown;
    m_kAchieve.LoadIcons();
    m_kShared.spTeamIcon = NiSourceTexture::CreateFromFile(kTeamIconFile);
    m_kLockPos.RemoveAll();
    m_kShared.nMapObjectState = 0;
    CsC_GetWorld().SetAllDoors(false);

    m_kShared.pWareHouse = std::make_unique<AdaptWareHouse>();
    m_kShared.pWareHouse->SetContents(FindContents(CONTENTS_WAREHOUSE));
    m_kShared.pPelkoArchive = std::make_unique<AdaptPelkoArchiveSystem>();
    m_kShared.pPelkoArchive->SetContents(FindContents(CONTENTS_PELKO_ARCHIVE));

    m_nPendingMoveCount = 0;
}

void CDataMng::Release()
{
    m_kPostLoad.Clear();
    m_kQuest.ClearProcessing();
    m_kQuestList.Clear();
    m_kQuestTrack.Release();
    m_kTactics.Release();
    FireGameEvent(kEventUnionStoreClear, nullptr);
    m_kShared.spTeamIcon = nullptr;
}

void CDataMng::ResetForWorld()
{
    m_kInven.Clear();
    m_kEquip.ClearAll();
    m_kVokar.Clear();
    m_kCash.Clear();
    m_kServerSync.ResetAll();
    m_kQuest.ClearProcessing();
    m_kSortQueue.clear();
    m_nSortDest = 0;
    m_kLockPos.RemoveAll();
    m_nPendingMoveCount = 0;
    m_kSortCooldown.dLastStart = g_dGameTime;
    // A sort the reset cut short left the bags disabled: the shown ones take input again.
    GetWorldHost().SetInventoryWindowsEnabled(true);
}

void CDataMng::RefreshMapOpen()
{
    m_kMapOpen.SetFirstUpdate();
    FireGameEvent(kEventUnionStoreClear, nullptr);
    FireGameEvent(kEventEncyclopediaReset, nullptr);
}

void CDataMng::ClearAllLocks()
{
    ClearLockList();
    GetCharacters().ClearPartnerPendingActions();
}

void CDataMng::Update()
{
    // In order: the quest tracking step, the pending requests' step, then one inventory sort step when
    // the sort queue holds items and the step timer releases one.
    m_kQuestTrack.Update();
    m_kServerSync.Update();
    if (!m_kSortQueue.empty() && m_kSort.Tick())
        SortStep();
}

void CDataMng::RefreshAfterItemChange(bool bQuestSteps)
{
    if (bQuestSteps)
    {
        m_kQuest.CheckConditions(cData_Quest::kAllKinds);
        m_kQuest.RecheckPreconditions();
    }
    RefreshQuickSlotCounts();
}

void CreateDataMng()
{
    if (g_pDataMng != nullptr)
        return;
    CreateQuestProcessPool();
    g_pDataMng = new CDataMng;
    g_pDataMng->Init();
}

void DestroyDataMng()
{
    if (g_pDataMng == nullptr)
        return;
    g_pDataMng->Release();
    delete g_pDataMng;
    g_pDataMng = nullptr;
    DestroyQuestProcessPool();
}
