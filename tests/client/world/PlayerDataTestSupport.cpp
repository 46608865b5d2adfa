/*
 * Fills a value-initialised partner record, clearing its type before the model ID goes in.
 */
#include "PlayerDataTestSupport.h"

namespace world_test {

sCHAR_INFO PartnerRecord(uint32_t nModel, uint32_t nBaseEvoUnit, int16_t nLevel)
{
    sCHAR_INFO kRecord{};
    kRecord.kType.Clear();
    kRecord.kType.SetTypeID(nModel);
    kRecord.nBaseEvoUnit = nBaseEvoUnit;
    kRecord.nLevel = nLevel;
    return kRecord;
}

} // namespace world_test
