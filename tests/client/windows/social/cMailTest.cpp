// The letter: its rows in order (sender, UTC time, heading, text), the item codes of a mail text (a
// table of cases, the scan bounded by the text), the present note in place of the deletion note, and OK
// confirming the mail (76) and closing the sheet.
#include "MailTestSupport.h"

#include "base/StringFormat.h"
#include "client/network/GameProtocol.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/windows/social/cMail.h"

#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

class cMailTest : public MailTest
{
protected:
    cMail* Open()
    {
        return dynamic_cast<cMail*>(g_pGameIF->OpenWindow(WT_MAIL, 0, 0, false));
    }
    static std::vector<std::pair<uint32_t, int32_t>> Slots(const cMail& kMail)
    {
        std::vector<std::pair<uint32_t, int32_t>> kSlots;
        for (size_t n = 0; n < kMail.GetItemIDs().size(); ++n)
            kSlots.emplace_back(kMail.GetItemIDs()[n], kMail.GetItemCounts()[n]);
        return kSlots;
    }
};

TEST_F(cMailTest, TheRowsShowSenderUtcTimeHeadingAndText)
{
    Receive(L"Ann", 0, L"Hello", 0);
    cMail* pMail = Open();
    ASSERT_NE(pMail, nullptr);
    std::wstring strTime;
    FormatW(strTime, TranslateKorToEng(L"보낸    시각 : %d년 %d월 %d일 %d시 %d분"), 1970, 1, 1, 0, 0);
    EXPECT_EQ(strTime, L"Sent : 1970-01-01 00:00");
    const std::vector<std::wstring> kRows = RowTexts(pMail->GetRows());
    ASSERT_EQ(kRows.size(), 4u);
    EXPECT_EQ(kRows[0], L"From : Ann");
    EXPECT_EQ(kRows[1], strTime);
    EXPECT_EQ(kRows[2], TranslateKorToEng(L"내         용 :"));
    EXPECT_EQ(kRows[3], L"Hello");
    ASSERT_NE(pMail->GetDeletionNote(), nullptr) << "no product: the deletion note";
    EXPECT_FALSE(pMail->OnEscape()) << "Esc leaves the letter open";
}

TEST_F(cMailTest, TheTimeIsBrokenDownAsUtc)
{
    Receive(L"Ann", 1700000000, L"x", 0); // 2023-11-14 22:13:20 UTC
    cMail* pMail = Open();
    ASSERT_NE(pMail, nullptr);
    EXPECT_EQ(RowTexts(pMail->GetRows()).at(1), L"Sent : 2023-11-14 22:13");
}

TEST_F(cMailTest, ItemCodesFillTheSlotsAndGrantsEndTheScan)
{
    Receive(L"Ann", 0, L"", 0);
    cMail* pMail = Open();
    ASSERT_NE(pMail, nullptr);
    const std::vector<std::pair<uint32_t, int32_t>> kSix(kGiftItems.begin(), kGiftItems.begin() + 6);
    const std::vector<std::pair<uint32_t, int32_t>> kGrant = {{kGrantItemA, 2}, {kGrantItemB, 5}};
    struct sCASE
    {
        const wchar_t* szText;
        const wchar_t* szProduct;
        std::vector<std::pair<uint32_t, int32_t>> kSlots;
        int nRowsAdded;
    };
    const sCASE kCases[] = {
        {L"see `12345678` now", L"Gift Set", kSix, 0},   // at most six; " now" names no grant
        {L"`210", L"", kGrant, 1},                      // kind 2, grant 10: its items and description
        {L"`399 `12345678`", L"", {}, 0},               // a missing grant ends the scan
        {L"`210 `12345678`", L"", kGrant, 1},           // a grant ends the scan too
        {L"`12345678`5", L"Gift Set", kSix, 0},          // the closing backquote reads grant 50000: none
        {L"`12345678`210", L"Gift Set", kSix, 1},        // ... or grant 20010: slots full, description shown
        {L"last`", L"", {}, 0},                          // a backquote that ends the text
        {L"x`1234", L"", {}, 0},                         // too short for a product; grant 10234: none
        {L"`", L"", {}, 0},
        {L"no codes", L"", {}, 0},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << std::string(kCase.szText, kCase.szText + std::wcslen(kCase.szText)));
        const int nRowsBefore = pMail->GetRows().GetSize();
        pMail->ParseItemCodes(kCase.szText);
        EXPECT_EQ(pMail->GetProductName(), kCase.szProduct);
        EXPECT_EQ(Slots(*pMail), kCase.kSlots);
        EXPECT_EQ(pMail->GetRows().GetSize() - nRowsBefore, kCase.nRowsAdded);
    }
}

TEST_F(cMailTest, APresentShowsThePresentTextInsteadOfTheDeletionNote)
{
    Receive(L"Ann", 0, L"for you `12345678`", 0);
    cMail* pMail = Open();
    ASSERT_NE(pMail, nullptr);
    EXPECT_EQ(pMail->GetDeletionNote(), nullptr);
    EXPECT_EQ(RowTexts(pMail->GetRows()).back(), L"Ann sends you Gift Set.");
    EXPECT_EQ(pMail->GetItemIDs().size(), 6u);
}

TEST_F(cMailTest, OkConfirmsTheMailAndClosesTheLetter)
{
    Receive(L"Ann", 0, L"Hello", 0);
    cMail* pMail = Open();
    ASSERT_NE(pMail, nullptr);
    const CsPoint kRoot = pMail->GetRootClient();
    Click(*pMail, {kRoot.x + 133 + 39, kRoot.y + 407 + 11});
    m_kNet.ExpectNext(protocol::TypeMailRequest, {});
    EXPECT_FALSE(Shown(WT_MAIL));
    EXPECT_TRUE(m_pModel->GetMail().strText.empty());
}

TEST_F(cMailTest, TheLetterStandsCentredWithItsSlots)
{
    cMail* pMail = Open();
    ASSERT_NE(pMail, nullptr);
    EXPECT_EQ(pMail->GetRootClient(), (CsPoint{1024 / 2 - 176, 768 / 2 - 223}));
    EXPECT_EQ(pMail->GetRootSize(), (CsPoint{cMail::kWidth, cMail::kHeight}));
    const int kLefts[] = {35, 82, 129, 176, 223, 270};
    for (int n = 0; n < cMail::kSlotCount; ++n) {
        CsRect kSlot;
        kSlot.SetPosSize(kLefts[n], 354, 32, 32);
        EXPECT_EQ(pMail->GetSlotRect(n), kSlot) << n;
    }
}

} // namespace
} // namespace test
