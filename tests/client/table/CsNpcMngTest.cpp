/*
 * Checks the NPC table from its binary file, from an archive and from a workbook. Each NPC is a
 * fixed record followed by a payload whose shape depends on its type number, and then by a list of
 * extras, so one misread length shifts all that comes after it. Loaded NPCs are reached by id and
 * also through an index per map, and the two must agree on the same objects. The tests build input
 * with shared helpers, load it through the fixture's table and inspect the result. Others work on
 * single records to pin down creation, reset and deep copying.
 */
#include "client/table/CsNpcMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/ByteWriter.h"
#include "support/MessageBoxRecorder.h"
#include "NpcTableData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <typeinfo>
#include <vector>

using namespace npc_data;

TEST_F(NpcTest, EveryTypeNumberBuildsItsFunctionRecordClass)
{
    struct Case {
        int32_t nType;
        const std::type_info* pClass; // null: no function record
    };
    // Types 1, 8, 9 and 12 share the trade class. Type 0 has a real record of its own class, which
    // is not the same as the null of -1, 17, 25 and 26.
    const Case kCases[] = {
        { -1, nullptr },
        { 0, &typeid(sNPC_TYPE_NONE) },
        { 1, &typeid(sNPC_TYPE_TRADE) },
        { 2, &typeid(sNPC_TYPE_OVREL_TRADE) },
        { 3, &typeid(sNPC_TYPE_PORTAL) },
        { 4, &typeid(sNPC_TYPE_MAKE_TACTICS) },
        { 5, &typeid(sNPC_TYPE_ELEMENT_ITEM) },
        { 6, &typeid(sNPC_TYPE_WAREHOUSE) },
        { 7, &typeid(sNPC_TYPE_TACTICSHOUSE) },
        { 8, &typeid(sNPC_TYPE_TRADE) },
        { 9, &typeid(sNPC_TYPE_TRADE) },
        { 10, &typeid(sNPC_TYPE_CAPSULE_MACHINE) },
        { 11, &typeid(sNPC_TYPE_SKILL) },
        { 12, &typeid(sNPC_TYPE_TRADE) },
        { 13, &typeid(sNPC_TYPE_KEST_PORTAL) },
        { 14, &typeid(sNPC_TYPE_EXCHANGE) },
        { 15, &typeid(sNPC_TYPE_GOTCHAMACHINE) },
        { 16, &typeid(sNPC_TYPE_VANTOR_MATCHING) },
        { 17, nullptr },
        { 18, &typeid(sNPC_TYPE_SPIRIT_EVO) },
        { 19, &typeid(sNPC_TYPE_SPECIAL_EVENT) },
        { 20, &typeid(sNPC_TYPE_ITEM_PRODUCTION) },
        { 21, &typeid(sNPC_TYPE_BATTLEREGISTRANT) },
        { 22, &typeid(sNPC_TYPE_INFINITEWAR_MANAGER) },
        { 23, &typeid(sNPC_TYPE_INFINITEWAR_NOTICEBOARD) },
        { 24, &typeid(sNPC_TYPE_EXTRA_EVOLUTION) },
        { 25, nullptr },
        { 26, nullptr },
    };
    std::vector<std::string> vecNpcs;
    for (const Case& c : kCases)
        vecNpcs.push_back(Npc(Record(1000 + c.nType, 1, c.nType), PayloadOf(c.nType)));
    ASSERT_TRUE(LoadLoose(NpcFile(vecNpcs)));
    ASSERT_EQ(m_kTable.GetNpcMap().size(), std::size(kCases));

    for (const Case& c : kCases) {
        const sNPC* pNpc = Find(static_cast<uint32_t>(1000 + c.nType));
        ASSERT_NE(pNpc, nullptr) << c.nType;
        const sNPC_TYPE_BASE* pType = pNpc->GetTypeRecord();
        if (c.pClass == nullptr) {
            EXPECT_EQ(pType, nullptr) << c.nType;
            continue;
        }
        // Has to come before typeid, which throws std::bad_typeid when given a dereferenced null
        // pointer of a polymorphic class.
        ASSERT_NE(pType, nullptr) << c.nType;
        // Compares the exact dynamic class. A dynamic_cast would also accept a class derived from
        // the expected one.
        EXPECT_TRUE(typeid(*pType) == *c.pClass) << c.nType << ": " << typeid(*pType).name();
        EXPECT_EQ(pType->m_nType, c.nType) << "type 8 is a shop record of type 8, not 1";
    }
}

