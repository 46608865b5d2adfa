// The whole table system started in the workbook mode (FT_EXCEL) over a program folder, against the same
// data started from table files (FT_FILE): every manager is created, and the map group, the nature, NPC,
// quest, scene, event, tamer and world map tables, eight of the core tables and the content tables
// (StartUpContentTables.h) hold the same records either way. Every table of the start-up holds records
// but the help, move object and table object files, which the workbook mode reads as files too.

#include "client/table/CsAchieveMng.h"
#include "client/table/CsAddExpMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsBattleTableMng.h"
#include "client/table/CsBuffMng.h"
#include "client/table/CsCashShopMng.h"
#include "client/table/CsCharCreateMng.h"
#include "client/table/CsCuidMng.h"
#include "client/table/CsEventTableMng.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsExtraEvolutionMng.h"
#include "client/table/CsGotchaMng.h"
#include "client/table/CsHelp.h"
#include "client/table/CsInfiniteWarMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsMapCharLightMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapMng.h"
#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMapObjectMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsMapResurrectionMng.h"
#include "client/table/CsMapStartMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMoveObjectMng.h"
#include "client/table/CsNatureMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsParcelMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsRewardMng.h"
#include "client/table/CsSceneDataMng.h"
#include "client/table/CsServerLineUpMng.h"
#include "client/table/CsServerTransferMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTableMng.h"
#include "client/table/CsTableObjMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsTalkMng.h"
#include "client/table/CsTamerMng.h"
#include "client/table/CsTranslateMng.h"
#include "client/table/CsUITextMng.h"
#include "client/table/CsWeatherMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/table/CsZavoViruziMng.h"

#include "BaseTableData.h"
#include "EventTableData.h"
#include "MapWorkbookData.h"
#include "NpcTableData.h"
#include "QuestTableData.h"
#include "SceneTableData.h"
#include "StartUpContentTables.h"
#include "TableTestFolder.h"
#include "TamerTableData.h"
#include "WorkbookRoundTrip.h"
#include "WorldMapTableData.h"
#include "pack/PackPathHash.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Has no trailing backslash: MapFiles takes it as it is, while the code that builds single paths,
// such as "Data\Bin\Korea_Tr\Npc.bin", adds "\\" itself.
constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";

// Every manager global the start-up sets (the map group's sub-tables too). Swap() trades them for the
// ones held here, so a second start-up runs beside the first; on destruction the managers of the
// current start-up are released and the held ones are put back for the fixture to release.
class HeldManagers {
public:
    // Only registers the globals; none is changed here. The held side of each pair starts as null,
    // so the first Swap() leaves the registered globals null and the second start-up begins with
    // no managers. A manager global added to the start-up has to be added here too, or both
    // start-ups would share it.
    HeldManagers()
    {
        // The translation and server line-up globals are listed although ExpectEveryManager
        // expects them to be null: swapping null for null changes nothing.
        Hold(g_pTranslateMng, g_pPelkoMng, g_pMonsterMng, g_pMapMng, g_pNpcMng, g_pQuestMng, g_pItemMng, g_pBaseMng,
             g_pSkillMng, g_pNatureMng, g_pCuidMng, g_pEventTableMng, g_pAddExpMng, g_pCashShopMng, g_pAchieveMng,
             g_pSceneDataMng, g_pBuffMng, g_pServerLineUpMng, g_pGotchaMng, g_pEvolutionMng, g_pTalkMng,
             g_pTacticsMng, g_pWorldMapMng, g_pTamerMng, g_pHelp, g_pMoveObjectMng, g_pRewardMng, g_pZavoViruziMng,
             g_pBattleTableMng, g_pServerTransferMng, g_pCharCreateMng, g_pUITextMng, g_pInfiniteWarMng,
             g_pParcelMng, g_pExtraEvolutionMng);
        // The sub-tables of the map group have globals of their own, so trading g_pMapMng alone
        // would leave these pointing at the managers of the first start-up.
        Hold(g_pMapListMng, g_pMapStartMng, g_pMapPortalMng, g_pMapMonsterMng, g_pMapNpcMng, g_pMapRegionMng,
             g_pMapResurrectionMng, g_pMapCharLightMng, g_pWeatherMng, g_pTableObjMng, g_pMapObjectMng);
    }
    // The order matters: Delete() has to run while the globals still hold the second start-up's
    // managers. Swapping first would release the managers of the first start-up and leave the
    // second's in the held slots.
    ~HeldManagers()
    {
        // Without a swap, or after an even number of them, the globals hold what they held at
        // construction, and the fixture releases those.
        if (!m_bSwapped)
            return;
        CsTableMng::Delete();
        Swap();
    }
    // A copy would duplicate the held pointers inside the closures, and both destructors would
    // then release and put back managers.
    HeldManagers(const HeldManagers&) = delete;
    HeldManagers& operator=(const HeldManagers&) = delete;

    // Runs each registered exchange once. Calling it twice restores the starting state, which is
    // why the flag is toggled rather than set.
    void Swap()
    {
        // The reference to the function object may be const although the call changes the held
        // pointer: std::function's call operator is const and still runs a mutable closure.
        for (const std::function<void()>& fnSwap : m_kSwaps)
            fnSwap();
        m_bSwapped = !m_bSwapped;
    }

private:
    // Adds one closure per global through a fold over the comma operator. Each closure refers to
    // the global itself, not to the parameter, so it stays valid after Hold returns. Its pHeld has
    // the global's own pointer type, and mutable lets std::swap change that captured pointer
    // between calls. std::function hides the differing types so that one vector can hold them all.
    template <typename... T> void Hold(T*&... pGlobals)
    {
        (m_kSwaps.push_back([&pGlobals, pHeld = static_cast<T*>(nullptr)]() mutable { std::swap(pGlobals, pHeld); }),
         ...);
    }

    // One exchange per registered global; the closures themselves store the held pointers, so
    // there is no separate list of them.
    std::vector<std::function<void()>> m_kSwaps;
    // True while the held slots contain the managers of the first start-up; the destructor acts
    // only then.
    bool m_bSwapped = false;
};

// The loose files that the workbook mode still reads, empty.
const test::TableFileSet LooseFiles()
{
    // Written apart from the table files, but read by both start-ups, so neither finds records in
    // them.
    test::TableFileSet kFiles;
    // The contents are built with a length and a fill character because a literal such as
    // "\0\0\0\0" would end at its first null and give a file of no bytes.
    kFiles.Add(CsHelp::kKoreanHelpPath, std::string(8, '\0'))
        .Add(CsMoveObjectMng::kFilePath, std::string(4, '\0'))
        .Add(CsTableObjMng::kFirstFilePath, std::string(4, '\0'))
        .Add(CsTableObjMng::kSecondFilePath, std::string(4, '\0'));
    return kFiles;
}

// Scenes 10 and 30: in the workbook mode the scene table sets quest 1001's first link to 10 and its
// fourth to 30; the quest file holds the same links.
constexpr int32_t kQuestLinks[4] = { 10, 0, 0, 30 };

