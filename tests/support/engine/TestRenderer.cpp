/*
 * Answers the renderer interface from plain memory. Many overrides pass their name to Answer,
 * which logs it and looks it up among the operations a test wants to fail; they then record their
 * arguments or attach dummy renderer data. Source textures and cube maps get that data under the
 * texture lock, and the purge operations delete it again. Binding and ending a render target group
 * share one current-group pointer, and the camera given to Do_SetCameraData is the one
 * GetCameraData returns.
 */
#include "support/engine/TestRenderer.h"

#include "engine/main/image/NiImageLoader.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/image/NiRenderedTexture.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/image/NiSourceCubeMap.h"
#include "engine/main/image/NiSourceTexture.h"

#include <algorithm>

namespace test {

NI_IMPLEMENT_RTTI(TestRenderer, NiRenderer);

namespace {

// The material is initialised before it is handed out, so IsInitialized is already true when the
// renderer receives it.
NiMaterial* CreateTestStandardMaterial()
{
    auto* material = new TestStandardMaterial();
    material->Initialize();
    return material;
}

// Every renderer made by the test program holds a TestStandardMaterial from its construction.
[[maybe_unused]] const bool s_bMaterialFactoryInstalled = [] {
    // This runs during static initialisation, and the bool exists to give the lambda something to
    // initialise. A renderer built by another file's static initialiser could come before it, so
    // renderers belong in code that runs later.
    NiRenderer::SetInitialDefaultMaterialFactory(&CreateTestStandardMaterial);
    return true;
}();

} // namespace

TestStandardMaterial::TestStandardMaterial() : NiMaterial(NiSharedString("NiStandardMaterial")) {}

bool TestStandardMaterial::Initialize()
{
    m_bInitialized = true;
    return true;
}

bool TestStandardMaterial::IsShaderCurrent(NiShader*, NiGeometry*, NiSkinInstance*, NiPropertyState*,
                                           NiDynamicEffectState*, uint32_t)
{
    // Agrees with the null from GetCurrentShader: no shader is ever held, so none can be current.
    return false;
}

NiShaderPtr TestStandardMaterial::GetCurrentShader(NiGeometry*, NiSkinInstance*, NiPropertyState*,
                                                   NiDynamicEffectState*, uint32_t)
{
    return nullptr;
}

bool TestStandardMaterial::ListVertexInputs(NiGeometry*, uint32_t, NiVertexInputEntry*)
{
    return false;
}

// hasImage is stored apart from the size, so a test need not infer a missing image from 0 x 0.
TestTextureData::TestTextureData(NiTexture* texture, uint32_t width, uint32_t height, bool hasImage)
    : RendererData(texture), m_bHasImage(hasImage)
{
    m_uiWidth = width;
    m_uiHeight = height;
}

TestRenderer::TestRenderer()
{
    // Both default buffers get the window size, because IsDepthBufferCompatible refuses a depth
    // buffer smaller than its colour buffer.
    Ni2DBufferPtr backBuffer = Ni2DBuffer::Create(
        WINDOW_WIDTH, WINDOW_HEIGHT, new Ni2DBuffer::RendererData(&NiPixelFormat::BGRA32, Ni2DBuffer::MULTISAMPLE_NONE));
    NiDepthStencilBufferPtr depthStencil = NiDepthStencilBuffer::Create(
        WINDOW_WIDTH, WINDOW_HEIGHT, this, &NiPixelFormat::S8D24, Ni2DBuffer::MULTISAMPLE_NONE);
    m_spDefaultGroup = NiRenderTargetGroup::CreateWithBuffer(backBuffer, this, depthStencil);
    // The creation calls above receive this renderer and may log operations on it. Clearing the
    // log lets a test count from zero.
    m_kCalls.clear();
}

TestRenderer::~TestRenderer() = default;

// The name is logged before the lookup, so a call made to fail still counts. After
// FailOperation("Copy"), Copy returns false and CallCount("Copy") is 1. Overrides that drop the
// result, such as EndBatch, are logged but cannot be made to fail.
bool TestRenderer::Answer(const char* name)
{
    m_kCalls.emplace_back(name);
    return m_kFailing.count(name) == 0;
}

bool TestRenderer::WasCalled(const std::string& name) const
{
    return CallCount(name) > 0;
}

size_t TestRenderer::CallCount(const std::string& name) const
{
    return static_cast<size_t>(std::count(m_kCalls.begin(), m_kCalls.end(), name));
}

// Buffer 0 sets the standard: the others must have its size and, unless m_bIndependentBitDepths is
// set, its bits per pixel. Each buffer must also suit the group's one depth buffer. With the
// default limit of 4, a group of five buffers is refused before any of them is looked at.
bool TestRenderer::ValidateRenderTargetGroup(NiRenderTargetGroup* group)
{
    if (!group || group->GetBufferCount() > m_uiMaxBuffers) {
        return false;
    }
    // Dereferenced only inside the loop, after the first pass has refused a missing buffer 0 or a
    // missing format.
    const NiPixelFormat* firstFormat = group->GetPixelFormat(0);
    for (uint32_t i = 0; i < group->GetBufferCount(); ++i) {
        Ni2DBuffer* buffer = group->GetBuffer(i);
        if (!buffer || !buffer->GetPixelFormat()) {
            return false;
        }
        if (buffer->GetWidth() != group->GetWidth(0) || buffer->GetHeight() != group->GetHeight(0)) {
            return false;
        }
        // Bit counts are compared, not formats, so two 32-bit formats with different channel
        // orders may share a group.
        if (!m_bIndependentBitDepths && buffer->GetPixelFormat()->GetBitsPerPixel() != firstFormat->GetBitsPerPixel()) {
            return false;
        }
        if (!IsDepthBufferCompatible(buffer, group->GetDepthStencilBuffer())) {
            return false;
        }
    }
    return true;
}

// The order of the tests matters: having no depth buffer is accepted even when m_bDeviceDepthMatch
// is false, and a depth buffer that is too small is refused even when it is true. A 1024 x 768
// depth buffer serves a 512 x 512 colour buffer but not a 1024 x 1024 one, since 768 is less than
// 1024.
bool TestRenderer::IsDepthBufferCompatible(Ni2DBuffer* buffer, NiDepthStencilBuffer* depthStencil)
{
    if (!buffer) {
        return false;
    }
    if (!depthStencil) {
        return true;
    }
    if (depthStencil->GetWidth() < buffer->GetWidth() || depthStencil->GetHeight() < buffer->GetHeight()) {
        return false;
    }
    return m_bDeviceDepthMatch;
}

NiDepthStencilBuffer* TestRenderer::GetDefaultDepthStencilBuffer() const
{
    return m_spDefaultGroup ? m_spDefaultGroup->GetDepthStencilBuffer() : nullptr;
}

Ni2DBuffer* TestRenderer::GetDefaultBackBuffer()
{
    return m_spDefaultGroup ? m_spDefaultGroup->GetBuffer(0) : nullptr;
}

const NiPixelFormat* TestRenderer::FindClosestPixelFormat(const NiTexture::FormatPrefs&) const
{
    // The preferences are ignored and nothing is logged, so the answer is the same for every
    // request.
    return &NiPixelFormat::RGBA32;
}

const NiPixelFormat* TestRenderer::FindClosestDepthStencilFormat(const NiPixelFormat*, uint32_t depthBits,
                                                                 uint32_t stencilBits) const
{
    // The method is const, so the log is reached through a cast. The entry carries the arguments:
    // asking for 24 and 8 logs "FindClosestDepthStencilFormat(24,8)". WasCalled needs that whole
    // text, while FailOperation takes the bare name.
    auto* self = const_cast<TestRenderer*>(this);
    self->m_kCalls.push_back("FindClosestDepthStencilFormat(" + std::to_string(depthBits) + "," +
                             std::to_string(stencilBits) + ")");
    return m_kFailing.count("FindClosestDepthStencilFormat") ? nullptr : &NiPixelFormat::S8D24;
}

void TestRenderer::UseRendererDefaultMaterial()
{
    // Puts back the initial material after a test has set another with SetDefaultMaterial.
    SetDefaultMaterial(GetInitialDefaultMaterial());
}

bool TestRenderer::SetMipmapSkipLevel(uint16_t levels)
{
    m_usSkipLevels = levels;
    return true;
}

bool TestRenderer::PrecacheGeometry(NiGeometry*, bool, bool)
{
    return Answer("PrecacheGeometry");
}

NiShaderDeclaration* TestRenderer::CreateShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount)
{
    if (!Answer("CreateShaderDeclaration")) {
        return nullptr;
    }
    return new NiShaderDeclaration(entriesPerStream, streamCount);
}

