/*
 * Builds NPC records in two forms that must load alike. For the table file, Record, a payload and
 * the extras are joined by Npc and NpcFile; for the workbook, NpcSheetRow and WriteNpcWorkbook
 * turn the same records into cells. RoundTripNpcs gives both forms of each NPC side by side, and
 * ExpectSameNpc compares the two loaded results. Behind the fixed record comes data whose layout
 * depends on the NPC's type, so a payload must be chosen to fit nType.
 */
#pragma once
// NPC records written both as "Npc.bin" and as the "Npc" workbook, for the NPC table's tests and the start-up's.

#include "client/table/CsNpcMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/ByteWriter.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <cstring>
#include <cwchar>
#include <string>
#include <typeinfo>
#include <vector>

namespace npc_data {

using table_test::SetText;

using sNPC = CsNpcMng::sNPC;
using sNPC_RECORD = CsNpcMng::sNPC_RECORD;
using sPORTAL = sNPC_TYPE_PORTAL::sPORTAL;

// The fields that are not parameters get fixed values other than 0, so a load that misses one of
// them is noticed.
inline sNPC_RECORD Record(int32_t nID, int32_t nMapID, int32_t nType, const wchar_t* szName = L"")
{
    sNPC_RECORD kRecord{};
    kRecord.nNpcID = nID;
    kRecord.nMapID = nMapID;
    kRecord.nType = nType;
    kRecord.nCol3 = 2;
    kRecord.nFlags = 2;
    kRecord.nModelID = 77;
    SetText(kRecord.szName, szName);
    return kRecord;
}

// int32 count, then the values.
inline std::string Ids(const std::vector<int32_t>& vecIds)
{
    test::ByteWriter kBytes;
    kBytes.I32(static_cast<int32_t>(vecIds.size()));
    for (int32_t nID : vecIds)
        kBytes.I32(nID);
    return kBytes.Str();
}

// Writes the bare values; unlike Ids it puts no count in front, so a caller that needs one passes
// it as a value.
inline std::string Ints(std::initializer_list<int32_t> kValues)
{
    test::ByteWriter kBytes;
    for (int32_t nValue : kValues)
        kBytes.I32(nValue);
    return kBytes.Str();
}

// Fills the requirements 0 and 2 and leaves 1 at zero between them, so a load that closes the gap
// or mixes up the slots fails the comparison.
inline sPORTAL Portal(int32_t nEntry, int32_t nKind, int32_t nValue)
{
    sPORTAL kPortal{};
    kPortal.nEntry = nEntry;
    kPortal.aRequirement[0] = { nKind, nValue, 1 };
    kPortal.aRequirement[2] = { 4, 500, 0 };
    return kPortal;
}

inline std::string PortalPayload(int32_t nMarkType, const std::vector<sPORTAL>& vecPortals)
{
    test::ByteWriter kBytes;
    // The mark type comes first, then the number of portals, then the portals as raw records.
    kBytes.I32(nMarkType).I32(static_cast<int32_t>(vecPortals.size()));
    for (const sPORTAL& kPortal : vecPortals)
        kBytes.Bytes(&kPortal, sizeof kPortal);
    return kBytes.Str();
}

// A single 0, the count of extras. It has to follow the payload even for an NPC without extras, as
// the next NPC starts right behind it.
const std::string kNoExtras = Ints({ 0 });

// One NPC: its record, its type's payload and its extras, as bytes.
inline std::string Npc(const sNPC_RECORD& kRecord, const std::string& kPayload = "", const std::string& kExtras = kNoExtras)
{
    test::ByteWriter kBytes;
    kBytes.Bytes(&kRecord, sizeof kRecord);
    return kBytes.Str() + kPayload + kExtras;
}

// A payload that fits the type, for files that hold every type.
inline std::string PayloadOf(int32_t nType)
{
    // The first group takes a list of ids made from the type, so a list that lands on the wrong
    // NPC can be told apart: type 8 gives the count 2 and the ids 80 and 81. Type 19 has one more
    // number, its event kind, ahead of the list. Types not named here have no payload.
    switch (nType) {
    case 1: case 8: case 9: case 12: case 14: case 16: return Ids({ nType * 10, nType * 10 + 1 });
    case 3: return PortalPayload(1, { Portal(1, 3, 10) });
    case 19: return Ints({ 2 }) + Ids({ 190 });
    default: return "";
    }
}

inline std::string NpcFile(const std::vector<std::string>& vecNpcs, const std::vector<CsNpcMng::sMODEL_INFO>& vecModels = {},
                    const std::vector<CsNpcMng::sNPC_EVENT>& vecEvents = {})
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecNpcs.size()));
    for (const std::string& kNpc : vecNpcs)
        kFile.Bytes().Bytes(kNpc);
    // Both sections are written even when they are empty, since the NPCs are followed by models
    // and then events.
    kFile.PlainSection(vecModels).PlainSection(vecEvents);
    return kFile.Str();
}