TEST_F(NpcTest, TypedPayloadsFillTheirLists)
{
    // The payloads differ by type: a shop is an id list, a portal has a mark type and a list of
    // destinations, and a special event has its event type and, for event type 2 but not 1, an id
    // list.
    ASSERT_TRUE(LoadLoose(NpcFile({
        Npc(Record(1, 1, 8), Ids({ 5, 6, 5 })),
        Npc(Record(2, 1, 3), PortalPayload(1, { Portal(7, 1, 3001), Portal(8, 3, 25) })),
        Npc(Record(3, 1, 19), Ints({ 1 })),
        Npc(Record(4, 1, 19), Ints({ 2 }) + Ids({ 901, 902 })),
        Npc(Record(5, 1, 14), Ids({})),
        Npc(Record(6, 1, 16), Ints({ -3 })),
    })));

    const auto* pShop = dynamic_cast<const sNPC_TYPE_TRADE*>(Find(1)->GetTypeRecord());
    ASSERT_NE(pShop, nullptr);
    EXPECT_EQ(pShop->m_listItemID, (std::vector<int32_t>{ 5, 6, 5 }));
    EXPECT_EQ(pShop->FindItemIndex(5), 0) << "the first position of an id listed twice";
    EXPECT_EQ(pShop->FindItemIndex(6), 1);
    EXPECT_EQ(pShop->FindItemIndex(7), -1);
    // Positions count from 0, so 2 is the last of the three items. Positions 3 and -1 lie outside
    // and answer 0 instead of failing, while FindItemIndex uses -1 for an id that is not there.
    EXPECT_EQ(pShop->GetItemID(2), 5);
    EXPECT_EQ(pShop->GetItemID(3), 0);
    EXPECT_EQ(pShop->GetItemID(-1), 0);
    EXPECT_EQ(pShop->GetItemRecord(0), nullptr) << "no item table";

    const auto* pPortal = dynamic_cast<const sNPC_TYPE_PORTAL*>(Find(2)->GetTypeRecord());
    ASSERT_NE(pPortal, nullptr);
    EXPECT_EQ(pPortal->m_nMarkType, 1);
    EXPECT_EQ(pPortal->m_nPortalCount, 2);
    ASSERT_NE(pPortal->GetPortal(1), nullptr);
    EXPECT_EQ(pPortal->GetPortal(1)->nEntry, 8);
    // The second and third arguments of Portal(8, 3, 25) land in the first requirement as its kind
    // and value.
    EXPECT_EQ(pPortal->GetPortal(1)->aRequirement[0].nKind, 3);
    EXPECT_EQ(pPortal->GetPortal(1)->aRequirement[0].nValue, 25);
    EXPECT_EQ(pPortal->GetPortal(0)->aRequirement[2].nValue, 500);
    EXPECT_EQ(pPortal->GetPortal(2), nullptr);

    const auto* pPlainEvent = dynamic_cast<const sNPC_TYPE_SPECIAL_EVENT*>(Find(3)->GetTypeRecord());
    ASSERT_NE(pPlainEvent, nullptr);
    EXPECT_EQ(pPlainEvent->m_nEventType, 1);
    EXPECT_TRUE(pPlainEvent->m_listItemID.empty()) << "event type 1 has no item list";
    const auto* pItemEvent = dynamic_cast<const sNPC_TYPE_SPECIAL_EVENT*>(Find(4)->GetTypeRecord());
    ASSERT_NE(pItemEvent, nullptr);
    EXPECT_EQ(pItemEvent->m_listItemID, (std::vector<int32_t>{ 901, 902 }));

    EXPECT_EQ(dynamic_cast<const sNPC_ITEM_LIST*>(Find(5)->GetTypeRecord())->GetItemCount(), 0);
    EXPECT_EQ(dynamic_cast<const sNPC_ITEM_LIST*>(Find(6)->GetTypeRecord())->GetItemCount(), 0)
        << "a negative count reads no ids";
}

