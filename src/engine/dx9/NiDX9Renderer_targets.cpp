// NiDX9Renderer: render-target groups (binding, validation, depth/stencil formats), reading the
// screen back, screenshots, surface copies, the default program caches and releasing programs.
#include "engine/dx9/NiDX9Renderer.h"

#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9DepthStencilBufferData.h"
#include "engine/dx9/NiDX9DeviceInfo.h"
#include "engine/dx9/NiDX9GPUProgramCache.h"
#include "engine/dx9/NiDX9OnscreenBufferData.h"
#include "engine/dx9/NiDX9PixelFormats.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/object/NiPathSplitter.h"
#include "engine/material/NiFragmentMaterial.h"
#include "engine/system/EngineFile.h"
#include "engine/system/EnginePath.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kPathSize = 260;

// Gives null for a null buffer, for one without renderer data and for data of another type, so
// callers need a single test for all three.
NiDX92DBufferData* BufferData(const Ni2DBuffer* buffer)
{
    return buffer ? dynamic_cast<NiDX92DBufferData*>(buffer->GetRendererData()) : nullptr;
}

// The fields are edges, not sizes, and Direct3D treats right and bottom as exclusive: left 10 and
// right 110 cover 100 pixels. Unlike the camera's viewport these are whole pixels counted from the
// top, so nothing is flipped.
RECT ToD3DRect(const NiRect<uint32_t>& rect)
{
    return RECT{static_cast<LONG>(rect.m_left), static_cast<LONG>(rect.m_top), static_cast<LONG>(rect.m_right),
                static_cast<LONG>(rect.m_bottom)};
}

RECT WholeBuffer(const Ni2DBuffer& buffer)
{
    return RECT{0, 0, static_cast<LONG>(buffer.GetWidth()), static_cast<LONG>(buffer.GetHeight())};
}

D3DTEXTUREFILTERTYPE ToD3DFilter(uint32_t filter)
{
    switch (filter) {
    case Ni2DBuffer::COPY_FILTER_POINT:
        return D3DTEXF_POINT;
    case Ni2DBuffer::COPY_FILTER_LINEAR:
        return D3DTEXF_LINEAR;
    // Any other value, known or not, means no filtering instead of an error.
    default:
        return D3DTEXF_NONE;
    }
}

} // namespace

// --- the default group ---

NiDepthStencilBuffer* NiDX9Renderer::GetDefaultDepthStencilBuffer() const
{
    return m_spDefaultRenderTargetGroup ? m_spDefaultRenderTargetGroup->GetDepthStencilBuffer() : nullptr;
}

Ni2DBuffer* NiDX9Renderer::GetDefaultBackBuffer()
{
    return m_spDefaultRenderTargetGroup ? m_spDefaultRenderTargetGroup->GetBuffer(0) : nullptr;
}

// Finds the data that holds the presentation parameters. It is null without a default group, or
// when the group's first buffer is not an on-screen one; Recreate, RecreateWithSize and
// ResetDevice then give up before touching anything.
NiDX9OnscreenBufferData* NiDX9Renderer::GetDefaultOnscreenData() const
{
    if (!m_spDefaultRenderTargetGroup) {
        return nullptr;
    }
    return dynamic_cast<NiDX9OnscreenBufferData*>(m_spDefaultRenderTargetGroup->GetBufferRendererData(0));
}

// --- binding ---

bool NiDX9Renderer::Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, uint32_t clearFlags)
{
    if (m_bDeviceLost) {
        return true;
    }
    // This text serves the null group, for which BindRenderTargetGroup returns false without
    // setting a message of its own.
    const char* failure = "No render-target group.";
    if (!BindRenderTargetGroup(group, failure)) {
        // Drawing goes on to the back buffer. (The default group itself failing has nowhere to go.)
        if (group != m_spDefaultRenderTargetGroup && m_spDefaultRenderTargetGroup) {
            // The recursion goes one level deep at most, since the second call is made with the
            // default group and fails the test above. The caller still gets false, even though the
            // default group may now be bound and cleared.
            Do_BeginUsingRenderTargetGroup(m_spDefaultRenderTargetGroup, clearFlags);
        }
        NiDX9Trace("NiDX9Renderer::BeginUsingRenderTargetGroup> Failed - %s", failure);
        return false;
    }
    // Must be set before the clear, because Do_ClearBuffer takes the size and the depth/stencil
    // data from the current group.
    m_pkCurrRenderTargetGroup = group;
    if (dynamic_cast<NiDX9OnscreenBufferData*>(group->GetBufferRendererData(0))) {
        m_pkCurrOnscreenRenderTargetGroup = group;
    }
    Do_ClearBuffer(nullptr, clearFlags);
    return true;
}

