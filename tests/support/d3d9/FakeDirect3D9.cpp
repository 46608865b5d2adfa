/*
 * Answers IDirect3D9 calls in one of two modes, chosen by m_inner: null means answers come from
 * m_adapters, non-null means they come from the wrapped object. A method that returns an HRESULT
 * logs the call, lets the script cut it short, tries its callback in m_answers if it has one, and
 * only then turns to the wrapped object or the adapter list. The two counts and the monitor query
 * log but never ask the script. CreateDevice brings the pieces together: both modes end in a
 * RecordingDevice that gets the caps editor and is remembered as the last device.
 */
#include "support/d3d9/FakeDirect3D9.h"

#include "support/d3d9/D3D9DoubleMacros.h"
#include "support/d3d9/RecordingDevice.h"

#include <cstring>

namespace test {

// The desktop mode comes from the member initializer in the header, so the single mode added here
// has to be kept equal to it by hand.
FakeAdapter FakeAdapter::Default()
{
    FakeAdapter adapter;
    // These are fixed char arrays, so the literals must fit. DeviceName is the tightest at 32
    // bytes; its text takes 13 with the terminator.
    std::strcpy(adapter.identifier.Driver, "fake.dll");
    std::strcpy(adapter.identifier.Description, "Fake adapter");
    std::strcpy(adapter.identifier.DeviceName, "\\\\.\\DISPLAY1");
    adapter.AddMode(1024, 768, 60, D3DFMT_X8R8G8B8);
    adapter.caps[D3DDEVTYPE_HAL] = RecordingDevice::StandaloneCaps();
    return adapter;
}

// Nothing filters duplicates: a mode added twice is counted twice and enumerated at two indices.
void FakeAdapter::AddMode(UINT width, UINT height, UINT refreshRate, D3DFORMAT format)
{
    modes.push_back({width, height, refreshRate, format});
}

FakeDirect3D9* FakeDirect3D9::Create()
{
    return new FakeDirect3D9(nullptr);
}

// A null `real` gives null back instead of an object, because a null inner pointer would select
// the adapter-list mode.
FakeDirect3D9* FakeDirect3D9::PassThrough(IDirect3D9* real)
{
    return real ? new FakeDirect3D9(real) : nullptr;
}

// The reference added here is dropped by the destructor, so the caller still owns and releases its
// own.
FakeDirect3D9::FakeDirect3D9(IDirect3D9* inner) : m_inner(inner)
{
    if (m_inner) {
        m_inner->AddRef();
    }
}

FakeDirect3D9::~FakeDirect3D9()
{
    if (m_inner) {
        m_inner->Release();
    }
}

// Returns null for an index past the end, which callers turn into their own failure. The pointer
// goes into m_adapters, so it does not survive adding adapters.
const FakeAdapter* FakeDirect3D9::FindAdapter(UINT adapter) const
{
    return adapter < m_adapters.size() ? &m_adapters[adapter] : nullptr;
}

// Keeps the list order while dropping other formats, so positions in the result are the mode
// indices callers use. With X8R8G8B8, R5G6B5, X8R8G8B8 in the list, mode 1 of X8R8G8B8 is the
// third entry. An unknown adapter gives an empty list, hence a mode count of 0.
std::vector<D3DDISPLAYMODE> FakeDirect3D9::ModesOf(UINT adapter, D3DFORMAT format) const
{
    std::vector<D3DDISPLAYMODE> modes;
    if (const FakeAdapter* fake = FindAdapter(adapter)) {
        for (const D3DDISPLAYMODE& mode : fake->modes) {
            if (mode.Format == format) {
                modes.push_back(mode);
            }
        }
    }
    return modes;
}

HRESULT FakeDirect3D9::RegisterSoftwareDevice(void* initialize)
{
    RECORD_CALL(D3D9Arg(initialize));
    SCRIPTED_RESULT();
    return m_inner ? m_inner->RegisterSoftwareDevice(initialize) : D3DERR_NOTAVAILABLE;
}

// Returns a count, not an HRESULT, so a result scripted under this name has no effect.
UINT FakeDirect3D9::GetAdapterCount()
{
    RECORD_CALL();
    return m_inner ? m_inner->GetAdapterCount() : static_cast<UINT>(m_adapters.size());
}

HRESULT FakeDirect3D9::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier)
{
    RECORD_CALL(adapter, flags, D3D9Arg(identifier));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetAdapterIdentifier(adapter, flags, identifier);
    }
    const FakeAdapter* fake = FindAdapter(adapter);
    // Checked only in adapter-list mode; when passing through, the wrapped object judges the
    // arguments itself.
    if (!fake || !identifier) {
        return D3DERR_INVALIDCALL;
    }
    *identifier = fake->identifier;
    return D3D_OK;
}