class NpcTest : public table_test::ManagerTest<CsNpcMng> {
protected:
    NpcTest() : ManagerTest("Data\\Bin\\Korea_Tr", "Npc.bin") {}

    const sNPC* Find(uint32_t nID) const { return FindRecord(m_kTable.GetNpcMap(), nID); }
};


using test::Cell;

// One NPC in both forms: the file's bytes after the record, and the sheet's cells from column 9.
struct NpcRow {
    sNPC_RECORD kRecord;
    // The payload and the extras, joined. It must describe the same data as vecCells, which is
    // written by hand next to it.
    std::string kFileTail;
    std::vector<int32_t> vecCells;
};

inline std::vector<Cell> NpcSheetRow(const NpcRow& n)
{
    const sNPC_RECORD& r = n.kRecord;
    // Exactly nine cells, columns 0 to 8, in the order of the sheet; the cells of the type and the
    // extras are appended, so a cell more or less here would shift them all.
    std::vector<Cell> vecRow = { r.nNpcID, r.nMapID, r.nType, r.nCol3, r.nFlags, std::wstring(r.szName),
                                 std::wstring(r.szTitle), r.nModelID, std::wstring(r.szTalk) };
    for (int32_t nValue : n.vecCells)
        vecRow.emplace_back(nValue);
    return vecRow;
}

inline std::vector<NpcRow> RoundTripNpcs(const wchar_t* szName)
{
    std::vector<NpcRow> vecNpcs;
    sNPC_RECORD kShop = Record(1, 3, 1, szName);
    SetText(kShop.szTitle, L"상점");
    SetText(kShop.szTalk, szName);
    // Both halves read 2, 10, 11, 0: two item ids, then no extras.
    vecNpcs.push_back({ kShop, Ids({ 10, 11 }) + kNoExtras, { 2, 10, 11, 0 } });
    const sPORTAL kFirst = Portal(1, 3, 10), kSecond = Portal(2, 1, 500);
    // Starts with the mark type 1 and the count of two portals.
    std::vector<int32_t> vecPortal = { 1, 2 };
    for (const sPORTAL& p : { kFirst, kSecond }) {
        // In the sheet a portal's requirements come first, three cells each, and its entry number
        // last. The file holds the raw record instead, so these cells are built separately from
        // the bytes.
        for (const auto& q : p.aRequirement)
            vecPortal.insert(vecPortal.end(), { q.nKind, q.nValue, q.nCount });
        vecPortal.push_back(p.nEntry);
    }
    vecPortal.push_back(0);
    vecNpcs.push_back({ Record(2, 3, 3, L"portal"), PortalPayload(1, { kFirst, kSecond }) + kNoExtras, vecPortal });
    // Type 17 with a quest extra of one rule.
    vecNpcs.push_back({ Record(3, 4, 17, L"quest"), Ints({ 1, 0, 0, 1, 1, 1, 2, 5, 6 }), { 1, 0, 0, 1, 1, 1, 2, 5, 6 } });
    // Type 19 with event kind 2, and a quest extra given in two kind-0 entries.
    vecNpcs.push_back({ Record(4, 4, 19, L"event"), Ints({ 2 }) + Ids({ 190 }) + Ints({ 2, 0, 1, 0, 0, 0, 1, 0, 1, 1, 9 }),
                        { 2, 1, 190, 2, 0, 1, 0, 0, 0, 1, 0, 1, 1, 9 } });
    // An NPC with neither payload nor extras: the count 0 is all that follows its record.
    vecNpcs.push_back({ Record(5, 4, 25, L"none"), kNoExtras, { 0 } });
    return vecNpcs;
}

inline CsNpcMng::sMODEL_INFO Model(int32_t nID)
{
    CsNpcMng::sMODEL_INFO kModel{};
    kModel.nModelID = nID;
    kModel.nCol2 = 2;
    kModel.nCol3 = -3;
    kModel.nCol4 = 4;
    SetText(kModel.szName, L"모델");
    return kModel;
}

inline CsNpcMng::sNPC_EVENT NpcEvent(int32_t nID)
{
    CsNpcMng::sNPC_EVENT kEvent{};
    kEvent.nEventID = nID;
    kEvent.nCol4 = 4;
    kEvent.nCol5 = 5;
    kEvent.nCol7 = 7;
    kEvent.nCol8 = 8;
    for (int k = 0; k < 5; ++k)
        kEvent.aEntry[k] = { 100 * nID + k, static_cast<int16_t>(k), 0 };
    return kEvent;
}

