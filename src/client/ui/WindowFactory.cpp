#include "client/ui/WindowFactory.h"

#include "client/ui/cBaseWindow.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace UI {
namespace {

const sWINDOW_TYPE_INFO kWindowTypes[] = {
    {1, "cMainBar", "MainBar", 16},
    {3, "cTamerWindow", "TamerWindow", 16},
    {4, "cMainPelkoWindow", "MainPelkoWindow", 16},
    {5, "cTargetWindow", "TargetWindow", 16},
    {6, "cTacticsWindow", "TacticsWindow", 16},
    {7, "cXaiGuageUI", "XaiGuageWindow", 22},
    {8, "cQuickSlot", "QuickSlot", 16},
    {9, "cQuickEvol", "QuickEvol", 22},
    {10, "cCenterbar", "Centerbar", 16},
    {11, "cBattleEvol", "BattleEvol", 21},
    {12, "cChatOption", "ChatOption", 19},
    {13, "cMiniMap", "MiniMap", 20},
    {14, "cZoneMap", "ZoneMap", 20},
    {15, "cVokarQuest", "VokarQuest", 20},
    {16, "cPartyWindow", "PartyWindow", 19},
    {17, "cBuffInfo", "BuffInfo", 16},
    {18, "cPartyItemLoot", "PartyItemLoot", 19},
    {19, "cMyItemLoot", "MyItemLoot", 19},
    {50, "cInventory", "Inventory", 18},
    {51, "cPcbangInven", "PcbangInven", 18},
    {52, "cTamerStatus", "TamerStatus", 17},
    {53, "cPelkoStatus", "PelkoStatus", 17},
    {54, "cTalk", "Talk", 20},
    {55, "cStore", "Store", 18},
    {56, "cPersonStore", "PersonStore", 18},
    {57, "cOvrel_Sell", "OvrelSell", 17},
    {58, "cOvrel_Scan", "OvrelScan", 17},
    {59, "cQuestRev", "QuestRev", 20},
    {60, "cQuestComp", "QuestComp", 20},
    {61, "cQuestList", "QuestList", 20},
    {62, "cQuestDiscript", "QuestDiscript", 20},
    {63, "cQuestHelper", "QuestHelper", 20},
    {64, "cMakeTactics", "MakeTactics", 17},
    {66, "cEnchantTactics", "EnchantTactics", 17},
    {67, "cMainOption", "MainOption", 22},
    {68, "cOptionSound", "OptionSound", 22},
    {69, "cOptionMacro", "OptionMacro", 22},
    {70, "cOptionGraphic", "OptionGraphic", 22},
    {71, "cOptionInterface", "OptionInterface", 22},
    {72, "cOptionUserGrade", "OptionUserGrade", 22},
    {73, "cElementItem_Check", "ElementItemCheck", 18},
    {74, "cElementItem_Attach", "ElementItemAttach", 18},
    {75, "cWarehouse", "Warehouse", 18},
    {76, "cUnionStore", "UnionStore", 18},
    {77, "cTrade", "Trade", 18},
    {78, "cNpcFind", "NpcFind", 16},
    {79, "cCommunity", "Community", 19},
    {80, "cGuildSet", "GuildSet", 19},
    {81, "cRankView", "RankView", 19},
    {82, "cCashShopButton", "CashShopButton", 18},
    {83, "CPelkoArchiveViewer", "TacticsHouse", 17},
    {84, "cBGSprite", "BGSprite", 16},
    {85, "cJumpBuster", "JumpBuster", 16},
    {86, "cChangeTamer", "ChangeTamer", 22},
    {87, "cTutorialGuideUI", "Tutorial", 20},
    {88, "cTutorialTraceWindow", "TutorialTrace", 20},
    {93, "cHelpText", "HelpText", 16},
    {94, "cHelpTextBtn", "HelpTextBtn", 16},
    {95, "cPublicity", "Publicity", 16},
    {96, "cChannel", "Channel", 16},
    {98, "cSmallMap", "SmallMap", 20},
    {99, "cWebWin", "WebWin", 18},
    {100, "cMail", "Mail", 19},
    {101, "cMailButton", "MailButton", 19},
    {102, "cLetter", "Letter", 19},
    {103, "cSkillForster", "SkillForster", 20},
    {104, "cPelkoTalk", "PelkoTalk", 20},
    {106, "cAchieve", "Achieve", 17},
    {107, "cDivision", "Division", 19},
    {108, "cShout", "Shout", 19},
    {109, "cRecommendEvent", "RecommendEvent", 21},
    {110, "CRecommendEventButton", "RecommendEventButton", 21},
    {126, "cMinigame", "Minigame", 17},
    {127, "cCardEvent", "CardEvent", 21},
    {128, "cRaidRank", "RaidRank", 16},
    {129, "cChangeAdventureTamer", "ChangeAdventureTamer", 22},
    {130, "cSimplification", "Simplification", 22},
    {131, "cTamerSummon", "TamerSummon", 22},
    {132, "cGotchaMachine", "GotchaMachine", 21},
    {133, "cServer_Reward", "ServerReward", 18},
    {134, "cVantorMatching", "VantorMatching", 21},
    {135, "cSuneungEvent", "SuneungEvent", 21},
    {136, "cAccessory", "Accessory", 17},
    {138, "cZavoViruzi", "ZavoViruzi", 17},
    {139, "cCardIdentify", "CardIdentify", 17},
    {140, "cCardReSeal", "CardReSeal", 17},
    {141, "cEncyclopedia", "Encyclopedia", 17},
    {142, "cEncyclopedia_Statistics", "EncyclopediaStatistics", 17},
    {143, "cCapsuleEvolution", "CapsuleEvolution", 17},
    {144, "cFriendList", "FriendList", 19},
    {146, "cExtraEvolutionUI", "SpiritEvo", 17},
    {147, "cDamageMeter", "DamageMeter", 16},
    {148, "cEvent_Tavrik", "Event_Tavrik", 21},
    {149, "cItemProductionShop", "ItemProduction", 18},
    {150, "ChatEditWindow", "ChatEditWindow", 19},
    {151, "ChatMainWindow", "ChatMainWindow", 19},
    {152, "ChatSystemWindow", "ChatSystemWindow", 19},
    {153, "ChatBattleLogWindow", "ChatBattleLogWindow", 19},
    {154, "DataTradeSelect", "DataTradeSelect", 21},
    {155, "DataTradePelkoScale", "DataTradePelkoScale", 21},
    {156, "DataTradePelkoUpgrade", "DataTradePelkoUpgrade", 21},
    {157, "DataTradePelkoEvolution", "DataTradePelkoEvolution", 21},
    {158, "cExpEventUI", "ExpWindowUI", 21},
    {159, "cDailyEventUI", "DailyEventUI", 21},
    {160, "cRewardEventUI", "RewardEventUI", 21},
    {162, "CBattleWaitingBtn", "BattleMatchingWaitButton", 21},
    {163, "CBattleWaitWindow", "BattleWaitWindow", 21},
    {164, "cBattleRoundTimer", "BattleRoundTimer", 21},
    {165, "cBattleStartCounter", "BattleStartCounter", 21},
    {166, "cBattleEndWindow", "BattleEndWindow", 21},
    {167, "CInfiniteWarStartWindow", "InfiniteWarStartWindow", 21},
    {168, "CInfiniteWarGiveupWindow", "InfiniteWarGiveupWindow", 21},
    {169, "CInfiniteWarNoticeBoardWindow", "InfiniteWarNoticeBoardWindow", 21},
    {170, "CInfiniteWarNextStagedWindow", "InfiniteWarNextStageWindow", 21},
    {171, "CInfiniteWarAllClearWindow", "InfiniteWarAllClearWindow", 21},
    {172, "CInfiniteWarStartTimerWindow", "InfiniteWarStartTimerWindow", 21},
    {173, "CInfiniteNBPreRankListWindow", "InfiniteNoticeBoardPreRankListWindow", 21},
    {174, "CInfiniteNBRankRewardWindow", "InfiniteNoticeBoardRankRewardWindow", 21},
    {175, "NewCashshopViewer", "NewCashShop", 18},
    {176, "NewCashshopStorageViewer", "NewCashWarehouse", 18},
};
static_assert(std::size(kWindowTypes) == 120);


} // namespace

