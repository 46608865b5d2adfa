// The evolution store's model: opening at an NPC, the material checks and the money, and the two roads of
// an exchange over a live game connection (the partner tab's name and 3239, the item tab's partner, its
// confirmation text and 3240).
#include "EvolutionStoreTestSupport.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cListBox.h"
#include "client/ui/cRadioButton.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/cData_Inven.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace evostore_test {
namespace {

using Material = cEvolutionStoreContents::sMaterialData;
using Exchange = cEvolutionStoreContents::sExchangeData;

// Records what the model tells its observers.
class StoreObserver : public IUIContentObserver<cEvolutionStoreContents>
{
public:
    // Subscribes to ids 0 to 4. The store is held by reference, so the observer has to die before
    // it; as a local of a test it is gone before TearDown drops the registry.
    explicit StoreObserver(cEvolutionStoreContents& kStore) : m_kStore(kStore)
    {
        for (int nID = 0; nID <= 4; ++nID)
            m_kStore.AddObserver(nID, this);
    }
    ~StoreObserver() override { m_kStore.RemoveObserver(this); }
    // Keeps the ids in order of arrival, so a test can compare the whole sequence or just the last
    // one. The stream is read for the choose notice alone, creature first and least level second,
    // which is the order kChoose holds them in.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override
    {
        kIds.push_back(nNotifyID);
        if (nNotifyID == cEvolutionStoreContents::NOTIFY_CHOOSE_PARTNER) {
            int32_t nCreature = 0;
            int32_t nLevel = 0;
            kStream.ReadInt(nCreature);
            kStream.ReadInt(nLevel);
            kChoose = {nCreature, nLevel};
        }
    }
    std::vector<int> kIds;
    std::vector<int32_t> kChoose;

private:
    cEvolutionStoreContents& m_kStore;
};

Material Item(int32_t nId, int32_t nCount, const wchar_t* szName)
{
    Material kMaterial;
    kMaterial.nKind = cEvolutionStoreContents::kKindItem;
    kMaterial.nID = nId;
    kMaterial.nAmount = nCount;
    kMaterial.strName = szName;
    return kMaterial;
}

// For a partner nAmount is the least level, not a count: Partner(kAgu, 25) is met by a kept kAgu
// of level 25 or more.
Material Partner(int32_t nId, int32_t nLevel, const wchar_t* szName)
{
    Material kMaterial = Item(nId, nLevel, szName);
    kMaterial.nKind = cEvolutionStoreContents::kKindPartner;
    return kMaterial;
}

class EvolutionStoreContentsTest : public EvolutionStoreTest
{
};

TEST_F(EvolutionStoreContentsTest, TalkingOpensTheStoreOnThePartnerTabAndTheSameNpcChangesNothing)
{
    // No handler before the first opening: together with the count of 1 further down this shows
    // that opening the store is what registers for inventory changes.
    EXPECT_EQ(g_pGameEventMng->GetHandlerCount(cData_Inven::kEventItemChanged), 0u);
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(m_pStore->GetNpcID(), kNpcExtra);
    EXPECT_EQ(m_pStore->GetTitle(), L"Extra evolution") << "NPC type 24";

    // This pointer is compared again after the second talk, where the same address stands for a
    // list that was not rebuilt.
    const cEvolutionStoreContents::ExchangeList* pPartners = m_pStore->GetExchangeList(cEvolutionStoreContents::kTabPartner);
    ASSERT_NE(pPartners, nullptr);
    ASSERT_EQ(pPartners->size(), 1u);
    const Exchange& kWyrmExchange = pPartners->front();
    EXPECT_EQ(kWyrmExchange.strName, L"Wyrm");
    // The expected icon is the model's path from the model table, Data\Pelko\Wyrm\Wyrm.nif, with
    // S.tga in place of .nif.
    EXPECT_EQ(kWyrmExchange.strIcon, "Data\\Pelko\\Wyrm\\WyrmS.tga");
    EXPECT_EQ(kWyrmExchange.nMoney, kWyrmPrice);
    ASSERT_EQ(kWyrmExchange.kMain.size(), 2u);
    EXPECT_EQ(kWyrmExchange.kMain[0].strName, L"Chip");
    EXPECT_EQ(kWyrmExchange.kMain[0].nAmount, 3);
    EXPECT_EQ(kWyrmExchange.kMain[0].nKind, cEvolutionStoreContents::kKindItem);
    // The item tab's main pairs are partners: the record's least level, the pair's count unused.
    const Exchange* pSpirit = m_pStore->FindExchange(cEvolutionStoreContents::kTabItem, kSpirit, 1);
    ASSERT_NE(pSpirit, nullptr);
    EXPECT_EQ(pSpirit->strName, L"Spirit");
    EXPECT_TRUE(pSpirit->strIcon.empty());
    ASSERT_EQ(pSpirit->kMain.size(), 1u);
    EXPECT_EQ(pSpirit->kMain[0].nKind, cEvolutionStoreContents::kKindPartner);
    EXPECT_EQ(pSpirit->kMain[0].nID, kAgu);
    // 25 is the level field of the kSpirit record; its kAgu pair was written with 7, so a model
    // that read the pair's count would fail here.
    EXPECT_EQ(pSpirit->kMain[0].nAmount, 25);
    EXPECT_EQ(pSpirit->kMain[0].strName, L"Agu");
    EXPECT_EQ(pSpirit->kMain[0].strIcon, "Data\\Pelko\\Agu\\AguS.tga");
    EXPECT_EQ(m_pStore->FindExchange(cEvolutionStoreContents::kTabItem, kSpirit, 2), nullptr) << "the mode is the key";

    EXPECT_EQ(pWindow->GetTabs()->GetCheckIndex(), 0);
    EXPECT_EQ(pWindow->GetExchangeList()->GetItemCount(), 1);
    EXPECT_EQ(pWindow->GetExchangeList()->GetSelectedItem(), nullptr);
    EXPECT_EQ(pWindow->GetMoney()->GetMoney().GetTotal(), 0);
    // With no exchange selected there is no material to show, so the main slots must be off.
    for (const cExtraEvolutionUI::sMaterialSlot& kSlot : pWindow->GetMainSlots())
        EXPECT_FALSE(kSlot.pItem->IsEnable());
    EXPECT_EQ(g_pGameEventMng->GetHandlerCount(cData_Inven::kEventItemChanged), 1u);

    // The same NPC again: the window closed by hand stays closed and nothing is loaded again.
    g_pGameIF->CloseWindow(cExtraEvolutionUI::kWindowType);
    Fire(GE_EVOLUTION_STORE_OPEN, &m_kExtraNpc);
    EXPECT_FALSE(IsShown(cExtraEvolutionUI::kWindowType));
    EXPECT_EQ(m_pStore->GetExchangeList(cEvolutionStoreContents::kTabPartner), pPartners) << "not reloaded";

    // Another NPC reloads and opens again, with one inventory handler still.
    ASSERT_NE(Open(m_kSpiritNpc), nullptr);
    EXPECT_EQ(m_pStore->GetNpcID(), kNpcSpirit);
    EXPECT_EQ(m_pStore->GetTitle(), L"Spirit evolution") << "NPC type 18";
    // The second NPC's record has a creature section and no item section, and a tab without a
    // section gives a null list, not an empty one.
    EXPECT_EQ(m_pStore->GetExchangeList(cEvolutionStoreContents::kTabItem), nullptr);
    EXPECT_EQ(m_pStore->GetExchangeList(cEvolutionStoreContents::kTabPartner)->size(), 2u);
    // Still 1: a second registration on reload would make the model handle each inventory change
    // twice.
    EXPECT_EQ(g_pGameEventMng->GetHandlerCount(cData_Inven::kEventItemChanged), 1u);
}

TEST_F(EvolutionStoreContentsTest, AnythingButAnNpcAndLeavingTheGameLeaveTheStoreClosed)
{
    // An object of the base type that is no NPC; the model has to check what the payload is before
    // it takes an id from it.
    CsC_AvObject kNotNpc;
    Fire(GE_EVOLUTION_STORE_OPEN, &kNotNpc);
    Fire(GE_EVOLUTION_STORE_OPEN, nullptr);
    EXPECT_EQ(m_pStore->GetNpcID(), 0);
    EXPECT_FALSE(IsShown(cExtraEvolutionUI::kWindowType));

    ASSERT_NE(Open(m_kExtraNpc), nullptr);
    // Leaving the game must drop the NPC, the lists and the title together, since the lists and
    // the title were derived from that NPC.
    m_pStore->OnGameLeave();
    EXPECT_EQ(m_pStore->GetNpcObject(), nullptr);
    EXPECT_EQ(m_pStore->GetExchangeList(cEvolutionStoreContents::kTabPartner), nullptr);
    EXPECT_EQ(m_pStore->GetTitle(), L"");
}

TEST_F(EvolutionStoreContentsTest, TheMaterialChecksFollowTheModeAndNameTheFirstMissingMaterial)
{
    // The stock for the cases below: 3 chips, 1 oil and a kAgu of level 30. There are no disks and
    // no gems, and kOldAgu asks for level 31, one more than the kept partner has.
    GiveItems(0, kChip, 3);
    GiveItems(1, kOil, 1);
    KeepPartner(0, kAgu, 30);
    const Material kChipMain = Item(kChip, 3, L"Chip");
    const Material kDiskMain = Item(kDisk, 1, L"Disk");
    const Material kOilSub = Item(kOil, 1, L"Oil");
    const Material kGemSub = Item(kGem, 1, L"Gem");
    const Material kAguMain = Partner(kAgu, 25, L"Agu");
    const Material kOldAgu = Partner(kAgu, 31, L"Agu of 31");
    struct sCASE
    {
        const char* szWhat;
        uint16_t nMode;
        std::vector<Material> kMain;
        std::vector<Material> kSub;
        bool bPasses;
        std::vector<int> kPrinted;
        std::vector<std::wstring> kNamed;
    };
    // Mode 1 needs every main and every sub; mode 2 needs one of the mains and one of the subs. A
    // refusal names just the first missing material, so in "mode 2, no main owned" Disk is printed
    // and the partner after it is not. Code 30650 goes with an item and 30702 with a partner. An
    // empty list in mode 2, and mode 3 as a whole, are refused without a message.
    const sCASE kCases[] = {
        {"mode 1, all owned", 1, {kChipMain, kAguMain}, {kOilSub}, true, {}, {}},
        {"mode 1, the second main missing", 1, {kChipMain, kDiskMain}, {kOilSub}, false, {30650}, {L"Disk"}},
        {"mode 1, a partner missing", 1, {kChipMain, kOldAgu}, {kOilSub}, false, {30702}, {L"Agu of 31"}},
        {"mode 1, a sub missing", 1, {kChipMain}, {kOilSub, kGemSub}, false, {30650}, {L"Gem"}},
        {"mode 2, one main, no sub", 2, {kDiskMain, kChipMain}, {kGemSub, Item(kGem, 2, L"Gems")}, false, {30650}, {L"Gem"}},
        {"mode 2, no main owned", 2, {kDiskMain, kOldAgu}, {kOilSub}, false, {30650}, {L"Disk"}},
        {"mode 2, one of each", 2, {kDiskMain, kChipMain}, {kGemSub, kOilSub}, true, {}, {}},
        {"mode 2, an empty main list", 2, {}, {kOilSub}, false, {}, {}},
        {"mode 2, an empty sub list", 2, {kChipMain}, {}, false, {}, {}},
        {"mode 3", 3, {kChipMain}, {kOilSub}, false, {}, {}},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szWhat);
        Exchange kExchange;
        kExchange.nMode = kCase.nMode;
        kExchange.kMain = kCase.kMain;
        kExchange.kSub = kCase.kSub;
        // Both recorders grow over the whole test, so they are emptied before each case or the
        // earlier cases' messages would be compared too.
        Printed().clear();
        m_kNames.clear();
        EXPECT_EQ(m_pStore->CheckMaterials(kExchange), kCase.bPasses);
        EXPECT_EQ(Printed(), kCase.kPrinted);
        EXPECT_EQ(m_kNames, kCase.kNamed);
    }
}

