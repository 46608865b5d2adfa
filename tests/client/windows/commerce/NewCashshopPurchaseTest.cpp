// Buying and giving cash shop products: the list being confirmed with its sale and cash checks, the
// requests 3413 and 3403, the server's answers, and the cart.
#include "CashshopTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/network/CommunityPayloads.h"
#include "client/network/GameProtocol.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/social/cFriendListContents.h"

#include "net/NetClock.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace test {
namespace {

// Exercises the cash shop model through its two inputs, direct calls and fired events, and checks
// what comes out: printed message codes, observer notes in order, packets sent and the model's own
// state. The purchase list is the state that ties the steps together. AddToPurchase or
// PurchaseCart fills it, a purchase or gift event reads it, and an answer, a refusal or a move to
// the cart empties it. Tests usually call ClearRecords after their setup, so the exact comparisons
// that follow see only the step being examined.
class CashshopPurchaseTest : public CashshopTest
{
protected:
    // Puts the product into the first free cart slot through the purchase list.
    void PutInCart(int nProductID)
    {
        // The product has to be on sale at the current server date, because AddToPurchase leaves
        // the list empty for an ended sale and there would be nothing to move. The move empties
        // the list again, so calls can follow one another.
        m_pModel->AddToPurchase(Model::ORIGIN_CART, nProductID);
        m_pModel->MovePurchaseToCart();
    }
    // Parsed as UTC and narrowed to 32 bits, the width of the fake clock. Sale checks made after
    // this call use the new date, so a test can let a sale run out between two steps.
    void SetServerDate(const char* szDate) { m_pServerTime->now = static_cast<int32_t>(ParseDateTimeUTC(szDate)); }
    // The history answered (empty), so bought products are recorded.
    static void AnswerHistory()
    {
        // Both id lists stay empty and only nValue is set. History entries seen later in a test
        // therefore come from the purchase or gift it makes itself.
        sCASHSHOP_LIST kList;
        kList.nValue = 1;
        Fire(Model::EVENT_HISTORY, &kList);
    }
    // listFirst carries the products that were bought and listSecond those handed back unbought.
    // nFirst and nSecond are the new real and bonus balances, not the amounts spent.
    static sCASHSHOP_LISTS Result(uint16_t nResult, uint32_t nReal, uint32_t nBonus, std::vector<uint32_t> kBought,
                                  std::vector<uint32_t> kReturned)
    {
        sCASHSHOP_LISTS kLists;
        kLists.nResult = nResult;
        kLists.nFirst = nReal;
        kLists.nSecond = nBonus;
        kLists.listFirst = std::move(kBought);
        kLists.listSecond = std::move(kReturned);
        return kLists;
    }
    static void Buy(int nProductID)
    {
        // The event takes a pointer, so the id needs a variable that lives until Fire returns.
        int32_t nID = nProductID;
        Fire(Model::EVENT_PURCHASE, &nID);
    }
    void GiveFriend(const std::wstring& strName)
    {
        // One entry with an empty third field is enough, since the gift check compares only the
        // name. The entry arrives through the friend list's own event, not through the cash shop
        // model.
        std::vector<net::sFRIEND_ENTRY> kList = {{1, strName, L""}};
        Fire(cFriendListContents::EVENT_FRIEND_LIST, &kList);
    }
    static void Gift(const wchar_t* szName, int nProductID)
    {
        // Carries the recipient and the product together, as the answered gift box would. The
        // model compares both with what it holds, so either one can be made wrong separately.
        MessageBoxActions::sTEXT_VALUE kGift{szName, nProductID};
        Fire(Model::EVENT_GIFT, &kGift);
    }
};

} // namespace

// ---------------------------------------------------------------- the list being confirmed

TEST_F(CashshopPurchaseTest, AProductInItsSalePeriodIsReadyForConfirmationWithItsOrigin)
{
    // No date is set here, so the fixture's default server date must lie inside the hat's sale
    // period.
    m_pModel->AddToPurchase(Model::ORIGIN_CART, kHat);
    EXPECT_EQ(m_pModel->GetPurchaseList(), (std::list<int>{kHat}));
    ASSERT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_PURCHASE_READY});
    EXPECT_EQ(m_pObserver->kNotes[0].second, std::vector<int32_t>{Model::ORIGIN_CART});
    EXPECT_TRUE(Printed().empty());

    m_pObserver->Clear();
    // The list still holds the hat at this point. A product without a package produces neither a
    // note nor a message.
    m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kHiddenHat);
    EXPECT_TRUE(m_pObserver->kNotes.empty()) << "a product without a package";
}