const sWINDOW_TYPE_INFO* GetWindowTypeTable(size_t* pnCount)
{
    if (pnCount != nullptr)
        *pnCount = std::size(kWindowTypes);
    return kWindowTypes;
}

const sWINDOW_TYPE_INFO* FindWindowType(int nType)
{
    const auto it = std::lower_bound(std::begin(kWindowTypes), std::end(kWindowTypes), nType,
                                     [](const sWINDOW_TYPE_INFO& kRow, int n) { return kRow.nType < n; });
    return it != std::end(kWindowTypes) && it->nType == nType ? &*it : nullptr;
}

WindowCreator RegisterWindowCreator(int nType, WindowCreator pfnCreator)
{
    if (FindWindowType(nType) == nullptr)
        return nullptr;
    if (pfnCreator == nullptr)
        return WindowCreators().Unregister(nType);
    return WindowCreators().Register(nType, pfnCreator);
}

WindowCreator GetWindowCreator(int nType)
{
    const WindowCreator* ppfnCreator = WindowCreators().Find(nType);
    return ppfnCreator != nullptr ? *ppfnCreator : nullptr;
}

Registry<WindowCreator>& WindowCreators()
{
    static Registry<WindowCreator> s_kCreators;
    return s_kCreators;
}

} // namespace UI

cBaseWindow* CreateWindowByType(int nType, int nSubID)
{
    const UI::sWINDOW_TYPE_INFO* pInfo = UI::FindWindowType(nType);
    if (pInfo == nullptr)
        return nullptr;
    const UI::WindowCreator pfnCreate = UI::GetWindowCreator(nType);
    if (pfnCreate == nullptr)
        return nullptr;
    cBaseWindow* pWindow = nullptr;
    try {
        pWindow = pfnCreate();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (pWindow == nullptr)
        return nullptr;
    pWindow->SetWindowName(pInfo->pcName);
    pWindow->BindContents();
    pWindow->SetSubID(nSubID);
    return pWindow;
}
