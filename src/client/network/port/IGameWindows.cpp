/*
 * Supplies do-nothing bodies for the window operations and holds the access point to the window
 * object in use. Operations without a result ignore their arguments, while queries answer 0,
 * false, null or an empty string and leave output references unchanged. An implementation is
 * handed in through SetGameWindows and reached through GetGameWindows. Both work on one file-local
 * InstalledSeam, so the installation has to come before the calls meant for it.
 */
#include "client/network/port/IGameWindows.h"

#include "base/InstalledSeam.h"

namespace net {

uint32_t IGameWindows::GetEncyclopediaEntryID() { return 0; }
void IGameWindows::NotifyCapsuleEvolution(bool) {}
void IGameWindows::SetTacticsAniMode(int32_t) {}
void IGameWindows::StartTacticsAni(uint32_t) {}

void IGameWindows::UnbindHatchWindow() {}
// The context comes by pointer, so a caller can pass null; it is not read here.
bool IGameWindows::ShowPelkoTalk(int32_t, const sPELKO_TALK_CONTEXT*) { return false; }
uint32_t IGameWindows::GetTalkNpcID() { return 0; }
void IGameWindows::ResetGotchaWindow() {}
void IGameWindows::OpenGotchaWindow(uint32_t, uint32_t, uint32_t) {}
void IGameWindows::ApplyGotchaResult(const sGOTCHA_RESULT&) {}
void IGameWindows::OpenInventoryWindows() {}
void IGameWindows::AddItemShowEntry(uint32_t) {}
// Nothing is taken from the packet, so its read position stays where it was and the caller must
// not count on the element data having been consumed.
void IGameWindows::ReadElementResult(int32_t, cPacket&) {}
void IGameWindows::SetAccessoryValues(const sACCESSORY_VALUES&, bool) {}
void IGameWindows::NotifyWindow(int32_t, int32_t, int32_t) {}
void IGameWindows::NotifyTamerWindow() {}
void IGameWindows::RefreshTamerNameAndGuild() {}
void IGameWindows::PlayInterfaceSound(int32_t) {}
// Stays false even right after OpenSprite, because no open state is kept.
bool IGameWindows::IsShowSprite(int32_t) { return false; }
void IGameWindows::OpenSprite(int32_t, int32_t, int32_t) {}
void IGameWindows::CloseSprite(int32_t) {}
void IGameWindows::RestartQuizTimer() {}
void IGameWindows::PlayInterfaceSoundFile(const char*) {}
// Both arrays are taken by reference with their length in the type, so only arrays of exactly five
// values compile.
void IGameWindows::SetCardVoteData(uint32_t, const uint32_t (&)[5], const uint32_t (&)[5]) {}
void IGameWindows::CloseSeparate(int32_t) {}
void IGameWindows::OpenVantorMatch() {}
void IGameWindows::SetVantorMatchTimes(const char*, uint32_t) {}
void IGameWindows::SetVantorMatchTotal(int32_t, uint32_t) {}
void IGameWindows::SetVantorMatchOwn(uint32_t, uint16_t, int32_t) {}
void IGameWindows::SetVantorMatchLists(const sVANTOR_ROW (&)[kVantorRows], const sVANTOR_ROW (&)[kVantorRows]) {}
// A value given to SetVantorMatchContribution does not come back: after setting 50 this still
// answers 0.
uint32_t IGameWindows::GetVantorMatchContribution() { return 0; }
void IGameWindows::SetVantorMatchContribution(uint32_t) {}
// Neither reference is written, so the two values count only after a true answer.
bool IGameWindows::GetVantorMatchHandIn(int32_t&, uint32_t&) { return false; }
void IGameWindows::ResetVantorMatchCount() {}
void IGameWindows::RefreshVantorMatch() {}
void IGameWindows::AddGlobalMessage(int32_t, const char*, const char*, const char*, const char*) {}
void IGameWindows::DeleteNameDialog() {}
void IGameWindows::RefreshOnServerNotice() {}
void IGameWindows::SetHatchStep(int32_t) {}
uint32_t IGameWindows::GetEnchantItem() { return 0; }
void IGameWindows::EndEnchantWait() {}
void IGameWindows::NotifyEnchantStats() {}
void IGameWindows::RefreshEnchant() {}
void IGameWindows::PlayEnchant(int32_t, uint32_t) {}
void IGameWindows::AddGuildMark(uint32_t, uint32_t, uint32_t) {}
void IGameWindows::AddMark(uint32_t, uint32_t) {}
void IGameWindows::RemoveMark(uint32_t) {}
void IGameWindows::ClearRaidRank() {}
void IGameWindows::AddRaidRankRow(const sRAID_RANK_ROW&) {}
void IGameWindows::SetLabelMark(uint8_t) {}
void IGameWindows::ClearPopUpTarget() {}
void IGameWindows::ClosePersonStore() {}
// Returned by value, so the text belongs to the caller and does not depend on the window staying
// open.
std::wstring IGameWindows::GetNameWindowText() { return {}; }
bool IGameWindows::IsOpenNpcWindow(int32_t) { return false; }
bool IGameWindows::HasParty() { return false; }
void IGameWindows::RefreshCaption() {}
void IGameWindows::RefreshMainButton() {}
void IGameWindows::SetTitleEditable(bool) {}
void IGameWindows::OnSellingStopped() {}
void IGameWindows::OnOwnShopListed() {}
void IGameWindows::OnListAnswer(uint32_t) {}
void IGameWindows::OnCollectAnswer(uint32_t) {}
void IGameWindows::OnWithdrawAnswer() {}
void IGameWindows::ReleaseQuestArrow(int32_t) {}
void IGameWindows::ClearBossList() {}
void IGameWindows::AddBoss(const sBOSS_ENTRY&) {}

namespace {
// The unnamed namespace gives the seam internal linkage, so other source files can reach it only
// through the two functions below.
InstalledSeam<IGameWindows> s_kInstalled;
}

// Hands out a reference, so callers use the result directly without a null test.
IGameWindows& GetGameWindows()
{
    return s_kInstalled.Get();
}

IGameWindows* SetGameWindows(IGameWindows* pWindows)
{
    return s_kInstalled.Set(pWindows);
}

// Null means no target, so the caller has to test the pointer before using the character.
IGameCharacter* IGameWindows::GetTargetWindowObject() { return nullptr; }
void IGameWindows::StartWarning(float) {}
void IGameWindows::RebuildQuestWindows() {}
void IGameWindows::ShowDamageNumber(int32_t, float, float, float, float, int32_t, int32_t) {}

} // namespace net