TEST_F(CashshopPurchaseTest, AProductOutOfItsSalePeriodPurgesTheCartOfEndedSales)
{
    // The cap can enter the cart only while its sale runs, so the clock goes back first. After the
    // second date the cart holds an ended product in slot 0 and a current one in slot 1.
    SetServerDate("2020-06-01 00:00:00");
    PutInCart(kOldCap);
    SetServerDate("2026-06-01 12:00:00");
    PutInCart(kHat);
    ClearRecords();

    // The refused product is requested on its own, yet the cart is searched as well. The cap in
    // slot 0 is removed with a note naming that slot, while the hat keeps slot 1 because slots do
    // not move up.
    m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kOldCap);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_SALE_ENDED});
    ASSERT_EQ(m_pObserver->Ids(), (std::vector<int>{Model::NOTIFY_SALE_ENDED, Model::NOTIFY_CART_REMOVE}));
    EXPECT_EQ(m_pObserver->kNotes[1].second, std::vector<int32_t>{0});
    EXPECT_EQ(m_pModel->GetCart().at(0), 0);
    EXPECT_EQ(m_pModel->GetCart().at(1), kHat);
    EXPECT_TRUE(m_pModel->GetPurchaseList().empty());
}

TEST_F(CashshopPurchaseTest, BuyingTheCartListsItsProductsInSlotOrder)
{
    PutInCart(kHat);
    PutInCart(kCoat);
    // Frees slot 0 while the coat stays in slot 1, so the gift box lands in front of the coat
    // although it was added last. An expected list in order of adding would be coat, gift box.
    m_pModel->RemoveFromCart(kHat);
    PutInCart(kGiftBox);
    ClearRecords();
    m_pModel->PurchaseCart();
    EXPECT_EQ(m_pModel->GetPurchaseList(), (std::list<int>{kGiftBox, kCoat}));
    ASSERT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_PURCHASE_READY});
    EXPECT_EQ(m_pObserver->kNotes[0].second, std::vector<int32_t>{Model::ORIGIN_BUY_CART});
    // Gift box 1000 plus coat 300.
    EXPECT_EQ(m_pModel->GetPurchaseTotal(), 1300);
}

TEST_F(CashshopPurchaseTest, APurchaseWithExactlyEnoughCashGoesToTheServerAndOneShortDoesNot)
{
    PutInCart(kHat);
    PutInCart(kCoat);
    m_pModel->PurchaseCart();
    // Real and bonus cash count together: 500 + 300 = 800, exactly the hat at 500 plus the coat at
    // 300.
    SetCash(500, 300);
    ClearRecords();
    Buy(kGiftBox); // the event's product is not used: the whole list is bought
    // The payload is the product count, the total price, two extra values that are zero for an
    // ordinary purchase, and then the product ids in list order.
    m_kNet.ExpectNext(protocol::TypeCashshop3413,
                      PayloadBuilder().U8(2).U32(800).U32(0).U32(0).U32(kHat).U32(kCoat).Data());
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_WAITING});
    EXPECT_EQ(m_pModel->GetPurchaseList().size(), 2u) << "kept until the answer";

    // 500 + 299 = 799, one below the price. The list is still filled from the first purchase, so
    // the same two products are checked again without a new PurchaseCart.
    SetCash(500, 299);
    ClearRecords();
    Buy(kHat);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_CASH});
    EXPECT_TRUE(m_pModel->GetPurchaseList().empty());
    EXPECT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_PURCHASE_CLEARED});
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(CashshopPurchaseTest, APurchaseOfAnEndedSaleSendsNothingAndEmptiesTheList)
{
    m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kHat);
    SetCash(1000, 0);
    // The sale was running when the hat was listed and ends before the answer. The dates are
    // therefore checked a second time on purchase; cash is ample, so only the date can be the
    // reason for the refusal.
    SetServerDate("2027-06-01 00:00:00");
    ClearRecords();
    Buy(kHat);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_SALE_ENDED});
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{Model::NOTIFY_SALE_ENDED, Model::NOTIFY_PURCHASE_CLEARED}));
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(CashshopPurchaseTest, TheConfirmationBoxNeedsOneProductOrAnyForTheWholeList)
{
    // With an empty list even the multi variant stays silent.
    m_pModel->ConfirmPurchaseMulti();
    EXPECT_TRUE(Printed().empty());
    m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kHat);
    m_pModel->ConfirmPurchaseSingle();
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_CONFIRM_PURCHASE});
    // A second product makes the list too long for the single confirmation, which then does
    // nothing, while the multi variant accepts it. Printed() returns the record itself, so
    // clearing it here leaves the observer notes alone.
    m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kCoat);
    Printed().clear();
    m_pModel->ConfirmPurchaseSingle();
    EXPECT_TRUE(Printed().empty());
    m_pModel->ConfirmPurchaseMulti();
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_CONFIRM_PURCHASE});
    Fire(Model::EVENT_PURCHASE_CANCEL);
    EXPECT_TRUE(m_pModel->IsPurchaseListEmpty());
}

