// What the inventory tells the player about items it gained.
#include "client/world/playerdata/cData_Inven.h"

#include "client/network/port/IGameWindows.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/playerdata/CDataMng.h"

#include "client/shell/IMessageBoxes.h"

#include <string>

namespace {

constexpr int kMsgItemGained = 11023;
constexpr int kMsgItemsGained = 11047;
constexpr int kRemarkRareItem = 50008;
constexpr uint16_t kRareGradeFirst = 4;
constexpr uint16_t kRareGradeLast = 7;

} // namespace

void cData_Inven::PrintGainMessage(const cItemData& kItem, uint32_t nCount)
{
    const CsItemMng::sINFO* pInfo = FindItemInfo(kItem.GetId());
    if (pInfo == nullptr)
        return;
    if (nCount == 0)
        nCount = kItem.GetCount();
    const NiColor kColor = CDataMng::GetItemColor(pInfo);
    float aColor[3] = {kColor.r, kColor.g, kColor.b};
    std::wstring kName = pInfo->szName;
    if (nCount == 1) {
        PrintMessageByCode(kMsgItemGained, kName.data(), aColor);
    } else {
        auto nShown = static_cast<int32_t>(nCount);
        PrintMessageByCode(kMsgItemsGained, kName.data(), &nShown, aColor);
    }
    const uint16_t nGrade = pInfo->GetGrade();
    if (nGrade >= kRareGradeFirst && nGrade <= kRareGradeLast)
        net::GetGameWindows().ShowPelkoTalk(kRemarkRareItem, nullptr);
}
