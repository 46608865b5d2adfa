#include "client/network/port/IGameCharacter.h"

namespace net {

int32_t IGameCharacter::GetKind() { return KIND_NONE; }
void IGameCharacter::SetHP(int32_t) {}
void IGameCharacter::SetTitle(uint16_t) {}
void IGameCharacter::LockControl() {}
void IGameCharacter::UnlockControl() {}
void IGameCharacter::SetPos(float, float) {}
void IGameCharacter::ResetPath() {}
void IGameCharacter::ClearPortalWait() {}
void IGameCharacter::SetAnimation(uint32_t, float) {}
void IGameCharacter::AddTableEffect(const char*) {}
void IGameCharacter::SetParts(uint32_t, int32_t, int32_t) {}
void IGameCharacter::RemoveBuff(uint32_t) {}

} // namespace net