TEST_F(CashshopPurchaseTest, TheConfirmationBoxesKeepTheProductAndTheRecipientForTheirAnswer)
{
    // The printer normally only records codes. This hook opens a real message box under the same
    // code, which gives the model a box to store its values in and FindBox something to return.
    m_pPrinted->kOnPrint = [](int nCode, void*) { g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2); };
    m_pModel->AddToPurchase(Model::ORIGIN_GIFT, kGiftBox);
    m_pModel->ConfirmPurchaseSingle();
    const cMessageBox* pBox = g_MessageBoxList.FindBox(Model::MSG_CONFIRM_PURCHASE);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_nValue4, kGiftBox);

    // ConfirmGift is given only the name. The product comes from the purchase list, which still
    // holds the gift box because asking for confirmation does not empty it.
    m_pModel->ConfirmGift(L"Ann");
    pBox = g_MessageBoxList.FindBox(Model::MSG_CONFIRM_GIFT);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_nValue4, kGiftBox);
    EXPECT_STREQ(pBox->m_szCallerText, L"Ann");
}

// ---------------------------------------------------------------- answers

TEST_F(CashshopPurchaseTest, ASuccessfulPurchaseUpdatesBalanceHistoryAndCartAndReopensTheRest)
{
    // The service type selects the wording of the success message. A partial result is still
    // handled as a success, with its own code printed ahead of the usual message.
    const struct
    {
        int32_t nServiceType;
        uint16_t nResult;
        std::vector<int> kPrinted;
    } kCases[] = {
        {0, 0, {Model::MSG_PURCHASED}},
        {3, 0, {Model::MSG_PURCHASED_TYPE3}},
        {0, Model::MSG_PARTIAL_PURCHASE, {Model::MSG_PARTIAL_PURCHASE, Model::MSG_PURCHASED}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << "type " << kCase.nServiceType << ", result " << kCase.nResult);
        m_pConfig->SetServiceType(kCase.nServiceType);
        // Leaving and entering starts each pass afresh. Otherwise the coat left in slot 1 and the
        // hat recorded in the history would carry over and spoil the exact comparisons below.
        m_pModel->OnGameLeave();
        m_pModel->OnGameEnter();
        AnswerHistory();
        PutInCart(kHat);
        PutInCart(kCoat);
        m_pModel->PurchaseCart();
        ClearRecords();

        // The server bought the hat and handed back the coat. The hat must leave the cart and
        // enter the history, while the coat stays in the cart and becomes the new purchase list.
        sCASHSHOP_LISTS kResult = Result(kCase.nResult, 200, 50, {static_cast<uint32_t>(kHat)}, {static_cast<uint32_t>(kCoat)});
        Fire(Model::EVENT_PURCHASE_RESULT, &kResult);
        EXPECT_EQ(m_pPrinted->kClosed, std::vector<int>{Model::MSG_WAITING});
        EXPECT_EQ(Printed(), kCase.kPrinted);
        EXPECT_EQ(m_kNumbers.back(), 250) << "real + bonus";
        EXPECT_EQ(m_pModel->GetBalance().nReal, 200);
        EXPECT_EQ(m_pModel->GetBalance().nBonus, 50);
        // The order matters: the old list is cleared before the rest is announced as ready.
        // Reversed, an observer would drop the products it had just been told to show.
        EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{Model::NOTIFY_BALANCE, Model::NOTIFY_PURCHASE_CLEARED,
                                                        Model::NOTIFY_HISTORY, Model::NOTIFY_CART_REMOVE,
                                                        Model::NOTIFY_PURCHASE_READY}));
        EXPECT_EQ(m_pObserver->kNotes[3].second, std::vector<int32_t>{0}) << "the bought hat's slot";
        EXPECT_EQ(m_pObserver->kNotes[4].second, std::vector<int32_t>{Model::ORIGIN_REST});
        EXPECT_EQ(m_pModel->GetCart().at(0), 0);
        EXPECT_EQ(m_pModel->GetCart().at(1), kCoat);
        EXPECT_EQ(m_pModel->GetPurchaseList(), (std::list<int>{kCoat}));
        EXPECT_EQ(m_pModel->GetHistory().kIds, (std::list<int>{kHat}));
        // The history is also readable as a package category, on page 1. The entry is the package
        // containing the hat, with the hat as its selected product, so the bare product id has
        // been resolved to a package.
        const std::list<sCashPackage>* pHistory = m_pModel->GetPackageList(m_pModel->GetHistoryCategory(), 1);
        ASSERT_NE(pHistory, nullptr);
        ASSERT_EQ(pHistory->size(), 1u);
        EXPECT_EQ(pHistory->front().nPackageID, 201u);
        EXPECT_EQ(pHistory->front().nSelectedProduct, static_cast<uint32_t>(kHat));
    }
}

