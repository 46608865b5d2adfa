#pragma once
// Helpers of the renderer tests: a standalone recording device with chosen capabilities and vertex
// processing, and the text of the render-state calls the log shows.

#include "support/d3d9/ComRef.h"
#include "support/d3d9/RecordingDevice.h"

#include <d3d9.h>

#include <string>
#include <vector>

namespace test {

// A standalone recording device; `edit` changes its capabilities first.
template <class Edit>
ComRef<RecordingDevice> MakeDevice(DWORD behaviorFlags, Edit edit)
{
    D3DCAPS9 caps = RecordingDevice::StandaloneCaps();
    edit(caps);
    return ComRef<RecordingDevice>::Adopt(RecordingDevice::CreateStandalone(&caps, behaviorFlags));
}

inline ComRef<RecordingDevice> MakeDevice(DWORD behaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING)
{
    return MakeDevice(behaviorFlags, [](D3DCAPS9&) {});
}

inline D3DCAPS9 CapsOf(IDirect3DDevice9* device)
{
    D3DCAPS9 caps{};
    device->GetDeviceCaps(&caps);
    return caps;
}

// "SetRenderState(<state>, <value>)", as the log writes it.
inline std::string RS(D3DRENDERSTATETYPE state, DWORD value)
{
    return "SetRenderState(" + std::to_string(int(state)) + ", " + std::to_string(value) + ")";
}

} // namespace test