bool NiDX9Renderer::BindRenderTargetGroup(NiRenderTargetGroup* group, const char*& failure)
{
    // Binding a group only fills its own slots. Without this step a group of one buffer, bound
    // after a group of three, would leave slots 1 and 2 attached to the old surfaces.
    for (uint32_t index = 1; index < NiDX92DBufferData::BOUND_TARGETS; ++index) {
        NiDX92DBufferData::ClearRenderTarget(m_pkD3DDevice, index);
    }
    const uint32_t count = group ? group->GetBufferCount() : 0;
    for (uint32_t index = 0; index < count; ++index) {
        auto* data = dynamic_cast<NiDX92DBufferData*>(group->GetBufferRendererData(index));
        // A buffer without data of this type is skipped and does not count as a failure; only a
        // refused target does.
        if (data && !data->SetRenderTarget(m_pkD3DDevice, index)) {
            failure = "Setting an output target failed. Resetting to default target.";
            return false;
        }
    }
    auto* depthStencil =
        group ? dynamic_cast<NiDX9DepthStencilBufferData*>(group->GetDepthStencilBufferRendererData()) : nullptr;
    if (depthStencil) {
        if (!depthStencil->SetDepthStencilTarget(m_pkD3DDevice)) {
            failure = "Setting the depth/stencil buffer failed. Resetting to default target.";
            return false;
        }
    } else if (!NiDX92DBufferData::ClearDepthStencil(m_pkD3DDevice)) {
        failure = "Setting the depth/stencil buffer to NULL failed. Resetting to default target.";
        return false;
    }
    // A null group gets this far with no buffers to bind, so the extra targets and the
    // depth/stencil surface are already unbound when it is reported as a failure.
    return group != nullptr;
}

bool NiDX9Renderer::Do_EndRenderTargetGroup()
{
    if (m_bDeviceLost) {
        return true;
    }
    const uint32_t count = m_pkCurrRenderTargetGroup ? m_pkCurrRenderTargetGroup->GetBufferCount() : 0;
    for (uint32_t index = 0; index < count; ++index) {
        auto* data = dynamic_cast<NiDX92DBufferData*>(m_pkCurrRenderTargetGroup->GetBufferRendererData(index));
        // Only buffers that can be presented are queued for Do_DisplayFrame. The search keeps a
        // buffer from being queued twice when its group is bound several times in one frame.
        if (data && data->CanDisplayFrame() &&
            std::find(m_kBuffersToPresent.begin(), m_kBuffersToPresent.end(), data) == m_kBuffersToPresent.end()) {
            m_kBuffersToPresent.emplace_back(data);
        }
    }
    m_pkCurrRenderTargetGroup = nullptr;
    m_pkCurrOnscreenRenderTargetGroup = nullptr;
    return true;
}

// --- validation ---

