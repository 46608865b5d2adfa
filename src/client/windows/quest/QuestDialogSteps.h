#pragma once
// The steps the quest dialogues share with the talk window: taking a quest at its NPC or at the device.

class CsC_AvObject;
#include "client/table/CsQuestMng.h"

namespace QuestDialogSteps {

// Takes the quest: at the NPC for a quest given by an NPC, at the device for one given by the device (the
// same request, 11002); then every running quest's conditions are counted again. False when nothing was
// taken (another start kind, a refusal by the player data).
bool Accept(const CsQuestMng::sINFO& kQuest, CsC_AvObject* pNpc);

} // namespace QuestDialogSteps
