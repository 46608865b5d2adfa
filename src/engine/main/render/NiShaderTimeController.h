#pragma once
// The base of the controllers that hand the current time to shaders. It adds only its type and a
// key-time range from the lowest to the highest finite float, so that it is active at every time.
//
// Shaders read the time from a float extra data of the geometry named UPDATE_TIME_NAME; every
// writer and reader of that value uses this one name.

#include "engine/main/scene/NiTimeController.h"

class NiShaderTimeController : public NiTimeController {
    NI_DECLARE_RTTI

public:
    static constexpr char UPDATE_TIME_NAME[] = "KVR_UpdateTime";

    ~NiShaderTimeController() override;

protected:
    NiShaderTimeController();
};

using NiShaderTimeControllerPtr = NiPointer<NiShaderTimeController>;
