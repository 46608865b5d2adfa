/*
 * Records initialisations and attachments for tests, falling back to NiShader for initialisation
 * and default inputs.
 */
#include "support/engine/CountingShader.h"

#include "support/engine/VertexInputs.h"

namespace test {

CountingShader::CountingShader(const char* name, uint32_t implementation)
{
    SetName(NiSharedString(name));
    SetImplementation(implementation);
}

bool CountingShader::Initialize()
{
    ++m_uiInitializations;
    // A scripted failure skips the base call, but the attempt is still counted.
    return m_bInitializeResult && NiShader::Initialize();
}

bool CountingShader::AttachToGeometry(NiGeometry* geometry)
{
    // Repeated attachments of one geometry are recorded each time.
    m_kAttachedTo.push_back(geometry);
    return true;
}

bool CountingShader::GetVertexInputs(NiVertexInputEntry* entries)
{
    if (m_kInputs.empty()) {
        return NiShader::GetVertexInputs(entries);
    }
    WriteInputs(entries, m_kInputs);
    return true;
}

} // namespace test
