#include "client/ui/WindowUtilities.h"

CsPoint ScalePoint(CsPoint kPoint, float fFactor)
{
    // The conversion to int truncates toward zero, as the design coordinates want.
    return {static_cast<int>(static_cast<float>(kPoint.x) / fFactor),
            static_cast<int>(static_cast<float>(kPoint.y) / fFactor)};
}
