#pragma once
// What one tutorial step shows, as the indicator file states it: the guide picture, the window control
// the animated pointer stands beside, and the NPCs and monsters to highlight. Copied whole when it is
// handed on.

#include <cstdint>
#include <string>
#include <vector>

// One highlight of a step: every NPC (kind 0) or monster (kind 1) of the table id gets the outline
// (show 1) or loses it (show 0).
struct sTraceEffect
{
    static constexpr uint8_t kNpc = 0;
    static constexpr uint8_t kMonster = 1;

    uint8_t nKind = kNpc;
    int32_t nTargetID = 0;
    uint8_t bShow = 0;
};

struct sTraceData
{
    // The window and control names a step without a "TraceUI" element keeps (the pointer window turns
    // them into empty names).
    static constexpr char kEmptyName[] = "empty";
    // Target kinds of the pointer.
    enum eTARGET : int32_t { TARGET_NONE = 0, TARGET_CONTROL = 1, TARGET_ITEM = 2, TARGET_QUEST = 3, TARGET_WINDOW = 4 };

    virtual ~sTraceData() = default;

    std::string strTooltipImage;       // the guide picture; empty: no guide window
    std::string strWindowName = kEmptyName;
    int32_t nTargetKind = TARGET_NONE; // eTARGET
    std::string strControlName = kEmptyName;
    int32_t nTargetValue = 0;
    int32_t nTargetValueSub = 0;
    std::vector<sTraceEffect> kEffects; // in document order
};