bool NiDX9Renderer::ValidateRenderTargetGroup(NiRenderTargetGroup* group)
{
    // A group without buffers passes this test and both loops; its depth/stencil data alone then
    // decides.
    if (!group || group->GetBufferCount() > m_uiMaxNumRenderTargets) {
        return false;
    }
    const uint32_t count = group->GetBufferCount();
    for (uint32_t i = 0; i < count; ++i) {
        const NiDX92DBufferData* data = BufferData(group->GetBuffer(i));
        if (!data || !data->GetSurface() || !data->GetPixelFormat()) {
            return false;
        }
        // Compares buffer i with each one before it, so every pair is checked once. The data and
        // surface of buffer j need no test for null, because the outer loop has already returned
        // if either was missing.
        for (uint32_t j = 0; j < i; ++j) {
            D3DSURFACE_DESC earlier;
            if (FAILED(BufferData(group->GetBuffer(j))->GetSurface()->GetDesc(&earlier)) ||
                earlier.MultiSampleType != D3DMULTISAMPLE_NONE || earlier.Width != group->GetWidth(i) ||
                earlier.Height != group->GetHeight(i)) {
                return false;
            }
            // Some devices need all targets bound together to have the same number of bits per
            // pixel. There a 32-bit target next to a 16-bit one is refused, while a device with
            // independent bit depths accepts the pair.
            if (!m_bIndependentBitDepths &&
                GetFormatBitsPerPixel(earlier.Format) != data->GetPixelFormat()->GetBitsPerPixel()) {
                return false;
            }
        }
    }
    if (NiDepthStencilBuffer* depthStencil = group->GetDepthStencilBuffer(); depthStencil && count > 0) {
        for (uint32_t i = 0; i < count; ++i) {
            if (!IsDepthBufferCompatible(group->GetBuffer(i), depthStencil)) {
                return false;
            }
        }
    }
    const auto* depthData =
        dynamic_cast<const NiDX9DepthStencilBufferData*>(group->GetDepthStencilBufferRendererData());
    // A group without depth/stencil data is fine, but data that is present must have a surface to
    // bind.
    return !depthData || depthData->GetSurface();
}

bool NiDX9Renderer::IsDepthBufferCompatible(Ni2DBuffer* buffer, NiDepthStencilBuffer* depthStencil)
{
    if (!buffer) {
        return false;
    }
    // Having no depth/stencil buffer suits any colour buffer.
    if (!depthStencil) {
        return true;
    }
    // The depth/stencil buffer may be larger than the colour buffer but not smaller in either
    // direction: 1024 by 1024 serves a target of 800 by 600, while 1024 by 512 does not.
    if (depthStencil->GetWidth() < buffer->GetWidth() || depthStencil->GetHeight() < buffer->GetHeight()) {
        return false;
    }
    const NiDX92DBufferData* colorData = BufferData(buffer);
    const NiDX92DBufferData* depthData = BufferData(depthStencil);
    D3DSURFACE_DESC color;
    D3DSURFACE_DESC depth;
    if (!colorData || !depthData || !colorData->GetSurface() || !depthData->GetSurface() ||
        FAILED(colorData->GetSurface()->GetDesc(&color)) || FAILED(depthData->GetSurface()->GetDesc(&depth))) {
        return false;
    }
    // Direct3D needs both surfaces to be sampled alike, so the type and the quality level must
    // each match.
    if (color.MultiSampleType != depth.MultiSampleType || color.MultiSampleQuality != depth.MultiSampleQuality) {
        return false;
    }
    // Matching sizes and sampling are not enough: the adapter can still refuse a pair of formats,
    // so Direct3D is asked about this one for the current display format.
    IDirect3D9* d3d = GetDirect3D();
    return d3d && SUCCEEDED(d3d->CheckDepthStencilMatch(m_uiAdapter, m_eDevType, m_eAdapterFormat, color.Format,
                                                        depth.Format));
}

const NiPixelFormat* NiDX9Renderer::FindClosestDepthStencilFormat(const NiPixelFormat* frontBufferFormat,
                                                                  uint32_t depthBits, uint32_t stencilBits) const
{
    NiDX9OnscreenBufferData* onscreen = GetDefaultOnscreenData();
    if (!onscreen || !m_pkDeviceDesc || !frontBufferFormat) {
        return nullptr;
    }
    // The search also depends on the format of the default back buffer, so without a default
    // on-screen group there is no answer and the result is null.
    const D3DFORMAT format = m_pkDeviceDesc->FindDepthStencilFormat(onscreen->GetPresentParams().BackBufferFormat,
                                                                    NiDX9GetD3DFormat(*frontBufferFormat), depthBits,
                                                                    stencilBits);
    if (format == D3DFMT_UNKNOWN) {
        return nullptr;
    }
    NiPixelFormat* record = nullptr;
    // One record is kept for each Direct3D format. Later calls that settle on the same format get
    // the same pointer, even if they asked for other bit counts.
    if (!m_kDepthStencilFormats.Lookup(static_cast<uint32_t>(format), record)) {
        record = new NiPixelFormat(NiDX9CreatePixelFormat(format));
        m_kDepthStencilFormats.SetAt(static_cast<uint32_t>(format), record);
    }
    return record;
}

// --- reading back ---

