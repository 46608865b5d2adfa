// The avatar preview's parts and the cash shop's web pages (the charge page, external pages).
#include "CashshopTestSupport.h"
#include "WebWinTestSupport.h"

#include "client/network/GameRules.h"
#include "client/network/cCliAccount.h"
#include "client/shell/ShellLaunch.h"
#include "support/CriticalLogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test {
namespace {

// Fixture with one coat worn in slot 4 and the shop already open. The notifications of the opening
// are thrown away, so a test sees just what its own model calls send.
class CashshopPreviewTest : public CashshopTest
{
protected:
    void SetUp() override
    {
        CashshopTest::SetUp();
        cItemData kCoat = Record(kCoatItem, 1);
        kCoat.m_nUsePeriod = 55;
        // The coat must be worn before OpenAt, since the opening is what copies the worn set. The
        // use period 55 is a value the tests can recognise in the copy.
        m_pData->GetEquip().SetSlot(4, &kCoat, true);
        OpenAt(0);
        ASSERT_TRUE(ShopShown());
        m_pObserver->Clear();
    }
    // Returns every recorded notification, not just those about preview parts. Comparing the whole
    // list therefore also proves that nothing else was sent.
    std::vector<std::pair<int, std::vector<int32_t>>> Parts() const { return m_pObserver->kNotes; }
};

using Notes = std::vector<std::pair<int, std::vector<int32_t>>>;
constexpr int kPart = NewCashshopContents::NOTIFY_PREVIEW_PART;

} // namespace

TEST_F(CashshopPreviewTest, TheOpeningCapturesTheWornSet)
{
    const auto& kWorn = m_pModel->GetCurrentEquip();
    // Slots 0 to 12 all have an entry; one with nothing worn has item id 0 instead of being left
    // out.
    ASSERT_EQ(kWorn.size(), 13u);
    EXPECT_EQ(kWorn.at(4).nItemID, static_cast<int>(kCoatItem));
    EXPECT_EQ(kWorn.at(4).nTime, 55);
    EXPECT_EQ(kWorn.at(0).nItemID, 0);
    EXPECT_EQ(kWorn.at(12).nSlot, 12) << "the device slot";
    EXPECT_EQ(m_pModel->GetPreviewEquip().at(4).nItemID, static_cast<int>(kCoatItem));
}

TEST_F(CashshopPreviewTest, APreviewNotifiesEachEquipmentItemAndStopsAtAnUnknownItem)
{
    m_pModel->PreviewProduct(202, kCoat);
    EXPECT_EQ(Parts(), (Notes{{kPart, {4, static_cast<int32_t>(kCoatItem)}}}))
        << "the gem is skipped; the unknown item ends the walk before the hat";
    m_pObserver->Clear();
    m_pModel->PreviewProduct(201, kHatMonth);
    // An option of another package changes the hat slot 0 and sends nothing about the coat in slot
    // 4.
    EXPECT_EQ(Parts(), (Notes{{kPart, {0, static_cast<int32_t>(kHatItem)}}}));
    m_pObserver->Clear();
    // Both calls must fail before touching the set: the first names a real package with an option
    // it does not hold, the second a package that does not exist.
    m_pModel->PreviewProduct(201, kCoat);
    m_pModel->PreviewProduct(999, kHat);
    EXPECT_TRUE(Parts().empty()) << "no such option in the package, no such package";
    EXPECT_EQ(m_pModel->GetPreviewEquip().at(4).nItemID, static_cast<int>(kCoatItem)) << "the preview set stays";
}

