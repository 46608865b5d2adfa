// The table of tutorial condition types and the conditions that need nothing of the world: the quest
// taken and the partner change.
#include "client/windows/quest/tutorial/CTC_Conditions.h"

std::unique_ptr<IF_TRequireCondition> CreateTutorialCondition(int32_t nType)
{
    switch (nType) {
    case 1:
        return std::make_unique<CTC_QuestAccpet>();
    case 2:
        return std::make_unique<CTC_MovePosition>();
    case 3:
        return std::make_unique<CTC_CameraState>();
    case 4:
        return std::make_unique<CTC_TargetTrace>();
    case 5:
        return std::make_unique<CTC_AttackState>();
    case 6:
        return std::make_unique<CTC_PelkoScanAndRetrieve>();
    case 7:
        return std::make_unique<CTC_PelkoHatch>();
    case 8:
        return std::make_unique<CTC_PelkoEnchant>();
    case 9:
        return std::make_unique<CTC_PelkoChange>();
    default:
        return nullptr;
    }
}

void CTC_QuestAccpet::Update(float /*fFrameTime*/) { UpdateWithTest(); }

void CTC_QuestAccpet::Test() { Advance(); }

void CTC_PelkoChange::Update(float /*fFrameTime*/)
{
    if (m_bStarted == 0)
        IF_TRequireCondition::Begin();
}
