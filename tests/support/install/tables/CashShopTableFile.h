#pragma once
// The cash shop table ("CashShop.bin") written from rows of categories, product groups and products: the
// catalogue of shop 0 and, when given, its banner list.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

// A product of the table (sale period 2026 unless given).
struct ProductRow
{
    std::wstring strName;
    int nProductID;
    uint8_t nShown = 1;
    int32_t nListPrice = 0;
    int32_t nSalePrice = 0;
    std::vector<std::pair<uint32_t, int32_t>> kContents = {};
    const char* szStart = "2026-01-01 00:00:00";
    const char* szEnd = "2026-12-31 23:59:59";
    int32_t nDiscount = 0;
    int32_t nIcon = 0;
    int32_t nMark = 0;
    int32_t nPeriodKind = 1; // 1 pieces, 2 days, 3 long-term
    int32_t nPeriodValue = 1;
};

struct GroupRow
{
    int nGroupID;
    std::vector<ProductRow> kProducts;
};

struct SubRow
{
    int nSubID;
    const wchar_t* szName;
    std::vector<GroupRow> kGroups;
};

struct MainRow
{
    int nMainID;
    const wchar_t* szName;
    std::vector<SubRow> kSubs;
};

// A banner of shop 0: its picture and web address.
struct BannerRow
{
    const char* szPicture;
    const char* szAddress;
};

// The cash shop table of shop 0 with the categories and the banners (none: the table has no banner list).
std::string CashShopFile(const std::vector<MainRow>& kMains, const std::optional<std::vector<BannerRow>>& kBanners);

} // namespace test
