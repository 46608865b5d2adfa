/*
 * Runs the engine for the tests and collects its messages. A recorder installs its hook when
 * built, and messages then go to one static list shared by all recorders, emptied at both ends of
 * a recorder's life. The fixture starts the engine on a tracking allocator and stops it before
 * deleting holder and tracker.
 */
#include "EngineTestSupport.h"

namespace test {
namespace {

std::vector<std::string>& Recorded()
{
    static std::vector<std::string> s_messages;
    return s_messages;
}

int RecordMessage(const char* text, const char* caption, void*)
{
    Recorded().push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
    return 0;
}

} // namespace

EngineMessageRecorder::EngineMessageRecorder() : m_pfnPrevious(SetEngineMessageHook(RecordMessage))
{
    Recorded().clear();
}

EngineMessageRecorder::~EngineMessageRecorder()
{
    SetEngineMessageHook(m_pfnPrevious);
    Recorded().clear();
}

const std::vector<std::string>& EngineMessageRecorder::Messages() const
{
    return Recorded();
}

void EngineMessageRecorder::Clear()
{
    Recorded().clear();
}

void TrackedEngineTest::SetUp()
{
    m_pkTracker = new NiTrackingAllocator(new NiStandardAllocator, 64, 64, false, true);
    m_pkHolder = new NiAllocatorHolder(m_pkTracker, false);
    EngineStartup(m_pkHolder);
    // Taken after start-up, so the engine's own blocks are not counted as leaks.
    m_uiBaselineBlocks = LiveBlocks();
}

void TrackedEngineTest::TearDown()
{
    EngineShutdown();
    delete m_pkHolder;
    delete m_pkTracker;
}

} // namespace test