TEST_F(CashshopPurchaseTest, AnotherPurchaseResultIsShownAndChangesNothing)
{
    m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kHat);
    SetCash(7, 8);
    ClearRecords();
    // The answer carries balances 1 and 2 and names the hat as bought, but under an unknown result
    // none of it may be applied. The total stays 7 + 8 = 15, and the code itself is printed as the
    // message.
    sCASHSHOP_LISTS kResult = Result(500, 1, 2, {static_cast<uint32_t>(kHat)}, {});
    Fire(Model::EVENT_PURCHASE_RESULT, &kResult);
    EXPECT_EQ(Printed(), std::vector<int>{500});
    EXPECT_TRUE(m_pObserver->kNotes.empty());
    EXPECT_EQ(m_pModel->GetBalance().GetTotal(), 15);
    EXPECT_EQ(m_pModel->GetPurchaseList(), (std::list<int>{kHat}));
}

TEST_F(CashshopPurchaseTest, APurchaseErrorShowsNoCashOrTheGeneralError)
{
    // Code -2 means too little cash, another nonzero code gives the general error, and 0 is no
    // error at all: it prints nothing and leaves the list filled.
    const struct
    {
        int32_t nCode;
        std::vector<int> kPrinted;
    } kCases[] = {{-2, {Model::MSG_NO_CASH}}, {7, {Model::MSG_PURCHASE_ERROR}}, {0, {}}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.nCode);
        m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kHat);
        ClearRecords();
        sCASHSHOP_RESULT kError{kCase.nCode, 0};
        Fire(Model::EVENT_PURCHASE_ERROR, &kError);
        EXPECT_EQ(Printed(), kCase.kPrinted);
        EXPECT_EQ(m_pModel->IsPurchaseListEmpty(), kCase.nCode != 0);
        // Empties the list where the error did not, as with code 0.
        m_pModel->CancelPurchase();
    }
}