TEST_F(NpcTest, QuestExtrasMergeIntoOneAndOtherKindsAreSkipped)
{
    // Reads as two extras. The first has kind 0, default 0 and one rule of kind 0 with result 1
    // for quests 5 and 6; the second has kind 0, default 7 and one rule of kind 1 with result 0
    // for quest 8.
    const std::string kTwoQuestExtras = Ints({ 2, 0, 0, 1, 0, 1 }) + Ids({ 5, 6 }) + Ints({ 0, 7, 1, 1, 0 }) + Ids({ 8 });
    // Two extras again: kind 5 is a bare number with nothing behind it, then comes kind 0 with
    // default 1 and no rules. Reading a body for kind 5 would swallow the second extra.
    const std::string kOtherKindFirst = Ints({ 2, 5, 0, 1, 0 });
    ASSERT_TRUE(LoadLoose(NpcFile({
        Npc(Record(1, 1, 0)),
        Npc(Record(2, 1, 1), Ids({ 11 }), kTwoQuestExtras),
        Npc(Record(3, 1, 6), "", kOtherKindFirst),
        Npc(Record(4, 1, 6), "", Ints({ 1, 9 })),
        Npc(Record(5, 1, 6), "", Ints({ 1, 0, 0, 0 })),
    })));

    EXPECT_EQ(Find(1)->GetQuestExtra(), nullptr) << "an extra count of 0 gives no extra";

    const sNPC_EXTRA_QUEST* pExtra = Find(2)->GetQuestExtra();
    ASSERT_NE(pExtra, nullptr);
    EXPECT_EQ(pExtra->m_nExtraKind, 0);
    EXPECT_EQ(pExtra->m_nDefaultShow, 7) << "the second quest extra's default replaces the first";
    // Rules are appended across both extras in file order, whereas the default is overwritten,
    // here 0 by 7.
    ASSERT_EQ(pExtra->m_arrayRule.size(), 2u);
    EXPECT_EQ(pExtra->m_arrayRule[0]->nKind, 0);
    EXPECT_EQ(pExtra->m_arrayRule[0]->nResult, 1);
    EXPECT_EQ(pExtra->m_arrayRule[0]->listQuestID, (std::vector<int32_t>{ 5, 6 }));
    EXPECT_EQ(pExtra->m_arrayRule[1]->nKind, 1);
    EXPECT_EQ(pExtra->m_arrayRule[1]->nResult, 0);
    EXPECT_EQ(pExtra->m_arrayRule[1]->listQuestID, (std::vector<int32_t>{ 8 }));

    ASSERT_NE(Find(3)->GetQuestExtra(), nullptr) << "kind 5 carries nothing; the kind-0 extra after it is read";
    EXPECT_EQ(Find(3)->GetQuestExtra()->m_nDefaultShow, 1);
    EXPECT_TRUE(Find(3)->GetQuestExtra()->m_arrayRule.empty());
    EXPECT_EQ(Find(4)->GetQuestExtra(), nullptr) << "an extra of another kind alone gives no extra";
    ASSERT_NE(Find(5)->GetQuestExtra(), nullptr);
    EXPECT_EQ(Find(5)->GetQuestExtra()->m_nDefaultShow, 0);
}

TEST_F(NpcTest, ASecondRecordOfAnIdIsDroppedFromBothMaps)
{
    // The dropped record sits between two good ones and has a payload of its own. The loader must
    // still read past it, or NPC 2 would start at the wrong byte.
    ASSERT_TRUE(LoadLoose(NpcFile({
        Npc(Record(1, 10, 1, L"first"), Ids({ 1 })),
        Npc(Record(1, 20, 3, L"second"), PortalPayload(0, { Portal(1, 0, 0) })),
        Npc(Record(2, 10, 0, L"other")),
    })));
    EXPECT_EQ(m_kTable.GetNpcMap().size(), 2u);
    EXPECT_STREQ(Find(1)->szName, L"first");
    EXPECT_NE(dynamic_cast<const sNPC_TYPE_TRADE*>(Find(1)->GetTypeRecord()), nullptr);

    const CsNpcMng::NpcIndex& kMap10 = m_kTable.GetMapNpcs(10);
    ASSERT_EQ(kMap10.size(), 2u);
    // Comparing pointers shows that the map index refers to the same objects as the main table and
    // holds no copies.
    EXPECT_EQ(kMap10.at(1), Find(1));
    EXPECT_EQ(kMap10.at(2), Find(2));
    EXPECT_TRUE(m_kTable.GetMapNpcs(20).empty()) << "the dropped record's map does not list it";
    EXPECT_TRUE(m_kTable.GetMapNpcs(99).empty()) << "a map without NPCs";
}

