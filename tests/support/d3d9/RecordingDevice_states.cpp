// The recording device's fixed-function and pipeline states: render, texture-stage and sampler
// states, transforms, viewport, material, lights, clip planes, scissor, palettes, bound textures and
// vertex-processing mode. Standalone, each Get returns what the matching Set stored.
#include "support/d3d9/RecordingDevice.h"

#include "support/d3d9/D3D9DoubleMacros.h"

#include <cstring>

namespace test {

namespace {

// Gives the value of a transform that has no stored entry. It is also the starting point for
// MultiplyTransform, so multiplying an unset transform by M stores M itself.
D3DMATRIX Identity()
{
    D3DMATRIX matrix{};
    matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
    return matrix;
}

// Computes a * b in row-major order: each cell is a row of a times a column of b. The order
// matters because matrix products do not commute. Under Direct3D's row-vector convention, v * (a *
// b) applies a first and b second.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    // The product goes into a matrix of its own, because writing into an operand would change
    // cells that later sums still read.
    D3DMATRIX result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row][k] * b.m[k][column];
            }
            result.m[row][column] = sum;
        }
    }
    return result;
}

} // namespace

// Shows the order these setters share: record the call, let a scripted result apply, forward to
// the wrapped device if there is one, and otherwise store into m_state. With a wrapped device
// m_state stays untouched, so the getters must forward as well to see the value.
HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    RECORD_CALL(state, value);
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetRenderState(state, value);
    }
    // Neither the state number nor the value is checked, and setting a state again replaces its
    // earlier value.
    m_state.renderStates[state] = value;
    return D3D_OK;
}

HRESULT RecordingDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    RECORD_CALL(state, D3D9Arg(value));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetRenderState(state, value);
    }
    // The null check comes after the forwarding, so a wrapped device gives its own answer to a
    // null pointer and this one covers standalone use only.
    if (!value) {
        return D3DERR_INVALIDCALL;
    }
    // Looking up with find rather than operator[] keeps a read from adding an entry. A state
    // without an entry reads as 0, not as Direct3D's documented default for it.
    auto found = m_state.renderStates.find(state);
    *value = found == m_state.renderStates.end() ? 0 : found->second;
    return D3D_OK;
}

HRESULT RecordingDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    RECORD_CALL(stage, type, D3D9Arg(value));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetTextureStageState(stage, type, value);
    }
    if (!value) {
        return D3DERR_INVALIDCALL;
    }
    // The key is the pair of stage and type, so D3DTSS_COLOROP of stage 0 and of stage 1 are
    // separate entries. A missing pair reads as 0 and still succeeds.
    auto found = m_state.stageStates.find({stage, type});
    *value = found == m_state.stageStates.end() ? 0 : found->second;
    return D3D_OK;
}

HRESULT RecordingDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    RECORD_CALL(stage, type, value);
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetTextureStageState(stage, type, value);
    }
    // The stage is not checked against the device's capabilities; whatever pair is given becomes a
    // key.
    m_state.stageStates[{stage, type}] = value;
    return D3D_OK;
}

HRESULT RecordingDevice::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
    RECORD_CALL(sampler, type, D3D9Arg(value));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetSamplerState(sampler, type, value);
    }
    if (!value) {
        return D3DERR_INVALIDCALL;
    }
    // A pair that has no entry gives 0 with D3D_OK, so a caller cannot tell it from a state that
    // was set to 0.
    auto found = m_state.samplerStates.find({sampler, type});
    *value = found == m_state.samplerStates.end() ? 0 : found->second;
    return D3D_OK;
}

HRESULT RecordingDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    RECORD_CALL(sampler, type, value);
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetSamplerState(sampler, type, value);
    }
    // Sampler numbers need not be contiguous: D3DVERTEXTEXTURESAMPLER0, which is 257, gets its own
    // entry beside sampler 0.
    m_state.samplerStates[{sampler, type}] = value;
    return D3D_OK;
}