NiPointer<NiPixelData> NiDX9Renderer::TakeScreenShot(const NiRect<uint32_t>* rect, const NiRenderTargetGroup* group)
{
    if (m_bDeviceLost) {
        return nullptr;
    }
    if (!group) {
        group = m_spDefaultRenderTargetGroup;
    }
    // Only the group's first buffer is read; further targets are ignored.
    const Ni2DBuffer* buffer = group ? group->GetBuffer(0) : nullptr;
    const NiDX92DBufferData* data = BufferData(buffer);
    if (!data || !data->GetSurface() || !data->GetPixelFormat()) {
        return nullptr;
    }
    RECT area = WholeBuffer(*buffer);
    if (rect) {
        // Tested before the conversion to signed values. A rectangle that starts outside the
        // buffer has nothing to read, while one that only ends outside is cut to fit: left 700 and
        // right 900 on a buffer 800 wide leave 100 columns.
        if (rect->m_left >= buffer->GetWidth() || rect->m_top >= buffer->GetHeight()) {
            return nullptr;
        }
        area = ToD3DRect(*rect);
        area.right = std::min<LONG>(area.right, static_cast<LONG>(buffer->GetWidth()));
        area.bottom = std::min<LONG>(area.bottom, static_cast<LONG>(buffer->GetHeight()));
        // An empty or inverted rectangle has no pixels (its size would wrap around).
        if (area.right <= area.left || area.bottom <= area.top) {
            return nullptr;
        }
    }
    const auto width = static_cast<uint32_t>(area.right - area.left);
    const auto height = static_cast<uint32_t>(area.bottom - area.top);

    D3DLOCKED_RECT locked;
    // Direct3D locks only surfaces that were created lockable, so the call can fail for a
    // perfectly good target; the result is then null.
    if (!NI_D3D_CHECK(data->GetSurface()->LockRect(&locked, &area, D3DLOCK_READONLY))) {
        return nullptr;
    }
    NiPixelDataPtr pixels = new NiPixelData(width, height, *data->GetPixelFormat(), 1, 1);
    if (pixels->HasStorage()) {
        const uint32_t rowBytes = width * pixels->GetPixelStride();
        const auto* source = static_cast<const uint8_t*>(locked.pBits);
        uint8_t* destination = pixels->GetPixels();
        for (uint32_t row = 0; row < height; ++row) {
            // The locked pointer already stands at the corner of the area, so no offset is added
            // for left or top. Rows go one by one because the surface's pitch can exceed the width
            // in bytes: with 100 pixels of 4 bytes and a pitch of 512, row 2 moves from offset
            // 1024 to 800.
            std::memcpy(destination + size_t(row) * rowBytes, source + size_t(row) * locked.Pitch, rowBytes);
        }
    }
    // Reached with or without pixel storage, so the surface never stays locked when the allocation
    // failed.
    NI_D3D_CHECK(data->GetSurface()->UnlockRect());
    return pixels->HasStorage() ? pixels : nullptr;
}