NiDynamicTexture* TestRenderer::CreateDynamicTexture(uint32_t, uint32_t)
{
    // The result is null whether or not the test made this operation fail.
    Answer("CreateDynamicTexture");
    return nullptr;
}

void TestRenderer::PurgeGeometryData(NiGeometryData* data)
{
    Answer("PurgeGeometryData");
    // Only the address is kept, with no reference to the object. A test may compare it but must
    // not follow it once the object is gone.
    m_kPurged.push_back(data);
}

void TestRenderer::PurgeMaterial(NiMaterialProperty* material)
{
    Answer("PurgeMaterial");
    m_kPurged.push_back(material);
}

void TestRenderer::PurgeEffect(NiDynamicEffect* effect)
{
    Answer("PurgeEffect");
    m_kPurged.push_back(effect);
}

void TestRenderer::PurgeScreenTextureRendererData(NiScreenTexture* texture)
{
    Answer("PurgeScreenTextureRendererData");
    m_kPurged.push_back(texture);
}

void TestRenderer::PurgeSkinPartitionRendererData(NiSkinPartition* partition)
{
    Answer("PurgeSkinPartitionRendererData");
    m_kPurged.push_back(partition);
}

void TestRenderer::PurgeSkinInstance(NiSkinInstance* instance)
{
    Answer("PurgeSkinInstance");
    m_kPurged.push_back(instance);
}

