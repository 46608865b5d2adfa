// The objects block and the packing-definition blocks of a shader.
#include "engine/shaderlib/NSFParseContext.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBShader.h"

// Fills a shader's object table and its packing definitions as the parser meets each block. A
// Begin call points the context at the table or definition, the calls inside the block write
// through that pointer, and the End call clears it. Without a shader the pointer is null and the
// adding calls do nothing, so they must come between their Begin and End. The stream number and
// fixed-function flag are kept in the context beside the pointers.
void NSFParseContext::BeginObjects()
{
    m_pkObjectTable = m_pkShader ? m_pkShader->GetObjectTable() : nullptr;
}

void NSFParseContext::EndObjects()
{
    m_pkObjectTable = nullptr;
}

void NSFParseContext::AddObject(const char* name, int32_t type, int32_t index)
{
    // A refused object is reported and parsing goes on; outside an objects block nothing is added
    // or reported.
    if (m_pkObjectTable && !m_pkObjectTable->AddObject(name, type, index)) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE ERROR: %s\n    AddObject at line %d\n    Object name = %s\n",
                                      GetFileName(), m_iLine, name);
    }
}

void NSFParseContext::BeginPackingDef(const char* name)
{
    m_pkPackingDef = m_pkShader ? m_pkShader->GetPackingDef(name, true) : nullptr;
    // Reset for each definition, unlike the stream number, so the flag does not carry over from
    // the one before.
    m_bFixedFunction = false;
}

void NSFParseContext::EndPackingDef()
{
    m_pkPackingDef = nullptr;
}

void NSFParseContext::SetPackingStream(int32_t stream)
{
    // Kept from one definition to the next within the shader.
    m_uiStream = static_cast<uint32_t>(stream);
}

void NSFParseContext::SetPackingFixedFunction(bool fixedFunction)
{
    m_bFixedFunction = fixedFunction;
    if (m_pkPackingDef) {
        m_pkPackingDef->SetFixedFunction(fixedFunction);
    }
}

uint32_t NSFParseContext::RejectPackingInput(const char* keyword)
{
    // Binary shaders have no input code for this data: mapping it to the position would feed
    // positions to its register.
    NiShaderRegistry::ReportError(1, 1,
                                  "* PARSE ERROR: %s\n    PackingDefinition input %s has no binary input code\n"
                                  "    at line %d\n    NOT ADDED!\n",
                                  GetFileName(), keyword, m_iLine);
    // AddPackingEntry recognises this marker and skips the entry, so the error above is the only
    // report for it.
    return PACKING_INPUT_NONE;
}

void NSFParseContext::AddPackingEntry(int32_t shaderRegister, uint32_t input, uint32_t type, uint32_t tessellator,
                                      uint32_t usage, int32_t usageIndex)
{
    if (!m_pkPackingDef || input == PACKING_INPUT_NONE) {
        return;
    }
    // The stream comes from the last SetPackingStream call, so the stream must be set before the
    // entries that belong to it.
    if (!m_pkPackingDef->AddPackingEntry(m_uiStream, static_cast<uint32_t>(shaderRegister), input, type,
                                         tessellator, usage, static_cast<uint32_t>(usageIndex))) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE ERROR: %s\n    PackingDefinition failed AddPackingEntry\n"
                                      "    at line %d\n",
                                      GetFileName(), m_iLine);
    }
}
