#pragma once
// Test fixture: the engine started with a tracking allocator (guard bytes on) around a standard
// allocator, as the client installs it, and every engine message recorded instead of shown.

#include "engine/system/EngineServices.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

// Records engine messages while alive; restores the previous hook afterwards.
class EngineMessageRecorder {
public:
    EngineMessageRecorder();
    ~EngineMessageRecorder();
    EngineMessageRecorder(const EngineMessageRecorder&) = delete;
    EngineMessageRecorder& operator=(const EngineMessageRecorder&) = delete;

    const std::vector<std::string>& Messages() const;
    void Clear();

private:
    EngineMessageHookFn m_pfnPrevious;
};

class TrackedEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    NiTrackingAllocator* Tracker() const { return m_pkTracker; }
    uint64_t LiveBlocks() const { return m_pkTracker->GetStatistics().liveBlocks; }

    EngineMessageRecorder m_kMessages;
    NiTrackingAllocator* m_pkTracker = nullptr;
    NiAllocatorHolder* m_pkHolder = nullptr;
    uint64_t m_uiBaselineBlocks = 0;
};

} // namespace test