HRESULT RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    // The 64 bytes behind the pointer are recorded along with the arguments. This happens before
    // the null check, so a call that is then rejected has already been through the recording step.
    RECORD_CALL_DATA(matrix, sizeof(D3DMATRIX), state, D3D9Arg(matrix));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetTransform(state, matrix);
    }
    if (!matrix) {
        return D3DERR_INVALIDCALL;
    }
    // The whole matrix is copied, so the caller may change or free its own afterwards.
    m_state.transforms[state] = *matrix;
    return D3D_OK;
}

HRESULT RecordingDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
    RECORD_CALL(state, D3D9Arg(matrix));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetTransform(state, matrix);
    }
    if (!matrix) {
        return D3DERR_INVALIDCALL;
    }
    // An unset transform reads as identity rather than as zeros, which would collapse every point.
    auto found = m_state.transforms.find(state);
    *matrix = found == m_state.transforms.end() ? Identity() : found->second;
    return D3D_OK;
}

// Combines the given matrix with the stored one and stores the product, so repeated calls
// accumulate until SetTransform replaces the result.
HRESULT RecordingDevice::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    RECORD_CALL_DATA(matrix, sizeof(D3DMATRIX), state, D3D9Arg(matrix));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->MultiplyTransform(state, matrix);
    }
    if (!matrix) {
        return D3DERR_INVALIDCALL;
    }
    auto found = m_state.transforms.find(state);
    // The current value is taken as a copy before the map is written, since operator[] below may
    // insert a new entry for this state.
    const D3DMATRIX current = found == m_state.transforms.end() ? Identity() : found->second;
    // The given matrix stands on the left, so it acts before the stored one. With a stored
    // translation of 10 along x and a given scale of 2, x = 1 becomes 2 and then 12; the opposite
    // order would give 22.
    m_state.transforms[state] = Multiply(*matrix, current);
    return D3D_OK;
}

HRESULT RecordingDevice::SetViewport(const D3DVIEWPORT9* viewport)
{
    RECORD_CALL_DATA(viewport, sizeof(D3DVIEWPORT9), D3D9Arg(viewport));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetViewport(viewport);
    }
    if (!viewport) {
        return D3DERR_INVALIDCALL;
    }
    // Stored as given, without clamping to the size of a render target.
    m_state.viewport = *viewport;
    return D3D_OK;
}

HRESULT RecordingDevice::GetViewport(D3DVIEWPORT9* viewport)
{
    RECORD_CALL(D3D9Arg(viewport));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetViewport(viewport);
    }
    if (!viewport) {
        return D3DERR_INVALIDCALL;
    }
    *viewport = m_state.viewport;
    return D3D_OK;
}

HRESULT RecordingDevice::SetMaterial(const D3DMATERIAL9* material)
{
    RECORD_CALL_DATA(material, sizeof(D3DMATERIAL9), D3D9Arg(material));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetMaterial(material);
    }
    if (!material) {
        return D3DERR_INVALIDCALL;
    }
    // There is one material for the whole device, so each call replaces the previous one entirely.
    m_state.material = *material;
    return D3D_OK;
}

HRESULT RecordingDevice::GetMaterial(D3DMATERIAL9* material)
{
    RECORD_CALL(D3D9Arg(material));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetMaterial(material);
    }
    if (!material) {
        return D3DERR_INVALIDCALL;
    }
    *material = m_state.material;
    return D3D_OK;
}

HRESULT RecordingDevice::SetLight(DWORD index, const D3DLIGHT9* light)
{
    RECORD_CALL_DATA(light, sizeof(D3DLIGHT9), index, D3D9Arg(light));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetLight(index, light);
    }
    if (!light) {
        return D3DERR_INVALIDCALL;
    }
    // Setting a light does not switch it on; the enable flags live in a map of their own.
    m_state.lights[index] = *light;
    return D3D_OK;
}

