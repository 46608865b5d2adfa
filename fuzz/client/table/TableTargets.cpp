// The game data table targets: the UI text, quest and NPC tables. Each input is written as the table's
// loose file and loaded as the client loads its tables; what loads is then looked up as the game does
// (every id of the maps, texts by key, quest lists, NPCs of each map) and the table emptied again.
#include "TableTargets.h"

#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"
#include "client/table/CsUITextMng.h"
#include "fuzz/support/FuzzDriver.h"
#include "pack/PackPathHash.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

namespace table_fuzz {

namespace {

using Bytes = fuzz::Bytes;

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// N comes from the array itself, so the limit follows the field. A text of N - 1 characters or
// more is cut there, where wcsncpy writes no terminator; the last element is therefore set to zero
// by hand.
template <size_t N>
void SetText(wchar_t (&field)[N], const wchar_t* text)
{
    std::wcsncpy(field, text, N - 1);
    field[N - 1] = L'\0';
}

// --- UI texts ---

Bytes UITextFile(const std::vector<std::pair<const char*, const wchar_t*>>& entries)
{
    test::TableFileWriter file;
    file.Count(static_cast<int32_t>(entries.size()));
    // An entry holds the hash of its key, not the key's characters, followed by the text.
    for (const auto& [key, text] : entries) {
        file.U64(PackPathHash(key)).WideText(text);
    }
    return ToBytes(file.Str());
}

std::vector<Bytes> UITextSeeds()
{
    return {UITextFile({{"UI_OK", L"확인"}, {"UI_CANCEL", L"취소"}, {"UI_LEVEL", L"레벨 %d"}}),
            UITextFile({{"UI_EMPTY", L""}, {"UI_LONG", L"a longer text with %s and %d in it"}})};
}

void UseUIText(CsUITextMng& table)
{
    // Neither seed has UI_MISSING, and each lacks the other's keys, so seeds exercise lookups that
    // miss as well as ones that hit.
    for (const char* key : {"UI_OK", "UI_CANCEL", "UI_LEVEL", "UI_EMPTY", "UI_LONG", "UI_MISSING"}) {
        table.GetText(key);
    }
    // The arguments follow the seeds' formats in order: an int for the %d of UI_LEVEL, then a wide
    // string and an int for the %s and %d of UI_LONG.
    table.GetFormatText("UI_LEVEL", 12);
    table.GetFormatText("UI_LONG", L"name", 3);
}

// --- quests ---

void WriteQuest(test::TableFileWriter& file, uint32_t id, bool keep, int32_t kind, int entries)
{
    // Widths and texts pair by index, so the third text is written with 2048; changing the order
    // of one array means changing the other.
    constexpr size_t kTextWidths[8] = {80, 80, 2048, 128, 512, 320, 700, 320};
    CsQuestMng::sFILE_HEAD head{};
    head.nQuestID = id;
    head.nKeep = keep ? 1 : 0;
    head.nKind = kind;
    head.nValue1 = 10;
    head.nFirstNpc = 5012;
    file.Record(head);
    const wchar_t* texts[8] = {L"탭", L"제목", L"본문", L"요약", L"도움", L"진행", L"완료", L"전문가"};
    for (size_t i = 0; i < 8; ++i) {
        file.Bytes().FixedWide(texts[i], kTextWidths[i]);
    }
    // Four lists follow, each with its own count. With entries 2 the first holds 3000 and 3001,
    // with last values 1 and 2; with entries 0 each of the four is just a zero count.
    file.Count(entries);
    for (int i = 0; i < entries; ++i) {
        file.Record(CsQuestMng::sGIVE_ITEM{0, 3000 + i, 1 + i});
    }
    file.Count(entries);
    for (int i = 0; i < entries; ++i) {
        file.Record(CsQuestMng::sPRECONDITION{i, 1000 + i, 0});
    }
    file.Count(entries);
    for (int i = 0; i < entries; ++i) {
        file.Record(CsQuestMng::sCONDITION_RECORD{1, 42 + i, 5, 4, 5, 6});
    }
    file.Count(entries);
    for (int i = 0; i < entries; ++i) {
        file.Record(CsQuestMng::sREWARD{0, i, 500 + i, 1});
    }
    // The last list has two values whatever entries is, so a quest with four empty lists still
    // ends with a filled one.
    file.Count(2).I32(21).I32(22);
}

std::vector<Bytes> QuestSeeds()
{
    test::TableFileWriter three;
    three.Count(3);
    // Quests 1 and 3 share kind 7, so listing that kind has more than one candidate, and quest 3
    // covers the empty lists.
    WriteQuest(three, 1, true, 7, 2);
    WriteQuest(three, 2, false, 3, 1);
    WriteQuest(three, 3, true, 7, 0);
    test::TableFileWriter one;
    one.Count(1);
    WriteQuest(one, 1001, true, 1, 4);
    return {ToBytes(three.Str()), ToBytes(one.Str())};
}

void UseQuests(CsQuestMng& table)
{
    for (const auto& entry : table.GetQuestMap()) {
        const CsQuestMng::sINFO* quest = table.FindQuest(entry.first);
        if (!quest) {
            fuzz::Fail("quest %u is in the map but cannot be found", entry.first);
        }
        // The completion check runs on a copy, leaving the conditions held by the table as they
        // were loaded.
        CsQuestMng::ConditionList progress;
        CsQuestMng::CopyConditions(progress, quest->listCondition);
        CsQuestMng::IsConditionListDone(progress);
        // Goes one index beyond each end: two rewards give -1, 0, 1 and 2, an empty list -1 and 0.
        // The cast keeps the comparison signed; against the unsigned size, -1 would become huge
        // and the loop would not run.
        for (int32_t i = -1; i <= static_cast<int32_t>(quest->listReward.size()); ++i) {
            CsQuestMng::GetEntry(quest->listReward, i);
        }
        // The lengths are not used; the point is the read, which goes on to the first zero and
        // would leave the field if the text had no terminator.
        std::wcslen(quest->szTitle);
        std::wcslen(quest->szBody);
    }
    std::vector<uint32_t> kinds;
    // Covers the seeds' kinds 1, 3 and 7 as well as kinds they lack, passing the same vector each
    // time.
    for (int32_t kind = 0; kind < 10; ++kind) {
        table.ListQuestsOfKind(kind, kinds);
    }
}

// --- NPCs ---

std::string Ids(std::initializer_list<int32_t> ids)
{
    // The count comes first: {10, 11, 12} becomes 3, 10, 11, 12.
    test::ByteWriter bytes;
    bytes.I32(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) {
        bytes.I32(id);
    }
    return bytes.Str();
}

// The order is the fixed record, the payload, then the extras. The payload's layout depends on the
// type, so callers must pass a matching pair.
std::string NpcRecord(int32_t id, int32_t map, int32_t type, const std::string& payload)
{
    CsNpcMng::sNPC_RECORD record{};
    record.nNpcID = id;
    record.nMapID = map;
    record.nType = type;
    record.nFlags = 2;
    record.nModelID = 77;
    SetText(record.szName, L"상인");
    SetText(record.szTalk, L"어서 오세요");
    test::ByteWriter bytes;
    bytes.Bytes(&record, sizeof record);
    bytes.Bytes(payload);
    // Extras: one of kind 0 (quest visibility), shown by default, with one rule naming one quest.
    bytes.I32(1).I32(0).I32(1).I32(1).I32(2).I32(1).Bytes(Ids({4242}));
    return bytes.Str();
}

std::vector<Bytes> NpcSeeds()
{
    sNPC_TYPE_PORTAL::sPORTAL portal{};
    portal.nEntry = 1;
    portal.aRequirement[0] = {3, 10, 1};
    test::ByteWriter portalPayload;
    portalPayload.I32(1).I32(1).Bytes(&portal, sizeof portal);
    test::ByteWriter eventPayload;
    eventPayload.I32(2).Bytes(Ids({190, 191}));

    test::TableFileWriter file;
    // The count must equal the records written below it. Types 1, 3 and 19 carry different
    // payloads and type 6 none; maps 1 and 2 get two NPCs each.
    file.Count(4);
    file.Bytes().Bytes(NpcRecord(1001, 1, 1, Ids({10, 11, 12})));
    file.Bytes().Bytes(NpcRecord(1003, 1, 3, portalPayload.Str()));
    file.Bytes().Bytes(NpcRecord(1019, 2, 19, eventPayload.Str()));
    file.Bytes().Bytes(NpcRecord(1006, 2, 6, ""));
    CsNpcMng::sMODEL_INFO model{};
    // Same model number that NpcRecord gives each NPC.
    model.nModelID = 77;
    file.Count(1).Record(model);
    CsNpcMng::sNPC_EVENT event{};
    file.Count(1).Record(event);
    return {ToBytes(file.Str())};
}

void UseNpcs(CsNpcMng& table)
{
    for (const auto& entry : table.GetNpcMap()) {
        const CsNpcMng::sNPC* npc = FindRecord(table.GetNpcMap(), entry.first);
        if (!npc) {
            fuzz::Fail("NPC %u is in the map but cannot be found", entry.first);
        }
        std::wcslen(npc->szName);
        std::wcslen(npc->szTalk);
        // The map number comes from the input and may be negative; the cast then asks for a large
        // one, -1 becoming 4294967295.
        table.GetMapNpcs(static_cast<uint32_t>(npc->nMapID));
    }
    for (const auto& entry : table.GetModelMap()) {
        FindRecord(table.GetModelMap(), entry.first);
    }
    table.FindNpcEvent(0);
}

// Writes each input as the table's loose file below a folder of its own and loads it from there.
template <class TTable>
fuzz::Target TableTarget(const char* name, const char* what, const char* fileName,
                         std::vector<Bytes> (*makeSeeds)(), void (*use)(TTable&))
{
    // The closures share this holder, even when the target is copied. It is empty until setUp
    // fills it, so run needs setUp first; tearDown drops the folder but keeps the holder, so setUp
    // can fill it again.
    auto folder = std::make_shared<std::unique_ptr<test::TempDir>>();
    fuzz::Target target;
    target.name = name;
    target.what = what;
    target.makeSeeds = makeSeeds;
    target.setUp = [folder] { *folder = std::make_unique<test::TempDir>(); };
    target.tearDown = [folder] { folder->reset(); };
    target.run = [folder, fileName, use](const Bytes& input) {
        (*folder)->WriteFile(fileName, input.data(), input.size());
        // A new table for each input, so no records carry over from the one before.
        TTable table;
        const bool taken = table.Load((*folder)->Narrow().c_str(), FT_FILE);
        // Lookups run only on a table that loaded, while Delete below also follows a refused load.
        if (taken) {
            use(table);
        }
        table.Delete();
        return taken;
    };
    return target;
}

} // namespace

std::vector<fuzz::Target> TableTargets()
{
    // The template argument ties a table to its use function: UseQuests takes a CsQuestMng, so
    // pairing it with another table does not compile.
    return {
        TableTarget<CsUITextMng>("table-uitext", "UIText.bin: texts by key, looked up and formatted", "UIText.bin",
                                 UITextSeeds, UseUIText),
        TableTarget<CsQuestMng>("table-quest", "Quest.bin: quests with their lists, looked up by id and kind",
                                "Quest.bin", QuestSeeds, UseQuests),
        TableTarget<CsNpcMng>("table-npc", "Npc.bin: NPCs with their type records, models and events",
                              "Npc.bin", NpcSeeds, UseNpcs),
    };
}

} // namespace table_fuzz