inline void WriteNpcWorkbook(const std::vector<NpcRow>& vecNpcs, const std::vector<CsNpcMng::sMODEL_INFO>& vecModels,
                      const std::vector<CsNpcMng::sNPC_EVENT>& vecEvents, int nVersion = 5)
{
    test::WorkbookWriter kBook;
    // nVersion goes to the "Npc" sheet alone, so a test can make that one wrong while "ModelInfo"
    // keeps its 5. "Npc_Event" is written without a version cell.
    kBook.Sheet(L"Npc").Row(0, { nVersion });
    int nRow = 2;
    for (const NpcRow& n : vecNpcs)
        kBook.Row(nRow++, NpcSheetRow(n));
    kBook.Sheet(L"ModelInfo").Row(0, { 5 });
    nRow = 2;
    for (const CsNpcMng::sMODEL_INFO& m : vecModels)
        kBook.Row(nRow++, { m.nModelID, std::wstring(m.szName), m.nCol2, m.nCol3, m.nCol4 });
    kBook.Sheet(L"Npc_Event");
    nRow = 2;
    for (const CsNpcMng::sNPC_EVENT& e : vecEvents) {
        kBook.Row(nRow, { e.nEventID }).Set(nRow, 4, e.nCol4).Set(nRow, 5, e.nCol5).Set(nRow, 7, e.nCol7).Set(nRow, 8, e.nCol8);
        // An entry takes four columns, of which the first and the last are filled: slot 0 uses 9
        // and 12, slot 4 uses 25 and 28.
        for (int k = 0; k < 5; ++k)
            kBook.Set(nRow, 9 + 4 * k, e.aEntry[k].nValue).Set(nRow, 12 + 4 * k, e.aEntry[k].nValue2);
        ++nRow;
    }
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetWorkbookPath("Npc")));
}

inline void ExpectSameNpc(const sNPC& kFile, const sNPC& kBook)
{
    // The casts limit the comparison to the plain record. The rest of sNPC leads to separately
    // held objects, which are compared by content below.
    EXPECT_EQ(std::memcmp(static_cast<const sNPC_RECORD*>(&kFile), static_cast<const sNPC_RECORD*>(&kBook),
                          sizeof(sNPC_RECORD)), 0);
    const sNPC_TYPE_BASE* pFile = kFile.GetTypeRecord();
    const sNPC_TYPE_BASE* pBook = kBook.GetTypeRecord();
    // Either both NPCs have a type record or neither has; with this settled, testing pFile alone
    // is enough.
    ASSERT_EQ(pFile == nullptr, pBook == nullptr);
    if (pFile != nullptr) {
        EXPECT_EQ(typeid(*pFile), typeid(*pBook));
        EXPECT_EQ(pFile->m_nType, pBook->m_nType);
        // Separate tests and not an else chain, so a type record that matches more than one of
        // these kinds gets each comparison.
        if (const auto* pList = dynamic_cast<const sNPC_ITEM_LIST*>(pFile)) {
            EXPECT_EQ(pList->m_listItemID, dynamic_cast<const sNPC_ITEM_LIST*>(pBook)->m_listItemID);
        }
        if (const auto* pEvent = dynamic_cast<const sNPC_TYPE_SPECIAL_EVENT*>(pFile)) {
            EXPECT_EQ(pEvent->m_nEventType, dynamic_cast<const sNPC_TYPE_SPECIAL_EVENT*>(pBook)->m_nEventType);
        }
        if (const auto* pPortal = dynamic_cast<const sNPC_TYPE_PORTAL*>(pFile)) {
            const auto* pOther = dynamic_cast<const sNPC_TYPE_PORTAL*>(pBook);
            EXPECT_EQ(pPortal->m_nMarkType, pOther->m_nMarkType);
            ASSERT_EQ(pPortal->m_nPortalCount, pOther->m_nPortalCount);
            // The stored count and the length of the list are checked apart, and both stop the
            // helper, as the loop reads the two lists by the same index.
            ASSERT_EQ(pPortal->m_listPortal.size(), pOther->m_listPortal.size());
            for (size_t i = 0; i < pPortal->m_listPortal.size(); ++i)
                EXPECT_EQ(std::memcmp(&pPortal->m_listPortal[i], &pOther->m_listPortal[i], sizeof(sPORTAL)), 0);
        }
    }
    const sNPC_EXTRA_QUEST* pExtra = kFile.GetQuestExtra();
    const sNPC_EXTRA_QUEST* pOther = kBook.GetQuestExtra();
    ASSERT_EQ(pExtra == nullptr, pOther == nullptr);
    if (pExtra != nullptr) {
        EXPECT_EQ(pExtra->m_nDefaultShow, pOther->m_nDefaultShow);
        ASSERT_EQ(pExtra->m_arrayRule.size(), pOther->m_arrayRule.size());
        // The rules are held by pointer and contain a list of quest ids, so they are compared
        // field by field, in order.
        for (size_t i = 0; i < pExtra->m_arrayRule.size(); ++i) {
            EXPECT_EQ(pExtra->m_arrayRule[i]->nKind, pOther->m_arrayRule[i]->nKind);
            EXPECT_EQ(pExtra->m_arrayRule[i]->nResult, pOther->m_arrayRule[i]->nResult);
            EXPECT_EQ(pExtra->m_arrayRule[i]->listQuestID, pOther->m_arrayRule[i]->listQuestID);
        }
    }
}

} // namespace npc_data
