/*
 * Extends the quest window fixture to conversations with NPCs. It writes small item, base, map and
 * portal tables to a temporary folder, loads them through the real loaders and puts them in place
 * of the global managers until TearDown. A test makes its NPCs first, names the events to record,
 * then opens the talk window on an NPC, finds rows by their action tags and clicks them. What the
 * clicks fire is collected in m_kFired.
 */
#include "TalkTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/CStoreContents.h"
#include "client/windows/quest/cTalk.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <utility>

namespace test {

// Collects the fired events into the fixture's list. The event manager keeps this object's
// address, so it cannot be copied and unsubscribes when destroyed, unless the manager is already
// gone.
class TalkTest::Recorder
{
public:
    explicit Recorder(std::vector<sFIRED>& kFired) : m_kFired(kFired) {}
    ~Recorder()
    {
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->RemoveOwnerEvents(this);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Turns a number known at run time into a template argument, since a handler is given the
    // payload but not the event's number. An event without a case here fails the test instead of
    // going unrecorded.
    void Subscribe(int nEvent)
    {
        switch (nEvent) {
        case 22: Add<22>(); break;
        case 26: Add<26>(); break;
        case 67: Add<67>(); break;
        case 83: Add<83>(); break;
        case 311: Add<311>(); break;
        case 318: Add<318>(); break;
        case 348: Add<348>(); break;
        case 349: Add<349>(); break;
        case 350: Add<350>(); break;
        case 371: Add<371>(); break;
        case 409: Add<409>(); break;
        default: ADD_FAILURE() << "no recorder for event " << nEvent; break;
        }
    }

private:
    template <int N> void Add() { g_pGameEventMng->AddEvent(N, this, &Recorder::On<N>); }
    template <int N> void On(void* pPayload)
    {
        // The first four bytes of the payload are kept as a number, 0 for a null payload. The
        // pointer is stored as well, but what it points to may be gone once the event has
        // returned.
        m_kFired.push_back({ N, pPayload, pPayload != nullptr ? *static_cast<int32_t*>(pPayload) : 0, 0 });
        // The store's payload lives on the firer's stack: its kind is copied while it is there.
        if constexpr (N == CStoreContents::EVENT_OPEN)
            m_kFired.back().nStoreKind = pPayload != nullptr ? static_cast<CStoreContents::sOPEN*>(pPayload)->nKind : 0;
    }

    std::vector<sFIRED>& m_kFired;
};

namespace {

CsItemMng::sINFO Item(uint32_t nID, uint16_t nClass, const wchar_t* szName)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nID);
    kItem.nClass = nClass;
    kItem.nSubClass = 0;
    // At most 63 characters are copied; the zeroed record supplies the null after a name of full
    // length.
    std::wcsncpy(kItem.szName, szName, 63);
    return kItem;
}

std::string ItemFile()
{
    TableFileWriter kFile;
    kFile.PlainSection(std::vector<CsItemMng::sINFO>{ Item(TalkTest::kGuildItem, 75, L"Charter"),
                                                      Item(TalkTest::kCoinItem, 100, L"Coin"),
                                                      Item(TalkTest::kTicketItem, 1, L"Ticket") });
    // The loader reads the sections by position, so each unused one still needs its zero count.
    // Leaving one out would shift everything behind it.
    kFile.Count(0);  // type names
    kFile.Count(0);  // time groups
    for (int i = 0; i < 10; ++i)
        kFile.Count(0);
    return kFile.Str();
}

std::string BaseFile()
{
    TableFileWriter kFile;
    kFile.Count(0).Count(0);  // tamer and partner level bases
    kFile.Count(0);           // map information
    kFile.Count(0);           // jump boosters
    // Single records such as this one, the limits and the person store values are written without
    // a count, unlike the lists around them.
    kFile.Record(0.0f);       // party value
    CsBaseMng::sGUILD kGuild{};
    kGuild.nLevel = 1;
    // The guild row for level 1 carries the number of founding items that the tests compare with.
    kGuild.nCol5 = TalkTest::kFoundingItems;
    kFile.PlainSection(std::vector<CsBaseMng::sGUILD>{ kGuild });
    kFile.Record(CsBaseMng::sLIMIT{});
    const float afPersonStore[3] = {};
    kFile.Record(afPersonStore);
    kFile.Count(0).Count(0);  // hired shops, fatigue penalties
    kFile.Count(0);           // evolution apply
    return kFile.Str();
}

CsMapListMng::sMAP Map(int32_t nID, const wchar_t* szName)
{
    CsMapListMng::sMAP kMap{};
    kMap.nMapId = nID;
    std::wcsncpy(kMap.szName, szName, 63);
    return kMap;
}

} // namespace

