/*
 * Maps window type ids to fixed rows of two strings and a number, all held in one compile-time
 * table that is never changed at run time. Callers either take the whole table with its row count
 * or ask for the single row of an id. The lookup is a binary search, so it depends on the rows
 * standing in ascending id order. Two compile-time checks guard that order and the completeness of
 * the table, so a misplaced, doubled or forgotten row stops the build instead of making a lookup
 * fail in the running client.
 */
#include "client/network/port/WindowTypes.h"

#include <algorithm>
#include <iterator>

namespace {

// Rows must stay in ascending order of their id, so a new row goes where its enumerator's value
// puts it, not at the end. The two strings of a row have to be written out separately because
// neither can be derived from the other: most differ by a leading letter, but WT_PELKO_ARCHIVE
// pairs "CPelkoArchiveViewer" with "TacticsHouse", and WT_EXTRA_EVOLUTION pairs
// "cExtraEvolutionUI" with "SpiritEvo". Some spellings are irregular, such as "cXaiGuageUI", and
// are data like the rest, so a change to one reaches everything that reads the row.
constexpr sWINDOW_TYPE_INFO kWindowTypes[] = {
    {WT_MAINBAR, "cMainBar", "MainBar", 16},
    {WT_TAMER_WINDOW, "cTamerWindow", "TamerWindow", 16},
    {WT_PELKO_WINDOW, "cMainPelkoWindow", "MainPelkoWindow", 16},
    {WT_TARGET, "cTargetWindow", "TargetWindow", 16},
    {WT_TACTICS, "cTacticsWindow", "TacticsWindow", 16},
    {WT_XAI_GAUGE, "cXaiGuageUI", "XaiGuageWindow", 22},
    {WT_QUICK_SLOT, "cQuickSlot", "QuickSlot", 16},
    {WT_QUICK_EVOL, "cQuickEvol", "QuickEvol", 22},
    {WT_CENTERBAR, "cCenterbar", "Centerbar", 16},
    {WT_BATTLE_EVOL, "cBattleEvol", "BattleEvol", 21},
    {WT_CHAT_OPTION, "cChatOption", "ChatOption", 19},
    {WT_MINIMAP, "cMiniMap", "MiniMap", 20},
    {WT_ZONE_MAP, "cZoneMap", "ZoneMap", 20},
    {WT_VOKAR_QUEST, "cVokarQuest", "VokarQuest", 20},
    {WT_PARTY, "cPartyWindow", "PartyWindow", 19},
    {WT_BUFF_INFO, "cBuffInfo", "BuffInfo", 16},
    {WT_PARTY_ITEM_LOOT, "cPartyItemLoot", "PartyItemLoot", 19},
    {WT_MY_ITEM_LOOT, "cMyItemLoot", "MyItemLoot", 19},
    {WT_INVENTORY, "cInventory", "Inventory", 18},
    {WT_PCROOM_INVENTORY, "cPcbangInven", "PcbangInven", 18},
    {WT_TAMER_STATUS, "cTamerStatus", "TamerStatus", 17},
    {WT_PARTNER_STATUS, "cPelkoStatus", "PelkoStatus", 17},
    {WT_TALK, "cTalk", "Talk", 20},
    {WT_STORE, "cStore", "Store", 18},
    {WT_PERSON_STORE, "cPersonStore", "PersonStore", 18},
    {WT_OVREL_SELL, "cOvrel_Sell", "OvrelSell", 17},
    {WT_OVREL_SCAN, "cOvrel_Scan", "OvrelScan", 17},
    {WT_QUEST_REV, "cQuestRev", "QuestRev", 20},
    {WT_QUEST_COMP, "cQuestComp", "QuestComp", 20},
    {WT_QUEST_LIST, "cQuestList", "QuestList", 20},
    {WT_QUEST_DESCRIPTION, "cQuestDiscript", "QuestDiscript", 20},
    {WT_QUEST_HELPER, "cQuestHelper", "QuestHelper", 20},
    {WT_MAKE_TACTICS, "cMakeTactics", "MakeTactics", 17},
    {WT_ENCHANT_TACTICS, "cEnchantTactics", "EnchantTactics", 17},
    {WT_MAIN_OPTION, "cMainOption", "MainOption", 22},
    {WT_OPTION_SOUND, "cOptionSound", "OptionSound", 22},
    {WT_OPTION_MACRO, "cOptionMacro", "OptionMacro", 22},
    {WT_OPTION_GRAPHIC, "cOptionGraphic", "OptionGraphic", 22},
    {WT_OPTION_INTERFACE, "cOptionInterface", "OptionInterface", 22},
    {WT_OPTION_USERGRADE, "cOptionUserGrade", "OptionUserGrade", 22},
    {WT_ELEMENT_CHECK, "cElementItem_Check", "ElementItemCheck", 18},
    {WT_ELEMENT_ATTACH, "cElementItem_Attach", "ElementItemAttach", 18},
    {WT_WAREHOUSE, "cWarehouse", "Warehouse", 18},
    {WT_UNION_STORE, "cUnionStore", "UnionStore", 18},
    {WT_TRADE, "cTrade", "Trade", 18},
    {WT_NPC_FIND, "cNpcFind", "NpcFind", 16},
    {WT_GUILD, "cCommunity", "Community", 19},
    {WT_GUILD_SET, "cGuildSet", "GuildSet", 19},
    {WT_RANK_VIEW, "cRankView", "RankView", 19},
    {WT_CASHSHOP_BUTTON, "cCashShopButton", "CashShopButton", 18},
    {WT_PELKO_ARCHIVE, "CPelkoArchiveViewer", "TacticsHouse", 17},
    {WT_BG_SPRITE, "cBGSprite", "BGSprite", 16},
    {WT_JUMP_BUSTER, "cJumpBuster", "JumpBuster", 16},
    {WT_CHANGE_TAMER, "cChangeTamer", "ChangeTamer", 22},
    {WT_TUTORIAL, "cTutorialGuideUI", "Tutorial", 20},
    {WT_TUTORIAL_TRACE, "cTutorialTraceWindow", "TutorialTrace", 20},
    {WT_HELP_TEXT, "cHelpText", "HelpText", 16},
    {WT_HELP_TEXT_BUTTON, "cHelpTextBtn", "HelpTextBtn", 16},
    {WT_PUBLICITY, "cPublicity", "Publicity", 16},
    {WT_CHANNEL, "cChannel", "Channel", 16},
    {WT_SMALL_MAP, "cSmallMap", "SmallMap", 20},
    {WT_WEBWIN, "cWebWin", "WebWin", 18},
    {WT_MAIL, "cMail", "Mail", 19},
    {WT_MAIL_BUTTON, "cMailButton", "MailButton", 19},
    {WT_LETTER, "cLetter", "Letter", 19},
    {WT_SKILL_FORSTER, "cSkillForster", "SkillForster", 20},
    {WT_PELKO_TALK, "cPelkoTalk", "PelkoTalk", 20},
    {WT_ACHIEVEMENT, "cAchieve", "Achieve", 17},
    {WT_DIVISION, "cDivision", "Division", 19},
    {WT_SHOUT, "cShout", "Shout", 19},
    {WT_RECOMMEND_EVENT, "cRecommendEvent", "RecommendEvent", 21},
    {WT_RECOMMEND_EVENT_BUTTON, "CRecommendEventButton", "RecommendEventButton", 21},
    {WT_MINIGAME, "cMinigame", "Minigame", 17},
    {WT_CARD_EVENT, "cCardEvent", "CardEvent", 21},
    {WT_RAID_RANK, "cRaidRank", "RaidRank", 16},
    {WT_CHANGE_ADVENTURE_TAMER, "cChangeAdventureTamer", "ChangeAdventureTamer", 22},
    {WT_SIMPLIFICATION, "cSimplification", "Simplification", 22},
    {WT_TAMER_SUMMON, "cTamerSummon", "TamerSummon", 22},
    {WT_GOTCHA, "cGotchaMachine", "GotchaMachine", 21},
    {WT_SERVER_REWARD, "cServer_Reward", "ServerReward", 18},
    {WT_VANTOR_MATCHING, "cVantorMatching", "VantorMatching", 21},
    {WT_SUNEUNG_EVENT, "cSuneungEvent", "SuneungEvent", 21},
    {WT_ACCESSORY, "cAccessory", "Accessory", 17},
    {WT_ZAVO_VIRUZI, "cZavoViruzi", "ZavoViruzi", 17},
    {WT_CARD_IDENTIFY, "cCardIdentify", "CardIdentify", 17},
    {WT_CARD_RESEAL, "cCardReSeal", "CardReSeal", 17},
    {WT_ENCYCLOPEDIA, "cEncyclopedia", "Encyclopedia", 17},
    {WT_ENCYCLOPEDIA_STATISTICS, "cEncyclopedia_Statistics", "EncyclopediaStatistics", 17},
    {WT_CAPSULE_EVOLUTION, "cCapsuleEvolution", "CapsuleEvolution", 17},
    {WT_FRIEND_LIST, "cFriendList", "FriendList", 19},
    {WT_EXTRA_EVOLUTION, "cExtraEvolutionUI", "SpiritEvo", 17},
    {WT_DAMAGE_METER, "cDamageMeter", "DamageMeter", 16},
    {WT_EVENT_TAVRIK, "cEvent_Tavrik", "Event_Tavrik", 21},
    {WT_ITEM_PRODUCTION, "cItemProductionShop", "ItemProduction", 18},
    {WT_CHAT_EDIT, "ChatEditWindow", "ChatEditWindow", 19},
    {WT_CHAT_MAIN, "ChatMainWindow", "ChatMainWindow", 19},
    {WT_CHAT_SYSTEM, "ChatSystemWindow", "ChatSystemWindow", 19},
    {WT_CHAT_BATTLE_LOG, "ChatBattleLogWindow", "ChatBattleLogWindow", 19},
    {WT_DATA_TRADE_SELECT, "DataTradeSelect", "DataTradeSelect", 21},
    {WT_DATA_TRADE_SCALE, "DataTradePelkoScale", "DataTradePelkoScale", 21},
    {WT_DATA_TRADE_UPGRADE, "DataTradePelkoUpgrade", "DataTradePelkoUpgrade", 21},
    {WT_DATA_TRADE_EVOLUTION, "DataTradePelkoEvolution", "DataTradePelkoEvolution", 21},
    {WT_EXP_EVENT, "cExpEventUI", "ExpWindowUI", 21},
    {WT_DAILY_EVENT, "cDailyEventUI", "DailyEventUI", 21},
    {WT_REWARD_EVENT, "cRewardEventUI", "RewardEventUI", 21},
    {WT_BATTLE_WAIT_BUTTON, "CBattleWaitingBtn", "BattleMatchingWaitButton", 21},
    {WT_BATTLE_WAIT, "CBattleWaitWindow", "BattleWaitWindow", 21},
    {WT_BATTLE_ROUND_TIMER, "cBattleRoundTimer", "BattleRoundTimer", 21},
    {WT_BATTLE_START_COUNTER, "cBattleStartCounter", "BattleStartCounter", 21},
    {WT_BATTLE_END, "cBattleEndWindow", "BattleEndWindow", 21},
    {WT_INFINITE_WAR_START, "CInfiniteWarStartWindow", "InfiniteWarStartWindow", 21},
    {WT_INFINITE_WAR_GIVEUP, "CInfiniteWarGiveupWindow", "InfiniteWarGiveupWindow", 21},
    {WT_INFINITE_WAR_NOTICE_BOARD, "CInfiniteWarNoticeBoardWindow", "InfiniteWarNoticeBoardWindow", 21},
    {WT_INFINITE_WAR_NEXT_STAGE, "CInfiniteWarNextStagedWindow", "InfiniteWarNextStageWindow", 21},
    {WT_INFINITE_WAR_ALL_CLEAR, "CInfiniteWarAllClearWindow", "InfiniteWarAllClearWindow", 21},
    {WT_INFINITE_WAR_START_TIMER, "CInfiniteWarStartTimerWindow", "InfiniteWarStartTimerWindow", 21},
    {WT_INFINITE_NB_PRE_RANK_LIST, "CInfiniteNBPreRankListWindow", "InfiniteNoticeBoardPreRankListWindow", 21},
    {WT_INFINITE_NB_RANK_REWARD, "CInfiniteNBRankRewardWindow", "InfiniteNoticeBoardRankRewardWindow", 21},
    {WT_CASHSHOP, "NewCashshopViewer", "NewCashShop", 18},
    {WT_CASHSHOP_STORAGE, "NewCashshopStorageViewer", "NewCashWarehouse", 18},
};
// The ids of the enum that no factory row lists.
constexpr eWINDOW_TYPE kUnlistedTypes[] = {WT_SEPARATE, WT_MONEY_SEPARATE, WT_ITEM_SEPARATE, WT_CREATE_NAME, WT_NOT_MADE_124, WT_NOT_MADE_137};
// Every enumerator has a row or is unlisted (keep in step with eWINDOW_TYPE).
constexpr size_t kWindowTypeCount = 126;
// The sum works out as 120 rows plus 6 unlisted ids, which gives 126. Adding an enumerator with
// its row makes it 121 + 6 = 127, so kWindowTypeCount has to rise to 127 in the same change; an
// enumerator without a row goes into kUnlistedTypes instead and raises the total in the same way.
// The sum alone would not notice a doubled row that hides a missing one, which is why the order
// check below is needed as well.
static_assert(std::size(kWindowTypes) + std::size(kUnlistedTypes) == kWindowTypeCount);

// Runs entirely in the compiler, through the static_assert that follows it, and costs nothing at
// run time. It compares each row with its predecessor and then with every unlisted id, and gives
// up at the first row that breaks either rule.
constexpr bool RowsAscendAndSkipUnlisted()
{
    for (size_t i = 0; i < std::size(kWindowTypes); ++i) {
        // The test on i comes first because row 0 has no predecessor, and i - 1 would wrap round
        // for an unsigned zero. Using >= rather than > rejects equal neighbours too, so passing
        // this test also proves that no id occurs twice.
        if (i > 0 && kWindowTypes[i - 1].nType >= kWindowTypes[i].nType)
            return false;
        // An id may be in the table or in the unlisted set, but not in both; otherwise it would be
        // counted twice in the sum above and could cover for an id that is in neither.
        for (const eWINDOW_TYPE eUnlisted : kUnlistedTypes) {
            if (kWindowTypes[i].nType == eUnlisted)
                return false;
        }
    }
    return true;
}
// FindWindowType searches by halves.
static_assert(RowsAscendAndSkipUnlisted());

} // namespace

