#pragma once
// One primary click at a screen point as a window's frames see it: a frame with the cursor resting there,
// one with the button going down and one with it coming up. fnFrame runs the window's mouse pass and
// answers its result; the result of the last frame is returned.

#include "client/ui/UITypes.h"

#include <functional>

class CCursor;

namespace test {

int ClickFrames(CCursor& kCursor, CsPoint kPoint, const std::function<int()>& fnFrame);

} // namespace test