// Quest 1003 has its keep flag off, so it is written in both forms but must not be stored:
// ExpectSameQuests expects two quests out of these three.
std::vector<quest_data::QuestFixture> LinkedQuests()
{
    std::vector<quest_data::QuestFixture> vecQuests = { quest_data::FullQuest(), quest_data::Quest(1002, true, L"둘"),
                                                        quest_data::Quest(1003, false, L"버림") };
    // Only the first quest, 1001, gets links. 1002 keeps zeros, which ExpectSameQuests uses to
    // show that linking touches no other quest.
    vecQuests[0].vecTrailing.assign(std::begin(kQuestLinks), std::end(kQuestLinks));
    return vecQuests;
}

// The records of the tables compared here, in both forms.
struct ProgramData {
    // Written as map 3; ExpectSameMapGroup looks up this data under that id.
    table_test::MapData kMap = table_test::MakeMapData(L"시작의 마을");
    std::vector<npc_data::NpcRow> vecNpcs = npc_data::RoundTripNpcs(L"상인 아저씨");
    std::vector<CsNpcMng::sMODEL_INFO> vecModels = { npc_data::Model(77), npc_data::Model(78) };
    std::vector<CsNpcMng::sNPC_EVENT> vecNpcEvents = { npc_data::NpcEvent(1), npc_data::NpcEvent(2) };
    // The third quest is here only to be left out on loading, so the size of this list is not the
    // number of stored quests.
    std::vector<quest_data::QuestFixture> vecQuests = LinkedQuests();
    event_data::EventBook kEvents = event_data::MakeEventBook(true);
    std::vector<CsTamerMng::sTAMER> vecTamers = { tamer_data::FullTamer(1, L"마사루", L"마사루 설명"),
                                                  tamer_data::FullTamer(2, L"b") };
    std::vector<CsTamerMng::sEMOTION> vecEmotions = { tamer_data::Emotion(4, { L"/hi", L"hello", L"/wave" }),
                                                      tamer_data::Emotion(5, { L"/bye" }) };
    std::vector<CsWorldMapMng::sWORLD_INFO> vecWorlds = { world_map_data::FullWorld(1, 1, L"파일섬"),
                                                          world_map_data::FullWorld(2, 0, L"second") };
    // The second text contains a backslash followed by the letter n, two characters and not a line
    // break. Both forms start from the same characters.
    std::vector<CsSceneDataMng::sSCENE_LINE> vecTen = { scene_data::SheetLine(1, L"안녕"),
                                                        scene_data::SheetLine(2, L"second\\nline") };
    std::vector<CsSceneDataMng::sSCENE_LINE> vecThirty = { scene_data::SheetLine(8, L"new one") };
    // The last arguments, 1500 and 7, appear again in WriteWorkbooks as arguments of
    // WriteWorldMapWorkbook; change them together.
    std::vector<CsWorldMapMng::sAREA> vecAreas = { world_map_data::FullArea(101, 1, L"파일섬", 1500),
                                                   world_map_data::FullArea(102, 2, L"b", 7) };
};

// Records of eight of the core tables, in both forms, so the comparison covers tables of both kinds.
struct CoreData {
    // 65535 is the largest id that a 16-bit field can hold, and the second buff has an empty
    // effect name, so the edge of the id range and an empty text are compared as well.
    std::vector<CsBuffMng::sBUFF_INFO> vecBuffs = { Buff(5, L"힘의 축복", 1, "buff_fire"), Buff(65535, L"끝", 2, "") };
    // The workbook's texts are trimmed and lower-cased, empty and repeated ones dropped, and the chat
    // texts put longest first: the file holds the result.
    std::vector<CsCuidMng::sNAME_PATTERN> vecNames = { Name(L"gm", 1), Name(L"나쁜말", 2) };
    // Already in the order of the finished list: lengths 7, 3 and 2. The file is read as it
    // stands, so a different order here would no longer match the list made from the workbook.
    std::vector<CsCuidMng::sCHAT_PATTERN> vecChats = { Chat(L"longest"), Chat(L"나쁜말"), Chat(L"ab") };
    std::vector<uint32_t> vecParcel = { 31001, 31002 };
    std::vector<CsAddExpMng::sINFO> vecAddExp = { AddExp(1, 10, L"불꽃"), AddExp(7, 20, L"얼음") };
    // The second entry has a key but an empty text. ExpectSameCoreTables compares the number of
    // entries besides the texts, so an entry dropped in only one of the modes would show there.
    std::vector<std::pair<std::string, std::wstring>> vecTexts = { { "ITEM_SCAN_OUTPUT_TEXT", L"분석 결과" },
                                                                   { "EMPTY_TEXT", L"" } };

    // Fills one record; members not set here stay zero through the empty braces. The constants are
    // chosen to strain the cell conversions: 65535 fills 16 bits, -3 needs a sign and 100000 does
    // not fit in 16 bits. A member added here needs its column in WriteCoreWorkbooks too.
    static CsBuffMng::sBUFF_INFO Buff(uint16_t nID, const wchar_t* szName, uint16_t nClass, const char* szEffect)
    {
        CsBuffMng::sBUFF_INFO kBuff{};
        kBuff.nID = nID;
        kBuff.nClass = nClass;
        table_test::SetText(kBuff.szName, szName);
        table_test::SetText(kBuff.szDesc, L"공격력 증가");
        table_test::SetText(kBuff.szEffect, szEffect);
        kBuff.nCol5 = 65535;
        kBuff.nGroup = 7;
        kBuff.nCol14 = -3;
        kBuff.nCol15 = 100000;
        // The file record holds 1 while the workbook cell holds 5, so the comparison passes only
        // if the workbook start-up reduces a non-zero cell to 1.
        kBuff.nCol17Flag = 1;
        kBuff.nCol23 = 9;
        return kBuff;
    }
    static CsCuidMng::sNAME_PATTERN Name(const wchar_t* szText, int32_t nMode)
    {
        CsCuidMng::sNAME_PATTERN kName{};
        table_test::SetText(kName.szText, szText);
        kName.nMode = nMode;
        return kName;
    }
    static CsCuidMng::sCHAT_PATTERN Chat(const wchar_t* szText)
    {
        CsCuidMng::sCHAT_PATTERN kChat{};
        table_test::SetText(kChat.szText, szText);
        return kChat;
    }
    // nValue goes to nCol3, while nCol5 is -4 in each record made here, so a negative number goes
    // through both forms.
    static CsAddExpMng::sINFO AddExp(int32_t nID, int32_t nValue, const wchar_t* szName)
    {
        CsAddExpMng::sINFO kInfo{};
        kInfo.nID = nID;
        kInfo.nCol3 = nValue;
        kInfo.nCol5 = -4;
        table_test::SetText(kInfo.szName, szName);
        table_test::SetText(kInfo.szDesc, L"경험치 증가");
        return kInfo;
    }
};

