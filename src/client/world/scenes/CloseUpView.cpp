#include "client/world/scenes/CloseUpView.h"

#include "client/shell/ShellGlobals.h"

#include <cmath>

namespace {

constexpr float kShiftAngle = 0.27f;  // tan of it: how far the target moves back per unit of distance
constexpr float kShiftSize = 0.55f;
constexpr float kDesignAspect = 0.625f; // 1024 x 768 drawn as 4:3 against a 1.6 design width

} // namespace

float CloseUpView::Shift(float fDistance, float fSize)
{
    const float fAspect = g_nScreenHeight > 0 ? static_cast<float>(g_nScreenWidth) / static_cast<float>(g_nScreenHeight)
                                              : 1.0f;
    return (std::tan(kShiftAngle) * fDistance + kShiftSize * fSize) * (fAspect * kDesignAspect);
}
