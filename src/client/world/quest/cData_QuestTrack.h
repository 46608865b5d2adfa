#pragma once
// The player data manager's quest tracking record: ids, two short texts and four maps of tracked
// entries. Nothing in the client fills it yet; its set-up, release and frame steps keep their place in
// the manager's order.

#include <cstdint>
#include <map>
#include <vector>

struct cData_QuestTrack
{
    static constexpr int32_t kTextChars = 11;

    void Init() {}
    void Release() {}
    void Update() {}

    std::vector<uint32_t> kIDs;
    wchar_t szFirst[kTextChars] = {};
    wchar_t szSecond[kTextChars] = {};
    std::map<uint32_t, int32_t> kTracked[4];
};
