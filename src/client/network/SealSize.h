#pragma once
// The size a seal leader's companion creature is shown with.

#include <cstdint>

namespace net {

// The size of a seal companion of a model: the last seal record of that model gives it (its scale in
// percent), 0.1 when none does or the seal table is absent.
float SealCompanionSize(uint32_t nModelID);

} // namespace net