TEST_F(EvolutionStoreContentsTest, TheCostIsComparedWithTheWholeMoneyTotal)
{
    ASSERT_NE(Open(m_kExtraNpc), nullptr);
    // Gives all the materials, so that in the requests below the money alone decides.
    GiveWyrmMaterials();
    m_pStore->RequestExchange(cEvolutionStoreContents::kTabPartner, 1, kWyrm);
    // 5,000,000,000 does not fit in 32 bits: cut down it would be 705,032,704, less than the
    // price, and the request would be refused. The question appearing shows that the full 64-bit
    // total is compared.
    EXPECT_EQ(Printed(), std::vector<int>{cEvolutionStoreContents::kMsgConfirmExchange}) << "5,000,000,000 pays 3,000,000,000";
    // The question is closed without an OK, so that the next request starts with no box left over
    // from this one.
    g_MessageBoxList.CloseAll(false);

    Printed().clear();
    // One less than the price of 3,000,000,000, the largest total that must be refused.
    SetMoney(2999999999ull);
    m_pStore->RequestExchange(cEvolutionStoreContents::kTabPartner, 1, kWyrm);
    EXPECT_EQ(Printed(), std::vector<int>{cEvolutionStoreContents::kMsgNoMoney});

    Printed().clear();
    // This NPC offers kWyrm in mode 1 alone. An unknown key ends the request before the material
    // and money checks, so not even the money message is printed.
    m_pStore->RequestExchange(cEvolutionStoreContents::kTabPartner, 2, kWyrm);
    EXPECT_TRUE(Printed().empty()) << "no such exchange";
}

