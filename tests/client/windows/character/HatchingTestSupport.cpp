#include "HatchingTestSupport.h"

#include "client/network/GamePayloads.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"

#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"
#include "support/client/TutorialStandIn.h"

#include <array>
#include <cwchar>
#include <gtest/gtest.h>
#include <vector>

namespace test {

namespace {

IUIContentBase* MakeContents(int nID)
{
    if (nID == CONTENTS_MAKE_TACTICS)
        return new MakeTacticsContents;
    return nID == CONTENTS_TUTORIAL ? new TutorialStandIn : nullptr;
}

CsItemMng::sINFO Item(uint32_t nID, const wchar_t* szName)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nID);
    // The sum gives the whole id back: 9301 becomes 9300 + 1, while nClass gets 93 and nSubClass
    // 1.
    kItem.nType = static_cast<int32_t>(nID / 100 * 100 + nID % 100);
    kItem.nClass = static_cast<uint16_t>(nID / 100);
    kItem.nSubClass = static_cast<uint16_t>(nID % 100);
    kItem.nMaxStack = 99;
    std::wcsncpy(kItem.szName, szName, 63);
    return kItem;
}

struct sEGG_ROW
{
    int32_t nKey;
    CsTacticsMng::sOVREL_EVO kEgg;
};

} // namespace

HatchingTables::HatchingTables() : m_pSavedItems(g_pItemMng), m_pSavedTactics(g_pTacticsMng)
{
    const std::vector<CsItemMng::sINFO> kItems = {
        Item(kEgg, L"Egg"),           Item(kEggOneGrade, L"Small egg"), Item(kEggUnhatchable, L"Odd egg"),
        Item(kDataLow, L"Low data"),  Item(kDataMid, L"Middle data"),   Item(kDisk, L"Backup disk"),
        Item(kWeakDisk, L"Weak disk"), Item(kOtherItem, L"Other"),      Item(kPortableIncubator, L"Incubator"),
    };
    TableFileWriter kItemFile;
    kItemFile.PlainSection(kItems);
    // Twelve zero counts leave the sections after the items empty.
    for (int i = 0; i < 12; ++i)
        kItemFile.Count(0);  // type names .. XAI

    // Key, then the record: codes per grade, counts, maxima, confirmation levels.
    const std::vector<sEGG_ROW> kEggs = {
        {static_cast<int32_t>(kEgg), {static_cast<int32_t>(kEgg), 8001, 8002, 2, 1, 4, 5, 3, 0}},
        {static_cast<int32_t>(kEggOneGrade), {static_cast<int32_t>(kEggOneGrade), 8001, 0, 1, 0, 5, 0, 0, 0}},
    };
    TableFileWriter kTactics;
    // The count comes first, then each key followed by its record, although the record itself
    // starts with the same id; two empty sections close the file.
    kTactics.Count(static_cast<int32_t>(kEggs.size()));
    for (const sEGG_ROW& kRow : kEggs)
        kTactics.I32(kRow.nKey).Record(kRow.kEgg);
    kTactics.Count(0).Count(0);

    TableFileSet kFiles;
    kFiles.Add("Items\\ItemList.bin", kItemFile.Str());
    kFiles.Add("Tactics\\Tactics.bin", kTactics.Str());
    kFiles.WriteLoose(m_kDir.Path());
    EXPECT_TRUE(m_kItems.Load((m_kDir.Narrow() + "\\Items").c_str(), FT_FILE));
    EXPECT_TRUE(m_kTactics.Load((m_kDir.Narrow() + "\\Tactics").c_str(), FT_FILE));
    // The globals change only after both loads; the initialiser list has already kept the previous
    // pointers for the destructor.
    g_pItemMng = &m_kItems;
    g_pTacticsMng = &m_kTactics;
}

HatchingTables::~HatchingTables()
{
    // The globals get their old tables back before these are emptied, so they do not point at
    // deleted records.
    g_pItemMng = m_pSavedItems;
    g_pTacticsMng = m_pSavedTactics;
    m_kItems.Delete();
    m_kTactics.Delete();
}