// Returns true even for a null texture or after FailOperation, because the result of Answer is
// dropped here. A null is recorded in m_kPurged too.
bool TestRenderer::PurgeTextureRendererData(NiTexture* texture)
{
    Answer("PurgeTextureRendererData");
    m_kPurged.push_back(texture);
    if (texture) {
        NiTexture::RendererData* data = texture->GetRendererData();
        // The texture lets go of its data before the delete, so it never points at freed memory. A
        // texture without data passes through unharmed, as deleting null does nothing.
        texture->SetRendererData(nullptr);
        delete data;
    }
    return true;
}

bool TestRenderer::PurgeAllTextures()
{
    Answer("PurgeAllTextures");
    // The list lock is held for the whole walk, so that code taking the same lock cannot change
    // the links meanwhile. The textures visited are not added to m_kPurged; just the call is
    // logged.
    NiCriticalSectionLock lock(NiTexture::GetListLock());
    for (NiTexture* texture = NiTexture::GetListHead(); texture; texture = texture->GetListNext()) {
        NiTexture::RendererData* data = texture->GetRendererData();
        texture->SetRendererData(nullptr);
        delete data;
    }
    return true;
}

NiPointer<NiPixelData> TestRenderer::TakeScreenShot(const NiRect<uint32_t>*, const NiRenderTargetGroup*)
{
    Answer("TakeScreenShot");
    return nullptr;
}

bool TestRenderer::FastCopy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<uint32_t>*, uint32_t, uint32_t)
{
    return Answer("FastCopy");
}

bool TestRenderer::Copy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<uint32_t>*, const NiRect<uint32_t>*, uint32_t)
{
    return Answer("Copy");
}

bool TestRenderer::SetLeftRightSwap(bool swap)
{
    m_bLeftRightSwap = swap;
    return true;
}

void TestRenderer::SetMaxFogValue(float value)
{
    // Zero and negative values become a tiny positive one: -2 is stored as 0.00001, while 0.5
    // stays as it is.
    m_fMaxFog = value <= 0.0f ? 0.00001f : value;
}

// Existing data is left alone, so a repeated call neither replaces nor leaks it. Without an image
// the texture still gets data, of size 0 x 0 and with HasImage false.
void TestRenderer::SetTextureData(NiTexture* texture, NiPixelData* image)
{
    if (!texture->GetRendererData()) {
        const uint32_t width = image ? image->GetWidth(0) : 0;
        const uint32_t height = image ? image->GetHeight(0) : 0;
        texture->SetRendererData(new TestTextureData(texture, width, height, image != nullptr));
    }
}