// Writes by hand the binary layout of the core tables. The order of the calls is the order of the
// bytes, and each must agree with what WriteCoreWorkbooks puts in the matching sheet, or the two
// start-ups will differ.
void AddCoreFiles(const CoreData& c, test::TableFileSet& kFiles)
{
    const std::string kBin = std::string(kKoreaBin) + "\\";
    // These four files hold fixed-size records, so whole vectors go out as sections. "Cuid.bin"
    // has two of them, the names first and then the chat texts.
    kFiles.Add(kBin + "PelkoParcel.bin", test::TableFileWriter().PlainSection(c.vecParcel).Str())
        .Add(kBin + "AddExp.bin", test::TableFileWriter().PlainSection(c.vecAddExp).Str())
        .Add(kBin + "Buff.bin", test::TableFileWriter().PlainSection(c.vecBuffs).Str())
        .Add(kBin + "Cuid.bin", test::TableFileWriter().PlainSection(c.vecNames).PlainSection(c.vecChats).Str());

    // The file stores the 64-bit hash of a key and not the key, so a text can be found only
    // through the same hash function. The count in front has to equal the number of pairs that
    // follow.
    test::TableFileWriter kTexts;
    kTexts.Count(static_cast<int32_t>(c.vecTexts.size()));
    for (const auto& [kKey, kText] : c.vecTexts)
        kTexts.U64(PackPathHash(kKey.c_str())).WideText(kText);
    kFiles.Add(kBin + "UIText.bin", kTexts.Str());

    // Per tamer: id, offered flag, second flag, value B, text, value A, ids; per creature: id, the two
    // flags, text.
    test::TableFileWriter kCreate;
    // Tamer 80001 has both flags on, value B = -2 ahead of the text, value A = 7 after it, and
    // then two ids. Value B comes before value A in the file, so swapping them here would go
    // unnoticed by the writer and show only in the comparison.
    kCreate.Count(1).U32(80001).U8(1).U8(1).I32(-2).Text("tamer").I32(7).PlainSection(std::vector<uint32_t>{ 31001, 31002 });
    // The second flag is 0 here and 1 for the tamer, so reading one flag in place of the other
    // shows up for the creature.
    kCreate.Count(1).U32(31001).U8(1).U8(0).Text("pelko");
    kFiles.Add(kBin + "CharCreateTable.bin", kCreate.Str());

    // Per server: index, flag, name, then its limits (kind, 64-bit value, no padding).
    test::TableFileWriter kServers;
    // Server 7 has two limits and server 3 has none, so a list of length zero is covered. The
    // comparison goes by index, so the order of the servers in the file does not matter to it.
    kServers.Count(2);
    kServers.I32(7).U8(1).WideText(L"알파").Count(2);
    // 4294967296 is 2 to the power 32: cut down to 32 bits it would become 0, so the value shows
    // whether the full 64 bits are kept.
    kServers.I32(1).Bytes().I64(4294967296LL);
    kServers.I32(2).Bytes().I64(5);
    kServers.I32(3).U8(0).WideText(L"베타").Count(0);
    kFiles.Add(kBin + "ServerTransfer.bin", kServers.Str());

    // No base settings; the rewards of key 3 (two pairs) and the enterable values of key 2 (two).
    test::TableFileWriter kBattle;
    // Three sections in a row, each with its own count. An empty section still needs its zero
    // count, or the next count would be taken for it.
    kBattle.Count(0);
    // One key, 3, with two pairs: (100, -1) and (200, 5). The second number of a pair is signed.
    kBattle.Count(1).I32(3).Count(2).U32(100).I32(-1).U32(200).I32(5);
    kBattle.Count(1).I32(2).Count(2).U32(11).U32(12);
    kFiles.Add(kBin + "BattleTable.bin", kBattle.Str());
}