TEST_F(NpcTest, ModelsAndEventsFollowTheNpcs)
{
    CsNpcMng::sMODEL_INFO kModel{};
    kModel.nModelID = 3;
    kModel.nCol2 = 12;
    SetText(kModel.szName, L"old");
    // The copy keeps the id and nCol2, so the name alone tells which of the two models was kept.
    CsNpcMng::sMODEL_INFO kLater = kModel;
    SetText(kLater.szName, L"모델");
    CsNpcMng::sNPC_EVENT kEvent{};
    kEvent.nEventID = 4;
    kEvent.nCol5 = 55;
    // Filling entry 4 and leaving the ones before it at zero shows that the entries keep their
    // positions. The second number, 52, is read back as nValue2.
    kEvent.aEntry[4] = { 49, 52, 0 };

    ASSERT_TRUE(LoadLoose(NpcFile({ Npc(Record(1, 1, 0)) }, { kModel, kLater }, { kEvent })));
    const CsNpcMng::sMODEL_INFO* pModel = FindRecord(m_kTable.GetModelMap(), 3);
    ASSERT_NE(pModel, nullptr);
    EXPECT_STREQ(pModel->szName, L"모델") << "a later model of an id wins";
    EXPECT_EQ(pModel->nCol2, 12);
    ASSERT_NE(m_kTable.FindNpcEvent(4), nullptr);
    EXPECT_EQ(m_kTable.FindNpcEvent(4)->nCol5, 55);
    EXPECT_EQ(m_kTable.FindNpcEvent(4)->aEntry[4].nValue2, 52);
    EXPECT_EQ(m_kTable.FindNpcEvent(5), nullptr);
}

TEST_F(NpcTest, MalformedTypedTailsFailCleanly)
{
    struct Case {
        const char* szWhat;
        std::string kNpc;
    };
    // Most cases announce more elements than there are bytes. In the last two the lengths disagree
    // with the type: a payload on type 6 is taken for the extras that should follow the record,
    // and type 12 without a payload has no item count to read.
    const Case kCases[] = {
        { "shop item count beyond the file", Npc(Record(1, 1, 1), Ints({ 1000, 1 })) },
        { "destination count beyond the file", Npc(Record(1, 1, 3), Ints({ 0, 5 }) + std::string(40, '\0')) },
        { "event item count beyond the file", Npc(Record(1, 1, 19), Ints({ 2, 1000 })) },
        { "extra count beyond the file", Npc(Record(1, 1, 0), "", Ints({ 1000 })) },
        { "rule count beyond the file", Npc(Record(1, 1, 0), "", Ints({ 1, 0, 1, 1000 })) },
        { "quest id count beyond the file", Npc(Record(1, 1, 0), "", Ints({ 1, 0, 1, 1, 0, 1, 1000 })) },
        { "a payload where the type has none", Npc(Record(1, 1, 6), Ids({ 1, 2 })) },
        { "a missing payload", Npc(Record(1, 1, 12), "", "") },
    };
    for (const Case& c : kCases) {
        // A good NPC first, so a failure must also undo what was stored.
        EXPECT_FALSE(LoadLoose(NpcFile({ Npc(Record(9, 1, 0)), c.kNpc }))) << c.szWhat;
        EXPECT_TRUE(m_kTable.GetNpcMap().empty()) << c.szWhat;
        EXPECT_TRUE(m_kTable.GetMapNpcs(1).empty()) << c.szWhat;
    }

    test::TableFileWriter kHugeCount;
    // The file announces three NPCs but has the bytes of one, so the load must fail and leave the
    // table empty even though that one is well formed.
    kHugeCount.Count(3).Bytes().Bytes(Npc(Record(1, 1, 0)));
    EXPECT_FALSE(LoadLoose(kHugeCount.Str()));
    EXPECT_TRUE(m_kTable.GetNpcMap().empty());
}

TEST_F(NpcTest, AMissingFileShowsItsPathAndFails)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\Npc.bin 파일이 존재 하지 않습니다.");
}

