/*
 * Sets up the state in which finder windows are tested and puts the former globals back
 * afterwards. WorldTables turns a test's world rows into two table files in a temporary folder,
 * loads them and points the table globals at the result while it lives. FinderTest does the same
 * for the NPC manager and the player data, and adds a cursor and a window manager. A test loads
 * its NPCs with LoadNpcs once SetUp has run, then drives windows through SetCursor and
 * MouseOnLine.
 */
#include "FinderTestSupport.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cString.h"
#include "client/windows/hud/FinderWindows.h"
#include "client/windows/common/cMessageBox.h"
#include "support/TableFileWriter.h"

#include <cwchar>

namespace test {

// The initialisers store the old global pointers before the body replaces them. Each area gives
// one area record and one map record, so a world with three areas adds three maps.
WorldTables::WorldTables(const std::vector<sWORLD_ROW>& kWorlds)
    : m_pSavedWorlds(g_pWorldMapMng), m_pSavedMaps(g_pMapListMng)
{
    std::vector<CsWorldMapMng::sWORLD_INFO> kWorldRecords;
    std::vector<CsWorldMapMng::sAREA> kAreaRecords;
    std::vector<CsMapListMng::sMAP> kMapRecords;
    for (const sWORLD_ROW& kWorld : kWorlds) {
        CsWorldMapMng::sWORLD_INFO kInfo{};
        kInfo.nWorldId = kWorld.nWorldId;
        // The record starts zeroed and at most 47 characters are copied, so a longer name is cut.
        std::wcsncpy(kInfo.szName, kWorld.szName, 47);
        kWorldRecords.push_back(kInfo);
        for (const auto& [nMapId, szName] : kWorld.kAreas) {
            CsWorldMapMng::sAREA kArea{};
            kArea.nAreaId = nMapId;
            // The cast keeps eight bits, so a world id must stay below 256 for its areas to carry
            // the same id.
            kArea.nWorldId = static_cast<uint8_t>(kWorld.nWorldId);
            std::wcsncpy(kArea.szName, szName, 47);
            kAreaRecords.push_back(kArea);
            CsMapListMng::sMAP kMap{};
            kMap.nMapId = nMapId;
            kMap.nOpenIndex = nMapId;
            std::swprintf(kMap.szName, 64, L"Map %d", nMapId);
            kMapRecords.push_back(kMap);
        }
    }
    TableFileSet kFiles;
    kFiles.Add("WorldMap.bin", TableFileWriter().PlainSection(kWorldRecords).PlainSection(kAreaRecords).Str());
    kFiles.Add("MapList.bin", TableFileWriter().PlainSection(kMapRecords).Str());
    kFiles.WriteLoose(m_kDir.Path());
    // The map list is not loaded when the world map fails. The globals are replaced either way, so
    // a test has to look at bLoaded.
    bLoaded = m_kWorlds.Load(m_kDir.Narrow().c_str(), FT_FILE) && m_kMaps.Load(m_kDir.Narrow().c_str(), FT_FILE);
    g_pWorldMapMng = &m_kWorlds;
    g_pMapListMng = &m_kMaps;
}

WorldTables::~WorldTables()
{
    // The old pointers return first, so the globals don't point at tables already emptied.
    g_pWorldMapMng = m_pSavedWorlds;
    g_pMapListMng = m_pSavedMaps;
    m_kWorlds.Delete();
    m_kMaps.Delete();
}

void FinderTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    // The sound table, so that the open and close sounds reach the host's record; the test's folder
    // stays the interface folder.
    InitInterfaceResources();
    ASSERT_TRUE(SetInterfacePath(m_kFolder.Narrow().c_str()));
    cString::CreateElementPools();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pManager = std::make_unique<WindowManager>();
    RegisterFinderWindows();
    // A printed code opens its box, so a window can fill the box it asked for.
    m_kMessages.kOnPrint = [](int nCode, void*) { g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2); };
    m_pSavedNpcs = g_pNpcObjMng;
    m_kNpcs.Init();
    g_pNpcObjMng = &m_kNpcs;
    m_pSavedData = g_pDataMng;
    g_pDataMng = &m_kData;
    // The flag is read at each call, so a test can switch portraits on after SetUp.
    m_kHooks.kPortraitOf = [this](uint32_t) { return m_bPortraits ? &m_kPortrait : nullptr; };
    m_kSeam.kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
    m_kSeam.pTamer = &m_kTamer;
    m_kSeam.pPartner = &m_kPartner;
    m_kTamer.SetLevel(5);
}

void FinderTest::TearDown()
{
    g_MessageBoxList.CloseAll(false);
    m_pManager.reset();  // the windows it made go with it
    g_pDataMng = m_pSavedData;
    m_kNpcs.Destroy();
    g_pNpcObjMng = m_pSavedNpcs;
    m_pNpcTable.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void FinderTest::SetCursor(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

int FinderTest::MouseOnLine(cBaseWindow& kWindow, const cStringList& kList, int x, int nTop, int nGap, int nLine,
                            int nState)
{
    // The row comes from the list's own layout, and the cursor goes 5 right and 3 down from it.
    // For x = 100 and a line at y = 40 that is (105, 43).
    const int y = kList.GetStringPosY(nTop, nLine, nGap);
    EXPECT_NE(y, cStringList::NOT_DRAWN) << "line " << nLine << " is drawn";
    SetCursor({x + 5, y + 3}, nState);
    return kWindow.Update_ForMouse();
}

// The two vectors run in parallel: kPlaces needs at least one entry per row, as it is indexed
// without a check.
void FinderTest::LoadNpcs(const std::vector<npc_test::sNPC_ROW>& kRows, const std::vector<std::pair<int, int>>& kPlaces)
{
    m_pNpcTable = std::make_unique<npc_test::ScopedNpcTable>(kRows);
    ASSERT_TRUE(m_pNpcTable->bLoaded);
    for (size_t i = 0; i < kRows.size(); ++i) {
        const auto nNpcID = static_cast<uint32_t>(kRows[i].kRecord.nNpcID);
        m_kPlacements.Place(nNpcID, 1, kPlaces[i].first, kPlaces[i].second);
        // The first argument is the id's remainder: 90012 gives 12. Ids exactly 90000 apart share
        // it.
        m_kNpcs.CreateNpc(nNpcID % 90000, nNpcID);
        ASSERT_NE(m_kNpcs.GetNpc(nNpcID), nullptr);
    }
}

} // namespace test