UINT FakeDirect3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    RECORD_CALL(adapter, format);
    return m_inner ? m_inner->GetAdapterModeCount(adapter, format) : static_cast<UINT>(ModesOf(adapter, format).size());
}

HRESULT FakeDirect3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out)
{
    RECORD_CALL(adapter, format, mode, D3D9Arg(out));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->EnumAdapterModes(adapter, format, mode, out);
    }
    const std::vector<D3DDISPLAYMODE> modes = ModesOf(adapter, format);
    // `mode` indexes the list filtered by format, so the bound is that list's size: with one
    // matching mode only index 0 succeeds.
    if (!out || mode >= modes.size()) {
        return D3DERR_INVALIDCALL;
    }
    *out = modes[mode];
    return D3D_OK;
}

HRESULT FakeDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    RECORD_CALL(adapter, D3D9Arg(mode));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetAdapterDisplayMode(adapter, mode);
    }
    // The desktop mode is stored apart from the mode list, and nothing checks that it also appears
    // there.
    const FakeAdapter* fake = FindAdapter(adapter);
    if (!fake || !mode) {
        return D3DERR_INVALIDCALL;
    }
    *mode = fake->desktop;
    return D3D_OK;
}

HRESULT FakeDirect3D9::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                                       WINBOOL windowed)
{
    RECORD_CALL(adapter, type, display, backBuffer, windowed);
    SCRIPTED_RESULT();
    // The callback comes before the wrapped object, so a single check can be overridden while the
    // rest pass through. With neither, the answer is D3D_OK even for an adapter index that is not
    // in the list.
    if (m_answers.checkDeviceType) {
        return m_answers.checkDeviceType(adapter, type, display, backBuffer, windowed);
    }
    return m_inner ? m_inner->CheckDeviceType(adapter, type, display, backBuffer, windowed) : D3D_OK;
}

HRESULT FakeDirect3D9::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                         D3DRESOURCETYPE resource, D3DFORMAT format)
{
    RECORD_CALL(adapter, type, adapterFormat, usage, resource, format);
    SCRIPTED_RESULT();
    if (m_answers.checkDeviceFormat) {
        return m_answers.checkDeviceFormat(adapter, type, adapterFormat, usage, resource, format);
    }
    return m_inner ? m_inner->CheckDeviceFormat(adapter, type, adapterFormat, usage, resource, format) : D3D_OK;
}

HRESULT FakeDirect3D9::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, WINBOOL windowed,
                                                  D3DMULTISAMPLE_TYPE multisample, DWORD* qualityLevels)
{
    RECORD_CALL(adapter, type, format, windowed, multisample, D3D9Arg(qualityLevels));
    SCRIPTED_RESULT();
    if (m_answers.checkMultiSample) {
        return m_answers.checkMultiSample(adapter, type, format, windowed, multisample, qualityLevels);
    }
    if (m_inner) {
        return m_inner->CheckDeviceMultiSampleType(adapter, type, format, windowed, multisample, qualityLevels);
    }
    // The level count is written although the call fails, so a caller that reads it anyway sees 0.
    if (qualityLevels) {
        *qualityLevels = 0;
    }
    return D3DERR_NOTAVAILABLE;
}

HRESULT FakeDirect3D9::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                              D3DFORMAT renderTarget, D3DFORMAT depthStencil)
{
    RECORD_CALL(adapter, type, adapterFormat, renderTarget, depthStencil);
    SCRIPTED_RESULT();
    if (m_answers.checkDepthStencilMatch) {
        return m_answers.checkDepthStencilMatch(adapter, type, adapterFormat, renderTarget, depthStencil);
    }
    return m_inner ? m_inner->CheckDepthStencilMatch(adapter, type, adapterFormat, renderTarget, depthStencil)
                   : D3D_OK;
}

HRESULT FakeDirect3D9::CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE type, D3DFORMAT source, D3DFORMAT target)
{
    RECORD_CALL(adapter, type, source, target);
    SCRIPTED_RESULT();
    if (m_answers.checkFormatConversion) {
        return m_answers.checkFormatConversion(adapter, type, source, target);
    }
    return m_inner ? m_inner->CheckDeviceFormatConversion(adapter, type, source, target) : D3D_OK;
}