HRESULT RecordingDevice::GetLight(DWORD index, D3DLIGHT9* light)
{
    RECORD_CALL(index, D3D9Arg(light));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetLight(index, light);
    }
    auto found = m_state.lights.find(index);
    // Unlike render states and transforms, a light that was never set has no default here: the
    // call fails and leaves *light unwritten.
    if (!light || found == m_state.lights.end()) {
        return D3DERR_INVALIDCALL;
    }
    *light = found->second;
    return D3D_OK;
}

HRESULT RecordingDevice::LightEnable(DWORD index, WINBOOL enable)
{
    RECORD_CALL(index, enable);
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->LightEnable(index, enable);
    }
    // Any nonzero value is stored as TRUE, so enabling with 5 reads back as 1. The entry is made
    // even when no light was set at this index, and GetLight still fails for such an index.
    m_state.lightEnables[index] = enable ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT RecordingDevice::GetLightEnable(DWORD index, WINBOOL* enable)
{
    RECORD_CALL(index, D3D9Arg(enable));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetLightEnable(index, enable);
    }
    auto found = m_state.lightEnables.find(index);
    // An index that was never passed to LightEnable fails, whereas one that was disabled succeeds
    // and gives FALSE.
    if (!enable || found == m_state.lightEnables.end()) {
        return D3DERR_INVALIDCALL;
    }
    *enable = found->second;
    return D3D_OK;
}

HRESULT RecordingDevice::SetClipPlane(DWORD index, const float* plane)
{
    RECORD_CALL_DATA(plane, 4 * sizeof(float), index, D3D9Arg(plane));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetClipPlane(index, plane);
    }
    if (!plane) {
        return D3DERR_INVALIDCALL;
    }
    // Exactly four floats, the plane's coefficients, are read from the caller and copied.
    // GetClipPlane relies on that length when it indexes the stored values.
    m_state.clipPlanes[index].assign(plane, plane + 4);
    return D3D_OK;
}

HRESULT RecordingDevice::GetClipPlane(DWORD index, float* plane)
{
    RECORD_CALL(index, D3D9Arg(plane));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetClipPlane(index, plane);
    }
    if (!plane) {
        return D3DERR_INVALIDCALL;
    }
    auto found = m_state.clipPlanes.find(index);
    // All four floats are written in either case, so a plane that was never set reads as zeros and
    // not as whatever the caller's buffer held.
    for (int i = 0; i < 4; ++i) {
        plane[i] = found == m_state.clipPlanes.end() ? 0.0f : found->second[i];
    }
    return D3D_OK;
}

HRESULT RecordingDevice::SetClipStatus(const D3DCLIPSTATUS9* status)
{
    RECORD_CALL_DATA(status, sizeof(D3DCLIPSTATUS9), D3D9Arg(status));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetClipStatus(status);
    }
    if (!status) {
        return D3DERR_INVALIDCALL;
    }
    // The status is only kept for GetClipStatus; nothing here computes it from drawing.
    m_state.clipStatus = *status;
    return D3D_OK;
}

HRESULT RecordingDevice::GetClipStatus(D3DCLIPSTATUS9* status)
{
    RECORD_CALL(D3D9Arg(status));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetClipStatus(status);
    }
    if (!status) {
        return D3DERR_INVALIDCALL;
    }
    *status = m_state.clipStatus;
    return D3D_OK;
}

HRESULT RecordingDevice::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture)
{
    RECORD_CALL(stage, D3D9Arg(texture));
    SCRIPTED_RESULT_NULLING(texture);
    if (m_inner) {
        return m_inner->GetTexture(stage, texture);
    }
    if (!texture) {
        return D3DERR_INVALIDCALL;
    }
    auto found = m_state.textures.find(stage);
    *texture = found == m_state.textures.end() ? nullptr : found->second;
    // As COM requires, the returned pointer carries a reference that the caller must release. An
    // empty stage gives null with D3D_OK and has nothing to count.
    if (*texture) {
        (*texture)->AddRef();
    }
    return D3D_OK;
}