TEST_F(CashshopPreviewTest, TakingOffAndResettingThePreviewSet)
{
    m_pModel->TakeOffPreviewPart(4);
    EXPECT_EQ(Parts(), (Notes{{kPart, {4, 0}}}));
    EXPECT_EQ(m_pModel->GetPreviewEquip().at(4).nItemID, 0);
    // An emptied slot does not keep the coat's 55; its time becomes the server time plus 300.
    EXPECT_EQ(m_pModel->GetPreviewEquip().at(4).nTime, net::GetGameServerTime() + 300);
    m_pObserver->Clear();
    // Slots end at 12, so 13 is the first number outside the set.
    m_pModel->TakeOffPreviewPart(13);
    EXPECT_TRUE(Parts().empty()) << "no such slot";

    m_pModel->TakeOffAllPreview();
    // Slot 4 was already emptied above, yet it is reported again: taking off everything sends one
    // notification per slot, changed or not.
    EXPECT_EQ(m_pObserver->Count(kPart), 13);
    m_pObserver->Clear();
    m_pModel->ResetPreview();
    ASSERT_EQ(m_pObserver->Count(kPart), 13);
    // Notifications come in slot order, so index 4 is slot 4. The reset brings back both the item
    // and the time of the set captured at the opening.
    EXPECT_EQ(Parts()[4].second, (std::vector<int32_t>{4, static_cast<int32_t>(kCoatItem)}));
    EXPECT_EQ(m_pModel->GetPreviewEquip().at(4).nItemID, static_cast<int>(kCoatItem));
    EXPECT_EQ(m_pModel->GetPreviewEquip().at(4).nTime, 55);
}

// ---------------------------------------------------------------- web pages

namespace {

// A global because SetShellOpen takes a plain function, which cannot carry a fixture pointer.
// SetUp empties it, so launches do not leak from one test into the next.
std::vector<std::wstring> g_kLaunched;

// Reports success without starting anything; the second argument is ignored.
bool RecordLaunch(const wchar_t* szFile, const wchar_t*)
{
    g_kLaunched.emplace_back(szFile);
    return true;
}

// Fixture that swaps the shell launch routine for a recorder and the web browser for a recording
// one. Both routes a page can take are then visible to the test.
class CashshopWebTest : public CashshopTest
{
protected:
    void SetUp() override
    {
        CashshopTest::SetUp();
        g_kLaunched.clear();
        m_pfnSavedOpen = SetShellOpen(&RecordLaunch);
        // Saved before the SetText calls overwrite the shared texts, and put back in TearDown. The
        // sample values contain characters such as @, / and + that must be encoded in an address.
        m_kSavedTexts = g_WebLoginTexts;
        SetText(g_WebLoginTexts.szText1, "a@b.c");
        SetText(g_WebLoginTexts.szReloginToken, "tok/en+");
        SetText(g_WebLoginTexts.szText2, "2026-06-01 10:00");
        m_pConfig->SetUserID("user 1");
    }
    void TearDown() override
    {
        g_WebLoginTexts = m_kSavedTexts;
        SetShellOpen(m_pfnSavedOpen);
        CashshopTest::TearDown();
    }
    template <size_t N> static void SetText(char (&szArea)[N], const std::string& strText)
    {
        // Clearing the whole area and copying at most N - 1 bytes leaves a terminating zero, also
        // when the text is cut to fit.
        std::memset(szArea, 0, N);
        std::memcpy(szArea, strText.data(), std::min(strText.size(), N - 1));
    }
    // The configured format with its four places filled in order.
    std::string Filled(const std::vector<std::string>& kValues) const
    {
        std::string strAddress = m_pConfig->GetChargePage();
        // Each pass fills the first place still left. Encoded values such as user%201 contain no
        // "%s", so a filled value is not mistaken for a place. Passing more values than places
        // makes replace throw.
        for (const std::string& strValue : kValues)
            strAddress.replace(strAddress.find("%s"), 2, strValue);
        return strAddress;
    }

    // Declared before the factory that points to it, so it is built first and destroyed last.
    RecordingBrowser m_kBrowser;
    RecordingBrowserFactory m_kFactory{&m_kBrowser};
    ShellOpenFn m_pfnSavedOpen = nullptr;
    sWEB_LOGIN_TEXTS m_kSavedTexts{};
};

} // namespace