TEST_F(EvolutionStoreContentsTest, TheCandidatesAreTheKeptPartnersThePacketCanName)
{
    // Record 0 just reaches level 25, record 1 is another creature and record 2 is one level
    // short.
    KeepPartner(0, kAgu, 25);
    KeepPartner(1, kWyrm, 40);
    KeepPartner(2, kAgu, 24);
    KeepPartner(3, kAgu, 50);  // beyond slot 3 of the packet
    // With six slots open, record 3 is an open slot like the others, so what keeps its partner out
    // is the limit of the packet and not a closed slot.
    m_pData->GetTactics().SetOpenSlotCount(6);
    // Starts with five entries, so that a size of 1 afterwards proves the old content was cleared
    // and not added to.
    std::vector<cEvolutionStoreContents::sPartnerCandidate> kCandidates(5);
    m_pStore->CollectCandidates(kAgu, 25, kCandidates);
    ASSERT_EQ(kCandidates.size(), 1u);
    EXPECT_EQ(kCandidates[0].nStoredIndex, 0);
    EXPECT_EQ(kCandidates[0].strIcon, "Data\\Pelko\\Agu\\AguS.tga");
    // At least level 20 lets both level 25 and level 24 in. The second candidate carries 2, its
    // place among the kept partners, and not 1, its place in this list.
    m_pStore->CollectCandidates(kAgu, 20, kCandidates);
    ASSERT_EQ(kCandidates.size(), 2u);
    EXPECT_EQ(kCandidates[1].nStoredIndex, 2);
    // Level 26 is above the partners in records 0 and 2, so just the level-50 one could meet it,
    // and ownership has to follow the same slot limit as the candidates.
    EXPECT_FALSE(cEvolutionStoreContents::IsOwned(Partner(kAgu, 26, L""))) << "the level-50 partner cannot be given";
}