// Puts the records of AddCoreFiles into workbooks. Rows and columns count from 0 and the data
// starts below the heading rows, two in most sheets. The function returns void because ASSERT_TRUE
// needs that; a failed save ends this function alone, not the test that called it.
void WriteCoreWorkbooks(const CoreData& c)
{
    test::WorkbookWriter kParcel;
    kParcel.Sheet(L"Pelko").Row(0, { L"id" }).Row(1, { L"" });
    // Rows 0 and 1 are headings, so record i goes to row 2 + i: 31001 to row 2 and 31002 to row 3.
    for (size_t i = 0; i < c.vecParcel.size(); ++i)
        kParcel.Row(static_cast<int>(2 + i), { c.vecParcel[i] });
    ASSERT_TRUE(table_test::SaveWorkbook(kParcel, GetWorkbookPath("QV_Parcel_Out")));

    // Id in column 1, value 3, name 4, value 5, text 6, below three heading rows.
    test::WorkbookWriter kAddExp;
    kAddExp.Sheet(L"Exp_Buff").Row(0, { L"ver" }).Row(1, { L"head" }).Row(2, { L"id" });
    // With three heading rows the first record goes to row 3; starting at 2 would put it among the
    // headings.
    for (size_t i = 0; i < c.vecAddExp.size(); ++i) {
        const CsAddExpMng::sINFO& k = c.vecAddExp[i];
        // The empty cells hold columns 0 and 2 open. Without them the values after them would move
        // left, and the id would land in column 0.
        kAddExp.Row(static_cast<int>(3 + i), { test::Cell(), k.nID, test::Cell(), k.nCol3, std::wstring(k.szName), k.nCol5,
                                               std::wstring(k.szDesc) });
    }
    ASSERT_TRUE(table_test::SaveWorkbook(kAddExp, GetAddEffectWorkbookPath()));

    // Id in column 1, name 2, text 4, values 5 and 6, 13 to 15, flag 17 (5: on), effect 18, value 23.
    test::WorkbookWriter kBuffs;
    kBuffs.Sheet(L"Buff_Code").Row(0, { L"head" }).Row(1, { L"head" });
    for (size_t i = 0; i < c.vecBuffs.size(); ++i) {
        const CsBuffMng::sBUFF_INFO& k = c.vecBuffs[i];
        // 24 cells give the columns 0 to 23, and 23 is the last one used. Columns not assigned
        // below stay empty.
        std::vector<test::Cell> kRow(24);
        kRow[1] = k.nID;
        kRow[2] = std::wstring(k.szName);
        kRow[4] = std::wstring(k.szDesc);
        kRow[5] = k.nCol5;
        kRow[6] = k.nClass;
        kRow[13] = k.nGroup;
        kRow[14] = k.nCol14;
        kRow[15] = k.nCol15;
        // Writes 5 and not 1 for a flag that is on, so the workbook cell differs from the stored
        // value and the conversion to 1 is tested too.
        kRow[17] = k.nCol17Flag ? 5 : 0;
        // Widens the narrow text one char at a time, which is correct only for ASCII names such as
        // "buff_fire".
        kRow[18] = std::wstring(k.szEffect, k.szEffect + std::strlen(k.szEffect));
        kRow[23] = k.nCol23;
        kBuffs.Row(static_cast<int>(2 + i), kRow);
    }
    ASSERT_TRUE(table_test::SaveWorkbook(kBuffs, GetWorkbookPath("QV_Buff")));

    test::WorkbookWriter kCuid;
    kCuid.Sheet(L"ID").Row(0, { L"no", L"text", L"mode" });
    // The second row has an empty text and must be dropped, which leaves the two patterns of
    // CoreData::vecNames.
    kCuid.Row(1, { 1, L"gm", 1 }).Row(2, { 2, L"", 1 }).Row(3, { 3, L"나쁜말", 2 });
    kCuid.Sheet(L"Chatting").Row(0, { L"no", L"text" });
    // The five rows become three chat texts: "  AB\t" is trimmed and lower-cased to "ab", the
    // later "ab" repeats it, and " \n" is empty once trimmed. "LONGEST" becomes "longest" and
    // moves from last to first because it has 7 characters against 3 and 2.
    kCuid.Row(1, { 1, L"  AB\t" }).Row(2, { 2, L"나쁜말" }).Row(3, { 3, L"ab" }).Row(4, { 4, L" \n" });
    kCuid.Row(5, { 5, L"LONGEST" });
    ASSERT_TRUE(table_test::SaveWorkbook(kCuid, GetCuidWorkbookPath()));

    test::WorkbookWriter kTexts;
    kTexts.Sheet(L"QV_UiText").Row(0, { L"tag", L"text" }).Row(1, { L"", L"" });
    // The sheet carries the key as text, where the file has its hash. Widening it char by char
    // suits ASCII keys only.
    for (size_t i = 0; i < c.vecTexts.size(); ++i)
        kTexts.Row(static_cast<int>(2 + i), { std::wstring(c.vecTexts[i].first.begin(), c.vecTexts[i].first.end()),
                                              c.vecTexts[i].second });
    ASSERT_TRUE(table_test::SaveWorkbook(kTexts, GetUITextWorkbookPath()));

    test::WorkbookWriter kCreate;
    kCreate.Sheet(L"TamerCreateList").Row(0, { L"id" }).Row(1, { L"" });
    // The flags are boolean cells here and the numbers 1 and 0 in the creature sheet below. Both
    // kinds must give the same flag values as the bytes in the file.
    kCreate.Row(2, { 80001, L"", L"", true, true, -2, L"tamer", 7, 31001, 31002 });
    kCreate.Sheet(L"PelkoCreateList").Row(0, { L"id" }).Row(1, { L"" });
    kCreate.Row(2, { 31001, L"", L"", 1, 0, L"pelko" });
    ASSERT_TRUE(table_test::SaveWorkbook(kCreate, GetCharCreateWorkbookPath()));

    test::WorkbookWriter kServers;
    kServers.Sheet(L"Setup").Row(0, { L"index" }).Row(1, { L"" });
    // The name comes before the flag here, the reverse of their order in "ServerTransfer.bin".
    kServers.Row(2, { 7, L"알파", true }).Row(3, { 3, L"베타", false });
    kServers.Sheet(L"Limit").Row(0, { L"index" }).Row(1, { L"" });
    // The limits sit in a sheet of their own and name their server in column 0. Both rows say 7,
    // so server 3 ends up with no limits, as in the file. The large value is given as int64_t so
    // that it enters the cell whole.
    kServers.Row(2, { 7, test::Cell(), 1, test::Cell(), int64_t{ 4294967296 } }).Row(3, { 7, test::Cell(), 2, test::Cell(), 5 });
    ASSERT_TRUE(table_test::SaveWorkbook(kServers, GetServerTransferWorkbookPath()));

    test::WorkbookWriter kBattle;
    // Headings alone: the sheet is present but has no records, the counterpart of the zero count
    // in the file.
    kBattle.Sheet(L"Base_Set").Row(0, { L"head" }).Row(1, { L"head" });
    kBattle.Sheet(L"Reward").Row(0, { L"head" }).Row(1, { L"head" });
    // The key is repeated on each row instead of a count being given. The two rows with key 3 have
    // to be gathered into one list, in row order: (100, -1), then (200, 5).
    kBattle.Row(2, { 3, test::Cell(), 100, test::Cell(), -1 }).Row(3, { 3, test::Cell(), 200, test::Cell(), 5 });
    kBattle.Sheet(L"Enterable").Row(0, { L"head" }).Row(1, { L"head" });
    kBattle.Row(2, { 2, test::Cell(), 11 }).Row(3, { 2, test::Cell(), 12 });
    ASSERT_TRUE(table_test::SaveWorkbook(kBattle, GetBattleWorkbookPath()));
}

// Starts from the map group's files and adds the others to the same set. WriteWorkbooks takes the
// same ProgramData, so a record changed there changes in both forms.
test::TableFileSet TableFiles(const ProgramData& d)
{
    const std::string kBin = std::string(kKoreaBin) + "\\";
    test::TableFileSet kFiles = table_test::MapFiles(d.kMap, kKoreaBin);
    std::vector<std::string> vecNpcFile;
    // NPC records are turned into bytes one by one, each with its own tail, before NpcFile joins
    // them with the models and events.
    for (const npc_data::NpcRow& n : d.vecNpcs)
        vecNpcFile.push_back(npc_data::Npc(n.kRecord, n.kFileTail, ""));
    kFiles.Add(kBin + "Npc.bin", npc_data::NpcFile(vecNpcFile, d.vecModels, d.vecNpcEvents))
        .Add(kBin + "Quest.bin", quest_data::QuestFile(d.vecQuests))
        .Add(kBin + "Event.bin", d.kEvents.kFile.Str(true))
        .Add(kBin + "TamerList.bin", tamer_data::TamerFile(d.vecTamers, d.vecEmotions))
        .Add(kBin + "WorldMap.bin", world_map_data::WorldMapFile(d.vecWorlds, d.vecAreas));
    test::TableFileWriter kScenes;
    // This count must match the number of WriteScene calls below; the target section follows
    // straight after the last scene.
    kScenes.Count(2);
    scene_data::WriteScene(kScenes, scene_data::SceneInfo(10, L"첫 장면"), d.vecTen);
    scene_data::WriteScene(kScenes, scene_data::SceneInfo(30, L"new"), d.vecThirty);
    // Target 1 is the row of the "target" sheet in WriteWorkbooks; the 1.5 given here stands in
    // that row's column 4.
    kScenes.PlainSection(std::vector{ scene_data::Target(1, 31001, 1.5f) });
    kFiles.Add(kBin + "Scene.bin", kScenes.Str());
    return kFiles;
}