HRESULT FakeDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    RECORD_CALL(adapter, type, D3D9Arg(caps));
    SCRIPTED_RESULT();
    // Tested ahead of both modes because the editor below dereferences `caps` whichever mode
    // filled it.
    if (!caps) {
        return D3DERR_INVALIDCALL;
    }
    if (m_inner) {
        const HRESULT result = m_inner->GetDeviceCaps(adapter, type, caps);
        if (FAILED(result)) {
            return result;
        }
    } else {
        const FakeAdapter* fake = FindAdapter(adapter);
        if (!fake) {
            return D3DERR_INVALIDCALL;
        }
        // The two failures differ: an unknown adapter is an invalid call, while a known adapter
        // without this device type is not available. CreateDevice draws the same line.
        auto found = fake->caps.find(type);
        if (found == fake->caps.end()) {
            return D3DERR_NOTAVAILABLE;
        }
        *caps = found->second;
    }
    // Edits the caller's copy, not the adapter's stored record, so repeated calls start from the
    // same values and edits do not pile up.
    if (m_answers.capsEditor) {
        m_answers.capsEditor(type, *caps);
    }
    return D3D_OK;
}

HMONITOR FakeDirect3D9::GetAdapterMonitor(UINT adapter)
{
    RECORD_CALL(adapter);
    if (m_inner) {
        return m_inner->GetAdapterMonitor(adapter);
    }
    // Null can mean an unknown adapter or a known one whose monitor was never set.
    const FakeAdapter* fake = FindAdapter(adapter);
    return fake ? fake->monitor : nullptr;
}

HRESULT FakeDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviorFlags,
                                    D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device)
{
    // Logged before anything below can change the structure, so the log shows the parameters as
    // the caller passed them.
    RECORD_CALL_DATA(parameters, sizeof(D3DPRESENT_PARAMETERS), adapter, type, D3D9Arg(focus), behaviorFlags,
                     D3D9Arg(parameters), D3D9Arg(device));
    // Cleared before the script is asked, so scripted and later failures alike leave null in the
    // caller's pointer.
    if (device) {
        *device = nullptr;
    }
    SCRIPTED_RESULT();
    if (!parameters || !device) {
        return D3DERR_INVALIDCALL;
    }
    // Applies in both modes, before the wrapped object sees the request. With the default limit of
    // 3, a request for 5 fails and leaves 3 in the structure, so a retry with the same structure
    // gets past this check.
    if (parameters->BackBufferCount > m_answers.maxBackBufferCount) {
        parameters->BackBufferCount = m_answers.maxBackBufferCount;
        return D3DERR_INVALIDCALL;
    }

    RecordingDevice* recording = nullptr;
    if (m_inner) {
        IDirect3DDevice9* real = nullptr;
        const HRESULT result = m_inner->CreateDevice(adapter, type, focus, behaviorFlags, parameters, &real);
        if (FAILED(result)) {
            return result;
        }
        // Wrapping has to come before the Release, which gives up the reference that the real
        // CreateDevice returned; the caller receives the wrapper instead.
        recording = RecordingDevice::Wrap(real, this);
        real->Release();
    } else {
        const FakeAdapter* fake = FindAdapter(adapter);
        if (!fake) {
            return D3DERR_INVALIDCALL;
        }
        auto found = fake->caps.find(type);
        if (found == fake->caps.end()) {
            return D3DERR_NOTAVAILABLE;
        }
        recording = RecordingDevice::CreateStandalone(&found->second, behaviorFlags, this);
        recording->SetCreationParameters({adapter, type, focus, behaviorFlags});
        // A request for 0 back buffers is recorded as 1. The change is made on a copy, so the
        // caller's structure still says 0.
        D3DPRESENT_PARAMETERS kept = *parameters;
        if (kept.BackBufferCount == 0) {
            kept.BackBufferCount = 1;
        }
        recording->SetPresentParameters(kept);
    }
    if (m_answers.capsEditor) {
        // Copied into the lambda, so the device does not depend on this object's m_answers, and
        // replacing the editor later affects only devices made afterwards. The type is bound here
        // because the device's editor receives only the caps.
        auto editor = m_answers.capsEditor;
        recording->SetCapsEditor([editor, type](D3DCAPS9& caps) { editor(type, caps); });
    }
    // Runs once the caps editor is in place but before m_lastDevice is updated, so inside the hook
    // LastDevice() still returns the previous device.
    if (m_answers.onDeviceCreated) {
        m_answers.onDeviceCreated(*recording);
    }
    // Reached only on success; a failed call leaves the pointer to the earlier device as it was.
    m_lastDevice = recording;
    *device = recording;
    return D3D_OK;
}

} // namespace test
