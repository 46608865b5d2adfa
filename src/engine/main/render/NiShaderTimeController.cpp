/*
 * Gives the controller the widest finite key-time range, with lowest() because min() is the
 * smallest positive float.
 */
#include "engine/main/render/NiShaderTimeController.h"

#include <limits>

NI_IMPLEMENT_RTTI(NiShaderTimeController, NiTimeController);

NiShaderTimeController::NiShaderTimeController()
{
    SetKeyTimes(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
}

NiShaderTimeController::~NiShaderTimeController() = default;
