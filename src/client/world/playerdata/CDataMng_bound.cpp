// The bound mark the server sets on an item by its position.
#include "client/world/playerdata/CDataMng.h"

namespace {

constexpr int32_t kChipContainer = 4;
constexpr int32_t kDevicePosition = 5000;

} // namespace

void CDataMng::SetBound(int32_t nPos, uint8_t nValue)
{
    cItemData* pSlot = nullptr;
    if (nPos == kDevicePosition)
        pSlot = &m_kEquip.GetDevice();
    else if (nPos / 1000 == kChipContainer)
        pSlot = m_kVokar.GetChip(nPos % 1000);
    if (pSlot != nullptr)
        pSlot->m_nBound = nValue;
}
