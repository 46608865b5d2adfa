// Buying and giving cash shop products: the list being confirmed, its checks (sale period, cash), the
// requests 3413 and 3403 and their answers, and the cart.
#include "client/windows/commerce/NewCashshopContents.h"

#include "client/network/CarePayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/windows/commerce/CashShopRecords.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/social/AdaptFriendShoutOut.h"

#include <cwchar>
#include <vector>

namespace {

constexpr int32_t kServiceTypeOwnMessage = 3; // the edition that announces a purchase with 30318

// Message arguments are passed as non-const pointers. The pointer belongs to the string, which
// must therefore live until the call has returned.
wchar_t* Arg(const std::wstring& strText) { return const_cast<wchar_t*>(strText.c_str()); }

} // namespace

// ---------------------------------------------------------------- the list being confirmed

int NewCashshopContents::GetPurchaseTotal() const
{
    int nTotal = 0;
    for (const int nProductID : m_PurchaseList) {
        if (const sCashProduct* pProduct = FindProduct(nProductID))
            nTotal += static_cast<int>(CashShopRecords::SalePrice(*pProduct));
    }
    return nTotal;
}

// One product outside its period fails the whole list. Ids without a package are passed over, and
// without a game connection the answer is no, even for an empty list.
bool NewCashshopContents::IsPurchaseListOnSale() const
{
    if (net::g_pGame == nullptr)
        return false;
    for (const int nProductID : m_PurchaseList) {
        const sCashPackage* pPackage = FindPackage(nProductID);
        if (pPackage != nullptr && !IsOnSale(*pPackage))
            return false;
    }
    return true;
}

void NewCashshopContents::ClearPurchaseList()
{
    m_PurchaseList.clear();
    NotifyEmpty(NOTIFY_PURCHASE_CLEARED);
}

void NewCashshopContents::CancelPurchase() { ClearPurchaseList(); }

// Leaves the purchase list alone; callers that want it emptied, such as CheckPurchaseList, do so
// themselves.
void NewCashshopContents::ReportSaleEnded()
{
    PrintMessageByCode(MSG_SALE_ENDED);
    NotifyEmpty(NOTIFY_SALE_ENDED);
    PurgeCart();
}

void NewCashshopContents::PurgeCart()
{
    for (auto& [nSlot, nProductID] : m_Cart) {
        if (nProductID == 0)
            continue;
        const sCashPackage* pPackage = FindPackage(nProductID);
        if (pPackage == nullptr || IsOnSale(*pPackage))
            continue;
        // The slot stays in the map with product 0, which marks it as free for MovePurchaseToCart.
        // Erasing it would lose the slot.
        nProductID = 0;
        NotifyValues(NOTIFY_CART_REMOVE, {nSlot});
    }
}

void NewCashshopContents::AddToPurchase(int nOrigin, int nProductID)
{
    const sCashPackage* pPackage = FindPackage(nProductID);
    if (pPackage == nullptr)
        return;
    if (!IsOnSale(*pPackage)) {
        ReportSaleEnded();
        return;
    }
    // The product is appended to whatever the list already holds. ConfirmPurchaseSingle and
    // ConfirmGift act only on a list of exactly one.
    m_PurchaseList.push_back(nProductID);
    NotifyValues(NOTIFY_PURCHASE_READY, {nOrigin});
}

// Replaces the purchase list with the cart's contents. All slots are checked before any is taken
// over, so a single product outside its period stops the whole purchase and leaves the list empty.
void NewCashshopContents::PurchaseCart()
{
    m_PurchaseList.clear();
    bool bAllOnSale = net::g_pGame != nullptr;
    for (const auto& [nSlot, nProductID] : m_Cart) {
        const sCashPackage* pPackage = nProductID != 0 ? FindPackage(nProductID) : nullptr;
        if (pPackage != nullptr && !IsOnSale(*pPackage))
            bAllOnSale = false;
    }
    if (!bAllOnSale) {
        ReportSaleEnded();
        return;
    }
    for (const auto& [nSlot, nProductID] : m_Cart) {
        if (nProductID != 0)
            m_PurchaseList.push_back(nProductID);
    }
    if (!m_PurchaseList.empty())
        NotifyValues(NOTIFY_PURCHASE_READY, {ORIGIN_BUY_CART});
}