TEST_F(CashshopPurchaseTest, AnApprovedPurchaseSendsTheExtraValuesAndARefusedOneCancels)
{
    m_pModel->AddToPurchase(Model::ORIGIN_BUY_ONE, kGiftBox);
    ClearRecords();
    // The first value approves. The last two, 11 and 22, fill the fields that are zero in an
    // ordinary purchase, and the 9 does not appear in the request.
    Model::sPURCHASE_APPROVAL kApproval{1, 9, 11, 22};
    Fire(Model::EVENT_PURCHASE_APPROVED, &kApproval);
    m_kNet.ExpectNext(protocol::TypeCashshop3413,
                      PayloadBuilder().U8(1).U32(1000).U32(11).U32(22).U32(kGiftBox).Data());
    EXPECT_TRUE(Printed().empty()) << "no balance check, no waiting box";

    // Sending did not empty the list, so the refusal still finds the gift box there and has
    // something to cancel.
    kApproval.nApproved = 0;
    Fire(Model::EVENT_PURCHASE_APPROVED, &kApproval);
    EXPECT_EQ(m_pPrinted->kClosed, std::vector<int>{Model::MSG_WAITING});
    EXPECT_TRUE(m_pModel->IsPurchaseListEmpty());
    m_kNet.ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- gift

TEST_F(CashshopPurchaseTest, AGiftGoesOnlyToAnExactFriendName)
{
    GiveFriend(L"Ann");
    SetCash(600, 400);
    m_pModel->AddToPurchase(Model::ORIGIN_GIFT, kGiftBox);
    ClearRecords();
    // Differs from the friend's name only in case, which is enough to refuse it. The cash, 600 +
    // 400, covers the price of 1000 exactly, so it cannot be the cause.
    Gift(L"ann", kGiftBox);
    EXPECT_TRUE(m_pModel->IsPurchaseListEmpty());
    EXPECT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_PURCHASE_CLEARED});
    EXPECT_TRUE(Printed().empty()) << "refused without a message";
    m_kNet.ExpectNothingBeforeMarker();

    m_pModel->AddToPurchase(Model::ORIGIN_GIFT, kGiftBox);
    Gift(L"Ann", kHat);
    EXPECT_TRUE(m_pModel->IsPurchaseListEmpty()) << "another product than the one confirmed";

    // Each refusal emptied the list, so the product must be added again before the gift that
    // succeeds.
    m_pModel->AddToPurchase(Model::ORIGIN_GIFT, kGiftBox);
    ClearRecords();
    Gift(L"Ann", kGiftBox);
    // Price, product, recipient, and the request's own number as a closing 16-bit value. There is
    // no product count, since a gift is a single product.
    m_kNet.ExpectNext(protocol::TypeCashshop3403,
                      PayloadBuilder().U32(1000).U32(kGiftBox).Str(L"Ann").U16(3403).Data());
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_WAITING});

    std::list<std::wstring> kNames = {L"old"};
    // The passed list is replaced, not extended: the old name is gone afterwards.
    m_pModel->FillFriendNames(kNames);
    EXPECT_EQ(kNames, (std::list<std::wstring>{L"Ann"}));
}

TEST_F(CashshopPurchaseTest, AGiftWithoutEnoughCashIsRefused)
{
    GiveFriend(L"Ann");
    // 600 + 399 = 999, one short of the price. Friend and product are both right, so the refusal
    // rests on cash alone, and unlike a wrong name it does show a message.
    SetCash(600, 399);
    m_pModel->AddToPurchase(Model::ORIGIN_GIFT, kGiftBox);
    ClearRecords();
    Gift(L"Ann", kGiftBox);
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_CASH});
    EXPECT_TRUE(m_pModel->IsPurchaseListEmpty());
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(CashshopPurchaseTest, AGiftAnswerNamesTheRecipientThePackageAndTheCash)
{
    AnswerHistory();
    m_pModel->AddToPurchase(Model::ORIGIN_GIFT, kGiftBox);
    ClearRecords();
    // nResult keeps its default, which is treated as success. nFirst and nSecond are the new
    // balances, shown as 10 + 5 = 15, and nThird is the product, shown by its package name.
    sCASHSHOP_ANSWER kAnswer;
    kAnswer.nFirst = 10;
    kAnswer.nSecond = 5;
    kAnswer.strText = L"Ann";
    kAnswer.nThird = kGiftBox;
    Fire(Model::EVENT_GIFT_RESULT, &kAnswer);
    EXPECT_EQ(m_pPrinted->kClosed, std::vector<int>{Model::MSG_WAITING});
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_GIFT_SENT});
    EXPECT_EQ(m_kTexts.back(), (std::vector<std::wstring>{L"Ann", L"Gift Box"}));
    EXPECT_EQ(m_kNumbers.back(), 15);
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{Model::NOTIFY_BALANCE, Model::NOTIFY_HISTORY,
                                                    Model::NOTIFY_PURCHASE_CLEARED}));
    EXPECT_EQ(m_pModel->GetHistory().kIds, (std::list<int>{kGiftBox}));

    m_pModel->AddToPurchase(Model::ORIGIN_GIFT, kGiftBox);
    ClearRecords();
    // Any failure code is printed as it is. The list is emptied here too, unlike an unknown
    // purchase result, which keeps it.
    kAnswer.nResult = 30330;
    Fire(Model::EVENT_GIFT_RESULT, &kAnswer);
    EXPECT_EQ(Printed(), std::vector<int>{30330});
    EXPECT_TRUE(m_pModel->IsPurchaseListEmpty());
    EXPECT_EQ(m_pModel->GetBalance().GetTotal(), 15) << "unchanged by a failure";
}