// Several tables read the same workbook, so sheets with different owners have to be put into one
// writer before it is saved, as with the base and tamer workbooks here.
void WriteWorkbooks(const ProgramData& d)
{
    // The base table's sheets share the "QV_Base" workbook with the map list and the nature table; the
    // map list's row of "MapInfo" follows the base table's rows.
    table_test::WriteMapWorkbooks(d.kMap, true, base_data::BaseWorkbook(L"개인상점", L"피로도페널티", L"상점 주인"), 5);
    npc_data::WriteNpcWorkbook(d.vecNpcs, d.vecModels, d.vecNpcEvents);
    quest_data::WriteQuestWorkbook(d.vecQuests, 9);
    event_data::WriteEventWorkbook(d.kEvents, true, true);
    // The skill sheet goes into the writer first, and WriteTamerWorkbook then receives that writer
    // along with the tamer data. This way both sets of sheets end up in the one tamer list
    // workbook.
    test::WorkbookWriter kTamerSkills;
    start_up::AddSkillCodeSheet(kTamerSkills, start_up::SKILL_LIST_TAMER);
    tamer_data::WriteTamerWorkbook(d.vecTamers, d.vecEmotions, true, kTamerSkills);
    world_map_data::WriteWorldMapWorkbook(d.vecWorlds, d.vecAreas, { 1500, 7 }, true);

    test::WorkbookWriter kScenes;
    kScenes.Sheet(L"target").Row(0, { L"id" }).Row(1, { 1, 31001, L"타깃", 0.5, 1.5 });
    kScenes.Sheet(L"scene_data").Row(0, { L"id" }).Row(1, { L"" });
    // Runs on across both scenes: the lines of scene 10 take rows 2 and 3, and the line of scene
    // 30 takes row 4. The scene id in each row tells them apart.
    int nRow = 2;
    for (const CsSceneDataMng::sSCENE_LINE& k : d.vecTen)
        kScenes.Row(nRow++, scene_data::SceneDataRow(10, k));
    for (const CsSceneDataMng::sSCENE_LINE& k : d.vecThirty)
        kScenes.Row(nRow++, scene_data::SceneDataRow(30, k));
    // Key, scene id, -, name, group, number, first quest, fourth quest, switch, text.
    kScenes.Sheet(L"scene_info").Row(0, { L"id" });
    // These two rows produce kQuestLinks. Scene 10 names quest 1001 in the first quest column, so
    // link 0 becomes 10; scene 30 names it in the fourth quest column, so link 3 becomes 30. The
    // zeros name no quest, which leaves the middle links at 0.
    kScenes.Row(1, { 1, 10, test::Cell(), L"첫 장면", 3, 10, 1001, 0, 1, L"cam01" });
    kScenes.Row(2, { 2, 30, test::Cell(), L"new", 3, 30, 0, 1001, 1, L"cam01" });
    ASSERT_TRUE(table_test::SaveWorkbook(kScenes, GetWorkbookPath("QV_Scene")));
}

// The flags of the application's start-up, with every map sub-table on and the map monsters from
// their file, so the start from table files reads each sub-table's file.
void SetStartUpFlags()
{
    // Called before each of the two start-ups so that both begin with equal flags. The resets come
    // first because a reset after the settings would undo them.
    CsTableMng::ResetUseFlags();
    CsTableMng::SetStartUpUseFlags();
    CsMapMng::ResetUseFlags();
    // Has to follow CsMapMng::ResetUseFlags(), which would otherwise overwrite the chosen source
    // of the map monsters.
    CsMapMng::SetUseFlag(MAP_TABLE_MONSTER, CsMapMonsterMng::kSourceFile);
}

// Every manager of the start-up exists.
void ExpectEveryManager()
{
    // Pointers to void let managers of unrelated types share one array. On failure the message
    // gives the position, counted from 0 along the rows: "manager 7" is g_pSkillMng.
    const void* const aManagers[] = {
        g_pPelkoMng,       g_pMonsterMng,        g_pMapMng,          g_pNpcMng,          g_pQuestMng,
        g_pItemMng,        g_pBaseMng,           g_pSkillMng,        g_pNatureMng,       g_pCuidMng,
        g_pEventTableMng,  g_pAddExpMng,         g_pCashShopMng,     g_pAchieveMng,      g_pSceneDataMng,
        g_pBuffMng,        g_pGotchaMng,         g_pEvolutionMng,    g_pTalkMng,         g_pTacticsMng,
        g_pWorldMapMng,    g_pTamerMng,          g_pHelp,            g_pMoveObjectMng,   g_pRewardMng,
        g_pZavoViruziMng,  g_pBattleTableMng,    g_pServerTransferMng, g_pCharCreateMng, g_pUITextMng,
        g_pInfiniteWarMng, g_pParcelMng,         g_pExtraEvolutionMng, g_pMapListMng,    g_pMapStartMng,
        g_pMapPortalMng,   g_pMapMonsterMng,     g_pMapNpcMng,       g_pMapRegionMng,    g_pMapResurrectionMng,
        g_pMapCharLightMng, g_pWeatherMng,       g_pTableObjMng,     g_pMapObjectMng,
    };
    for (size_t i = 0; i < std::size(aManagers); ++i)
        EXPECT_NE(aManagers[i], nullptr) << "manager " << i;
    // These two must stay null in both modes, so they are checked apart from the array.
    EXPECT_EQ(g_pTranslateMng, nullptr) << "the translation table's flag is never set";
    EXPECT_EQ(g_pServerLineUpMng, nullptr) << "country 100 has no server line-up";
}

// The managers of the start-up from table files, for the comparison with the workbook start-up.
struct FileManagers {
    // The initializers copy the globals at the moment an object is built, so it must be built
    // after the start-up from table files and before Swap(). The pointers own nothing; they stay
    // usable because HeldManagers keeps the managers alive through the second start-up.
    const CsMapListMng* pMapList = g_pMapListMng;
    const CsMapPortalMng* pPortal = g_pMapPortalMng;
    const CsMapRegionMng* pRegion = g_pMapRegionMng;
    const CsWeatherMng* pWeather = g_pWeatherMng;
    const CsMapObjectMng* pObject = g_pMapObjectMng;
    const CsMapNpcMng* pMapNpc = g_pMapNpcMng;
    const CsMapMonsterMng* pMonster = g_pMapMonsterMng;
    const CsMapCharLightMng* pLight = g_pMapCharLightMng;
    const CsMapStartMng* pStart = g_pMapStartMng;
    const CsMapResurrectionMng* pResurrection = g_pMapResurrectionMng;
    const CsNatureMng* pNature = g_pNatureMng;
    const CsNpcMng* pNpc = g_pNpcMng;
    const CsQuestMng* pQuest = g_pQuestMng;
    CsEventTableMng* pEvent = g_pEventTableMng; // its monthly lookup is not const
    const CsTamerMng* pTamer = g_pTamerMng;
    const CsWorldMapMng* pWorldMap = g_pWorldMapMng;
    const CsSceneDataMng* pScene = g_pSceneDataMng;
    const CsParcelMng* pParcel = g_pParcelMng;
    const CsBuffMng* pBuff = g_pBuffMng;
    const CsCuidMng* pCuid = g_pCuidMng;
    const CsAddExpMng* pAddExp = g_pAddExpMng;
    const CsUITextMng* pUIText = g_pUITextMng;
    const CsCharCreateMng* pCharCreate = g_pCharCreateMng;
    const CsServerTransferMng* pServerTransfer = g_pServerTransferMng;
    const CsBattleTableMng* pBattle = g_pBattleTableMng;
};