// Swaps the first listed product for another option of the same package. With three options the
// indexes 0 to 2 are accepted; 3 or a negative one changes nothing.
void NewCashshopContents::SelectPurchaseOption(int nOptionIndex)
{
    if (m_PurchaseList.empty() || nOptionIndex < 0)
        return;
    const sCashPackage* pPackage = FindPackage(m_PurchaseList.front());
    if (pPackage == nullptr || static_cast<size_t>(nOptionIndex) >= pPackage->kOptions.size())
        return;
    m_PurchaseList.front() = pPackage->kOptions[static_cast<size_t>(nOptionIndex)]->nShopItemId;
    NotifyEmpty(NOTIFY_OPTION_CHANGED);
}

// Attaches the confirmed product, and for a gift the recipient, to the box just opened. The code
// is compared first so that, if the newest box is a different one, its values are not overwritten.
void NewCashshopContents::StoreInNewestBox(int nCode, int nValue, const std::wstring* pText) const
{
    cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    if (pBox == nullptr || pBox->GetCode() != nCode)
        return;
    pBox->m_nValue4 = nValue;
    if (pText == nullptr)
        return;
    std::wcsncpy(pBox->m_szCallerText, pText->c_str(), cMessageBox::CALLER_TEXT_LENGTH - 1);
    // wcsncpy writes no terminator when the text fills the whole length, so the last character is
    // set by hand; longer names are cut.
    pBox->m_szCallerText[cMessageBox::CALLER_TEXT_LENGTH - 1] = L'\0';
}

void NewCashshopContents::ConfirmPurchaseSingle()
{
    if (m_PurchaseList.size() != 1)
        return;
    PrintMessageByCode(MSG_CONFIRM_PURCHASE);
    StoreInNewestBox(MSG_CONFIRM_PURCHASE, m_PurchaseList.front(), nullptr);
}

// Accepts a list of any length above zero. The box carries just the first product, which does no
// harm because OnPurchase buys the whole list.
void NewCashshopContents::ConfirmPurchaseMulti()
{
    if (m_PurchaseList.empty())
        return;
    PrintMessageByCode(MSG_CONFIRM_PURCHASE);
    StoreInNewestBox(MSG_CONFIRM_PURCHASE, m_PurchaseList.front(), nullptr);
}

void NewCashshopContents::ConfirmGift(const std::wstring& strRecipient)
{
    if (m_PurchaseList.size() != 1)
        return;
    if (strRecipient.empty()) {
        PrintMessageByCode(MSG_NO_RECIPIENT);
        return;
    }
    PrintMessageByCode(MSG_CONFIRM_GIFT, Arg(strRecipient));
    // The product kept in the box matters for a gift: OnGift refuses to send unless the value it
    // receives equals the front of the list.
    StoreInNewestBox(MSG_CONFIRM_GIFT, m_PurchaseList.front(), &strRecipient);
}

// ---------------------------------------------------------------- purchase requests and answers

bool NewCashshopContents::CheckPurchaseList(int& nTotal)
{
    // The sale period is checked before the cash. Each failure shows its message and empties the
    // list, so callers only have to return. nTotal is written only once the period check has
    // passed.
    if (!IsPurchaseListOnSale()) {
        ReportSaleEnded();
        ClearPurchaseList();
        return false;
    }
    nTotal = GetPurchaseTotal();
    // A balance equal to the total is enough: 500 against 500 passes, 500 against 501 does not.
    if (m_Balance.GetTotal() < nTotal) {
        PrintMessageByCode(MSG_NO_CASH);
        ClearPurchaseList();
        return false;
    }
    return true;
}

// Used for the first request, with both extra values 0, and again after approval with the values
// from the answer. Nothing is sent for an empty list.
void NewCashshopContents::SendPurchase(uint32_t nTotal, uint32_t nExtra1, uint32_t nExtra2)
{
    if (net::g_pGame == nullptr || m_PurchaseList.empty())
        return;
    std::vector<uint32_t> kIds;
    for (const int nProductID : m_PurchaseList)
        kIds.push_back(static_cast<uint32_t>(nProductID));
    net::g_pGame->SendCashShopRelayB(nTotal, nExtra1, nExtra2, kIds);
}