TEST_F(CashshopPurchaseTest, AGiftConfirmationNeedsARecipient)
{
    m_pModel->AddToPurchase(Model::ORIGIN_GIFT, kGiftBox);
    // An empty name is refused before any question is asked. The list survives, so the next call
    // with a name can go on with the same product.
    m_pModel->ConfirmGift(L"");
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_NO_RECIPIENT});
    ClearRecords();
    m_pModel->ConfirmGift(L"Ann");
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_CONFIRM_GIFT});
    EXPECT_EQ(m_kTexts.back(), std::vector<std::wstring>{L"Ann"});
}

// ---------------------------------------------------------------- cart

TEST_F(CashshopPurchaseTest, TheCartTakesOneProductInSeveralSlotsAndAFullCartTakesNothing)
{
    PutInCart(kHat);
    PutInCart(kHat);
    EXPECT_EQ(m_pModel->GetCart().at(0), kHat);
    EXPECT_EQ(m_pModel->GetCart().at(1), kHat) << "one product in two slots";
    // Slots 0 and 1 hold hats, so filling from 2 leaves no slot free.
    for (int i = 2; i < Model::kCartSlots; ++i)
        PutInCart(kCoat);
    m_pModel->AddToPurchase(Model::ORIGIN_CART, kGiftBox);
    m_pObserver->Clear();
    m_pModel->MovePurchaseToCart();
    EXPECT_TRUE(m_pObserver->kNotes.empty());
    EXPECT_EQ(m_pModel->GetPurchaseList(), (std::list<int>{kGiftBox})) << "a full cart changes nothing";

    EXPECT_TRUE(m_pModel->RemoveFromCart(kHat));
    ASSERT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_CART_REMOVE});
    EXPECT_EQ(m_pObserver->kNotes[0].second, std::vector<int32_t>{0}) << "the first slot holding it";
    EXPECT_EQ(m_pModel->GetCart().at(1), kHat);
    EXPECT_FALSE(m_pModel->RemoveFromCart(kGiftBox));

    m_pObserver->Clear();
    // The gift box was still waiting in the list after the failed move. With slot 0 freed, the
    // same call now succeeds and reports the slot and the product.
    m_pModel->MovePurchaseToCart();
    ASSERT_EQ(m_pObserver->Ids(), (std::vector<int>{Model::NOTIFY_CART_ADD, Model::NOTIFY_PURCHASE_CLEARED}));
    EXPECT_EQ(m_pObserver->kNotes[0].second, (std::vector<int32_t>{0, kGiftBox}));

    m_pObserver->Clear();
    // Slot and product must both match, so a stale request cannot remove something that has since
    // taken the slot.
    m_pModel->RemoveCartSlot(1, kCoat);
    EXPECT_TRUE(m_pObserver->kNotes.empty()) << "slot 1 holds the hat";
    m_pModel->RemoveCartSlot(1, kHat);
    EXPECT_EQ(m_pObserver->Ids(), std::vector<int>{Model::NOTIFY_CART_REMOVE});
    EXPECT_EQ(m_pModel->GetCart().at(1), 0);
}

} // namespace test
