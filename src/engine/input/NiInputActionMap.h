#pragma once
// An action map: the actions an application wants reported, owned by the map. Installing it on the
// input system (NiInputSystem::SetActionMap) maps each action onto the open device that serves it.

#include "engine/input/NiInputAction.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiInputActionMap : public NiRefObject {
public:
    // Takes the action over; returns its index. A null action leaves an empty entry.
    uint32_t AddAction(NiInputAction* action);
    uint32_t GetActionCount() const { return static_cast<uint32_t>(m_kActions.size()); }
    // Null beyond the array and for empty entries.
    NiInputAction* GetAction(uint32_t index) const;

private:
    std::vector<std::unique_ptr<NiInputAction>> m_kActions;
};

using NiInputActionMapPtr = NiPointer<NiInputActionMap>;