bool TestRenderer::CreateSourceTextureRendererData(NiSourceTexture* texture)
{
    NiCriticalSectionLock lock(m_kTextureLock);
    // Read while the lock is held, so the depth includes this function's own entry. A caller that
    // already held the lock shows up as a higher number.
    m_uiTextureLockCount = m_kTextureLock.GetLockCount();
    // Answer stands first in the condition so that a call with a null texture is logged as well.
    if (!Answer("CreateSourceTextureRendererData") || !texture) {
        return false;
    }
    if (texture->GetRendererData()) {
        return true;
    }
    // As a real renderer: persistent data, else pixel data, else the file read for the upload only.
    if (NiPersistentSrcTextureRendererData* persistent = texture->GetPersistentSourceRendererData()) {
        texture->SetRendererData(new TestTextureData(texture, persistent->GetWidth(0), persistent->GetHeight(0), true));
        return true;
    }
    NiPixelDataPtr image = texture->GetSourcePixelData();
    if (!image && !texture->GetPlatformFilename().IsNull() && NiImageLoader::GetInstance()) {
        image = NiImageLoader::GetInstance()->ReadImageFile(texture->GetPlatformFilename(), nullptr);
    }
    // Reached with or without an image: if no source yields one, the texture gets 0 x 0 data and
    // the call still succeeds. A false result therefore means a null texture or a failure the test
    // asked for, not an unreadable file.
    SetTextureData(texture, image);
    return true;
}

bool TestRenderer::CreateRenderedTextureRendererData(NiRenderedTexture* texture, uint32_t)
{
    if (!Answer("CreateRenderedTextureRendererData") || !texture) {
        return false;
    }
    // The texture must already have its buffer, whose size it takes over. Both get their data on
    // the first call, and later calls change nothing.
    if (!texture->GetRendererData()) {
        Ni2DBuffer* buffer = texture->GetBuffer();
        buffer->SetRendererData(new Ni2DBuffer::RendererData(&NiPixelFormat::BGRA32, Ni2DBuffer::MULTISAMPLE_NONE));
        texture->SetRendererData(new TestTextureData(texture, buffer->GetWidth(), buffer->GetHeight(), true));
    }
    return true;
}

bool TestRenderer::CreateSourceCubeMapRendererData(NiSourceCubeMap* cubeMap)
{
    NiCriticalSectionLock lock(m_kTextureLock);
    m_uiTextureLockCount = m_kTextureLock.GetLockCount();
    if (!Answer("CreateSourceCubeMapRendererData") || !cubeMap) {
        return false;
    }
    // There is no fallback to a file here, unlike for source textures: a cube map without pixel
    // data in memory gets 0 x 0 data.
    SetTextureData(cubeMap, cubeMap->GetSourcePixelData());
    return true;
}

bool TestRenderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap*)
{
    return Answer("CreateRenderedCubeMapRendererData");
}

bool TestRenderer::CreateDynamicTextureRendererData(NiDynamicTexture*)
{
    return Answer("CreateDynamicTextureRendererData");
}

bool TestRenderer::CreateDepthStencilRendererData(NiDepthStencilBuffer* buffer, const NiPixelFormat* format,
                                                  uint16_t multisample)
{
    if (!Answer("CreateDepthStencilRendererData") || !buffer) {
        return false;
    }
    buffer->SetRendererData(new Ni2DBuffer::RendererData(format, multisample));
    return true;
}

void* TestRenderer::LockDynamicTexture(NiDynamicTexture*, int32_t& pitch)
{
    Answer("LockDynamicTexture");
    // The pitch is set so that the caller does not read an uninitialised value beside the null
    // pointer.
    pitch = 0;
    return nullptr;
}

bool TestRenderer::UnLockDynamicTexture(NiDynamicTexture*)
{
    Answer("UnLockDynamicTexture");
    return false;
}

NiShader* TestRenderer::CreateFragmentShader(NiFragmentShaderInstanceDescriptor*)
{
    Answer("CreateFragmentShader");
    return nullptr;
}

void TestRenderer::SetDefaultProgramCache(NiMaterial*, bool autoWrite, bool writeDebugFiles, bool load, bool locked,
                                          const char* workingDirectory)
{
    Answer("SetDefaultProgramCache");
    // Tests read these flags by index, so the order 0 to 3 must stay that of the arguments:
    // autoWrite, writeDebugFiles, load, locked.
    m_bProgramCacheFlags[0] = autoWrite;
    m_bProgramCacheFlags[1] = writeDebugFiles;
    m_bProgramCacheFlags[2] = load;
    m_bProgramCacheFlags[3] = locked;
    // Only the pointer is stored, so the caller's string must live for as long as a test reads it.
    m_pcProgramCacheDirectory = workingDirectory;
}

NiShader* TestRenderer::CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor*)
{
    Answer("CreateShadowWriteShader");
    return nullptr;
}