// The bytes behind an NPC's record depend on its type, and a payload of the wrong length would
// throw off the reading of the rows after it. Type 3 gets two numbers, type 19 its event kind and,
// for kind 2 alone, a zero more: 8 bytes for kind 2, 4 for kind 1. Types not listed get nothing.
npc_test::sNPC_ROW TalkNpc(int32_t nID, int32_t nType, const wchar_t* szName, int32_t nEventKind)
{
    npc_test::sNPC_ROW kRow = npc_test::NpcRow(nID, nType, szName);
    ByteWriter kPayload;
    switch (nType) {
    case 1: case 8: case 9: case 12: case 14: case 16: kPayload.I32(0); break;  // no items
    case 3: kPayload.I32(0).I32(0); break;                                     // mark 0, no entries
    case 19:
        kPayload.I32(nEventKind);
        if (nEventKind == 2)
            kPayload.I32(0);
        break;
    default: break;
    }
    kRow.kPayload = kPayload.Str();
    return kRow;
}

// Defined here because the recorder is a complete type only in this file, and its owning pointer
// needs that to destroy it.
TalkTest::TalkTest() = default;
TalkTest::~TalkTest() = default;

void TalkTest::SetUp()
{
    // The base comes first, as the player data and the event manager used below are made there.
    QuestWindowsTest::SetUp();
    m_pSavedItems = g_pItemMng;
    m_pSavedMaps = g_pMapListMng;
    m_pSavedPortals = g_pMapPortalMng;
    m_nSavedMapID = net::g_nMapID;
    TableFileSet kFiles;
    kFiles.Add("Bin\\ItemList.bin", ItemFile());
    kFiles.Add("Bin\\QVBase.bin", BaseFile());
    kFiles.Add("Bin\\MapList.bin", TableFileWriter().PlainSection(std::vector{ Map(kMapID, L"Here"), Map(kOtherMapID, L"There"), Map(101, L"Far") }).Str());
    kFiles.WriteLoose(m_kTables.Path());
    const std::string kBin = (m_kTables.Path() / "Bin").string();
    // The three tables are loaded before their globals are replaced, so a failed load leaves those
    // pointing at the former managers.
    ASSERT_TRUE(m_kItems.Load(kBin.c_str(), FT_FILE));
    ASSERT_TRUE(m_kMaps.Load(kBin.c_str(), FT_FILE));
    ASSERT_TRUE(m_kBase.Load(kBin.c_str(), FT_FILE));
    m_pSavedBase = std::exchange(g_pBaseMng, &m_kBase);
    g_pItemMng = &m_kItems;
    g_pMapListMng = &m_kMaps;
    net::g_nMapID = kMapID;
    m_pData->GetQuestList().Init();  // the NPCs' quest lists
    m_pData->GetInven().SetOpenSlotCount(21);
    // Nothing is subscribed yet; RecordEvents does that for the events a test names.
    m_pRecorder = std::make_unique<Recorder>(m_kFired);
}

void TalkTest::TearDown()
{
    // The windows go before the characters and tables they refer to, which is earlier than the
    // base would remove them.
    cGameInterface::DestroyGameIF();
    // The recorder unsubscribes here while the event manager, freed by the base, is still alive.
    m_pRecorder.reset();
    m_pCharacters.reset();
    g_pItemMng = m_pSavedItems;
    // SetUp may have stopped before the exchange, and then there is no saved pointer to put back.
    if (g_pBaseMng == &m_kBase)
        g_pBaseMng = m_pSavedBase;
    m_kBase.Delete();
    g_pMapListMng = m_pSavedMaps;
    g_pMapPortalMng = m_pSavedPortals;
    net::g_nMapID = m_nSavedMapID;
    m_kItems.Delete();
    m_kMaps.Delete();
    m_kPortals.Delete();
    QuestWindowsTest::TearDown();
}

// Must come before Npc can find anyone and before SetTamerLevel, which uses the tamer made here.
// The tamer stands at the origin.
void TalkTest::MakeNpcs(const std::vector<npc_test::sNPC_ROW>& kRows)
{
    m_pCharacters = std::make_unique<TutorialCharacters>(TutorialCharacters::kWithRows, kRows);
    m_pCharacters->kTamer.SetPos(0.0f, 0.0f, 0.0f);
}

CNpc* TalkTest::Npc(uint32_t nNpcID) const
{
    return m_pCharacters != nullptr ? m_pCharacters->kNpcs.GetNpc(nNpcID) : nullptr;
}

// Gives write access to the loaded table so that a test can alter a record in place. The ID has to
// be in the table.
CsNpcMng::sNPC& TalkTest::NpcRecord(uint32_t nNpcID) const
{
    const CsNpcMng::sNPC* pRecord = FindRecord(g_pNpcMng->GetNpcMap(), nNpcID);
    EXPECT_NE(pRecord, nullptr);
    return const_cast<CsNpcMng::sNPC&>(*pRecord);
}

