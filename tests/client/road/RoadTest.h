#pragma once
// What the road tests share: the demo installation with the client program in a folder of its own, the
// demo servers, the client and the road telling its lines to the test's output; on a failure the
// servers' log for the reader, and the client ended by its close box at the end.

#include "client/app/road/DemoRoad.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class RoadTest : public testing::Test
{
public:
    static constexpr int kWaitMs = 60000; // what a road test waits for the client at most, each time

protected:
    // The installation (skipped when the client or the servers were not built beside the test).
    void SetUp() override;
    // The servers' log lines after a failure; the client closed when it still runs.
    void TearDown() override;

    std::filesystem::path Install() const { return m_folder.Path(); }
    // The servers with the options, the client, and the road.
    void Start(const std::vector<std::wstring>& serverOptions = {});
    // The client ended by its window's close box, as a player ends it; its exit code.
    int CloseWindow();

    test::TempDir m_folder;
    road::DemoServersProcess m_servers;
    road::ClientProcess m_client;
    std::unique_ptr<road::DemoRoad> m_road;
};