// Hands out the table itself, not a copy: the rows have static storage, so the pointer stays valid
// for the whole run and must not be freed. An index into it is a row position and not a window id,
// so use FindWindowType to go from an id to its row.
const sWINDOW_TYPE_INFO* GetWindowTypeTable(size_t* pnCount)
{
    // The count is optional; a caller that passes null still gets the table. What is written is
    // the number of rows, 120, and not the 126 ids of the enum.
    if (pnCount != nullptr)
        *pnCount = std::size(kWindowTypes);
    return kWindowTypes;
}

// Accepts any int, so an id from outside the enum needs no check beforehand. The result points
// into the static table, or is null for an id that has no row, which includes the ids in
// kUnlistedTypes; callers have to test for null.
const sWINDOW_TYPE_INFO* FindWindowType(int nType)
{
    // Finds the first row whose id is not below nType, in about seven comparisons for 120 rows.
    // The comparison takes a row on the left and a plain int on the right, so no dummy row has to
    // be built for the search.
    const auto it = std::lower_bound(std::begin(kWindowTypes), std::end(kWindowTypes), nType,
                                     [](const sWINDOW_TYPE_INFO& kRow, int n) { return kRow.nType < n; });
    // The end test must come before the row is read, since an id above the last row's gives the
    // end position. An id that falls in a gap gives the next higher row instead, and only the
    // equality test keeps that wrong row from being returned.
    return it != std::end(kWindowTypes) && it->nType == nType ? &*it : nullptr;
}