TEST_F(NpcTest, ThePackModeReadsTheSameFileOutOfArchiveOne)
{
    // The first archive is left empty, so the NPC can come only from the second, which is archive
    // one when counted from 0.
    OpenArchives(test::TableFileSet(),
                 test::TableFileSet().Add("Data\\Bin\\Taiwan\\Npc.bin", NpcFile({ Npc(Record(4, 2, 8), Ids({ 1 })) })));
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\Taiwan", FT_FILEPACK));
    ASSERT_NE(Find(4), nullptr);
    EXPECT_EQ(m_kTable.GetMapNpcs(2).size(), 1u);
}

TEST(CsNpcMng, RecordOperationsManageTheFunctionRecordAndTheExtra)
{
    sNPC kNpc;
    EXPECT_EQ(kNpc.nFlags, 3) << "a new record";
    EXPECT_EQ(kNpc.GetTypeRecord(), nullptr);

    kNpc.nType = 8;
    // The class is chosen from the current nType, so nType has to be set first. Setting it alone
    // leaves the old function record in place until the next call.
    kNpc.CreateTypeRecord();
    auto* pShop = dynamic_cast<sNPC_TYPE_TRADE*>(kNpc.GetTypeRecord());
    ASSERT_NE(pShop, nullptr);
    EXPECT_EQ(pShop->m_nType, 8);
    pShop->AddItem(31);
    kNpc.CreateTypeRecord();
    EXPECT_EQ(dynamic_cast<sNPC_TYPE_TRADE*>(kNpc.GetTypeRecord())->GetItemCount(), 0) << "made anew";
    kNpc.nType = 17;
    kNpc.CreateTypeRecord();
    EXPECT_EQ(kNpc.GetTypeRecord(), nullptr) << "type 17 replaces the record by none";

    EXPECT_EQ(kNpc.GetExtra(1), nullptr);
    EXPECT_EQ(kNpc.GetQuestExtra(), nullptr) << "asking for another kind stores nothing";
    // GetExtra(0) makes the quest extra on first use, with a default of 1, and later calls return
    // that same object. Other kinds give null and create nothing.
    sNPC_EXTRA_QUEST* pExtra = kNpc.GetExtra(0);
    ASSERT_NE(pExtra, nullptr);
    EXPECT_EQ(pExtra->m_nDefaultShow, 1);
    EXPECT_EQ(kNpc.GetExtra(0), pExtra);

    kNpc.nNpcID = 5;
    kNpc.nMapID = 6;
    kNpc.nCol3 = 7;
    kNpc.nModelID = 8;
    SetText(kNpc.szName, L"name");
    SetText(kNpc.szTalk, L"talk");
    // Reset clears the ids, the model, both texts and the extra, but leaves the type, nCol3 and
    // the flags as they were.
    kNpc.Reset();
    EXPECT_EQ(kNpc.nNpcID, 0);
    EXPECT_EQ(kNpc.nMapID, 0);
    EXPECT_EQ(kNpc.nModelID, 0);
    EXPECT_EQ(kNpc.nType, 17) << "kept";
    EXPECT_EQ(kNpc.nCol3, 7) << "kept";
    EXPECT_EQ(kNpc.nFlags, 3) << "kept";
    EXPECT_STREQ(kNpc.szName, L"");
    EXPECT_STREQ(kNpc.szTalk, L"");
    EXPECT_EQ(kNpc.GetQuestExtra(), nullptr);

    // Type 17 left the NPC without a function record, so one is made here. That way DeleteExtras
    // can be seen to remove the function record as well as the extra.
    kNpc.nType = 3;
    kNpc.CreateTypeRecord();
    kNpc.GetExtra(0);
    kNpc.DeleteExtras();
    EXPECT_EQ(kNpc.GetTypeRecord(), nullptr);
    EXPECT_EQ(kNpc.GetQuestExtra(), nullptr);
}

