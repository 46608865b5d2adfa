#pragma once
// Whether the player may use a capsule machine. The machine's row opens it for tamer levels strictly
// between its two level bounds, and only while its enable byte is set. The talk window's capsule row,
// the capsule machine window and the machine's confirmation box ask the same way.

#include "client/table/CsGotchaMng.h"

#include <cstdint>

namespace GotchaMachineAccess {

constexpr int kClosed = 30563;       // the machine is switched off
constexpr int kLevelRefused = 30564; // the tamer's level lies outside the machine's bounds

// 0 when allowed, else the message code of the refusal.
int Check(const CsGotchaMng::sMACHINE& kMachine, int32_t nTamerLevel);
// The NPC's first machine row; the scan ends at the table's machine count, so an NPC without rows
// answers null.
const CsGotchaMng::sMACHINE* FirstMachine(int32_t nNpcID);

} // namespace GotchaMachineAccess