// Compares the map group's tables through map 3. Sizes are checked as well in many places, because
// two empty tables would also be equal and the comparison would then prove nothing.
void ExpectSameMapGroup(const FileManagers& f)
{
    table_test::ExpectSameRecords(f.pMapList->GetMapListMap(), g_pMapListMng->GetMapListMap());
    EXPECT_EQ(g_pMapListMng->GetMapListMap().size(), 1u);
    // at() throws if group 3 is absent, and the test framework reports that as a failure.
    table_test::ExpectSameRecords(f.pPortal->GetGroupMap().at(3), g_pMapPortalMng->GetGroupMap().at(3));
    table_test::ExpectSameRecordList(f.pRegion->GetRegionList(3), g_pMapRegionMng->GetRegionList(3));
    table_test::ExpectSameRecordList(f.pRegion->GetLimitEvoList(3), g_pMapRegionMng->GetLimitEvoList(3));
    table_test::ExpectSameRecordList(f.pRegion->GetBuffRegionList(3), g_pMapRegionMng->GetBuffRegionList(3));
    EXPECT_EQ(g_pMapRegionMng->GetRegionList(3).size(), 1u);

    const CsWeatherMng::ZoneList& kFileZones = f.pWeather->GetZoneList(3);
    const CsWeatherMng::ZoneList& kBookZones = g_pWeatherMng->GetZoneList(3);
    ASSERT_EQ(kFileZones.size(), 1u);
    ASSERT_EQ(kBookZones.size(), 1u);
    // Only the plain zone information is compared as bytes. The phases are in a container, whose
    // own bytes would differ between two equal lists, so they are compared record by record.
    EXPECT_EQ(std::memcmp(&kFileZones[0].kInfo, &kBookZones[0].kInfo, sizeof(CsWeatherMng::sZONE_INFO)), 0);
    table_test::ExpectSameRecordList(kFileZones[0].vecPhase, kBookZones[0].vecPhase);

    // Both pointers are followed just below, so a missing map must end this function here.
    ASSERT_NE(f.pObject->GetMapObjects(3), nullptr);
    ASSERT_NE(g_pMapObjectMng->GetMapObjects(3), nullptr);
    const CsMapObjectMng::GroupList* pFileGroups = CsMapObjectMng::FindObject(*f.pObject->GetMapObjects(3), 7);
    const CsMapObjectMng::GroupList* pBookGroups = CsMapObjectMng::FindObject(*g_pMapObjectMng->GetMapObjects(3), 7);
    ASSERT_NE(pFileGroups, nullptr);
    ASSERT_NE(pBookGroups, nullptr);
    // Equal sizes come first because the loop uses one index for both lists.
    ASSERT_EQ(pFileGroups->size(), pBookGroups->size());
    for (size_t i = 0; i < pFileGroups->size(); ++i)
        table_test::ExpectSameRecordList((*pFileGroups)[i], (*pBookGroups)[i]);

    // One placement is compared byte for byte; for the rest of the map's NPC list only the length
    // is compared.
    const CsMapNpcMng::sMAP_NPC* pFileNpc = f.pMapNpc->FindPlacement(90001);
    const CsMapNpcMng::sMAP_NPC* pBookNpc = g_pMapNpcMng->FindPlacement(90001);
    ASSERT_NE(pFileNpc, nullptr);
    ASSERT_NE(pBookNpc, nullptr);
    EXPECT_EQ(std::memcmp(pFileNpc, pBookNpc, sizeof(CsMapNpcMng::sMAP_NPC)), 0);
    EXPECT_EQ(g_pMapNpcMng->GetNpcList(3).size(), f.pMapNpc->GetNpcList(3).size());

    table_test::ExpectSameRecordList(f.pMonster->GetList(3), g_pMapMonsterMng->GetList(3));
    EXPECT_EQ(g_pMapMonsterMng->GetList(3).size(), 1u);
    table_test::ExpectSameRecordList(f.pLight->GetLightList(3).vecLight, g_pMapCharLightMng->GetLightList(3).vecLight);
    EXPECT_EQ(g_pMapCharLightMng->GetLightList(3).vecLight.size(), 2u);

    // The two workbook-only tables read the same "Map" workbook in both modes.
    table_test::ExpectSameRecordList(f.pStart->GetStartList(3), g_pMapStartMng->GetStartList(3));
    EXPECT_EQ(g_pMapStartMng->GetStartList(3).size(), 2u);
    table_test::ExpectSameRecordList(f.pResurrection->GetResurrectionList(3),
                                     g_pMapResurrectionMng->GetResurrectionList(3));
    EXPECT_EQ(g_pMapResurrectionMng->GetResurrectionList(3).size(), 1u);

    table_test::ExpectSameRecords(f.pNature->GetNatureMap(), g_pNatureMng->GetNatureMap());
    EXPECT_EQ(g_pNatureMng->GetNatureMap().size(), 2u);
}

// Both maps must have nCount entries and each id of the file's map must be found in the other.
// Together these make the two sets of ids equal, so an extra NPC on either side fails.
void ExpectSameNpcs(const CsNpcMng& kFile, size_t nCount)
{
    ASSERT_EQ(g_pNpcMng->GetNpcMap().size(), nCount);
    ASSERT_EQ(kFile.GetNpcMap().size(), nCount);
    for (const auto& [nID, pNpc] : kFile.GetNpcMap()) {
        SCOPED_TRACE(nID);
        // Looks up by id instead of walking both maps in step, so a missing NPC is reported under
        // its own id.
        const CsNpcMng::sNPC* pOther = FindRecord(g_pNpcMng->GetNpcMap(), nID);
        ASSERT_NE(pOther, nullptr);
        npc_data::ExpectSameNpc(*pNpc, *pOther);
    }
    table_test::ExpectSameRecords(kFile.GetModelMap(), g_pNpcMng->GetModelMap());
    for (uint32_t nEvent : { 1u, 2u }) {
        ASSERT_NE(g_pNpcMng->FindNpcEvent(nEvent), nullptr);
        EXPECT_EQ(std::memcmp(kFile.FindNpcEvent(nEvent), g_pNpcMng->FindNpcEvent(nEvent), sizeof(CsNpcMng::sNPC_EVENT)), 0);
    }
}

// The quests, with their scene links: from the quest file in one start-up, from the scene table's
// "scene_info" sheet in the other.
void ExpectSameQuests(const CsQuestMng& kFile)
{
    ASSERT_EQ(g_pQuestMng->GetQuestMap().size(), 2u) << "keep flag 0: not stored";
    for (const auto& [nID, pQuest] : kFile.GetQuestMap()) {
        SCOPED_TRACE(nID);
        ASSERT_NE(g_pQuestMng->FindQuest(nID), nullptr);
        quest_data::ExpectSameQuest(*pQuest, *g_pQuestMng->FindQuest(nID));
    }
    // Checked against the constant and not just against the other manager: if both start-ups left
    // the links at zero, the comparison above would still pass.
    EXPECT_TRUE(std::equal(std::begin(kQuestLinks), std::end(kQuestLinks), g_pQuestMng->FindQuest(1001)->aTrailing));
    // Scene data must not reach a quest that no row of "scene_info" names.
    for (int32_t nLink : g_pQuestMng->FindQuest(1002)->aTrailing)
        EXPECT_EQ(nLink, 0);
}

