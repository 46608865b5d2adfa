/*
 * Prepares, runs and ends the demo setup around a road test. SetUp only fills the temporary
 * folder; a test or derived fixture calls Start itself, which brings up the servers, then the
 * client, then the road that drives both. TearDown closes a client that still runs.
 */
#include "client/road/RoadTest.h"

#include "client/app/ClientProgram.h"

#include "shared/GameHandOver.h"

#include "support/install/ClientInstall.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

void RoadTest::SetUp()
{
    if (!fs::exists(test::ClientBuildFolder() / "Orvanta.exe") || !fs::exists(road::DemoServersProgram()))
        GTEST_SKIP() << "Orvanta.exe or DemoServers.exe was not built beside this test";
    test::ClientInstallOptions options;
    options.demoWorld = true;
    options.rememberedUserId.clear();
    ASSERT_TRUE(test::WriteClientInstall(Install(), options));
    ASSERT_TRUE(test::CopyClientProgram(test::ClientBuildFolder(), Install()));
}

void RoadTest::TearDown()
{
    // A failed road tells what the servers saw, for the reader of the output.
    if (HasFailure())
        for (const std::string& line : m_servers.LogLines())
            std::printf("servers: %s\n", line.c_str());
    if (m_client.Running())
        CloseWindow();
}

void RoadTest::Start(const std::vector<std::wstring>& serverOptions)
{
    // Copies the word char by char into wide characters, which keeps the text only while it is
    // plain ASCII.
    const std::wstring word(kGameHandOverWord, kGameHandOverWord + std::strlen(kGameHandOverWord));
    std::string error;
    ASSERT_TRUE(m_servers.Start(road::DemoServersProgram(), Install(), serverOptions, error)) << error;
    ASSERT_TRUE(m_client.Start(Install(), word));
    m_road = std::make_unique<road::DemoRoad>(m_client, m_servers, Install(),
                                              [](const std::string& line) { std::printf("%s\n", line.c_str()); });
}

int RoadTest::CloseWindow()
{
    // The road is null when Start stopped early; then no close message is posted and only the wait
    // is left.
    if (m_road != nullptr && m_road->Window() != nullptr)
        PostMessageW(m_road->Window(), WM_CLOSE, 0, 0);
    return m_client.WaitForExit(kWaitMs);
}
