// The helper panel's repair of a slot quest without progress, against the loopback game server: the
// give-up request (packet 11003 with the 16-bit quest id) reaches the server.
#include "QuestGameConnection.h"
#include "QuestWindowsTestSupport.h"

#include "client/windows/quest/cQuestHelper.h"

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr uint16_t kGiveUpPacket = 11003;

class QuestHelperRepairSend : public QuestWindowsTest {
protected:
    void SetUp() override
    {
        QuestWindowsTest::SetUp();
        m_pEvents.reset();  // the connection brings the game-event bus
        m_kNet.Start();
        // The connection made settings of its own; the quest windows keep their helper flags in ours.
        g_pResist = m_pResist.get();
    }
    void TearDown() override
    {
        m_kNet.Stop();
        QuestWindowsTest::TearDown();
    }

    QuestGameConnection m_kNet;
};

TEST_F(QuestHelperRepairSend, ASlotQuestWithoutProgressIsGivenUpAtTheServerOnce)
{
    LoadQuests({ QuestRow(0x1234, 0) });
    PutInSlot(3, 0x1234);
    m_pData->GetQuest().ClearProcessing();
    ASSERT_EQ(Progress(0x1234), nullptr);

    Helper()->ResetHelperList();
    m_kNet.ExpectNext(kGiveUpPacket, PayloadBuilder().U16(0x1234).Data());
    Helper()->ResetHelperList();
    m_kNet.ExpectNothingBeforeMarker();  // the slot was cleared: nothing is given up twice
}

} // namespace
} // namespace test