void ExpectSameScenes(const CsSceneDataMng& kFile)
{
    for (int32_t nScene : { 10, 30 }) {
        SCOPED_TRACE(nScene);
        ASSERT_NE(kFile.FindScene(nScene), nullptr);
        ASSERT_NE(g_pSceneDataMng->FindScene(nScene), nullptr);
        scene_data::ExpectSameScene(*kFile.FindScene(nScene), *g_pSceneDataMng->FindScene(nScene));
    }
    table_test::ExpectSameRecords(kFile.GetTargetMap(), g_pSceneDataMng->GetTargetMap());
}

// The keys to compare come from the event book that both forms were written from, not from either
// manager, so an event missing from both would not be passed over.
void ExpectSameEvents(CsEventTableMng& kFile, const event_data::EventBook& b)
{
    CsEventTableMng& kBook = *g_pEventTableMng;
    EXPECT_EQ(std::memcmp(&kFile.GetAttendanceStart(), &kBook.GetAttendanceStart(), sizeof(CsEventTableMng::sDATE_TIME)), 0);
    EXPECT_EQ(std::memcmp(&kFile.GetAttendanceEnd(), &kBook.GetAttendanceEnd(), sizeof(CsEventTableMng::sDATE_TIME)), 0);
    EXPECT_EQ(kBook.GetEventCount(), kFile.GetEventCount());
    // The events are looked up by their key, so their order inside the managers plays no part.
    for (const CsEventTableMng::sEVENT& e : b.kFile.vecEvent)
        event_data::ExpectSameEvent(kFile, kBook, e.nKey);
    ASSERT_EQ(kBook.GetFriendlyCount(), 2u) << "country 100 reads the friendship sheet";
    // Friendship entries are fetched by keys running from 0 up to the count.
    for (uint32_t nKey = 0; nKey < kFile.GetFriendlyCount(); ++nKey)
        EXPECT_EQ(std::memcmp(kFile.GetFriendly(nKey), kBook.GetFriendly(nKey), sizeof(CsEventTableMng::sFRIENDLY)), 0);
    ASSERT_NE(kBook.GetExam(3), nullptr);
    // The text and the answers are compared with ==, since their objects hold pointers and a
    // comparison of bytes would fail for equal contents.
    EXPECT_EQ(kBook.GetExam(3)->kText, kFile.GetExam(3)->kText);
    EXPECT_EQ(kBook.GetExam(3)->vecAnswer, kFile.GetExam(3)->vecAnswer);
    ASSERT_NE(kBook.GetExamTime(4), nullptr);
    EXPECT_EQ(std::memcmp(kFile.GetExamTime(4), kBook.GetExamTime(4), sizeof(CsEventTableMng::sEXAM_TIME)), 0);
    const CsEventTableMng::sMONTHLY* pMonthly = kBook.GetMonthly(CsEventTableMng::BASE_MONTHLY, 3);
    ASSERT_NE(pMonthly, nullptr);
    EXPECT_EQ(std::memcmp(kFile.GetMonthly(CsEventTableMng::BASE_MONTHLY, 3), pMonthly, sizeof(CsEventTableMng::sMONTHLY)), 0);
}

void ExpectSameWorldMap(const CsWorldMapMng& kFile)
{
    ASSERT_EQ(g_pWorldMapMng->GetWorldMap().size(), 2u);
    for (const auto& [nId, pWorld] : kFile.GetWorldMap()) {
        const CsWorldMapMng::sWORLD* pOther = g_pWorldMapMng->GetWorld(static_cast<uint16_t>(nId));
        ASSERT_NE(pOther, nullptr);
        EXPECT_EQ(std::memcmp(&pWorld->kInfo, &pOther->kInfo, sizeof(CsWorldMapMng::sWORLD_INFO)), 0) << nId;
        // For the areas inside a world only the number is compared; their contents are covered by
        // the comparison of the whole area map below.
        EXPECT_EQ(pWorld->GetAreaList().size(), pOther->GetAreaList().size());
    }
    table_test::ExpectSameRecords(kFile.GetAreaMap(), g_pWorldMapMng->GetAreaMap());
}

// A start-up in a mode other than the pack's shows its one box, and nothing else does.
void ExpectOnlyTheModeBox(const test::MessageBoxRecorder& kBoxes)
{
    const std::vector<test::RecordedBox> vecBoxes = kBoxes.Boxes();
    // Guards the access to the first box. It asks for at least one and not exactly one, so that
    // the loop below can report the text of each further box.
    ASSERT_GE(vecBoxes.size(), 1u);
    EXPECT_EQ(vecBoxes[0].text, L"FileTable Type not FT_FILEPACK");
    for (size_t i = 1; i < vecBoxes.size(); ++i)
        ADD_FAILURE() << "another box: " << testing::PrintToString(vecBoxes[i].text);
}

