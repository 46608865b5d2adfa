/*
 * Gives the binary-shader tests a real renderer and a way to get shader folders through the
 * registry. The constructor opens a 256x256 window and creates the renderer on it, leaving an
 * error text when either fails, so a test checks that first. Then come LoadLibrary, a BeginFrame
 * and EndFrame pair around the drawing, and PixelAt to read the result. The registry's state is
 * static and outlives the object, so the destructor empties it.
 */
#include "BinaryShaderTestSupport.h"

#include "engine/dx9/CsGBDX9Renderer.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/main/math/NiFrustum.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBShaderLib.h"
#include "engine/shaderlib/NSBShaderLoader.h"

#include <cstring>
#include <fstream>

namespace test {

namespace {

bool BinaryLibraryCallback(const char*, NiRenderer* renderer, int directoryCount, const char* const* directories,
                           bool recurse, NiShaderLibrary** library)
{
    *library = nullptr;
    // The requested library name is ignored; the directories alone decide what is loaded.
    return CreateBinaryShaderLibrary(renderer, directoryCount, directories, recurse, library);
}

} // namespace

BinaryShaderRenderer::BinaryShaderRenderer() : m_window(256, 256)
{
    if (!m_window.IsValid()) {
        m_error = "no window";
        return;
    }
    NiDX9Renderer::CreationParameters parameters;
    parameters.m_uiWidth = 256;
    parameters.m_uiHeight = 256;
    parameters.m_hDeviceWindow = m_window.Handle();
    parameters.m_hFocusWindow = m_window.Handle();
    parameters.m_uiPresentationInterval = NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE;
    parameters.m_uiSwapEffect = D3DSWAPEFFECT_COPY;
    parameters.m_uiFrameBufferMode = NiDX9Renderer::FBMODE_LOCKABLE;
    parameters.m_uiBackBufferCount = 1;
    // Cleared first, so that the text read after a failure belongs to this creation.
    NiDX9Renderer::ClearLastErrorString();
    m_spRenderer = CsGBDX9Renderer::Create(parameters);
    if (!m_spRenderer) {
        m_error = std::string("no renderer on Wine's device: ") + NiDX9Renderer::GetLastErrorString();
    }
}

BinaryShaderRenderer::~BinaryShaderRenderer()
{
    // Shaders and libraries go while the renderer is still held; its reference is dropped last.
    NiShaderRegistry::RemoveAllShaders();
    NiShaderRegistry::RemoveAllLibraries();
    NiShaderRegistry::SetLibraryCreateCallback(nullptr);
    NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
    m_spRenderer = nullptr;
}

bool BinaryShaderRenderer::LoadLibrary(const std::filesystem::path& folder)
{
    const std::string narrow = folder.string();
    // Compiling comes before loading, because the library is built from what the compiler leaves
    // in the folder.
    CompileShaderDirectory(narrow.c_str(), true);
    NiShaderRegistry::AddProgramDirectory(narrow.c_str());
    NiShaderRegistry::SetLibraryCreateCallback(BinaryLibraryCallback);
    const char* directories[] = {narrow.c_str()};
    return NiShaderRegistry::LoadAndRegisterShaderLibrary("NSBShaderLib", 1, directories, true);
}

bool BinaryShaderRenderer::BeginFrame()
{
    m_spRenderer->SetBackgroundColor(NiColorRGBA(0, 0, 0, 1));
    if (!m_spRenderer->BeginFrame() || !m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL)) {
        return false;
    }
    // Depth runs from 1 to 10 along x. World y = 0.5, z = 0.5 lands at pixel (192, 64) of the
    // 256x256 buffer.
    const NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10.0f, true);
    m_spRenderer->SetCameraData(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                                NiPoint3(0.0f, 1.0f, 0.0f), frustum, NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    return true;
}

bool BinaryShaderRenderer::EndFrame()
{
    // The group's result is kept rather than returned at once, so EndFrame runs even after a
    // failure.
    const bool ended = m_spRenderer->EndRenderTargetGroup();
    return m_spRenderer->EndFrame() && ended && m_spRenderer->DisplayFrame();
}

uint32_t BinaryShaderRenderer::PixelAt(uint32_t x, uint32_t y)
{
    NiPixelDataPtr pixels = m_spRenderer->TakeScreenShot(nullptr);
    if (!pixels) {
        // The mask below clears the top byte, so no real pixel can equal this value.
        return 0xFFFFFFFF;
    }
    uint32_t value = 0;
    const uint8_t* row = pixels->GetPixels() + size_t(y) * pixels->GetWidth() * pixels->GetPixelStride();
    std::memcpy(&value, row + size_t(x) * pixels->GetPixelStride(), sizeof value);
    return value & 0x00FFFFFF;
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace test