TEST(CsNpcMng, CloneCopiesListsDeeply)
{
    sNPC_TYPE_PORTAL kPortal;
    kPortal.m_nMarkType = 1;
    sPORTAL* pFirst = kPortal.AddPortal(true);
    pFirst->nEntry = 4;
    // The flag decides whether m_nPortalCount goes up, so the count (1) and the list length (2)
    // can differ, and a clone has to copy both as they are.
    kPortal.AddPortal(false)->nEntry = 5;
    EXPECT_EQ(kPortal.m_nPortalCount, 1) << "only a counted append counts";
    // Callers may hold the pointer from AddPortal while they append more, so the entries must not
    // be relocated when the list grows.
    EXPECT_EQ(kPortal.GetPortal(0), pFirst) << "an entry stays put while more are appended";

    std::unique_ptr<sNPC_TYPE_BASE> pCopy = kPortal.Clone();
    auto* pPortalCopy = dynamic_cast<sNPC_TYPE_PORTAL*>(pCopy.get());
    ASSERT_NE(pPortalCopy, nullptr);
    EXPECT_EQ(pPortalCopy->m_nType, 3);
    EXPECT_EQ(pPortalCopy->m_nMarkType, 1);
    EXPECT_EQ(pPortalCopy->m_nPortalCount, 1);
    ASSERT_NE(pPortalCopy->GetPortal(1), nullptr);
    EXPECT_EQ(pPortalCopy->GetPortal(1)->nEntry, 5);
    pPortalCopy->Clear();
    EXPECT_EQ(pPortalCopy->GetPortal(0), nullptr);
    EXPECT_EQ(kPortal.GetPortal(1)->nEntry, 5) << "the original keeps its entries";

    sNPC_TYPE_SPECIAL_EVENT kEvent;
    kEvent.m_nEventType = 2;
    kEvent.AddItem(9);
    std::unique_ptr<sNPC_TYPE_BASE> pEventCopy = kEvent.Clone();
    auto* pEvent = dynamic_cast<sNPC_TYPE_SPECIAL_EVENT*>(pEventCopy.get());
    ASSERT_NE(pEvent, nullptr);
    EXPECT_EQ(pEvent->m_nEventType, 2);
    // If the clone shared its list with the original, this append would raise the original's count
    // to 2.
    pEvent->AddItem(10);
    EXPECT_EQ(kEvent.GetItemCount(), 1);
    EXPECT_EQ(pEvent->m_listItemID, (std::vector<int32_t>{ 9, 10 }));

    // Several type numbers share the trade class, so the number is given to the constructor and
    // must survive cloning.
    sNPC_TYPE_TRADE kShop(12);
    EXPECT_EQ(kShop.Clone()->m_nType, 12);
    const std::unique_ptr<sNPC_TYPE_BASE> pNone = CreateNpcTypeRecord(0)->Clone();
    EXPECT_TRUE(typeid(*pNone) == typeid(sNPC_TYPE_NONE));
}

TEST_F(NpcTest, TheWorkbookLoadsTheSameNpcsModelsAndEventsAsTheFile)
{
    // Runs once per country, each with its own folder and with names in another script, so that
    // the text is also compared between file and workbook.
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        g_nCountryCode = nCountry;
        const std::vector<NpcRow> vecNpcs = RoundTripNpcs(nCountry == 100 ? L"상인 아저씨" : L"我们的商人");
        std::vector<std::string> vecFile;
        for (const NpcRow& n : vecNpcs)
            vecFile.push_back(Npc(n.kRecord, n.kFileTail, ""));
        const std::vector<CsNpcMng::sMODEL_INFO> vecModels = { Model(77), Model(78) };
        const std::vector<CsNpcMng::sNPC_EVENT> vecEvents = { NpcEvent(1), NpcEvent(2) };
        WriteLoose(test::TableFileSet().Add(std::string(szBin) + "\\Npc.bin", NpcFile(vecFile, vecModels, vecEvents)));
        WriteNpcWorkbook(vecNpcs, vecModels, vecEvents);

        CsNpcMng kFile, kBook;
        ASSERT_TRUE(kFile.Load(szBin, FT_FILE));
        // Created after the file load, so the count of 0 speaks for the workbook load alone.
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kBook.Load(szBin, FT_EXCEL));
        EXPECT_EQ(kBoxes.Count(), 0u);
        // The loop below walks the NPCs of the file table, so this size check is what catches
        // surplus ones in the workbook table.
        ASSERT_EQ(kBook.GetNpcMap().size(), vecNpcs.size());
        for (const auto& [nID, pNpc] : kFile.GetNpcMap()) {
            SCOPED_TRACE(nID);
            const sNPC* pOther = FindRecord(kBook.GetNpcMap(), nID);
            ASSERT_NE(pOther, nullptr);
            ExpectSameNpc(*pNpc, *pOther);
        }
        EXPECT_EQ(kBook.GetMapNpcs(4).size(), 3u);
        EXPECT_NE(FindRecord(kBook.GetNpcMap(), 3)->GetQuestExtra(), nullptr);
        EXPECT_EQ(FindRecord(kBook.GetNpcMap(), 4)->GetQuestExtra()->m_arrayRule.size(), 1u);
        table_test::ExpectSameRecords(kFile.GetModelMap(), kBook.GetModelMap());
        ASSERT_NE(kBook.FindNpcEvent(2), nullptr);
        // A bytewise comparison covers padding and unused array slots too, so both loaders must
        // leave the same bytes there.
        EXPECT_EQ(std::memcmp(kFile.FindNpcEvent(2), kBook.FindNpcEvent(2), sizeof(CsNpcMng::sNPC_EVENT)), 0);
        kFile.Delete();
        kBook.Delete();
    }
}