HRESULT RecordingDevice::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    RECORD_CALL(stage, D3D9Arg(texture));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetTexture(stage, texture);
    }
    // Null is accepted because it is how a stage is unbound; GetTexture then gives null for it.
    m_state.textures[stage] = texture;
    return D3D_OK;
}

HRESULT RecordingDevice::SetPaletteEntries(UINT palette, const PALETTEENTRY* entries)
{
    // A palette has 256 entries of 4 bytes, so entries must point to 1024 readable bytes when it
    // is not null.
    RECORD_CALL_DATA(entries, 256 * sizeof(PALETTEENTRY), palette, D3D9Arg(entries));
    SCRIPTED_RESULT();
    // Standalone, the colours are not kept in m_state; a test finds them in the recorded call.
    return m_inner ? m_inner->SetPaletteEntries(palette, entries) : D3D_OK;
}

HRESULT RecordingDevice::GetPaletteEntries(UINT palette, PALETTEENTRY* entries)
{
    RECORD_CALL(palette, D3D9Arg(entries));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetPaletteEntries(palette, entries);
    }
    // Standalone, the result is 256 zeroed entries for whichever palette is asked for, and a null
    // pointer is accepted with D3D_OK.
    if (entries) {
        std::memset(entries, 0, 256 * sizeof(PALETTEENTRY));
    }
    return D3D_OK;
}

HRESULT RecordingDevice::SetCurrentTexturePalette(UINT palette)
{
    RECORD_CALL(palette);
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetCurrentTexturePalette(palette);
    }
    // Only the number is stored; it need not belong to a palette that was set before.
    m_state.texturePalette = palette;
    return D3D_OK;
}

HRESULT RecordingDevice::GetCurrentTexturePalette(UINT* palette)
{
    RECORD_CALL(D3D9Arg(palette));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetCurrentTexturePalette(palette);
    }
    if (!palette) {
        return D3DERR_INVALIDCALL;
    }
    *palette = m_state.texturePalette;
    return D3D_OK;
}

HRESULT RecordingDevice::SetScissorRect(const RECT* rect)
{
    RECORD_CALL_DATA(rect, sizeof(RECT), D3D9Arg(rect));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetScissorRect(rect);
    }
    if (!rect) {
        return D3DERR_INVALIDCALL;
    }
    // The rectangle is not compared with the viewport or the render target.
    m_state.scissor = *rect;
    return D3D_OK;
}

HRESULT RecordingDevice::GetScissorRect(RECT* rect)
{
    RECORD_CALL(D3D9Arg(rect));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetScissorRect(rect);
    }
    if (!rect) {
        return D3DERR_INVALIDCALL;
    }
    *rect = m_state.scissor;
    return D3D_OK;
}

HRESULT RecordingDevice::SetSoftwareVertexProcessing(WINBOOL software)
{
    RECORD_CALL(software);
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetSoftwareVertexProcessing(software);
    }
    // Reduced to TRUE or FALSE, so the getter can be compared with TRUE directly.
    m_state.softwareVertexProcessing = software ? TRUE : FALSE;
    return D3D_OK;
}

WINBOOL RecordingDevice::GetSoftwareVertexProcessing()
{
    // This getter returns the value itself and not an HRESULT, so it has no scripted-result step.
    RECORD_CALL();
    return m_inner ? m_inner->GetSoftwareVertexProcessing() : m_state.softwareVertexProcessing;
}

HRESULT RecordingDevice::SetNPatchMode(float segments)
{
    RECORD_CALL(D3D9Arg(segments));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetNPatchMode(segments);
    }
    // Kept unrounded and unclamped, so GetNPatchMode gives back the same float.
    m_state.nPatchSegments = segments;
    return D3D_OK;
}

float RecordingDevice::GetNPatchMode()
{
    // The return value is the segment count, which leaves no room for an error code; as above, the
    // call is just recorded and answered.
    RECORD_CALL();
    return m_inner ? m_inner->GetNPatchMode() : m_state.nPatchSegments;
}

} // namespace test
