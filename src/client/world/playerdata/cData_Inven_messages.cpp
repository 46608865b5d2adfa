// What the inventory tells the player about items it gained.
#include "client/world/playerdata/cData_Inven.h"

#include "client/network/port/IGameWindows.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/playerdata/CDataMng.h"

#include "client/shell/IMessageBoxes.h"

#include <string>

namespace {

// Turns an item record into a message in the item's grade colour and, for rare grades, a remark by
// the partner. Both print methods look the id up in the item table and stay silent when it is not
// there. A single unit goes from PrintGainMessage on to PrintItemMessage; other counts are printed
// directly, because their message also takes the number.
constexpr int kMsgItemGained = 11023;
constexpr int kMsgItemsGained = 11047;
constexpr int kRemarkRareItem = 50008;
constexpr uint16_t kRareGradeFirst = 4;
constexpr uint16_t kRareGradeLast = 7;

// The item's name, and its grade colour into aColor.
std::wstring ItemNameAndColour(const CsItemMng::sINFO& kInfo, float (&aColor)[3])
{
    const NiColor kColor = CDataMng::GetItemColor(&kInfo);
    aColor[0] = kColor.r;
    aColor[1] = kColor.g;
    aColor[2] = kColor.b;
    return kInfo.szName;
}

// Items of the rare grades make the player's partner remark on them.
void RemarkOnRareItem(const CsItemMng::sINFO& kInfo)
{
    // Both ends are included: grades 4 and 7 bring the remark, 3 and 8 do not.
    const uint16_t nGrade = kInfo.GetGrade();
    if (nGrade >= kRareGradeFirst && nGrade <= kRareGradeLast)
        net::GetGameWindows().ShowPelkoTalk(kRemarkRareItem, nullptr);
}

} // namespace

void cData_Inven::PrintGainMessage(const cItemData& kItem, uint32_t nCount)
{
    if (nCount == 0)
        nCount = kItem.GetCount();
    if (nCount == 1) {
        // PrintItemMessage makes the rare-grade remark itself, so returning after it keeps the
        // remark from coming twice.
        PrintItemMessage(kItem, kMsgItemGained);
        return;
    }
    const CsItemMng::sINFO* pInfo = FindItemInfo(kItem.GetId());
    if (pInfo == nullptr)
        return;
    float aColor[3] = {};
    std::wstring kName = ItemNameAndColour(*pInfo, aColor);
    // The count is passed by address, so it needs a variable that lives through the call.
    auto nShown = static_cast<int32_t>(nCount);
    PrintMessageByCode(kMsgItemsGained, kName.data(), &nShown, aColor);
    RemarkOnRareItem(*pInfo);
}

void cData_Inven::PrintItemMessage(const cItemData& kItem, int nCode)
{
    const CsItemMng::sINFO* pInfo = FindItemInfo(kItem.GetId());
    if (pInfo == nullptr)
        return;
    float aColor[3] = {};
    std::wstring kName = ItemNameAndColour(*pInfo, aColor);
    PrintMessageByCode(nCode, kName.data(), aColor);
    RemarkOnRareItem(*pInfo);
}
