#pragma once
// The fixture of the system windows' tests against the loopback game server: the ready game connection,
// an interface folder of the test's own with the test renderer and the sprites' shared properties (so
// windows build their pictures without a device), and the player data of the test as g_pDataMng.

#include "support/TempDir.h"
#include "support/engine/TestRenderer.h"
#include "support/net/game/GameConnection.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cSprite.h"
#include "client/world/playerdata/CDataMng.h"

#include <string>
#include <utility>

namespace test {

class WindowSendTest : public ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        m_strSavedPath = GetInterfacePath();
        SetInterfacePath(m_kFolder.Narrow().c_str());
        m_spRenderer = new TestRenderer();
        cSprite::CreateSharedProperties();
        InitInterfaceResources();
        m_pSavedData = std::exchange(g_pDataMng, &m_kData);
    }
    void TearDown() override
    {
        g_pDataMng = m_pSavedData;
        cSprite::DeleteSharedProperties();
        m_spRenderer = nullptr;
        SetInterfacePath(m_strSavedPath.c_str());
        ReadyGameConnectionTest::TearDown();
    }

    TempDir m_kFolder;
    NiPointer<TestRenderer> m_spRenderer;
    std::string m_strSavedPath;
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
