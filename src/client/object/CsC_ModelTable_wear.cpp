// The wearer-type tests of the model table: which tamer models (80001 to 80012) may wear an item
// restricted to a wearer type. No table access.
#include "client/object/CsC_ModelTable.h"

namespace {

constexpr uint32_t kFirstTamer = 80001;
constexpr int32_t kFirstOwnType = 6; // types 6 to 17 name one tamer each
constexpr int32_t kLastOwnType = 17;

bool InRange(uint32_t nID, uint32_t nFirst, uint32_t nLast)
{
    return nID >= nFirst && nID <= nLast;
}

} // namespace

bool CsC_ModelTable::CanWear(uint32_t nTamerModelID, int32_t nWearerType)
{
    switch (nWearerType) {
    case 1:
        return true;
    case 2:
        return InRange(nTamerModelID, 80001, 80004);
    case 3:
        return InRange(nTamerModelID, 80005, 80010);
    case 4:
        return nTamerModelID == 80001 || nTamerModelID == 80002 || nTamerModelID == 80004 ||
               nTamerModelID == 80005 || nTamerModelID == 80007 || nTamerModelID == 80008;
    case 5:
        return nTamerModelID == 80003 || nTamerModelID == 80006 || nTamerModelID == 80009 || nTamerModelID == 80010;
    default:
        return GetWearerModelID(nWearerType) != 0 && GetWearerModelID(nWearerType) == nTamerModelID;
    }
}

bool CsC_ModelTable::CanWearEx(uint32_t nTamerModelID, int32_t nWearerType)
{
    if (nWearerType == 2)
        return InRange(nTamerModelID, 80001, 80010);
    return CanWear(nTamerModelID, nWearerType);
}

uint32_t CsC_ModelTable::GetWearerModelID(int32_t nWearerType)
{
    if (nWearerType < kFirstOwnType || nWearerType > kLastOwnType)
        return 0;
    return kFirstTamer + static_cast<uint32_t>(nWearerType - kFirstOwnType);
}
