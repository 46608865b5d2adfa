// The table system's two orders: the managers that Init creates (in creation order) and the order in
// which Delete releases them.

#include "client/table/TableRow.h"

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
#include "client/table/CsMapMng.h"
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
#include "client/table/CsTacticsMng.h"
#include "client/table/CsTalkMng.h"
#include "client/table/CsTamerMng.h"
#include "client/table/CsTranslateMng.h"
#include "client/table/CsUITextMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/table/CsZavoViruziMng.h"

#include <array>
#include <iterator>

namespace {

// One row per manager this program has, in eTABLE order.
constexpr sTABLE_ROW kTableRows[] = {
    MakeTableRow<CsTranslateMng, g_pTranslateMng>(TABLE_TRANSLATE),
    MakeTableRow<CsPelkoMng, g_pPelkoMng>(TABLE_PELKO),
    MakeTableRow<CsMonsterMng, g_pMonsterMng>(TABLE_MONSTER),
    MakeTableRow<CsMapMng, g_pMapMng>(TABLE_MAP),
    MakeTableRow<CsNpcMng, g_pNpcMng>(TABLE_NPC),
    MakeTableRow<CsQuestMng, g_pQuestMng>(TABLE_QUEST),
    MakeTableRow<CsItemMng, g_pItemMng>(TABLE_ITEM),
    MakeTableRow<CsBaseMng, g_pBaseMng>(TABLE_BASE),
    MakeTableRow<CsSkillMng, g_pSkillMng>(TABLE_SKILL),
    MakeTableRow<CsNatureMng, g_pNatureMng>(TABLE_NATURE),
    MakeTableRow<CsCuidMng, g_pCuidMng>(TABLE_CUID),
    MakeTableRow<CsEventTableMng, g_pEventTableMng>(TABLE_EVENT),
    MakeTableRow<CsAddExpMng, g_pAddExpMng>(TABLE_ADD_EXP),
    MakeTableRow<CsCashShopMng, g_pCashShopMng>(TABLE_CASH_SHOP),
    MakeTableRow<CsAchieveMng, g_pAchieveMng>(TABLE_ACHIEVE),
    MakeTableRow<CsSceneDataMng, g_pSceneDataMng>(TABLE_SCENE_DATA),
    MakeTableRow<CsBuffMng, g_pBuffMng>(TABLE_BUFF),
    MakeTableRow<CsServerLineUpMng, g_pServerLineUpMng>(TABLE_SERVER_LINEUP),
    MakeTableRow<CsGotchaMng, g_pGotchaMng>(TABLE_GOTCHA),
    MakeTableRow<CsEvolutionMng, g_pEvolutionMng>(TABLE_EVOLUTION),
    MakeTableRow<CsTalkMng, g_pTalkMng>(TABLE_TALK),
    MakeTableRow<CsTacticsMng, g_pTacticsMng>(TABLE_TACTICS),
    MakeTableRow<CsWorldMapMng, g_pWorldMapMng>(TABLE_WORLD_MAP),
    MakeTableRow<CsTamerMng, g_pTamerMng>(TABLE_TAMER),
    MakeTableRow<CsHelp, g_pHelp, &LoadHelpTable>(TABLE_HELP),
    MakeTableRow<CsMoveObjectMng, g_pMoveObjectMng, &LoadMoveObjectTable>(TABLE_MOVE_OBJECT),
    MakeTableRow<CsRewardMng, g_pRewardMng>(TABLE_REWARD),
    MakeTableRow<CsZavoViruziMng, g_pZavoViruziMng>(TABLE_ZAVO_VIRUZI),
    MakeTableRow<CsBattleTableMng, g_pBattleTableMng>(TABLE_BATTLE),
    MakeTableRow<CsServerTransferMng, g_pServerTransferMng>(TABLE_SERVER_TRANSFER),
    MakeTableRow<CsCharCreateMng, g_pCharCreateMng>(TABLE_CHAR_CREATE),
    MakeTableRow<CsUITextMng, g_pUITextMng>(TABLE_UI_TEXT),
    MakeTableRow<CsInfiniteWarMng, g_pInfiniteWarMng>(TABLE_INFINITE_WAR),
    MakeTableRow<CsParcelMng, g_pParcelMng>(TABLE_PARCEL),
    MakeTableRow<CsExtraEvolutionMng, g_pExtraEvolutionMng>(TABLE_EXTRA_EVOLUTION),
};

// Compares each row with the one before it and demands a strictly larger id. That rules out both a
// wrong order and a duplicate, but allows gaps: ids 3, 4, 6 pass, while 3, 3 and 4, 3 fail. A
// manager may therefore be left out of kTableRows without breaking this check.
constexpr bool IsInCreationOrder()
{
    // Starts at 1 because each step looks back at row i - 1.
    for (size_t i = 1; i < std::size(kTableRows); ++i)
        if (kTableRows[i - 1].eTable >= kTableRows[i].eTable)
            return false;
    return true;
}
// InitTableRows walks the rows as they are listed and does not sort them, so this check is what
// ties the real creation order to eTABLE. A row put in the wrong place stops the build.
static_assert(IsInCreationOrder(), "kTableRows must follow eTABLE, each manager once");

// Every manager, in the order Delete releases it. The reward and seal-master tables go last.
constexpr eTABLE kReleaseOrder[] = {
    TABLE_QUEST,           TABLE_PELKO,       TABLE_MONSTER,       TABLE_NPC,         TABLE_MAP,
    TABLE_ITEM,            TABLE_BASE,        TABLE_SKILL,         TABLE_NATURE,      TABLE_CUID,
    TABLE_TALK,            TABLE_TACTICS,     TABLE_WORLD_MAP,     TABLE_TAMER,       TABLE_HELP,
    TABLE_EVOLUTION,       TABLE_MOVE_OBJECT, TABLE_EVENT,         TABLE_TRANSLATE,   TABLE_CASH_SHOP,
    TABLE_ACHIEVE,         TABLE_SCENE_DATA,  TABLE_BUFF,          TABLE_ADD_EXP,     TABLE_SERVER_LINEUP,
    TABLE_GOTCHA,          TABLE_BATTLE,      TABLE_SERVER_TRANSFER, TABLE_CHAR_CREATE, TABLE_UI_TEXT,
    TABLE_INFINITE_WAR,    TABLE_PARCEL,      TABLE_EXTRA_EVOLUTION, TABLE_REWARD,    TABLE_ZAVO_VIRUZI,
};

// Checks the release list at compile time by counting how often each id appears. The loop refuses
// ids out of range and repeats; the size comparison at the end then catches omissions.
constexpr bool ListsEveryTableOnce()
{
    // The counters must start at zero, as the test reads the old count and then raises it. The
    // first TABLE_QUEST sees 0 and passes, leaving 1; a second would see 1 and fail. The range
    // tests stand before the lookup so that a bad id does not index the array.
    std::array<int, TABLE_COUNT> seen{};
    for (eTABLE e : kReleaseOrder)
        if (e < 0 || e >= TABLE_COUNT || seen[e]++ != 0)
            return false;
    // By now the ids are known to be valid and distinct, so an equal count means that none is
    // absent. A list of 34 different ids out of 35 would get through the loop and fail here.
    return std::size(kReleaseOrder) == TABLE_COUNT;
}
// DeleteTableRows releases only what this list names, so a forgotten table would stay alive after
// Delete. A new eTABLE entry therefore needs a place here as well as in kTableInfo.
static_assert(ListsEveryTableOnce(), "kReleaseOrder must name every eTABLE exactly once");

} // namespace

// Gives other files a view of the rows, which are private to this file. The span copies nothing
// and stays valid for the whole run, because the array behind it is static.
std::span<const sTABLE_ROW> GetTableRows()
{
    return kTableRows;
}

// Release is not the reverse of creation: the quest table is created sixth but released first. The
// list also names tables that may have no row, so the caller has to match ids against the rows
// rather than pair the two lists by position.
std::span<const eTABLE> GetTableReleaseOrder()
{
    return kReleaseOrder;
}
