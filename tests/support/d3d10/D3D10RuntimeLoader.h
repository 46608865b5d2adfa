#pragma once
// Puts the test platform's d3d10.dll into the engine's Direct3D 10 entry-point table for one test
// and unloads it again (NiD3D10EntryPoints::Unload) when it goes out of scope. The client itself
// never loads the runtime; only tests do, through this. Loaded() is false when the DLL or one of the
// wrapped functions is missing (the test then skips with Reason()).
//
// MakeDevice asks the loaded runtime for a real device (hardware driver, no adapter, no flags): the
// proofs that the platform's device accepts compiled programs. Null, with Reason() saying what
// failed, when the runtime is not loaded or makes no device.

#include <d3d10.h>

#include <string>

namespace test {

class D3D10RuntimeLoader {
public:
    D3D10RuntimeLoader();
    ~D3D10RuntimeLoader();
    D3D10RuntimeLoader(const D3D10RuntimeLoader&) = delete;
    D3D10RuntimeLoader& operator=(const D3D10RuntimeLoader&) = delete;

    bool Loaded() const { return m_reason.empty(); }
    const std::string& Reason() const { return m_reason; }
    ID3D10Device* MakeDevice();  // one reference for the caller

private:
    std::string m_reason;
};

} // namespace test