void NewCashshopContents::OnPurchase(void*)
{
    // The event's product id is not used: the whole list is bought.
    int nTotal = 0;
    if (net::g_pGame == nullptr || !CheckPurchaseList(nTotal))
        return;
    // The purchase list is kept after sending, because OnPurchaseApproved builds its second
    // request from it.
    SendPurchase(static_cast<uint32_t>(nTotal), 0, 0);
    PrintMessageByCode(MSG_WAITING);
}

void NewCashshopContents::OnPurchaseCancel(void*) { CancelPurchase(); }

void NewCashshopContents::OnPurchaseApproved(void* pPayload)
{
    const auto* pApproval = static_cast<const sPURCHASE_APPROVAL*>(pPayload);
    if (pApproval == nullptr || net::g_pGame == nullptr)
        return;
    if (pApproval->nApproved != 0) {
        // The total is worked out afresh from the list that is still held. The waiting box stays
        // open here and is closed when the result or an error arrives.
        SendPurchase(static_cast<uint32_t>(GetPurchaseTotal()), pApproval->nExtra1, pApproval->nExtra2);
        return;
    }
    CloseMessageBoxByCode(MSG_WAITING, false);
    CancelPurchase();
}

void NewCashshopContents::OnPurchaseError(void* pPayload)
{
    const auto* pError = static_cast<const sCASHSHOP_RESULT*>(pPayload);
    // A result of 0 is no error and leaves both the waiting box and the list untouched.
    if (pError == nullptr || pError->nResult == 0)
        return;
    CloseMessageBoxByCode(MSG_WAITING, false);
    PrintMessageByCode(pError->nResult == kNoCashCode ? MSG_NO_CASH : MSG_PURCHASE_ERROR);
    CancelPurchase();
}

void NewCashshopContents::OnPurchaseResult(void* pPayload)
{
    const auto* pResult = static_cast<const sCASHSHOP_LISTS*>(pPayload);
    if (pResult == nullptr)
        return;
    CloseMessageBoxByCode(MSG_WAITING, false);
    if (pResult->nResult != 0) {
        PrintMessageByCode(pResult->nResult);
        // A partial purchase shows its message and then goes on like a success, since some
        // products were bought; any other code ends here.
        if (pResult->nResult != MSG_PARTIAL_PURCHASE)
            return;
    }
    // The sum of both balances after the purchase, shown in the message: 300 and 200 give 500.
    int nSum = static_cast<int>(pResult->nFirst) + static_cast<int>(pResult->nSecond);
    const bool bOwnMessage = g_pServiceConfig != nullptr && g_pServiceConfig->IsServiceType(kServiceTypeOwnMessage);
    PrintMessageByCode(bOwnMessage ? MSG_PURCHASED_TYPE3 : MSG_PURCHASED, &nSum);
    SetBalance(static_cast<int>(pResult->nFirst), static_cast<int>(pResult->nSecond));
    // Must come before the products in listSecond are put into the list, or they would be wiped
    // along with the bought ones.
    ClearPurchaseList();
    for (const uint32_t nBought : pResult->listFirst)
        AddToHistory(static_cast<int>(nBought));
    NotifyEmpty(NOTIFY_HISTORY);
    for (const uint32_t nBought : pResult->listFirst)
        RemoveFromCart(static_cast<int>(nBought));
    if (pResult->listSecond.empty())
        return;
    for (const uint32_t nReturned : pResult->listSecond)
        m_PurchaseList.push_back(static_cast<int>(nReturned));
    // What was not bought becomes the new purchase list and is offered again under its own origin.
    NotifyValues(NOTIFY_PURCHASE_READY, {ORIGIN_REST});
}

// ---------------------------------------------------------------- gift

