/*
 * Keeps the library's one shared state: positions noted by RecordAsked while recording is on are
 * read back through the test hooks, and Report passes errors to the caller's handler.
 */
#include "platform/pathfinding/PathRegistry.h"

namespace pathfinding {

namespace {

class TestHooks final : public iPathTestHooks
{
public:
    void SetRecording(bool on) override
    {
        // Switching either way drops the earlier records, so read them before turning recording
        // off.
        GetRegistry().recording = on;
        GetRegistry().asked.clear();
    }
    int32_t GetAskedCount() const override { return static_cast<int32_t>(GetRegistry().asked.size()); }
    bool GetAsked(int32_t index, sPathPosition& out) const override
    {
        const std::vector<sPathPosition>& asked = GetRegistry().asked;
        if (index < 0 || static_cast<size_t>(index) >= asked.size())
            return false;
        out = asked[static_cast<size_t>(index)];
        return true;
    }
    int32_t GetLiveAgentCount() const override { return static_cast<int32_t>(GetRegistry().agents.size()); }
};

} // namespace

Registry& GetRegistry()
{
    // Built on the first call, so it is ready even during other statics' initialization.
    static Registry registry;
    return registry;
}

void RecordAsked(const sPathPosition& position)
{
    if (GetRegistry().recording)
        GetRegistry().asked.push_back(position);
}

void Report(const char* errorType, const std::string& description)
{
    if (iErrorHandler* handler = GetRegistry().handler)
        handler->Handle(errorType, description.c_str(), nullptr);
}

} // namespace pathfinding

iPathTestHooks* GetPathFinderTestHooks()
{
    static pathfinding::TestHooks hooks;
    return &hooks;
}