// ---------------------------------------------------------------- the partner tab

TEST_F(EvolutionStoreContentsTest, ThePartnerTabAsksForANameAndSendsItWithTheNpc)
{
    ASSERT_NE(Open(m_kExtraNpc), nullptr);
    GiveWyrmMaterials();
    // This road goes from the request to a box, from its OK to the naming dialog, and from the
    // dialog's OK to the packet; nothing may be skipped, as each step is opened by the one before.
    m_pStore->RequestExchange(cEvolutionStoreContents::kTabPartner, 1, kWyrm);
    EXPECT_EQ(BoxValues(), (std::vector<int32_t>{1, kWyrm}));
    EXPECT_EQ(m_kNames, std::vector<std::wstring>{L"Wyrm"});
    ASSERT_TRUE(AnswerBox(cEvolutionStoreContents::kMsgConfirmExchange));

    ASSERT_NE(g_pCreateName, nullptr) << "event 412 opened the naming dialog";
    EXPECT_TRUE(g_pCreateName->IsOwner(cExtraEvolutionUI::kWindowType, 0));
    EXPECT_EQ(g_pCreateName->GetTarget(), kWyrm);
    // The name is entered through the input context, and the focused edit box must take it over
    // before OnOk, or the packet would not carry "Wyrmy".
    g_IMEContext.SetInputMode(true, 64, L"Wyrmy");
    cEditBox::UpdateFocusEditBox();
    g_pCreateName->OnOk();
    // The packet holds the creature, the name and the NPC's id, in this order.
    m_kNet.ExpectNext(3239, test::PayloadBuilder().U32(kWyrm).Str(L"Wyrmy").U32(kNpcExtra).Data());
}

