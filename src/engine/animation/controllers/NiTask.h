#pragma once
// A unit of work for a task manager. This engine has no task manager: tasks are run by whoever
// takes them (the morph update tasks by their controller). A task whose status is COMPLETED or
// ABORTED counts as finished.

#include "engine/main/object/NiObject.h"

#include <cstdint>

class NiTask : public NiObject {
    NI_DECLARE_RTTI

public:
    enum Status : uint32_t {
        IDLE = 0,
        PENDING = 1,
        RUNNING = 2,
        COMPLETED = 3,
        ABORTED = 4,
    };

    uint32_t GetStatus() const { return m_uiStatus; }
    void SetStatus(uint32_t status) { m_uiStatus = status; }

    // --- the virtual operations added after NiObject's, in this order ---
    virtual void Run() = 0;
    virtual bool IsReady() const;  // true
    // Whether the task is done: its status is COMPLETED or ABORTED. Subclasses may tidy up here.
    virtual bool Finish();

protected:
    NiTask() = default;

private:
    uint32_t m_uiStatus = IDLE;
};
