// What the tutorial sends to the loopback game server: the progress of a condition the client tested
// (11001 {16-bit quest id, 8-bit condition index, 8-bit count}), once, and the cleared tutorial flag of
// a skip (1076 with the 32-bit word), once.
#include "QuestGameConnection.h"
#include "TutorialTestSupport.h"

#include "client/windows/quest/tutorial/CTutorialContents.h"

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr uint16_t kProgressPacket = 11001;
constexpr uint16_t kTutorialPacket = 1076;

class TutorialServer : public TutorialModelTest
{
protected:
    void SetUp() override
    {
        m_kNet.Start(); // its event bus serves the model
        TutorialModelTest::SetUp();
    }
    void TearDown() override
    {
        TutorialModelTest::TearDown();
        m_kNet.Stop();
    }

    QuestGameConnection m_kNet;
};

TEST_F(TutorialServer, AFinishedConditionIsSentOnce)
{
    LoadQuests({ TutorialQuest(0x0123, { ClientCondition(9), ClientCondition(1, 1) }) });
    PutInProgress(0, 0x0123);
    SetTutorialWord(1);
    EnterGame();
    Model().Update(0.1f);
    m_kNet.ExpectNext(kProgressPacket, PayloadBuilder().U16(0x0123).U8(1).U8(1).Data());
    Model().Update(0.1f);
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(TutorialServer, ASkipClearsTheFlagAtTheServerOnce)
{
    LoadQuests({ TutorialQuest(10) });
    SetTutorialWord(0x81);
    EnterGame();
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_SKIP, nullptr);
    m_kNet.ExpectNext(kTutorialPacket, PayloadBuilder().U32(0x80).Data());
    g_pGameEventMng->FireEvent(CTutorialContents::EVENT_SKIP, nullptr);
    m_kNet.ExpectNothingBeforeMarker();
}

} // namespace
} // namespace test
