/*
 * Answers screenshot requests with null, in the file that includes NiPixelData's header.
 */
#include "support/d3d10/TestD3D10Renderer.h"

#include "engine/main/image/NiPixelData.h"

namespace test {

NiPointer<NiPixelData> TestD3D10Renderer::TakeScreenShot(const NiRect<uint32_t>*, const NiRenderTargetGroup*)
{
    return nullptr;
}

} // namespace test