// Compares the two start-ups with each other and, where it is simple, with the source data as
// well. The second check catches records that both modes get wrong in the same way.
void ExpectSameCoreTables(const FileManagers& f, const CoreData& c)
{
    EXPECT_EQ(g_pParcelMng->GetList(), f.pParcel->GetList());
    EXPECT_EQ(g_pParcelMng->GetList(), c.vecParcel);
    table_test::ExpectSameRecords(f.pAddExp->GetAddExpMap(), g_pAddExpMng->GetAddExpMap());
    EXPECT_EQ(g_pAddExpMng->GetAddExpMap().size(), 2u);
    table_test::ExpectSameRecords(f.pBuff->GetBuffMap(), g_pBuffMng->GetBuffMap());
    EXPECT_EQ(g_pBuffMng->GetBuffMap().size(), 2u);
    table_test::ExpectSameRecordList(f.pCuid->GetNameList(), g_pCuidMng->GetNameList());
    table_test::ExpectSameRecordList(f.pCuid->GetChatList(), g_pCuidMng->GetChatList());
    // Five rows were written to the sheet and three must remain after cleaning.
    EXPECT_EQ(g_pCuidMng->GetChatList().size(), 3u);
    EXPECT_EQ(g_pUITextMng->GetCount(), f.pUIText->GetCount());
    for (const auto& [kKey, kText] : c.vecTexts) {
        EXPECT_EQ(g_pUITextMng->GetText(kKey.c_str()), f.pUIText->GetText(kKey.c_str())) << kKey;
        // The expected text itself is checked too, since a key unknown to both managers could give
        // equal answers.
        EXPECT_EQ(g_pUITextMng->GetText(kKey.c_str()), kText) << kKey;
    }
    const auto& kTamers = g_pCharCreateMng->GetTamerList();
    ASSERT_EQ(kTamers.size(), 1u);
    ASSERT_EQ(f.pCharCreate->GetTamerList().size(), 1u);
    const CsCharCreateMng::sTAMER_CREATE& a = kTamers[0];
    const CsCharCreateMng::sTAMER_CREATE& b = f.pCharCreate->GetTamerList()[0];
    // Compared member by member through std::tie because the record holds a text and a list of
    // ids, which cannot be compared as raw bytes.
    EXPECT_EQ(std::tie(a.nTamerId, a.nOffered, a.nSecondFlag, a.nValueA, a.nValueB, a.kText, a.vId),
              std::tie(b.nTamerId, b.nOffered, b.nSecondFlag, b.nValueA, b.nValueB, b.kText, b.vId));
    const auto& kPelkos = g_pCharCreateMng->GetPelkoList();
    ASSERT_EQ(kPelkos.size(), 1u);
    ASSERT_EQ(f.pCharCreate->GetPelkoList().size(), 1u);
    const CsCharCreateMng::sPELKO_CREATE& p = kPelkos[0];
    const CsCharCreateMng::sPELKO_CREATE& q = f.pCharCreate->GetPelkoList()[0];
    EXPECT_EQ(std::tie(p.nPelkoId, p.nOffered, p.nSecondFlag, p.kText), std::tie(q.nPelkoId, q.nOffered, q.nSecondFlag, q.kText));

    const auto& kServers = g_pServerTransferMng->GetServerMap();
    const auto& kFileServers = f.pServerTransfer->GetServerMap();
    ASSERT_EQ(kServers.size(), 2u);
    ASSERT_EQ(kFileServers.size(), 2u);
    for (const auto& [nIndex, kServer] : kFileServers) {
        SCOPED_TRACE(nIndex);
        // Makes sure the index exists before at() is used, so that a missing server ends in a
        // plain failure and not an exception.
        ASSERT_EQ(kServers.count(nIndex), 1u);
        const CsServerTransferMng::sSERVER& kOther = kServers.at(nIndex);
        EXPECT_EQ(kServer.nFlag, kOther.nFlag);
        EXPECT_EQ(kServer.kName, kOther.kName);
        ASSERT_EQ(kServer.vLimit.size(), kOther.vLimit.size());
        for (size_t i = 0; i < kServer.vLimit.size(); ++i)
            EXPECT_EQ(std::tie(kServer.vLimit[i].nKind, kServer.vLimit[i].nValue),
                      std::tie(kOther.vLimit[i].nKind, kOther.vLimit[i].nValue));
    }
    // Confirms that the two rows of the "Limit" sheet reached server 7; equal but empty lists
    // would have passed the loop.
    EXPECT_EQ(kServers.at(7).vLimit.size(), 2u);

    EXPECT_TRUE(g_pBattleTableMng->GetBaseSetMap().empty());
    EXPECT_TRUE(f.pBattle->GetBaseSetMap().empty());
    // Keys and value lists are plain integers, so the whole maps can be compared with ==. The next
    // line pins the expected values and their order.
    EXPECT_EQ(g_pBattleTableMng->GetEnterableMap(), f.pBattle->GetEnterableMap());
    EXPECT_EQ(g_pBattleTableMng->GetEnterableMap().at(2), (std::vector<uint32_t>{ 11, 12 }));
    const auto& kRewards = g_pBattleTableMng->GetRewardMap();
    ASSERT_EQ(kRewards.size(), 1u);
    ASSERT_EQ(f.pBattle->GetRewardMap().size(), 1u);
    const std::vector<CsBattleTableMng::sREWARD>& kBookPairs = kRewards.at(3);
    const std::vector<CsBattleTableMng::sREWARD>& kFilePairs = f.pBattle->GetRewardMap().at(3);
    // Both lengths are fixed at two before the loop, which uses one index for both lists.
    ASSERT_EQ(kBookPairs.size(), 2u);
    ASSERT_EQ(kFilePairs.size(), 2u);
    for (size_t i = 0; i < kBookPairs.size(); ++i)
        EXPECT_EQ(std::tie(kBookPairs[i].nFirst, kBookPairs[i].nSecond), std::tie(kFilePairs[i].nFirst, kFilePairs[i].nSecond));
}

class StartUpTest : public table_test::TableFolderTest {};

} // namespace

// Writes the data in both forms, starts from table files, sets those managers aside, starts again
// from workbooks and then compares. Any failure of a fatal check returns from the test, and the
// destructor of HeldManagers still puts the globals in order.
TEST_F(StartUpTest, TheWorkbookStartUpHoldsTheRecordsOfTheTableFileStartUp)
{
    // Has to come before the first workbook is written, because the path functions depend on it;
    // workbooks saved under another country's path would not be found.
    g_nCountryCode = 100; // the workbook paths are the country's
    const ProgramData d;
    const CoreData c;
    test::TableFileSet kFiles = TableFiles(d);
    AddCoreFiles(c, kFiles);
    start_up::AddContentFiles(kFiles, std::string(kKoreaBin) + "\\");
    WriteLoose(kFiles);
    WriteLoose(LooseFiles());
    // The workbooks are written before the first start-up as well, because the map start and
    // resurrection tables read the "Map" workbook even in the table file mode.
    WriteWorkbooks(d);
    WriteCoreWorkbooks(c);
    start_up::WriteContentWorkbooks();

    SetStartUpFlags();
    {
        // The inner scope ends this recorder before the second one is made, so each start-up is
        // judged by its own boxes.
        test::MessageBoxRecorder kBoxes;
        const bool bStarted = CsTableMng::Init(FT_FILE, 100);
        // Runs before the result is asserted: if the start-up failed, the texts of its boxes are
        // reported first and help to explain why.
        ExpectOnlyTheModeBox(kBoxes);
        ASSERT_TRUE(bStarted);
    }
    ExpectEveryManager();
    // Both sets of pointers must be taken before the swap below; afterwards the globals are null
    // and later point to the workbook managers.
    const FileManagers f;
    const start_up::ContentManagers kFileContent;

    // Declared at this level so that it lives until the comparisons are done. When it goes, the
    // workbook managers are released and the file managers return to the globals, where the
    // fixture finds them.
    HeldManagers kFileStartUp;
    // Leaves the globals null, so the second start-up creates its own managers beside the held
    // ones.
    kFileStartUp.Swap();
    SetStartUpFlags();
    test::MessageBoxRecorder kBoxes;
    const bool bStarted = CsTableMng::Init(FT_EXCEL, 100);
    ExpectOnlyTheModeBox(kBoxes);
    ASSERT_TRUE(bStarted);
    ExpectEveryManager();

    // From here on the globals mean the workbook managers, and f and kFileContent the file
    // managers.
    ExpectSameMapGroup(f);
    ExpectSameNpcs(*f.pNpc, d.vecNpcs.size());
    ExpectSameQuests(*f.pQuest);
    ExpectSameScenes(*f.pScene);
    ExpectSameEvents(*f.pEvent, d.kEvents);
    table_test::ExpectSameRecords(f.pTamer->GetTamerMap(), g_pTamerMng->GetTamerMap());
    table_test::ExpectSameRecords(f.pTamer->GetEmotionMap(), g_pTamerMng->GetEmotionMap());
    EXPECT_EQ(g_pTamerMng->GetTamerMap().size(), 2u);
    ExpectSameWorldMap(*f.pWorldMap);
    ExpectSameCoreTables(f, c);
    start_up::ExpectSameContentTables(kFileContent);
}
