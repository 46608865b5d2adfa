// The OK table: what each box code does when the player confirms it.
#include "client/network/port/WindowTypes.h"
#include "client/windows/common/MessageBoxActions.h"

#include "client/network/CarePayloads.h"
#include "client/network/cCliGame.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/sSUNEUNG_EVENT_INFO.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cQuestArrow.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/character/cAccessory.h"
#include "client/windows/character/cCardIdentify.h"
#include "client/windows/character/cCardReSeal.h"
#include "client/windows/character/cEnchantTactics.h"
#include "client/windows/character/cMakeTactics.h"
#include "client/windows/character/OvrelWindows.h"
#include "client/windows/character/cEncyclopedia.h"
#include "client/windows/character/cTamerStatus.h"
#include "client/windows/commerce/ElementItemWindows.h"
#include "client/windows/commerce/cPersonStore.h"
#include "client/windows/system/cChangeTamer.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cSeparate.h"
#include "client/table/CsItemMng.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/IWorldHost.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/ICharacters.h"

#include "base/CsMessage.h"

#include <windows.h>

#include <cstdint>

namespace MessageBoxActions {
namespace {

// Windows the rows look at (type ids, sub id 0).

// Messages the rows print.
constexpr int kMsgItemLocked = 10004;
constexpr int kMsgWaiting = 10019;
constexpr int kMsgNotEnoughMoney = 11003;
constexpr int kMsgSecondConfirm = 20082;
constexpr int kMsgUseSummonItem = 30161;
constexpr int kMsgNoEmptySlot = 30501;
constexpr int kMsgRefusedNow = 40013;
constexpr int kMsgTutorialRefused = 30412;
constexpr int kMsgNoSkill = 30586;
constexpr int kMsgNoMercenaryPlace = 30535;

constexpr uint16_t kTeleportSkillCode = 9801;
constexpr int32_t kAniItemTaken = 901112;  // the NPC hands the item over
constexpr int32_t kBehaviourGoToNpc = 5;    // the player's partner walks to an NPC

constexpr int kServerSelectFlow = 3;
// Item grades whose sale the player confirms a second time.
constexpr uint16_t kConfirmedGrades[] = {10, 13};
// The second confirmation of 30180: the tamer's level-up sound and effect.
constexpr char kTamerChangeSound[] = "Game\\Character_levelup_01.wav";
constexpr char kTamerChangeEffect[] = "System/levelup.nif";
constexpr float kTamerChangeEffectScale = 0.02f;
constexpr uint32_t kEffectAttach = 16;  // follows the character
constexpr int64_t kHatchCostPerItem = 5000;
constexpr int kTamerModelBase = 80004;  // + an adventure item's sub type: the tamer it grants

// --- quits and web pages ---

void QuitAndFinish(cMessageBox& kBox)
{
    // Quit posts a message and returns, so FinishAction still runs before the main loop ends the
    // program.
    Quit();
    kBox.FinishAction();
}

void QuitOnly(cMessageBox&)
{
    Quit();
}

// The address is the text the box was opened with, and OpenPage passes over an empty one. The page
// is handed to the shell before the quit is posted, and FinishAction runs on either kind of
// edition.
void OpenCallerPage(cMessageBox& kBox)
{
    OpenPage(L"iexplore", kBox.m_szCallerText);
    if (UsesOwnLoginPage())
        Quit();
    kBox.FinishAction();
}

// On an edition without its own login page the answer has no effect at all, and FinishAction is
// not run either.
void NoLoginId(cMessageBox&)
{
    if (!UsesOwnLoginPage())
        return;
    CsMessageW(MB_OK, L"Login ID none exist");
    Quit();
}

// The quit does not depend on the page: with the second address unset nothing opens and the client
// still ends.
void OpenNewsAndQuit(cMessageBox&)
{
    OpenPage(L"explorer.exe", WebAddress(2));
    Quit();
}

// Without a home page HomeSiteAddress gives "", which OpenPage ignores. The temporary string lives
// until the OpenPage call has returned, so its c_str() holds for that call.
void OpenDownloadPage(cMessageBox&)
{
    OpenPage(L"explorer.exe", HomeSiteAddress(L"/down/main.aspx?").c_str());
}

void OpenHomePage(cMessageBox&)
{
    OpenPage(L"explorer.exe", HomePage());
}

void OpenFirstAddress(cMessageBox&)
{
    OpenPage(L"explorer.exe", WebAddress(1));
}

void OpenThirdAddress(cMessageBox&)
{
    OpenPage(L"explorer.exe", WebAddress(3));
}

// A code without a row would run FinishAction, so 20051 needs this empty step to have its OK do
// nothing.
void DoNothing(cMessageBox&) {}

// --- events ---

template <int EVENT> void FireBare(cMessageBox&)
{
    FireGameEvent(EVENT, nullptr);
}

template <int EVENT> void FireBareAndFinish(cMessageBox& kBox)
{
    FireGameEvent(EVENT, nullptr);
    kBox.FinishAction();
}

// The handler gets the address of a local copy, so writing through it leaves the box unchanged.
// The copy is gone when the step returns, so a handler must not keep the pointer.
template <int EVENT> void FireValue1(cMessageBox& kBox)
{
    int32_t nValue = kBox.m_nValue1;
    FireGameEvent(EVENT, &nValue);
}

template <int EVENT> void FireValue4(cMessageBox& kBox)
{
    int32_t nValue = kBox.m_nValue4;
    FireGameEvent(EVENT, &nValue);
}

template <int EVENT> void FireZeroAndFinish(cMessageBox& kBox)
{
    int32_t nValue = 0;
    FireGameEvent(EVENT, &nValue);
    kBox.FinishAction();
}

// The same event as for 20066, but this box carries the number in V2 and is finished afterwards.
void PortalMoveValue2(cMessageBox& kBox)
{
    int32_t nValue = kBox.m_nValue2;
    FireGameEvent(22, &nValue);
    kBox.FinishAction();
}

// Confirms 20082, which SellItem opens with V1 and V2 carried over. The store is checked again
// because it can have closed while the second box stood open. Event 85 then gets the same pair as
// a sale that needs no second confirmation.
void SellToNpcStore(cMessageBox& kBox)
{
    if (!IsShown(WT_STORE))
        return;
    int32_t aValues[2] = {kBox.m_nValue1, kBox.m_nValue2};
    FireGameEvent(85, aValues);
}

// V2 picks the form of the answer: 0 names the one reward in V1, 1 takes all of them with -1 in
// place of a choice. Another V2 fires nothing. V1 = 3 with V2 = 0, for example, sends nSecond 3
// and leaves nAll at its default.
void ItemRewardChoice(cMessageBox& kBox)
{
    sITEM_REWARD_NOTE kNote;
    kNote.nKind = 1;
    if (kBox.m_nValue2 == 0) {
        kNote.nSecond = kBox.m_nValue1;
    } else if (kBox.m_nValue2 == 1) {
        kNote.nSecond = -1;
        kNote.nAll = 1;
    } else {
        return;
    }
    FireGameEvent(145, &kNote);
}

// FLAG is part of the row, not of the answer: 30045 and 30046 both fire event 139 on OK, the first
// with 1 and the second with 0.
template <int EVENT, uint8_t FLAG> void FireFlagValue1(cMessageBox& kBox)
{
    sFLAG_VALUE kRecord{FLAG, kBox.m_nValue1};
    FireGameEvent(EVENT, &kRecord);
}

void FireThreeValues(cMessageBox& kBox)
{
    int32_t aValues[3] = {kBox.m_nValue1, kBox.m_nValue2, kBox.m_nValue3};
    FireGameEvent(373, aValues);
}

// The record holds a pointer to the caller text, not a copy, so a handler that needs the text
// later has to copy it.
void StoreProductName(cMessageBox& kBox)
{
    sTEXT_VALUE kRecord{kBox.m_szCallerText, kBox.m_nValue4};
    FireGameEvent(400, &kRecord);
}

// The events do not follow the order of the codes: 30628 fires 369, while 30629 and 30630 fire 367
// and 368. Each gets a pointer to a zero, not null. A new code needs both a case here and a place
// in the table row.
void ArchiveEvent(cMessageBox& kBox)
{
    int32_t nValue = 0;
    switch (kBox.GetCode()) {
    case 30625: FireGameEvent(365, &nValue); break;
    case 30626: FireGameEvent(366, &nValue); break;
    case 30628: FireGameEvent(369, &nValue); break;
    case 30629: FireGameEvent(367, &nValue); break;
    case 30630: FireGameEvent(368, &nValue); break;
    default: break;
    }
    kBox.FinishAction();
}

// V1 selects the event and V2 is its value: 1 fires 412, 3 fires 411, and another V1 fires
// nothing. Box 30701 fires 411 as well, but takes the value from V1.
void EvolutionStoreEvent(cMessageBox& kBox)
{
    int32_t nValue = kBox.m_nValue2;
    if (kBox.m_nValue1 == 1)
        FireGameEvent(412, &nValue);
    else if (kBox.m_nValue1 == 3)
        FireGameEvent(411, &nValue);
}

// --- waits, locks and item use ---

void UseItemWaitingFirst(cMessageBox& kBox)
{
    // V3 is the kind of server request to wait for. 0 stands for no wait, so kind 0 cannot be
    // asked for through this step.
    if (kBox.m_nValue3 != 0)
        Wait(kBox.m_nValue3);
    // V1 is the item's position and V2 the target, while UseItem takes the target first. The lock
    // comes before the request, so the position is already marked as waiting when the packet goes
    // out.
    Lock(kBox.m_nValue1);
    UseItem(kBox.m_nValue2, kBox.m_nValue1);
}

void LockAndUseItem(cMessageBox& kBox)
{
    Lock(kBox.m_nValue1);
    UseItem(kBox.m_nValue2, kBox.m_nValue1);
}

// The target is the player's tamer at the time of the answer, not one stored in the box; without a
// tamer the id is 0.
void LockAndUseOnTamer(cMessageBox& kBox)
{
    Lock(kBox.m_nValue1);
    UseItem(PlayerTamerID(), kBox.m_nValue1);
}

// The connection is checked before the lock: UseItem sends nothing without one, so no answer would
// come to free the position again.
void UseOnTamerWhenConnected(cMessageBox& kBox)
{
    if (Game() == nullptr)
        return;
    LockAndUseOnTamer(kBox);
}

// Wait receives the addresses of the box's own fields, not their values, so the fields must hold
// the right numbers before this runs.
template <int KIND> void WaitThreeValues(cMessageBox& kBox)
{
    Wait(KIND, &kBox.m_nValue1, &kBox.m_nValue2, &kBox.m_nValue3);
}

void WaitThreeValuesAndFinish(cMessageBox& kBox)
{
    WaitThreeValues<1>(kBox);
    kBox.FinishAction();
}

template <int KIND> void WaitBare(cMessageBox&)
{
    Wait(KIND);
}

// The kinds used with a text are 18, 21 and 22; the caller text goes in as the first argument and
// the other two stay null.
template <int KIND> void WaitText(cMessageBox& kBox)
{
    Wait(KIND, kBox.m_szCallerText);
}

// V1 is the target and V2 the position here, the reverse of the other item boxes. The step takes
// no lock itself; the Cancel step of the same box unlocks V2, so keep the two in agreement when
// the values change.
void UseItemFromChatOptions(cMessageBox& kBox)
{
    if (IsShown(WT_CHAT_OPTION))
        CloseWindow(WT_CHAT_OPTION);
    UseItem(kBox.m_nValue1, kBox.m_nValue2);
    kBox.FinishAction();
}

void TakeNpcItem(cMessageBox& kBox)
{
    // The cast checks nothing, so whoever opens box 20022 must leave m_pTarget null or pointing to
    // a CsC_AvObject.
    if (auto* pObject = static_cast<CsC_AvObject*>(kBox.m_pTarget))
        pObject->SetAnimation(kAniItemTaken, 1.0f);
    // The tamer's controls and the whole inventory are locked on this side before the packet is
    // sent, so the player cannot move or shift items while the hand-over is under way.
    if (CsC_AvObject* pTamer = PlayerTamer())
        pTamer->SetAllControlLocks(1);
    Wait(13);
    Wait(12);
    Wait(10);
    if (g_pDataMng != nullptr)
        g_pDataMng->LockAllInventory();
    // Kind 11 is tied to packet 3937: it is registered just before the packet goes out, and not at
    // all when there is no connection to send it on.
    if (cCliGame* pGame = Game()) {
        Wait(11);
        pGame->SendMsgBoxAnswer_3937(static_cast<uint32_t>(kBox.m_nValue1));
    }
    CloseWindow(WT_TALK);
}

// --- packets ---

void MoveRefusedNow(cMessageBox& kBox)
{
    // Event 330 is a question: its handler writes the answer through the pointer. The flag starts
    // at 0, so if nothing writes to it the request goes ahead.
    uint8_t bRefused = 0;
    FireGameEvent(330, &bRefused);
    if (bRefused != 0) {
        Print(kMsgRefusedNow);
        return;
    }
    if (cCliGame* pGame = Game())
        pGame->SendItemUse_1057(static_cast<uint16_t>(kBox.m_nValue1), static_cast<uint16_t>(kBox.m_nValue2));
}

// Packet 2103 carries the same id and text that the Cancel step sends with 2105. The guild window
// is closed whether or not the packet could be sent.
void AcceptGuild(cMessageBox& kBox)
{
    if (cCliGame* pGame = Game())
        pGame->SendGuild_2103(static_cast<uint32_t>(kBox.m_nValue4), kBox.m_szCallerText);
    if (IsShown(WT_GUILD))
        CloseWindow(WT_GUILD);
}

// Box 30160 leads to box 30161, whose OK step reads the item position from V1, so the value has to
// be carried over. Print gives null when no new box opened, and then there is nothing to fill in.
void AskSummonItem(cMessageBox& kBox)
{
    if (cMessageBox* pNext = Print(kMsgUseSummonItem))
        pNext->m_nValue1 = kBox.m_nValue1;
}

// CHECK is the one difference between the two boxes: false for 30175, true for 32000. Both
// positions are narrowed to signed 16 bits.
template <bool CHECK> void EquipMove(cMessageBox& kBox)
{
    if (cCliGame* pGame = Game())
        pGame->SendItemMove_3904(static_cast<int16_t>(kBox.m_nValue1), static_cast<int16_t>(kBox.m_nValue2), CHECK);
}

// Starts the time of one item, not of a whole stack. A single item is used where it lies; from a
// stack one piece is first moved to an empty slot. With a stack of 3 in slot 5 and slot 9 empty,
// one piece goes from 5 to 9 and packet 3984 names slot 9.
void StartItemTime(cMessageBox& kBox)
{
    cCliGame* pGame = Game();
    if (pGame == nullptr || g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    const cItemData* pSlot = kInven.GetSlot(kBox.m_nValue1);
    if (pSlot == nullptr)
        return;
    if (pSlot->GetCount() == 1) {
        pGame->SendMsgBoxAnswer_3984(static_cast<uint16_t>(kBox.m_nValue1));
        return;
    }
    // Without a free slot the stack cannot be split, so the player is told and neither packet is
    // sent.
    const int32_t nEmpty = kInven.FindEmptySlot(-1);
    if (nEmpty == cData_Inven::kNotFound) {
        Print(kMsgNoEmptySlot);
        return;
    }
    // The move must go out before 3984, because the second packet names the slot that the move
    // fills. SendItemMove takes positions, hence kPosInven is added, whereas 3984 takes the bare
    // slot index.
    g_pDataMng->SendItemMove(CDataMng::kPosInven + kBox.m_nValue1, CDataMng::kPosInven + nEmpty, 1);
    pGame->SendMsgBoxAnswer_3984(static_cast<uint16_t>(nEmpty));
}

void ChangeTamer(cMessageBox& kBox)
{
    if (cCliGame* pGame = Game())
        pGame->SendMsgBoxAnswer_1314(static_cast<uint32_t>(kBox.m_nValue1), static_cast<uint32_t>(kBox.m_nValue2));
    if (g_pDataMng != nullptr) {
        cItemData* pSlot = g_pDataMng->GetInven().GetSlot(kBox.m_nValue2);
        // The check for a count above 0 keeps an empty slot from being lowered further.
        if (pSlot != nullptr && pSlot->GetCount() > 0)
            pSlot->DecreaseCount(1);
    }
    // The box does not record which of the two change windows it came from, so both are closed;
    // CloseWindow passes over one that does not exist.
    CloseWindow(WT_CHANGE_TAMER);
    CloseWindow(WT_CHANGE_ADVENTURE_TAMER);
    if (CsC_AvObject* pTamer = PlayerTamer()) {
        pTamer->PlaySound(kTamerChangeSound);
        // The effect grows with the tamer: a tool height of 50 gives a scale of 1.0, a height of
        // 100 gives 2.0.
        pTamer->AddEffect(kTamerChangeEffect, kTamerChangeEffectScale * pTamer->GetToolHeight(), kEffectAttach, true);
    }
}

// V1 tells whose buff it is and V2 which one. 11 is the partner, sent as 2, and 13 the tamer, sent
// as 1; with another V1 the owner stays null and nothing is sent.
void CancelBuff(cMessageBox& kBox)
{
    cCliGame* pGame = Game();
    if (pGame == nullptr)
        return;
    const auto nBuff = static_cast<uint32_t>(kBox.m_nValue2);
    CsC_AvObject* pOwner = nullptr;
    uint8_t nWho = 0;
    if (kBox.m_nValue1 == 11) {
        pOwner = PlayerPartner();
        nWho = 2;
    } else if (kBox.m_nValue1 == 13) {
        pOwner = PlayerTamer();
        nWho = 1;
    }
    cBuffList* pBuffs = pOwner != nullptr ? GetCharacters().GetBuffList(pOwner) : nullptr;
    // The buff can have run out while the box was open, so the request goes out only if the owner
    // still has it.
    if (pBuffs != nullptr && pBuffs->HasBuff(nBuff))
        pGame->SendMsgBoxAnswer_4005(nWho, static_cast<int16_t>(kBox.m_nValue2));
}

// Both values are cut to 8 bits, so a number above 255 would arrive changed.
void AnswerBytes1603(cMessageBox& kBox)
{
    if (cCliGame* pGame = Game())
        pGame->SendMsgBoxAnswer_1603(static_cast<uint8_t>(kBox.m_nValue1), static_cast<uint8_t>(kBox.m_nValue2));
}

void StartHatchGame(cMessageBox&)
{
    // The handler of event 212 writes the count through the pointer; without an answer it stays 0.
    int32_t nCount = 0;
    FireGameEvent(212, &nCount);
    if (g_pDataMng == nullptr)
        return;
    const int64_t nMoney = g_pDataMng->GetInven().GetMoney().GetTotal();
    // The price covers one item more than the count: a count of 0 costs 5000, a count of 2 costs
    // 15000. The sum is done in 64 bits like the money. The packet carries the count itself,
    // without the extra one.
    if (nMoney < kHatchCostPerItem * (static_cast<int64_t>(nCount) + 1)) {
        Print(kMsgNotEnoughMoney);
        return;
    }
    if (cCliGame* pGame = Game())
        pGame->SendMsgBoxAnswer_5005(static_cast<uint8_t>(nCount));
}

// The tamer skill the teleport list was opened with (-1 for none).
int32_t SelectedTamerSkill(cSkillList*& pList)
{
    // pList is set in each case, to null without a tamer. A result other than -1 therefore means
    // that pList is valid, while -1 can come with or without a list.
    CsC_AvObject* pTamer = PlayerTamer();
    pList = pTamer != nullptr ? GetCharacters().GetSkillList(pTamer) : nullptr;
    return pList != nullptr ? pList->GetLastOpened() : -1;
}

// Both checks come before the first packet, so a missing skill or a refusal by event 330 sends
// nothing. The skill's use goes out first and the summon answer second, with V2 as the destination
// value.
void TeleportBySkill(cMessageBox& kBox)
{
    cSkillList* pList = nullptr;
    const int32_t nSkill = SelectedTamerSkill(pList);
    if (nSkill == -1) {
        Print(kMsgNoSkill);
        return;
    }
    uint8_t bRefused = 0;
    FireGameEvent(330, &bRefused);
    if (bRefused != 0) {
        Print(kMsgRefusedNow);
        return;
    }
    if (cCliGame* pGame = Game()) {
        pGame->SendTamerAction_1327b(static_cast<uint32_t>(nSkill));
        pGame->SendSummonAnswer_1113(kTeleportSkillCode, static_cast<uint16_t>(kBox.m_nValue2));
    }
}

void SummonBySkill(cMessageBox& kBox)
{
    cSkillList* pList = nullptr;
    const int32_t nSkill = SelectedTamerSkill(pList);
    // GetLastOpened can name a skill the list no longer holds, so the skill itself is looked up as
    // well before the answer is sent.
    if (pList != nullptr && nSkill != -1 && pList->GetSkill(nSkill) != nullptr) {
        if (cCliGame* pGame = Game())
            pGame->SendMsgBoxAnswer_1114b(4, 2, kBox.m_nValue1);
        // The remembered skill is cleared once it has been used up, so a later answer without a
        // fresh choice ends in the no-skill message. FinishAction runs on both paths.
        pList->SetLastOpened(-1);
    } else {
        Print(kMsgNoSkill);
    }
    kBox.FinishAction();
}

// OK is not always an acceptance: when the handler of event 347 sets the flag, the step sends (3,
// 0), the same refusal as the Cancel step of this box, and prints 30412. Otherwise it sends (3,
// 1). The refusal message appears without a connection too.
void AnswerTutorial(cMessageBox&)
{
    uint8_t bSet = 0;
    FireGameEvent(347, &bSet);
    cCliGame* pGame = Game();
    if (bSet != 0) {
        if (pGame != nullptr)
            pGame->SendMsgBoxAnswer_1114(3, 0);
        Print(kMsgTutorialRefused);
    } else if (pGame != nullptr) {
        pGame->SendMsgBoxAnswer_1114(3, 1);
    }
}

void AnswerValue1332(cMessageBox& kBox)
{
    if (cCliGame* pGame = Game())
        pGame->SendMsgBoxAnswer_1332(static_cast<uint32_t>(kBox.m_nValue1));
}

void AnswerValue1119(cMessageBox& kBox)
{
    if (cCliGame* pGame = Game())
        pGame->SendMsgBoxAnswer_1119(static_cast<uint32_t>(kBox.m_nValue1));
}

void OpenNpcEventBags(cMessageBox& kBox)
{
    if (g_pGameIF != nullptr && g_pDataMng != nullptr) {
        // One inventory window is opened for each page, with the page number as sub id and again
        // as the open value. With 3 pages these are windows 0, 1 and 2.
        const int nPages = static_cast<int>(g_pDataMng->GetInven().GetPageCount());
        for (int nPage = 0; nPage < nPages; ++nPage)
            g_pGameIF->OpenWindow(WT_INVENTORY, nPage, nPage, false);
    }
    // The NPC is asked for when the box is answered, not taken from the box. The id starts at 0
    // and is sent as 0 if GetTalkNpc does not set it.
    uint32_t nNpc = 0;
    GetWorldHost().GetTalkNpc(nNpc);
    if (cCliGame* pGame = Game())
        pGame->SendNpcEvent_3124(static_cast<uint32_t>(PlayerTamerID()), nNpc);
    Print(kMsgWaiting);
    kBox.FinishAction();
}

// --- player data ---

void DropHeldItem(cMessageBox&)
{
    // While the personal store window is shown the held item must stay, so the icon is merely
    // released and the player is told the item is locked. Otherwise the cursor discards what it
    // holds.
    if (IsShown(WT_PERSON_STORE)) {
        Print(kMsgItemLocked);
        if (g_pCursor != nullptr)
            g_pCursor->ReleaseIcon();
        return;
    }
    if (g_pCursor != nullptr)
        g_pCursor->DiscardHeldItem();
}

// The first sale confirmation. An ordinary item goes straight to event 85, while one of the
// confirmed grades opens box 20082, and the sale waits for that box's own OK step. An item without
// a table record counts as ordinary.
void SellItem(cMessageBox& kBox)
{
    if (!IsShown(WT_STORE))
        return;
    const CsItemMng::sINFO* pItem = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetItemTable(kBox.m_nValue1) : nullptr;
    const bool bConfirm = pItem != nullptr && (pItem->GetGrade() == kConfirmedGrades[0] || pItem->GetGrade() == kConfirmedGrades[1]);
    if (!bConfirm) {
        int32_t aValues[2] = {kBox.m_nValue1, kBox.m_nValue2};
        FireGameEvent(85, aValues);
        return;
    }
    // bConfirm implies that pItem is not null. The name is copied because Print takes a pointer to
    // non-const data, and the copy lives until the step ends.
    std::wstring strName = pItem->szName;
    // SellToNpcStore reads these two values from the new box, so they must be filled in here; they
    // are skipped when Print opened no box.
    if (cMessageBox* pNext = Print(kMsgSecondConfirm, strName.data())) {
        pNext->m_nValue1 = kBox.m_nValue1;
        pNext->m_nValue2 = kBox.m_nValue2;
    }
}

// The quest dropped is the one selected when the box is answered, not one stored in the box. With
// window type 62 no longer shown nothing is dropped.
void GiveUpShownQuest(cMessageBox&)
{
    if (g_pDataMng != nullptr && IsShown(62))
        g_pDataMng->GetQuest().DropSelectedQuest(GetWorldHost().GetSelectedQuestID());
}

// The NPC finder's go-to: the player's partner walks to the NPC the box names (V1) in its go-to-NPC
// behaviour, and the tamer follows it; nothing when that NPC is not on the map.
void MoveToFoundNpc(cMessageBox& kBox)
{
    // The finder closes first and does so even if the NPC turns out to be missing.
    CloseWindow(WT_NPC_FIND);
    // The box carries an id, not a pointer, and both the NPC and the partner are looked up now,
    // since either can have gone while the box was open.
    CNpc* pNpc = FindNpcById(static_cast<uint32_t>(kBox.m_nValue1));
    ICharacters& kCharacters = GetCharacters();
    CsC_AvObject* pPartner = kCharacters.GetPlayerPartner();
    if (pNpc != nullptr && pPartner != nullptr)
        kCharacters.SetBehaviourByMode(pPartner, kBehaviourGoToNpc, pNpc);
}

void ReleaseQuestArrow(cMessageBox&)
{
    if (g_pQuestArrow != nullptr)
        g_pQuestArrow->ReleaseArrow();
}

// The stored partner of slot V1 is to be deleted: the tamer status window asks for the confirmation.
void OpenPartnerDeleteDialog(cMessageBox& kBox)
{
    // dynamic_cast gives null for a null window as well as for one of another type, so the single
    // check below covers both. The other window lookups of this kind rely on the same rule.
    cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(cTamerStatus::kWindowType) : nullptr;
    if (auto* pStatus = dynamic_cast<cTamerStatus*>(pWindow))
        pStatus->OpenDeleteDialog(kBox.m_nValue1);
}

// An item that gives a partner: the partner is named first, in a free mercenary place (30535 without
// one). The dialog sends the name with the item (its confirmation flag).
void NameGivenPartner(cMessageBox& kBox)
{
    // The free place is checked before a dialog opens, so the player is not asked for a name that
    // could not be used.
    if (g_pDataMng == nullptr || g_pDataMng->GetTactics().FindFreeRecord() == nullptr) {
        Print(kMsgNoMercenaryPlace);
        kBox.FinishAction();
        return;
    }
    // A split dialog of owner type 0 and a tamer-naming dialog are removed before the new one is
    // made; a split dialog of another owner stays.
    if (g_pSeparate != nullptr && g_pSeparate->GetOwnerType() == 0)
        cSeparate::DeleteInstance();
    cCreateName::DeleteInstanceOf(cCreateName::PURPOSE_TAMER, 0);
    if (cCreateName* pDialog = cCreateName::NewInstance(cCreateName::PURPOSE_PARTNER, 0, -1, -1)) {
        // V1 is the item that gives the partner. The dialog needs both calls: the item, and the
        // flag that it was opened from a confirmation.
        pDialog->SetTarget(kBox.m_nValue1);
        pDialog->SetFromConfirmation(true);
    }
    kBox.FinishAction();
}

// A tamer change item opens its window with the item's position, which stays locked while it is open; an
// adventure tamer's item (sub type n) opens the adventure window for tamer 80004 + n.
void OpenTamerChange(cMessageBox& kBox, int nWindowType, int nOpenValue, int nAdventureIndex)
{
    // This check stands before the lock: a window already shown keeps the item it was opened with,
    // and the position of the new one is not locked.
    if (IsShown(nWindowType) || g_pGameIF == nullptr)
        return;
    // The window has to exist before SetItem can hand it the position, and the lock follows last,
    // once the early return can no longer leave it behind.
    cBaseWindow* pWindow = g_pGameIF->OpenWindow(nWindowType, 0, nOpenValue);
    if (auto* pChange = dynamic_cast<cChangeTamerBase*>(pWindow))
        pChange->SetItem(kBox.m_nValue1, nAdventureIndex);
    Lock(kBox.m_nValue1);
}

// The sub type of the item's table record picks the tamer. Sub type 3 opens the window with 80004
// + 3 = 80007 and the index 2, since the index counts from 0 and the sub types from 1.
void ChangeToAdventureTamer(cMessageBox& kBox)
{
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(kBox.m_nValue1) : nullptr;
    const CsItemMng::sINFO* pItem =
        pSlot != nullptr && g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), pSlot->GetId()) : nullptr;
    const int nAdventure = pItem != nullptr ? ItemUse::SubType(*pItem) : 0;
    OpenTamerChange(kBox, WT_CHANGE_ADVENTURE_TAMER, kTamerModelBase + nAdventure, nAdventure - 1);
}

// The basic window needs no model from the item, so both the open value and the index are 0.
void ChangeToBasicTamer(cMessageBox& kBox)
{
    OpenTamerChange(kBox, WT_CHANGE_TAMER, 0, 0);
}

// The encyclopedia's reward claim: the waiting box, then the claim of the family the window remembered.
void ClaimEncyclopediaReward(cMessageBox&)
{
    cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(cEncyclopedia::kWindowType) : nullptr;
    auto* pEncyclopedia = dynamic_cast<cEncyclopedia*>(pWindow);
    // The family to claim is held by the window, not by the box, so without the window there is
    // nothing to send.
    if (pEncyclopedia == nullptr)
        return;
    PrintMessageByCode(cEncyclopedia::kMsgWait);
    if (cCliGame* pGame = Game())
        pGame->SendMsgBoxAnswer_3235(static_cast<uint32_t>(pEncyclopedia->GetClaimFamily()));
}

// The encyclopedia's deck switch: box 30672 switches the deck the window remembered on, 30673 switches the
// deck in use off; the server hears the deck (0 for off) and the model the deck with the flag.
template <bool bOn> void SwitchEncyclopediaDeck(cMessageBox& kBox)
{
    cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(cEncyclopedia::kWindowType) : nullptr;
    auto* pEncyclopedia = dynamic_cast<cEncyclopedia*>(pWindow);
    cCliGame* pGame = Game();
    if (pEncyclopedia == nullptr || pGame == nullptr)  // offline the server switches nothing
        return;
    // With deck 7 remembered, switching on sends 7 and fires {7, 1}; switching off sends 0 and
    // fires {7, 0}. The event still names the deck, as a 0 there would not say which one to switch
    // off.
    const auto nDeck = static_cast<uint32_t>(pEncyclopedia->GetDeckChoice());
    pGame->SendMsgBoxAnswer_3236(bOn ? nDeck : 0u);
    sBOOK_DECK_USE kUse{nDeck, bOn ? 1u : 0u};
    FireGameEvent(EncyclopediaContents::EVENT_USE_DECK, &kUse);
    // Reached only when the switch was sent: the early return above leaves without FinishAction.
    kBox.FinishAction();
}

// The partner enchant window's reset confirmations (one level or every level): the reset is sent.
void SendEnchantReset(cMessageBox&)
{
    // One step serves 30426 and 30429, and the box's code is not passed on, so whether one level
    // or all are reset has to be known to the window already.
    cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(cEnchantTactics::kWindowType) : nullptr;
    if (auto* pEnchant = dynamic_cast<cEnchantTactics*>(pWindow))
        pEnchant->SendResetRequest();
}

// The incubator window's confirmations: the egg with data leaves it (20004); the insertion at the
// confirmation level goes out and uses the backup disk (30054).
cMakeTactics* IncubatorWindow()
{
    return cGameInterface::GetWindowSafe<cMakeTactics>();
}

// GetWindowSafe can give null, so an answer without the incubator window changes nothing.
void DiscardIncubatorEgg(cMessageBox&)
{
    if (cMakeTactics* pIncubator = IncubatorWindow())
        pIncubator->DiscardEgg(true);
}

void InsertIncubatorData(cMessageBox&)
{
    cMakeTactics* pIncubator = IncubatorWindow();
    // The order in this condition matters: the backup disk is used up only after SendInsertData
    // has reported success, so a failed insertion costs no disk.
    if (pIncubator != nullptr && pIncubator->SendInsertData())
        pIncubator->ConsumeBackupDisk();
}

// The element attach window's removal confirmation: the selected socket's element is destroyed.
void RemoveSocketElement(cMessageBox& kBox)
{
    RequestElementRemove(kBox.m_nValue1);
}

// The accessory window's enchant confirmations (by stone type): the enchant starts.
void StartAccessoryEnchant(cMessageBox&)
{
    // The four stone types share this step and neither code nor value is handed over, so the
    // window's own state decides what is enchanted.
    cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(cAccessory::kWindowType) : nullptr;
    if (auto* pAccessory = dynamic_cast<cAccessory*>(pWindow))
        pAccessory->StartEnchant();
}

// The seal popups' confirmations (unsealing 30656, resealing 30657): the shown popup sends its request.
template <class T> void ConfirmSealPopup(cMessageBox&)
{
    // The popup is looked up when the box is answered; if it is no longer shown the confirmation
    // is dropped.
    if (T* pPopup = cGameInterface::GetShownWindowSafe<T>())
        pPopup->Confirm();
}

// Closing has two halves: the window itself, then the NPC manager's note of which window is open.
// Clearing the note without the close, or the reverse, would leave the two in disagreement.
// Without the window both are left alone.
void CloseGotchaMachine(cMessageBox&)
{
    cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(WT_GOTCHA) : nullptr;
    if (pWindow == nullptr)
        return;
    pWindow->Close(true);
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(CNpcMng::kNoWindow);
}

// Logging out leads back to the server selection and does not end the program, unlike box 99999,
// which quits. The event info is reset even without a flow manager, so it does not carry over to
// the next login.
void LogOut(cMessageBox&)
{
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->ClearAndChangeFlow(kServerSelectFlow);
    g_SuneungEventInfo.Reset();
}

// A row holds at most five codes, and the archive row is full; a sixth would not compile and needs
// a row of its own. Unused places are 0, which ends the list, so code 0 can never be served. As in
// the Cancel table, a code belongs in one row. A step here replaces the default, so one that needs
// FinishAction has to call it itself.
constexpr sROW kOkRows[] = {
    // quits and web pages
    {{1, 3}, &QuitAndFinish},
    {{2}, &OpenCallerPage},
    {{10002}, &NoLoginId},
    {{10003, 19999, 30443, 99999}, &QuitOnly},
    {{10007, 10100}, &QuitAndFinish},
    {{10051}, &OpenNewsAndQuit},
    {{20038}, &OpenDownloadPage},
    {{20051}, &DoNothing},
    {{20061}, &OpenHomePage},
    {{20090}, &OpenFirstAddress},
    {{30116}, &OpenThirdAddress},
    // events
    {{10017}, &FireValue1<116>},
    {{10041}, &FireBare<21>},
    {{11073}, &FireBareAndFinish<28>},
    {{20031, 20032}, &FireValue1<398>},
    {{20066}, &FireValue1<22>},
    {{20067}, &PortalMoveValue2},
    {{20082}, &SellToNpcStore},
    {{20085, 20086}, &ItemRewardChoice},
    {{30018}, &FireFlagValue1<103, 1>},
    {{30045}, &FireFlagValue1<139, 1>},
    {{30046}, &FireFlagValue1<139, 0>},
    {{30050}, &FireThreeValues},
    {{30065}, &FireBare<176>},
    {{30135}, &FireBare<271>},
    {{30312}, &FireValue4<405>},
    {{30314}, &StoreProductName},
    {{30326}, &FireValue4<314>},
    {{30410}, &FireBareAndFinish<346>},
    {{30485}, [](cMessageBox&) { int32_t nValue = 1; FireGameEvent(206, &nValue); }},
    {{30492}, &FireBare<76>},
    {{30625, 30626, 30628, 30629, 30630}, &ArchiveEvent},
    {{30701}, &FireValue1<411>},
    {{30703}, &EvolutionStoreEvent},
    {{30804}, &FireBareAndFinish<71>},
    // waits, locks and item use
    {{20021, 30456}, &UseItemWaitingFirst},
    {{20022}, &TakeNpcItem},
    {{30034, 30600}, &WaitThreeValues<0>},
    {{30041}, &WaitThreeValuesAndFinish},
    {{30136}, &WaitBare<20>},
    {{30145}, &WaitText<21>},
    {{30151}, &WaitText<22>},
    {{30152}, &WaitBare<19>},
    {{30154}, &WaitText<18>},
    {{30161}, &UseOnTamerWhenConnected},
    {{30300, 30340}, &LockAndUseItem},
    {{30581, 30680}, [](cMessageBox& kBox) { Lock(kBox.m_nValue1); if (Game() != nullptr) UseItem(PlayerTamerID(), kBox.m_nValue1); }},
    {{30676}, &UseItemFromChatOptions},
    // packets
    {{30055}, &MoveRefusedNow},
    {{30126}, &AcceptGuild},
    {{30175}, &EquipMove<false>},
    {{32000}, &EquipMove<true>},
    {{30176, 30177}, &StartItemTime},
    {{30180}, &ChangeTamer},
    {{30451}, &CancelBuff},
    {{30520}, &AnswerBytes1603},
    {{30540}, &StartHatchGame},
    {{30544}, &TeleportBySkill},
    {{30548}, &SummonBySkill},
    {{30550}, &AnswerTutorial},
    {{30583}, &AnswerValue1332},
    {{30621}, &OpenNpcEventBags},
    {{30687}, &AnswerValue1119},
    {{30670}, &ClaimEncyclopediaReward},
    {{30672}, &SwitchEncyclopediaDeck<true>},
    {{30673}, &SwitchEncyclopediaDeck<false>},
    {{30426, 30429}, &SendEnchantReset},
    {{11038}, &RemoveSocketElement},
    {{30375}, [](cMessageBox&) { ConfirmPersonStoreClose(); }},
    {{30602, 30605, 30608, 30611}, &StartAccessoryEnchant},
    {{20004}, &DiscardIncubatorEgg},
    {{20079, 20080}, [](cMessageBox&) { IdleOvrelScan(); }},
    {{20081}, [](cMessageBox&) { IdleOvrelSale(); }},
    {{30054}, &InsertIncubatorData},
    {{30656}, &ConfirmSealPopup<cCardIdentify>},
    {{30657}, &ConfirmSealPopup<cCardReSeal>},
    // player data
    {{11011}, &DropHeldItem},
    {{11028}, &SellItem},
    {{20017}, &OpenPartnerDeleteDialog},
    {{30534}, &NameGivenPartner},
    {{30538}, &ChangeToAdventureTamer},
    {{30539}, &ChangeToBasicTamer},
    {{20029}, &RemoveOrMarkItem},
    {{30001}, &GiveUpShownQuest},
    {{30026}, &MoveToFoundNpc},
    {{30113}, &ReleaseQuestArrow},
    {{30160}, &AskSummonItem},
    {{30562}, &CloseGotchaMachine},
    {{99998}, &LogOut},
};

} // namespace

// The span points into a constant table with static lifetime, so callers may keep it and the rows
// found in it.
std::span<const sROW> OkRows()
{
    return kOkRows;
}

} // namespace MessageBoxActions