TEST_F(EvolutionStoreContentsTest, WithoutAnEmptyMercenarySlotNoNameIsAsked)
{
    ASSERT_NE(Open(m_kExtraNpc), nullptr);
    // SetUp opens three partner slots, so three kept partners leave none empty.
    for (int i = 0; i < 3; ++i)
        KeepPartner(i, kWyrm, 1);
    // The name request is fired directly, without the question before it, so no materials or money
    // are needed to reach the slot check.
    int32_t nCreature = kWyrm;
    Fire(GE_EVOLUTION_STORE_NAME_REQUEST, &nCreature);
    EXPECT_EQ(Printed(), std::vector<int>{cEvolutionStoreContents::kMsgNoPartnerSlot});
    EXPECT_EQ(g_pCreateName, nullptr);

    // A name arriving without an open store sends nothing.
    m_pStore->CloseStore();
    cCreateName::sSTORE_NAME kName{kWyrm, L"Late"};
    Fire(GE_EVOLUTION_STORE_NAME_ENTERED, &kName);
    m_kNet.ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- the item tab

TEST_F(EvolutionStoreContentsTest, OneQualifyingPartnerIsConfirmedAndSentWithItsTextWhichIsThenForgotten)
{
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    // Created after Open, so whatever the opening itself reports is not among the recorded ids.
    StoreObserver kObserver(*m_pStore);
    // Everything is at its lowest passing value: level 25, one oil and 1000 in money, which is the
    // price of kSpirit. The limits are therefore inclusive.
    KeepPartner(0, kAgu, 25);
    GiveItems(0, kOil, 1);
    SetMoney(1000);
    m_pStore->RequestExchange(cEvolutionStoreContents::kTabItem, 1, kSpirit);
    // A single qualifying partner needs no choice, so the question comes at once, without the
    // selection window.
    EXPECT_EQ(BoxValues(), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(m_kNames, std::vector<std::wstring>{L"Spirit"});
    ASSERT_TRUE(AnswerBox(cEvolutionStoreContents::kMsgConfirmExchange));
    // The OK does not send yet: the model remembers stored index 0 and asks for the confirmation
    // text first.
    EXPECT_EQ(m_pStore->GetPendingIndex(), 0);
    EXPECT_EQ(kObserver.kIds, std::vector<int>{cEvolutionStoreContents::NOTIFY_ASK_CONFIRMATION});
    EXPECT_TRUE(pWindow->GetConfirmation().IsVisible());

    m_pStore->ConfirmPassword(L"abcd");
    // The partner goes out as its stored index plus 1, so index 0 becomes 1; the text and the
    // NPC's id follow.
    m_kNet.ExpectNext(3240, test::PayloadBuilder().U8(1).Text("abcd").U32(kNpcExtra).Data());
    EXPECT_FALSE(pWindow->GetConfirmation().IsVisible());
    // The text and the pending index are both gone after sending, so a later confirmation cannot
    // reuse this exchange.
    EXPECT_TRUE(m_pStore->IsConfirmTextEmpty());
    EXPECT_EQ(m_pStore->GetPendingIndex(), -1);
    EXPECT_EQ(kObserver.kIds.back(), cEvolutionStoreContents::NOTIFY_CONFIRMATION_DONE);
}

TEST_F(EvolutionStoreContentsTest, SeveralQualifyingPartnersAreOfferedAndAPickIsConfirmed)
{
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    StoreObserver kObserver(*m_pStore);
    KeepPartner(0, kAgu, 25);
    // Record 1 stays empty on purpose: the second cell then stands for stored index 2, and a
    // mix-up of cell position and stored index would show.
    KeepPartner(2, kAgu, 30);
    GiveItems(0, kOil, 1);
    SetMoney(1000);
    m_pStore->RequestExchange(cEvolutionStoreContents::kTabItem, 1, kSpirit);
    // With two candidates the question has to wait until one is picked.
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(kObserver.kIds, std::vector<int>{cEvolutionStoreContents::NOTIFY_CHOOSE_PARTNER});
    // The notice carries the creature and the least level, which the selection needs to collect
    // the same candidates.
    EXPECT_EQ(kObserver.kChoose, (std::vector<int32_t>{kAgu, 25}));
    cOverlapPelkoSelectUI& kSelection = pWindow->GetSelection();
    ASSERT_TRUE(kSelection.IsVisible());
    ASSERT_EQ(kSelection.GetGrid()->GetItemCount(), 2);
    const auto* pSecond =
        dynamic_cast<const cOverlapPelkoSelectUI::sTactisData*>(kSelection.GetGrid()->GetItemFormIndex(1)->GetUserData());
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->nStoredIndex, 2);
    EXPECT_EQ(pSecond->nCreatureID, kAgu);

    // A click on the second cell (the selection at (149, 119) of the store, its grid at (22, 47), cells 52
    // apart): the pick comes from inside the grid's selection event, the cells go once the grid returned.
    Click({273 + 149 + 22 + 52 + 16, 221 + 119 + 47 + 16});
    EXPECT_EQ(Printed(), std::vector<int>{cEvolutionStoreContents::kMsgConfirmPartner});
    // The question carries the stored index of the picked partner, 2, and not its cell position,
    // 1.
    EXPECT_EQ(BoxValues(), std::vector<int32_t>{2});
    EXPECT_FALSE(kSelection.IsVisible());
    // Emptied by now, although the grid was still inside its own selection event when the pick
    // arrived.
    EXPECT_EQ(kSelection.GetGrid()->GetItemCount(), 0);
    EXPECT_EQ(kObserver.kIds.back(), cEvolutionStoreContents::NOTIFY_CLOSE_SELECTION);
    ASSERT_TRUE(AnswerBox(cEvolutionStoreContents::kMsgConfirmPartner));
    EXPECT_EQ(m_pStore->GetPendingIndex(), 2);
    EXPECT_TRUE(pWindow->GetConfirmation().IsVisible());
    m_pStore->ConfirmPassword(L"word");
    // Stored index 2 goes out as 3, by the same plus 1 as in the test with one partner.
    m_kNet.ExpectNext(3240, test::PayloadBuilder().U8(3).Text("word").U32(kNpcExtra).Data());
}

TEST_F(EvolutionStoreContentsTest, AFullInventoryRefusesThePickAndTheConfirmation)
{
    ASSERT_NE(Open(m_kExtraNpc), nullptr);
    StoreObserver kObserver(*m_pStore);
    // One open slot, filled by the oil, makes the inventory full.
    m_pData->GetInven().SetOpenSlotCount(1);
    GiveItems(0, kOil, 1);
    // The first of two checks: the pick is refused, and the selection is told to close all the
    // same.
    m_pStore->SelectCandidate(0, kAgu);
    EXPECT_EQ(Printed(), std::vector<int>{cEvolutionStoreContents::kMsgInventoryFull});
    EXPECT_EQ(kObserver.kIds, std::vector<int>{cEvolutionStoreContents::NOTIFY_CLOSE_SELECTION});

    int32_t nIndex = 0;
    // The second check, on the answer to the question: the inventory may fill up between the pick
    // and the OK, so it is tested again. The event is fired directly because the refused pick left
    // no question to answer.
    Fire(GE_EVOLUTION_STORE_PARTNER_CHOSEN, &nIndex);
    EXPECT_EQ(Printed().back(), cEvolutionStoreContents::kMsgInventoryFull);
    EXPECT_EQ(m_pStore->GetPendingIndex(), -1);
    // The one id is still the closing notice from the refused pick.
    EXPECT_EQ(kObserver.kIds.size(), 1u) << "no confirmation asked";
}

TEST_F(EvolutionStoreContentsTest, AnEmptyTextSendsNothingAndTheAnswersRetestTheMaterials)
{
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    int32_t nIndex = 0;
    // Sets stored index 0 as pending without going through the request, which is enough to bring
    // up the confirmation.
    Fire(GE_EVOLUTION_STORE_PARTNER_CHOSEN, &nIndex);
    ASSERT_TRUE(pWindow->GetConfirmation().IsVisible());
    // An empty text leaves everything as it was: the confirmation stays up and index 0 stays
    // pending, so the player can type again.
    m_pStore->ConfirmPassword(L"");
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_TRUE(pWindow->GetConfirmation().IsVisible());
    EXPECT_EQ(m_pStore->GetPendingIndex(), 0);

    // The answers applied by the protocol: the owned flags follow the inventory.
    const Exchange* pWyrm = m_pStore->FindExchange(cEvolutionStoreContents::kTabPartner, kWyrm, 1);
    ASSERT_NE(pWyrm, nullptr);
    // The exchange needs 3 chips. With each event the flag must go on at 3 and off again at 2, so
    // it is recomputed from the inventory both ways, and the next event starts from an unset flag.
    for (const int nEvent : {int{GE_EVOLUTION_STORE_PARTNER_RECEIVED}, int{GE_EVOLUTION_STORE_SPIRIT_RECEIVED},
                             cData_Inven::kEventItemChanged}) {
        SCOPED_TRACE(nEvent);
        GiveItems(0, kChip, 3);
        Fire(nEvent);
        EXPECT_EQ(pWyrm->kMain[0].bOwned, 1);
        GiveItems(0, kChip, 2);
        Fire(nEvent);
        EXPECT_EQ(pWyrm->kMain[0].bOwned, 0);
    }
    EXPECT_EQ(m_pStore->GetPendingIndex(), -1) << "415 ends the item tab's exchange";
}

} // namespace
} // namespace evostore_test
