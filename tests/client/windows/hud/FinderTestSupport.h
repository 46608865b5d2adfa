#pragma once
// The finder windows' tests' set-up: the engine's first font, the rich-text pools, a cursor the test
// moves, the window manager with plain NPC windows (talk 54, store 55) and the finder windows registered,
// the message printing fake whose printed box codes open real boxes, the world's NPC manager with the
// player's tamer and partner as the character seam gives them, and the tables the windows read (NPC,
// map list, world map, jump boosters) written by the test.

#include "client/table/CsMapListMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/cStringList.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/cCharImage.h"
#include "client/world/skills/cSkillList.h"
#include "support/TempDir.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWorld.h"
#include "support/client/NpcTestSupport.h"
#include "support/ui/FontTestSupport.h"
#include "support/ui/PlainWindows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {

// The player's tamer with a level (its stat block made here).
class LevelledTamer : public CsC_AvObject
{
public:
    LevelledTamer() { m_pBaseStat = new sBASE_STAT(this); }
    ~LevelledTamer() override
    {
        delete m_pBaseStat;
        m_pBaseStat = nullptr;
    }
    LevelledTamer(const LevelledTamer&) = delete;
    LevelledTamer& operator=(const LevelledTamer&) = delete;
};

// An NPC row of the table with the payload its type carries (an empty item list, or a portal without
// destinations and mark), listed in the finder unless the flags say otherwise.
inline npc_test::sNPC_ROW FinderRow(int32_t nID, int32_t nType, const wchar_t* szName, int32_t nFlags = 3)
{
    npc_test::sNPC_ROW kRow = npc_test::NpcRow(nID, nType, szName, nFlags);
    ByteWriter kPayload;
    switch (nType) {
    case 1: case 8: case 9: case 12: case 14: case 16:
        kPayload.I32(0);
        break;
    case 3:
        kPayload.I32(2).I32(0);
        break;
    default:
        break;
    }
    kRow.kPayload = kPayload.Str();
    return kRow;
}

// One world of the world-map table with its areas (map ids and names).
struct sWORLD_ROW
{
    uint16_t nWorldId;
    const wchar_t* szName;
    std::vector<std::pair<uint16_t, const wchar_t*>> kAreas;
};

// The world-map table and the map list (open index = map id, name "Map <id>") of the worlds, loaded as
// g_pWorldMapMng and g_pMapListMng while it lives.
class WorldTables
{
public:
    explicit WorldTables(const std::vector<sWORLD_ROW>& kWorlds);
    ~WorldTables();
    WorldTables(const WorldTables&) = delete;
    WorldTables& operator=(const WorldTables&) = delete;

    bool bLoaded = false;

private:
    TempDir m_kDir;
    CsWorldMapMng m_kWorlds;
    CsMapListMng m_kMaps;
    CsWorldMapMng* m_pSavedWorlds;
    CsMapListMng* m_pSavedMaps;
};

class FinderTest : public FontTest
{
protected:
    using WindowManager = PlainWindowManager<54, 55>;

    void SetUp() override;
    void TearDown() override;

    // The cursor at the point with the state.
    void SetCursor(CsPoint kPoint, int nState);
    // The cursor in the middle of line nLine of a list hit-tested from (x, nTop) with the gap, then the
    // window's mouse pass; its answer.
    int MouseOnLine(cBaseWindow& kWindow, const cStringList& kList, int x, int nTop, int nGap, int nLine, int nState);
    // The NPCs of the rows placed at (x, y) on the map and created in the NPC manager.
    void LoadNpcs(const std::vector<npc_test::sNPC_ROW>& kRows, const std::vector<std::pair<int, int>>& kPlaces);
    // Codes printed since the set-up.
    std::vector<int>& Printed() { return m_kMessages.kPrinted; }

    FakeMessageBoxes m_kMessages;
    FakeWorld m_kWorld;
    // The world hooks hand the NPCs m_kPortrait when m_bPortraits; the character seam tells the tamer's
    // position, level and skill list and the partner's battle state.
    FakeWorldHost m_kHooks{npc_test::QueuesNpcsAndItems};
    bool m_bPortraits = false;
    cCharImage m_kPortrait;
    FakeCharacters m_kSeam;
    npc_test::ScopedMapNpcs m_kPlacements;
    CNpcMng m_kNpcs;
    CDataMng m_kData;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<WindowManager> m_pManager;
    std::unique_ptr<npc_test::ScopedNpcTable> m_pNpcTable;
    LevelledTamer m_kTamer;
    CsC_AvObject m_kPartner;

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    CNpcMng* m_pSavedNpcs = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