void TestRenderer::GetCameraData(NiPoint3& location, NiPoint3& direction, NiPoint3& up, NiPoint3& right,
                                 NiFrustum& frustum, NiRect<float>& viewport)
{
    // A screen-space camera set in between does not show here, since Do_SetScreenSpaceCameraData
    // stores nothing but its name in the log.
    location = m_kCamera.location;
    direction = m_kCamera.direction;
    up = m_kCamera.up;
    right = m_kCamera.right;
    frustum = m_kCamera.frustum;
    viewport = m_kCamera.viewport;
}

void TestRenderer::EndBatch()
{
    Answer("EndBatch");
}

void TestRenderer::Do_LockRenderer()
{
    Answer("Do_LockRenderer");
    // Sampled inside the hook, so a test can tell whether the renderer lock was held, and by which
    // thread, when the hook ran. The unlock hook overwrites the same field.
    m_uiLockOwnerDuringHook = GetRendererLock().GetOwningThreadId();
}

void TestRenderer::Do_UnlockRenderer()
{
    Answer("Do_UnlockRenderer");
    m_uiLockOwnerDuringHook = GetRendererLock().GetOwningThreadId();
}

bool TestRenderer::Do_BeginFrame()
{
    return Answer("Do_BeginFrame");
}

bool TestRenderer::Do_EndFrame()
{
    return Answer("Do_EndFrame");
}

bool TestRenderer::Do_DisplayFrame()
{
    return Answer("Do_DisplayFrame");
}

void TestRenderer::Do_ClearBuffer(const NiRect<float>*, uint32_t flags)
{
    Answer("Do_ClearBuffer");
    // Shared with Do_BeginUsingRenderTargetGroup, so the later of a clear and a bind wins.
    m_uiLastClearFlags = flags;
}

void TestRenderer::Do_SetCameraData(const NiPoint3& location, const NiPoint3& direction, const NiPoint3& up,
                                    const NiPoint3& right, const NiFrustum& frustum, const NiRect<float>& viewport)
{
    Answer("Do_SetCameraData");
    m_kCamera = {location, direction, up, right, frustum, viewport};
}

void TestRenderer::Do_SetScreenSpaceCameraData(const NiRect<float>*)
{
    Answer("Do_SetScreenSpaceCameraData");
}

bool TestRenderer::Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, uint32_t clearFlags)
{
    // A refused bind leaves the current group and the last clear flags as they were.
    if (!Answer("Do_BeginUsingRenderTargetGroup")) {
        return false;
    }
    // Held by plain pointer, so the caller must keep the group alive while it is bound.
    m_pkCurrentGroup = group;
    m_uiLastClearFlags = clearFlags;
    return true;
}

bool TestRenderer::Do_EndRenderTargetGroup()
{
    // A refused end keeps the group current, so the pointer is cleared on success alone.
    if (!Answer("Do_EndRenderTargetGroup")) {
        return false;
    }
    m_pkCurrentGroup = nullptr;
    return true;
}

// One call with a count of 3 is logged once, but adds the geometry three times to m_kDrawn and
// three transforms to m_kRedrawn, and returns 3. `worlds` must hold at least `count` transforms;
// with 0 it is not read.
uint32_t TestRenderer::RedrawGeometryAt(NiGeometry* geometry, const NiTransform* worlds, uint32_t count)
{
    Answer("RedrawGeometryAt");
    for (uint32_t i = 0; i < count; ++i) {
        m_kDrawn.push_back(geometry);
        m_kRedrawn.push_back(worlds[i]);
    }
    return count;
}

void TestRenderer::Do_RenderShape(NiTriShape* shape)
{
    Answer("Do_RenderShape");
    // The draw hooks share this list, so it shows the order of drawing across the different kinds
    // of geometry.
    m_kDrawn.push_back(shape);
}

void TestRenderer::Do_RenderTristrips(NiTriStrips* strips)
{
    Answer("Do_RenderTristrips");
    m_kDrawn.push_back(strips);
}

void TestRenderer::Do_RenderPoints(NiParticles* points)
{
    Answer("Do_RenderPoints");
    m_kDrawn.push_back(points);
}

void TestRenderer::Do_RenderLines(NiLines* lines)
{
    Answer("Do_RenderLines");
    m_kDrawn.push_back(lines);
}

void TestRenderer::Do_RenderScreenTexture(NiScreenTexture* screenTexture)
{
    Answer("Do_RenderScreenTexture");
    // Screen textures join the geometry in the same list, which its const void* elements allow.
    m_kDrawn.push_back(screenTexture);
}

} // namespace test
