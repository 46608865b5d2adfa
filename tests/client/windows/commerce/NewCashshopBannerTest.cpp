// The cash shop's banner list: one line per banner, two in view, a click opening the banner's address
// through the launch routine and clearing the selection.
#include "CashshopWindowTestSupport.h"

#include "client/shell/ShellLaunch.h"
#include "client/ui/cListBox.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "client/windows/commerce/NewCashshopWebViewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

// Puts a recorder in place of the shell's open routine, so a banner click is checked by the
// address passed on and no browser starts. UseCatalogue supplies the banners, OpenShopWindow
// builds the shop from them, and selecting a line of the list plays the part of the click. The
// recorded addresses are shared by the whole file and emptied before each test.
std::vector<std::wstring> s_kOpened;

bool RecordOpen(const wchar_t* szFile, const wchar_t*)
{
    s_kOpened.emplace_back(szFile);
    return true;
}

class NewCashshopBannerTest : public CashshopWindowTest
{
protected:
    void SetUp() override
    {
        CashshopWindowTest::SetUp();
        s_kOpened.clear();
        m_pfnSaved = SetShellOpen(&RecordOpen);
    }
    void TearDown() override
    {
        // The earlier routine goes back first, so nothing after this test reaches the recorder.
        SetShellOpen(m_pfnSaved);
        CashshopWindowTest::TearDown();
    }

    ShellOpenFn m_pfnSaved = nullptr;
};

TEST_F(NewCashshopBannerTest, ABannerClickOpensItsAddressAndCanBeRepeated)
{
    UseCatalogue(TabCatalogue(), std::vector<BannerRow>{{"b1.tga", "https://shop.example/one"},
                                                        {"b2.tga", "http://shop.example/two"},
                                                        {"b3.tga", ""}});
    NewCashshopViewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    ASSERT_NE(pShop->GetBannerList(), nullptr);
    cListBox& kList = *pShop->GetBannerList()->GetList();
    EXPECT_EQ(kList.GetItemCount(), 3);
    EXPECT_EQ(kList.GetItemHeight(), 280);
    // Whole-number division: any list height from 560 to 839 gives 2.
    EXPECT_EQ(kList.GetSize().y / kList.GetItemHeight(), 2) << "two banners in view";

    kList.SetSelectIndex(1, true);
    EXPECT_EQ(s_kOpened, (std::vector<std::wstring>{L"http://shop.example/two"}));
    EXPECT_EQ(kList.GetSelectIndex(), -1) << "the selection is cleared";
    // Because the selection went back to -1, picking index 1 is a change again and opens the
    // address a second time.
    kList.SetSelectIndex(1, true);
    EXPECT_EQ(s_kOpened.size(), 2u) << "the same banner again";
    kList.SetSelectIndex(0, true);
    EXPECT_EQ(s_kOpened.back(), L"https://shop.example/one");

    kList.SetSelectIndex(2, true);
    EXPECT_EQ(s_kOpened.size(), 3u) << "an empty address opens nothing";
    EXPECT_EQ(kList.GetSelectIndex(), -1);
}

TEST_F(NewCashshopBannerTest, AnEmptyBannerListMakesNoViewer)
{
    // The banner list is present but has no rows, and the shop then creates no viewer at all.
    UseCatalogue(TabCatalogue(), std::vector<BannerRow>{});
    NewCashshopViewer* pShop = OpenShopWindow();
    ASSERT_NE(pShop, nullptr);
    EXPECT_EQ(pShop->GetBannerList(), nullptr);
}

} // namespace
} // namespace test