void HatchingTest::SetUp()
{
    TamerStatusTest::SetUp();
    cButton::InitSharedTextInfo();  // the buttons' labels take the test font (the fixture puts it back)
    TutorialStandIn::Running() = false;
    m_pHatchingTables = std::make_unique<HatchingTables>();
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_MAKE_TACTICS);
    m_pRegistry->CreateContents(CONTENTS_TUTORIAL);
    // The factory is needed only while the two contents are created. ConnectAll follows once both
    // exist, so that the hatching model can find the tutorial.
    pFakeContents.reset();
    m_pRegistry->ConnectAll();
    m_pContents = dynamic_cast<MakeTacticsContents*>(m_pRegistry->GetContents(CONTENTS_MAKE_TACTICS));
    ASSERT_NE(m_pContents, nullptr);
    m_pData->GetInven().SetOpenSlotCount(84);
    CSoundMgr::Create();
}

void HatchingTest::TearDown()
{
    if (g_pGameIF != nullptr && g_pGameIF->GetWindow(cMakeTactics::kWindowType) != nullptr) {
        // A test may end while the model still waits for an answer, so the flag is cleared before
        // the window is closed.
        m_pContents->SetWaiting(0);
        g_pGameIF->CloseWindow(cMakeTactics::kWindowType, 0, true);
    }
    m_pIncubator = nullptr;
    // The interface goes before the registry, so no window outlives the model it works with.
    cGameInterface::DestroyGameIF();
    CSoundMgr::Destroy();
    m_pRegistry.reset();
    m_pContents = nullptr;
    m_pHatchingTables.reset();
    TutorialStandIn::Running() = false;
    TamerStatusTest::TearDown();
}

cMakeTactics* HatchingTest::OpenIncubator()
{
    m_pIncubator = dynamic_cast<cMakeTactics*>(g_pGameIF->OpenWindow(cMakeTactics::kWindowType));
    EXPECT_NE(m_pIncubator, nullptr);
    return m_pIncubator;
}

cItemData& HatchingTest::PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount)
{
    cItemData& kSlot = Slot(nIndex);
    // The slot is emptied first so that nothing of an earlier item stays; id and count then share
    // the one packed field.
    kSlot = cItemData{};
    kSlot.m_nType = cItemData::PackType(nItemID, nCount);
    return kSlot;
}

void HatchingTest::Restore(uint32_t nEgg, uint32_t nLevel, uint32_t nDisk)
{
    // Entries 0, 2 and 3 carry the egg, its level and the disk; the two expiry entries, 1 and 4,
    // keep their defaults.
    sHATCH_VALUES kValues;
    kValues.aValue[0] = nEgg;
    kValues.aValue[2] = nLevel;
    kValues.aValue[3] = nDisk;
    g_pGameEventMng->FireEvent(net::GE_HATCH_VALUES, &kValues);
}

int HatchingTest::IncubatorMouse(CsPoint kWindowPoint, int nState)
{
    const CsPoint kRoot = m_pIncubator->GetRootClient();
    // The point is relative to the window: with the root at (100, 50), point (10, 10) puts the
    // cursor at (110, 60).
    m_pCursor->SetPos({kRoot.x + kWindowPoint.x, kRoot.y + kWindowPoint.y});
    m_pCursor->SetButtonState(nState);
    return m_pIncubator->Update_ForMouse();
}

void HatchingTest::Click(const cWindow* pButton)
{
    ASSERT_NE(pButton, nullptr);
    ASSERT_NE(m_pIncubator, nullptr);
    const CsPoint kRoot = m_pIncubator->GetRootClient();
    // Aims 4 pixels inside the button's corner. The root is subtracted here because IncubatorMouse
    // adds it again.
    const CsPoint kAt{pButton->GetClient().x - kRoot.x + 4, pButton->GetClient().y - kRoot.y + 4};
    // The cursor first rests on the button without a press, then presses and releases at the same
    // point.
    IncubatorMouse(kAt, CCursor::NONE);
    IncubatorMouse(kAt, CCursor::PRIMARY_DOWN);
    IncubatorMouse(kAt, CCursor::PRIMARY_UP);
}

void HatchingTest::RecordIntArguments(int nCount)
{
    // Each print replaces the list. The arguments must point to 32-bit integers, a null one is
    // kept as -999, and nCount may be at most 5, the size of the array.
    m_kMessages.kOnPrintAll = [this, nCount](int, const std::array<void*, 5>& kArguments) {
        m_kIntArguments.clear();
        for (int i = 0; i < nCount; ++i) {
            const void* pArgument = kArguments[static_cast<size_t>(i)];
            m_kIntArguments.push_back(pArgument != nullptr ? *static_cast<const int32_t*>(pArgument) : -999);
        }
    };
}

void HatchingTest::SetTutorialRunning(bool bRunning)
{
    TutorialStandIn::Running() = bRunning;
}

} // namespace test