// Each portal is written as a group of its own: two portals give the count 2, then 1 and the first
// record, then 1 and the second. The global is replaced after a successful load and put back by
// TearDown.
void TalkTest::LoadPortals(const std::vector<CsMapPortalMng::sPORTAL>& kPortals)
{
    TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kPortals.size()));
    for (const CsMapPortalMng::sPORTAL& kPortal : kPortals)
        kFile.Count(1).Record(kPortal);
    TableFileSet().Add("Bin\\MapPortal.bin", kFile.Str()).WriteLoose(m_kTables.Path());
    const std::string kBin = (m_kTables.Path() / "Bin").string();
    ASSERT_TRUE(m_kPortals.Load(kBin.c_str(), FT_FILE));
    g_pMapPortalMng = &m_kPortals;
}

// Ties the portal to an NPC on the current map: the object key is the NPC's ID, the second key the
// entry and the trigger key the destination.
CsMapPortalMng::sPORTAL TalkTest::NpcPortal(int32_t nPortalID, int32_t nNpcID, int32_t nEntry, int32_t nDestination)
{
    CsMapPortalMng::sPORTAL kPortal{};
    kPortal.nPortalId = nPortalID;
    kPortal.nMapId = kMapID;
    kPortal.nKind = CsMapPortalMng::kNpcPortalKind;
    kPortal.nObjectKey = nNpcID;
    kPortal.nNpcKey2 = nEntry;
    kPortal.nTriggerKey = nDestination;
    return kPortal;
}

void TalkTest::PutItem(int32_t nSlot, uint32_t nItemID, uint32_t nCount)
{
    cItemData kItem{};
    // ID and count share one packed field, so both are set together.
    kItem.m_nType = cItemData::PackType(nItemID, nCount);
    m_pData->GetInven().SetSlot(nSlot, kItem);
}

void TalkTest::SetTamerLevel(int32_t nLevel)
{
    m_pCharacters->kTamer.GetBaseStat()->m_nLevel = nLevel;
}

// The NPC is handed over after opening, since OpenWindow takes only numbers. The result is null if
// no talk window was made.
cTalk* TalkTest::OpenTalk(CsC_AvObject* pNpc)
{
    g_pGameIF->DeleteClosedWindows();  // a window closed by the last click goes first
    auto* pTalk = dynamic_cast<cTalk*>(g_pGameIF->OpenWindow(cTalk::kWindowType, 0, 0, true));
    EXPECT_NE(pTalk, nullptr);
    if (pTalk != nullptr)
        pTalk->SetTarget(pNpc, false);
    return pTalk;
}

cTalk* TalkTest::Talk() const
{
    return cGameInterface::GetShownWindowSafe<cTalk>();
}

// Rows whose action tag is INT_MAX are plain text and are left out, so a position in this list is
// not a row number for ClickRow.
std::vector<std::pair<int, int>> TalkTest::Actions(const cTalk& kTalk)
{
    std::vector<std::pair<int, int>> kActions;
    for (const cString* pRow : kTalk.GetRows().GetList())
        if (pRow->m_anTag[cTalk::ROW_ACTION] != INT_MAX)
            kActions.emplace_back(pRow->m_anTag[cTalk::ROW_ACTION], pRow->m_anTag[cTalk::ROW_PARAMETER]);
    return kActions;
}

// Takes a row number as FindRow counts it; its -1 for no match must not be passed on. The offset
// moves the click from the row's corner onto the row.
void TalkTest::ClickRow(cTalk& kTalk, int nRow)
{
    const CsPoint kAt = kTalk.GetRowPoint(nRow);
    Click(kTalk, CsPoint{ kAt.x + 40, kAt.y + 5 });
}

// INT_MAX as the parameter matches any. Rows without an action are counted too: with two text rows
// ahead of the first action, this returns 2 where Actions has it at 0.
int TalkTest::FindRow(const cTalk& kTalk, int nAction, int nParameter)
{
    int n = 0;
    for (const cString* pRow : kTalk.GetRows().GetList()) {
        if (pRow->m_anTag[cTalk::ROW_ACTION] == nAction &&
            (nParameter == INT_MAX || pRow->m_anTag[cTalk::ROW_PARAMETER] == nParameter))
            return n;
        ++n;
    }
    return -1;
}

// Call this before the click or other step under test, as events fired earlier are not recorded.
void TalkTest::RecordEvents(const std::vector<int>& kEvents)
{
    for (int nEvent : kEvents)
        m_pRecorder->Subscribe(nEvent);
}

} // namespace test