void NewCashshopContents::OnGift(void* pPayload)
{
    const auto* pGift = static_cast<const MessageBoxActions::sTEXT_VALUE*>(pPayload);
    if (pGift == nullptr)
        return;
    const std::wstring strName = pGift->szText != nullptr ? pGift->szText : L"";
    const bool bFriend = m_pFriendAdapter != nullptr && m_pFriendAdapter->IsFriend(strName);
    // The list may have changed while the box was open, so the gift goes out only if it still
    // holds just the product that was confirmed. Without a friend adapter nobody counts as a
    // friend and the list is dropped.
    if (!bFriend || m_PurchaseList.size() != 1 || m_PurchaseList.front() != pGift->nValue) {
        ClearPurchaseList();
        return;
    }
    int nTotal = 0;
    if (!CheckPurchaseList(nTotal) || net::g_pGame == nullptr)
        return;
    const uint32_t aProduct[] = {static_cast<uint32_t>(m_PurchaseList.front())};
    net::g_pGame->SendCashShopRelayA(static_cast<uint32_t>(nTotal), aProduct, strName.c_str());
    PrintMessageByCode(MSG_WAITING);
}

void NewCashshopContents::OnGiftResult(void* pPayload)
{
    const auto* pAnswer = static_cast<const sCASHSHOP_ANSWER*>(pPayload);
    if (pAnswer == nullptr)
        return;
    CloseMessageBoxByCode(MSG_WAITING, false);
    if (pAnswer->nResult != 0) {
        ClearPurchaseList();
        // The result doubles as the code of the message to show.
        PrintMessageByCode(pAnswer->nResult);
        return;
    }
    SetBalance(static_cast<int>(pAnswer->nFirst), static_cast<int>(pAnswer->nSecond));
    // Listeners are told only if the product was really added; AddToHistory refuses while a
    // history request is under way.
    if (AddToHistory(static_cast<int>(pAnswer->nThird)))
        NotifyEmpty(NOTIFY_HISTORY);
    ClearPurchaseList();
    std::wstring strRecipient = pAnswer->strText;
    // The name is that of the whole package and is empty if the catalogue has no package for the
    // product.
    std::wstring strPackage = GetPackageName(static_cast<int>(pAnswer->nThird));
    int nSum = static_cast<int>(pAnswer->nFirst) + static_cast<int>(pAnswer->nSecond);
    PrintMessageByCode(MSG_GIFT_SENT, Arg(strRecipient), Arg(strPackage), &nSum);
}

void NewCashshopContents::FillFriendNames(std::list<std::wstring>& kNames) const
{
    kNames.clear();
    if (m_pFriendAdapter != nullptr)
        m_pFriendAdapter->GetFriendNames(kNames);
}

// ---------------------------------------------------------------- cart

void NewCashshopContents::MovePurchaseToCart()
{
    if (m_PurchaseList.empty())
        return;
    for (auto& [nSlot, nProductID] : m_Cart) {
        if (nProductID != 0)
            continue;
        nProductID = m_PurchaseList.front();
        NotifyValues(NOTIFY_CART_ADD, {nSlot, nProductID});
        CancelPurchase();
        return;
    }
}

bool NewCashshopContents::RemoveFromCart(int nProductID)
{
    // Zero marks a free slot, so without this test the search would match an empty one and report
    // a removal.
    if (nProductID == 0)
        return false;
    for (auto& [nSlot, nSlotProduct] : m_Cart) {
        if (nSlotProduct != nProductID)
            continue;
        nSlotProduct = 0;
        NotifyValues(NOTIFY_CART_REMOVE, {nSlot});
        // One call frees one slot. A product lying in two slots needs two calls, which
        // OnPurchaseResult makes if the id is listed twice among the bought ones.
        return true;
    }
    return false;
}

// Slot and product must both match, so a request for a slot that has since been emptied or given
// another product has no effect.
void NewCashshopContents::RemoveCartSlot(int nSlot, int nProductID)
{
    const auto it = m_Cart.find(nSlot);
    if (nProductID == 0 || it == m_Cart.end() || it->second != nProductID)
        return;
    it->second = 0;
    NotifyValues(NOTIFY_CART_REMOVE, {nSlot});
}