bool NiDX9Renderer::SaveScreenShot(const char* fileName, uint32_t format)
{
    D3DXIMAGE_FILEFORMAT fileFormat;
    // The format is settled first, so an unsupported one is refused before a folder is created.
    switch (format) {
    case SCREENSHOT_PNG:
        fileFormat = D3DXIFF_PNG;
        break;
    case SCREENSHOT_JPEG:
        fileFormat = D3DXIFF_JPG;
        break;
    default:
        NiDX9Trace("NiDX9Renderer::SaveScreenShot> Unsupported image format %d\n", static_cast<int>(format));
        return false;
    }
    NiPathSplitter path;
    if (!fileName || !m_pkD3DDevice || !path.Split(fileName)) {
        return false;
    }
    NiPathSplitter folderOnly;
    // Only the drive and directory are carried over, so that Join yields the folder without the
    // file name.
    std::memcpy(folderOnly.m_acDrive, path.m_acDrive, sizeof folderOnly.m_acDrive);
    std::memcpy(folderOnly.m_acDir, path.m_acDir, sizeof folderOnly.m_acDir);
    char folder[kPathSize];
    if (!folderOnly.Join(folder, sizeof folder)) {
        return false;
    }
    StandardizePath(folder);
    // An empty folder means that the name had neither drive nor directory, so there is nothing to
    // create.
    if (folder[0] != '\0' && !EngineCreateDirectoryTree(folder)) {
        NiDX9Trace("NiDX9Renderer::SaveScreenShot> Could not create directory (\"%s\")\n", folder);
        return false;
    }
    char fullPath[kPathSize];
    if (!path.Join(fullPath, sizeof fullPath)) {
        return false;
    }
    StandardizePath(fullPath);

    IDirect3DSurface9* backBuffer = nullptr;
    // Reads the first back buffer of the device's first swap chain, whichever render-target group
    // is bound at the time. The call adds a reference, which is why the surface is released below
    // whether or not saving worked.
    if (!NI_D3D_CHECK(m_pkD3DDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        return false;
    }
    const bool saved =
        NI_D3D_CHECK(D3DXSaveSurfaceToFileA(fullPath, fileFormat, backBuffer, nullptr, nullptr));
    NiDX9Release(backBuffer);
    return saved;
}

// --- copies ---

bool NiDX9Renderer::FastCopy(const Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
                             uint32_t destinationX, uint32_t destinationY)
{
    if (m_bDeviceLost) {
        return false;
    }
    const NiDX92DBufferData* from = BufferData(source);
    const NiDX92DBufferData* to = BufferData(destination);
    const char* failure = nullptr;
    // The tests run in this order because each relies on the one before: the formats and surfaces
    // can be read only once both data pointers are known to be there.
    if (!from || !to) {
        failure = "No RendererData found";
    } else if (!from->GetPixelFormat() || !to->GetPixelFormat() || *from->GetPixelFormat() != *to->GetPixelFormat()) {
        failure = "Pixel formats do not match";
    } else if (!from->GetSurface() || !to->GetSurface()) {
        failure = "NULL Surface found";
    }
    if (failure) {
        NiDX9Trace("NiDX9Renderer::FastCopy> Failed - %s", failure);
        return false;
    }
    RECT sourceArea{};
    RECT destinationArea{};
    // The destination takes the size of the source rectangle, so nothing is scaled: columns 10 to
    // 110 copied to x 5 fill 5 to 105. Without a source rectangle both areas are passed as null,
    // meaning the whole surfaces, and destinationX and destinationY have no effect.
    if (sourceRect) {
        sourceArea = ToD3DRect(*sourceRect);
        destinationArea = RECT{static_cast<LONG>(destinationX), static_cast<LONG>(destinationY),
                               static_cast<LONG>(destinationX + (sourceRect->m_right - sourceRect->m_left)),
                               static_cast<LONG>(destinationY + (sourceRect->m_bottom - sourceRect->m_top))};
    }
    const HRESULT result = m_pkD3DDevice->StretchRect(from->GetSurface(), sourceRect ? &sourceArea : nullptr,
                                                      to->GetSurface(), sourceRect ? &destinationArea : nullptr,
                                                      D3DTEXF_NONE);
    if (FAILED(result)) {
        NiDX9Trace("NiDX9Renderer::FastCopy> Failed StretchRect - %s", GetD3DErrorName(result));
        return false;
    }
    return true;
}

bool NiDX9Renderer::Copy(const Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
                         const NiRect<uint32_t>* destinationRect, uint32_t filter)
{
    if (m_bDeviceLost) {
        return false;
    }
    const NiDX92DBufferData* from = BufferData(source);
    const NiDX92DBufferData* to = BufferData(destination);
    const char* failure = nullptr;
    // Unlike FastCopy this does not compare pixel formats; whether a conversion is possible is
    // left to StretchRect, whose failure is traced below.
    if (!from || !to) {
        failure = "No RendererData found";
    } else if (!from->GetSurface() || !to->GetSurface()) {
        failure = "NULL Surface found";
    }
    if (failure) {
        NiDX9Trace("NiDX9Renderer::Copy> Failed - %s", failure);
        return false;
    }
    // A null rectangle means the whole buffer. Reading through source and destination is sound
    // here because a null buffer has no data and has already led to a return. The two areas may
    // differ in size, and the picture is then stretched with the chosen filter.
    const RECT sourceArea = sourceRect ? ToD3DRect(*sourceRect) : WholeBuffer(*source);
    const RECT destinationArea = destinationRect ? ToD3DRect(*destinationRect) : WholeBuffer(*destination);
    const HRESULT result = m_pkD3DDevice->StretchRect(from->GetSurface(), &sourceArea, to->GetSurface(),
                                                      &destinationArea, ToD3DFilter(filter));
    if (FAILED(result)) {
        NiDX9Trace("NiDX9Renderer::Copy> Failed StretchRect - %s", GetD3DErrorName(result));
        return false;
    }
    return true;
}

// --- program caches ---

bool NiDX9Renderer::GetProgramProfiles(const char*& vertexProfile, const char*& pixelProfile) const
{
    if (!m_pkD3DDevice) {
        return false;
    }
    const char* vertex = D3DXGetVertexShaderProfile(m_pkD3DDevice);
    const char* pixel = D3DXGetPixelShaderProfile(m_pkD3DDevice);
    if (!vertex || !pixel) {
        return false;
    }
    // Direct3D 9 allows shader model 3 only for both stages together. If the pixel side is lower,
    // the vertex side has to step down: vs_3_0 with ps_2_0 becomes vs_2_a with ps_2_0.
    if (std::strcmp(vertex, "vs_3_0") == 0 && std::strcmp(pixel, "ps_3_0") != 0) {
        vertex = "vs_2_a";
    }
    // The outputs are written only on success, so a caller's values survive a false result.
    vertexProfile = vertex;
    pixelProfile = pixel;
    return true;
}

const char* NiDX9Renderer::GetProgramCacheDirectory(const char* workingDirectory)
{
    return workingDirectory ? workingDirectory : NiMaterial::GetDefaultWorkingDirectory();
}

void NiDX9Renderer::SetDefaultProgramCache(NiMaterial* material, bool autoWrite, bool writeDebugFiles, bool load,
                                           bool locked, const char* workingDirectory)
{
    const char* vertexProfile = nullptr;
    const char* pixelProfile = nullptr;
    // The profiles come from the device, so without one no cache is attached. The function returns
    // nothing, and the caller is not told.
    if (!material || !GetProgramProfiles(vertexProfile, pixelProfile)) {
        return;
    }
    // Only generated materials take program caches.
    if (!NiFragmentMaterial::ms_kRTTI.IsBaseOf(material->GetType())) {
        return;
    }
    auto* fragment = static_cast<NiFragmentMaterial*>(material);
    const char* directory = GetProgramCacheDirectory(workingDirectory);
    const char* name = material->GetName().CStr();
    struct Kind {
        uint32_t m_uiKind;
        NiGPUProgram::ProgramType m_eType;
        const char* m_pcProfile;
    };
    // Ties each cache kind to its program type and profile, so that the loop treats both stages
    // alike. The version is asked for per type, because the two stages can differ in it.
    const Kind kinds[] = {
        {NiDX9GPUProgramCache::KIND_VERTEX, NiGPUProgram::PROGRAM_VERTEX, vertexProfile},
        {NiDX9GPUProgramCache::KIND_PIXEL, NiGPUProgram::PROGRAM_PIXEL, pixelProfile},
    };
    for (const Kind& kind : kinds) {
        NiGPUProgramCachePtr cache =
            new NiDX9GPUProgramCache(fragment->GetProgramVersion(kind.m_eType), directory, kind.m_uiKind,
                                     kind.m_pcProfile, name, autoWrite, writeDebugFiles, locked, load);
        fragment->AttachProgramCache(cache, kind.m_eType);
    }
}

void NiDX9Renderer::ReleaseVertexShader(IDirect3DVertexShader9*& shader)
{
    // The test is whether any vertex shader is bound, not whether it is this one, so an unrelated
    // shader is unbound too and must be set again before the next draw. Unbinding goes through the
    // render state manager, so its record does not keep naming a shader that is about to be
    // released.
    if (m_spRenderState && m_spRenderState->GetVertexShader()) {
        m_spRenderState->SetVertexShader(nullptr);
    }
    NiDX9Release(shader);
}

void NiDX9Renderer::ReleasePixelShader(IDirect3DPixelShader9*& shader)
{
    // Same order as for vertex shaders: unbind first, then release, since the device holds its own
    // reference to a bound shader and would keep it alive.
    if (m_spRenderState && m_spRenderState->GetPixelShader()) {
        m_spRenderState->SetPixelShader(nullptr);
    }
    NiDX9Release(shader);
}
