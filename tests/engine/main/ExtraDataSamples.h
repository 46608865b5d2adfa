#pragma once
// One object of every extra-data kind, named and filled with non-default values.

#include "engine/main/object/NiObject.h"

#include <vector>

namespace test {

std::vector<NiObjectPtr> MakeAllExtraData();

} // namespace test
