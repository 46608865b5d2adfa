#include "ServerSyncTestSupport.h"

#include "client/shell/ShellGlobals.h"

namespace sync_test {

void ServerSyncTest::SetUp()
{
    test::ReadyGameConnectionTest::SetUp();
    m_pSaved = g_pDataMng;
    g_pDataMng = &m_kData;
    m_nSavedPlayMode = g_nPlayMode;
    g_nPlayMode = 1;
    m_kInven.SetOpenSlotCount(21);
    m_kTamer.SetPos(0.0f, 0.0f, 0.0f);
    m_kPartner.SetPos(300.0f, 400.0f, 0.0f);
    m_kSeam.pTamer = &m_kTamer;
    m_kSeam.pPartner = &m_kPartner;
    m_kSeam.kObjects[kTamerClass * 0x1000 + 3] = &m_kTamer;
    m_kSeam.kObjects[kPartnerClass * 0x1000 + 5] = &m_kPartner;
}

void ServerSyncTest::TearDown()
{
    g_nPlayMode = m_nSavedPlayMode;
    g_pDataMng = m_pSaved;
    test::ReadyGameConnectionTest::TearDown();
}

void ServerSyncTest::ExpectSilent()
{
    EXPECT_TRUE(printed->kPrinted.empty());
    ExpectNothingBeforeMarker();
}

} // namespace sync_test