TEST_F(NpcTest, WorkbookRulesOfTheNpcSheets)
{
    g_nCountryCode = 100;
    {
        // A wrong version: the box, no NPC, the models and events still load.
        WriteNpcWorkbook({ { Record(1, 3, 0), "", { 0 } } }, { Model(77) }, { NpcEvent(1) }, 4);
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, L"Npc.xls 버젼이 틀립니다.\n보렌에게 문의해주세요.");
        EXPECT_TRUE(m_kTable.GetNpcMap().empty());
        EXPECT_EQ(m_kTable.GetModelMap().size(), 1u);
        // Empties the table so that the second load starts without the model and event of the
        // first.
        m_kTable.Delete();
    }
    // A shop whose item count (1000) runs past the sheet's last column, a portal whose count (50) does
    // too, a second row of NPC 1 (dropped) and two rows of event 1 (the later stays).
    test::WorkbookWriter kBook;
    kBook.Sheet(L"Npc").Row(0, { 5 });
    // The first number after the record is the item count. It says 1000, but six ids follow, and
    // exactly those six are expected.
    kBook.Row(2, NpcSheetRow({ Record(1, 3, 1, L"first"), "", { 1000, 7, 8, 9, 10, 11, 12 } }));
    // After mark type 0 and count 50 the row has values for just the start of one destination, so
    // one is kept and the count drops from 50 to 1.
    kBook.Row(3, NpcSheetRow({ Record(2, 3, 3, L"portal"), "", { 0, 50, 1, 2, 3 } }));
    kBook.Row(4, NpcSheetRow({ Record(1, 3, 1, L"second"), "", { 1, 9, 0 } }));
    // Column 0 is the event id and column 4 is nCol4. The empty cells in between hold the places.
    kBook.Sheet(L"Npc_Event").Row(2, { 1, Cell(), Cell(), Cell(), 4 }).Row(3, { 1, Cell(), Cell(), Cell(), 5 });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("Npc")));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\Korea_Tr", FT_EXCEL));
    const sNPC* pShop = Find(1);
    ASSERT_NE(pShop, nullptr);
    EXPECT_STREQ(pShop->szName, L"first") << "the first row of an NPC id stays";
    EXPECT_EQ(static_cast<const sNPC_ITEM_LIST*>(pShop->GetTypeRecord())->m_listItemID, (std::vector<int32_t>{ 7, 8, 9, 10, 11, 12 }))
        << "only the columns present are read";
    const auto* pPortal = static_cast<const sNPC_TYPE_PORTAL*>(Find(2)->GetTypeRecord());
    EXPECT_EQ(pPortal->m_nPortalCount, 1) << "the count keeps to the destinations the row holds";
    ASSERT_EQ(pPortal->m_listPortal.size(), 1u);
    EXPECT_EQ(pPortal->m_listPortal[0].aRequirement[0].nKind, 1);
    ASSERT_NE(m_kTable.FindNpcEvent(1), nullptr);
    EXPECT_EQ(m_kTable.FindNpcEvent(1)->nCol4, 5) << "a later event row replaces the earlier";
    EXPECT_EQ(kBoxes.Count(), 0u) << "a missing model sheet is not read";
}