TEST_F(CashshopWebTest, TheFilledChargePageOpensInThePopupWithTheEncodedValuesInOrder)
{
    m_pConfig->SetServiceType(2);
    m_pModel->OpenChargePage();
    // The order is user id, first text, second text, token. Dots, hyphens and colons are encoded
    // too, so a.c would become a%2Ec.
    const std::string strExpected =
        Filled({"user%201", "a%40b%2Ec", "2026%2D06%2D01%2010%3A00", "tok%2Fen%2B"});
    ASSERT_EQ(strExpected.rfind("https://", 0), 0u);
    ASSERT_EQ(m_kBrowser.kAddresses.size(), 1u);
    EXPECT_EQ(m_kBrowser.kAddresses[0], std::wstring(strExpected.begin(), strExpected.end()));
    EXPECT_EQ(m_kBrowser.CallsNamed("put_Width"), std::vector<std::string>{"put_Width 700"});
    EXPECT_EQ(m_kBrowser.CallsNamed("put_Height"), std::vector<std::string>{"put_Height 800"});
    EXPECT_TRUE(g_kLaunched.empty());
}

TEST_F(CashshopWebTest, AFilledChargePageOverTheLimitIsRefusedWithoutNamingAValue)
{
    CriticalLogCapture kLog;
    m_pConfig->SetServiceType(2);
    // Long enough to push the filled address over the limit, while the other three values stay
    // short.
    const std::string strToken(200, 'Q');
    SetText(g_WebLoginTexts.szReloginToken, strToken);
    m_pModel->OpenChargePage();
    EXPECT_TRUE(m_kBrowser.kAddresses.empty());
    EXPECT_TRUE(m_kFactory.kProgIds.empty()) << "no browser is made";
    const std::string strLog = kLog.Text();
    EXPECT_NE(strLog.find("too long"), std::string::npos) << strLog;
    // Looks for plain and encoded forms. Four Q characters are enough to find a token that was
    // logged in part.
    for (const char* szValue : {"QQQQ", "user%201", "user 1", "a%40b", "a@b", "tok"})
        EXPECT_EQ(strLog.find(szValue), std::string::npos) << szValue;
}

TEST_F(CashshopWebTest, OtherEditionsOpenTheirChargeAddressThroughTheLaunchRoutine)
{
    m_pConfig->SetServiceType(4);
    m_pModel->OpenChargePage();
    EXPECT_TRUE(g_kLaunched.empty()) << "service type 4 has no charge page";
    EXPECT_TRUE(m_kBrowser.kAddresses.empty());

    m_pConfig->SetServiceType(3);
    // Makes sure type 3 has an address at all; otherwise the launch expected below would be
    // meaningless.
    ASSERT_NE(std::string(m_pConfig->GetChargePage()), "");
    m_pModel->OpenChargePage();
    const std::string strPage = m_pConfig->GetChargePage();
    EXPECT_EQ(g_kLaunched, std::vector<std::wstring>{std::wstring(strPage.begin(), strPage.end())});
    EXPECT_TRUE(m_kBrowser.kAddresses.empty());

    g_kLaunched.clear();
    // Destroys the old configuration before the new one is built. Assigning directly would
    // construct the new object while the old one still exists.
    m_pConfig.reset();
    m_pConfig = std::make_unique<CServiceConfig>(); // an edition without a charge address
    m_pModel->OpenChargePage();
    EXPECT_TRUE(g_kLaunched.empty());
}

TEST_F(CashshopWebTest, AnExternalPageMustBeAnAbsoluteWebAddress)
{
    Model::OpenExternalBrowser("");
    Model::OpenExternalBrowser("javascript:alert(1)");
    Model::OpenExternalBrowser("C:\\Windows\\notepad.exe");
    // One check covers the empty text, the script address and the file path, since a launch by any
    // of them would leave an entry.
    EXPECT_TRUE(g_kLaunched.empty());
    Model::OpenExternalBrowser("https://shop.example/banner");
    EXPECT_EQ(g_kLaunched, std::vector<std::wstring>{L"https://shop.example/banner"});
}

} // namespace test
