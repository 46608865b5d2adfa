#pragma once
// Helpers of the binary-shader tests: a Direct3D 9 renderer on Wine's device in a hidden window, the
// binary library installed as the registry's library callback, shader folders written as text and
// compiled by our own shader-description compiler, and a frame whose camera looks along +x at a 2x2
// orthographic window (screen x = world y, screen y = world z).

#include "support/TestWindow.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/image/NiPixelData.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace test {

class BinaryShaderRenderer {
public:
    BinaryShaderRenderer();
    ~BinaryShaderRenderer();  // the registry's shaders, libraries, callback and program folders go too
    BinaryShaderRenderer(const BinaryShaderRenderer&) = delete;
    BinaryShaderRenderer& operator=(const BinaryShaderRenderer&) = delete;

    bool IsValid() const { return m_spRenderer != nullptr; }
    const std::string& Error() const { return m_error; }
    NiDX9Renderer* Renderer() const { return m_spRenderer; }

    // Compiles the folder's ".nsf" files (with sub-folders) and loads the binary library from it
    // through the registry; the folder is also the program folder. The registry's answer.
    bool LoadLibrary(const std::filesystem::path& folder);

    // Begins a frame cleared to black with the test camera.
    bool BeginFrame();
    bool EndFrame();
    // The pixel (x, y) of the back buffer as 0xRRGGBB.
    uint32_t PixelAt(uint32_t x, uint32_t y);

private:
    TestWindow m_window;
    NiDX9RendererPtr m_spRenderer;
    std::string m_error;
};

// Writes a text file below the folder (creating its sub-folders).
void WriteText(const std::filesystem::path& path, const std::string& text);

} // namespace test
