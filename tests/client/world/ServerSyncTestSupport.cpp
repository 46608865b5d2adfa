/*
 * The fixture runs inside its base connection fixture: SetUp lets the base go first, then saves
 * g_pDataMng and g_nPlayMode before overwriting them, and TearDown puts both back before the base
 * tears down. The seam's answers are keyed by the addresses of the fixture's own two characters.
 */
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
    // Exactly 500 from the tamer at the origin: the root of 300² + 400².
    m_kPartner.SetPos(300.0f, 400.0f, 0.0f);
    m_kSeam.pTamer = &m_kTamer;
    m_kSeam.pPartner = &m_kPartner;
    m_kSeam.Place(kTamerClass, m_kTamer);
    m_kSeam.Place(kPartnerClass, m_kPartner);
    m_kSeam.kBuffList[&m_kTamer] = &m_kTamer.kBuffs;
    m_kSeam.kBuffList[&m_kPartner] = &m_kPartner.kBuffs;
    m_kSeam.kEvolutionSlotFlags[&m_kPartner] = m_anSlotFlags;
    m_kSeam.kPartnerValues[&m_kPartner] = sPARTNER_VALUES{};
    m_kSeam.pStartPartnerRecord = &m_kStartRecord;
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
