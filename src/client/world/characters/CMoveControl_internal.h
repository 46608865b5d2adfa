#pragma once
// What the click-to-move control's files share: the player's own characters, the settings and the
// action and behaviour values the control hands to them.

#include <cstdint>

class CsC_AvObject;

namespace move_control {

// The tamer's pending actions and the partner's behaviour states the control sets.
constexpr int32_t kActionNone = 0;
constexpr int32_t kActionKeyMove = 5;
constexpr int32_t kActionFollowPartner = 6;
constexpr int32_t kBehaviourStand = 0;
constexpr int32_t kBehaviourFollow = 1;
constexpr int32_t kBehaviourAttack = 2;
constexpr int32_t kBehaviourHold = 6;
constexpr int32_t kBehaviourDirect = 7;

CsC_AvObject* OwnTamer();
CsC_AvObject* OwnPartner();
// The settings' move target is the partner (play modes 1 and 3).
bool IsPartnerTarget();
bool OwnTamerRides();
// Play modes 1 and 3.
bool IsNormalPlay();

} // namespace move_control
