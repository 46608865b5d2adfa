/*
 * Serialises nested category, group and product rows into the byte string of a cash shop table.
 * Each list is preceded by its count, and the rows are walked depth first, so the order of the
 * chained writes is the file layout. The catalogue comes first and the banner section follows it,
 * even when there are no banners.
 */
#include "support/install/tables/CashShopTableFile.h"

#include "support/TableFileWriter.h"

#include "client/table/CsCashShopMng.h"

namespace test {

namespace {

void WriteProduct(TableFileWriter& kFile, const ProductRow& kRow)
{
    kFile.WideText(kRow.strName).WideText(L"about " + kRow.strName).U8(kRow.nShown).I32(kRow.nProductID);
    kFile.Bytes().FixedText(kRow.szStart, 64).FixedText(kRow.szEnd, 64);
    // The array is sized by the table class's own constant: more initialisers than that would not
    // compile, while a larger constant would leave zeros at the end. The first value is always
    // written as 0.
    const int32_t aValues[CsCashShopMng::kValueCount] = {0, kRow.nListPrice, kRow.nSalePrice, kRow.nDiscount,
                                                         kRow.nIcon, kRow.nMark, kRow.nPeriodKind,
                                                         kRow.nPeriodValue};
    for (const int32_t nValue : aValues)
        kFile.I32(nValue);
    kFile.Count(static_cast<int32_t>(kRow.kContents.size()));
    for (const auto& [nItem, nCount] : kRow.kContents)
        kFile.U32(nItem).I32(nCount);
}

} // namespace

std::string CashShopFile(const std::vector<MainRow>& kMains, const std::optional<std::vector<BannerRow>>& kBanners)
{
    TableFileWriter kFile;
    // One shop, number 0, then its number of main categories.
    kFile.Count(1).I32(0).Count(static_cast<int32_t>(kMains.size()));
    for (const MainRow& kMain : kMains) {
        kFile.I32(kMain.nMainID).WideText(kMain.szName).Count(static_cast<int32_t>(kMain.kSubs.size()));
        for (const SubRow& kSub : kMain.kSubs) {
            kFile.I32(kSub.nSubID).WideText(kSub.szName).Count(static_cast<int32_t>(kSub.kGroups.size()));
            for (const GroupRow& kGroup : kSub.kGroups) {
                kFile.I32(kGroup.nGroupID).Count(static_cast<int32_t>(kGroup.kProducts.size()));
                for (const ProductRow& kProduct : kGroup.kProducts)
                    WriteProduct(kFile, kProduct);
            }
        }
    }
    // No list and an empty list differ: without a value the section is a single count of 0, while
    // an empty vector still writes shop 0 with zero banners.
    if (!kBanners.has_value()) {
        kFile.Count(0);
        return kFile.Str();
    }
    kFile.Count(1).I32(0).Count(static_cast<int32_t>(kBanners->size()));
    for (const BannerRow& kBanner : *kBanners)
        kFile.Text(kBanner.szPicture).Text(kBanner.szAddress);
    return kFile.Str();
}

} // namespace test
