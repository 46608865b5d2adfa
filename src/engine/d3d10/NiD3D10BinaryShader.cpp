/*
 * Sets a shader up in two stages. Initialize loads the vertex, geometry and pixel programs of the
 * passes and sets the bone parameters before the base class finishes, so the passes and
 * requirement values must be in place when it runs. AttachToGeometry then looks at the render
 * states and constant maps present at that moment, adapts the geometry to them and defers to the
 * base.
 */
#include "engine/d3d10/NiD3D10BinaryShader.h"

#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/shaderlib/NiBinaryShader.h"
#include "engine/shaderlib/NiTimeSyncController.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiD3D10BinaryShader, NiD3D10Shader);

namespace {

constexpr const char* kVertexTargets[] = {"vs_1_1", "vs_2_0", "vs_2_a", "vs_3_0"};
constexpr const char* kPixelTargets[] = {"ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4",
                                         "ps_2_0", "ps_2_a", "ps_2_b", "ps_3_0"};

// Compares case-sensitively and takes the length N from the table itself. A null target matches
// nothing, so CompileTarget can be called for a pass that names none.
template <size_t N>
bool IsOneOf(const char* target, const char* const (&targets)[N])
{
    for (const char* known : targets) {
        if (target && std::strcmp(target, known) == 0) {
            return true;
        }
    }
    return false;
}

// Default extension of a pass program file by program type (0 vertex, 1 pixel, 2 geometry).
constexpr const char* kDefaultExtensions[] = {".vsh", ".psh", ".gsh"};

} // namespace

NiD3D10BinaryShader::NiD3D10BinaryShader() = default;

NiD3D10BinaryShader::~NiD3D10BinaryShader() = default;

// The array reference makes the compiler reject anything but five values. Initialize reads
// elements 1 and 2, so values set after it has run do not reach the bone parameters.
void NiD3D10BinaryShader::SetRequirementValues(const uint32_t (&values)[REQUIREMENT_COUNT])
{
    std::copy(std::begin(values), std::end(values), m_auiRequirements);
}

// Indices may arrive in any order: setting index 3 in an empty list makes four entries, with 0 to
// 2 null until they are set.
void NiD3D10BinaryShader::SetPassUserDefinedDataSet(uint32_t index, NSBUserDefinedDataSet* set)
{
    if (index >= m_kPassUDDataSets.size()) {
        m_kPassUDDataSets.resize(index + 1);
    }
    m_kPassUDDataSets[index] = set;
}

NSBUserDefinedDataSet* NiD3D10BinaryShader::GetPassUserDefinedDataSet(uint32_t index) const
{
    return index < m_kPassUDDataSets.size() ? m_kPassUDDataSets[index] : nullptr;
}

// For example, a pixel program with target ps_2_b gives ps_4_0 and flags 0x1000, while vs_4_0
// comes back unchanged with flags 0. The type must match the table, so ps_3_0 given for a vertex
// program also stays as it is.
const char* NiD3D10BinaryShader::CompileTarget(uint32_t programType, const char* target, uint32_t& flags)
{
    flags = 0;
    if (programType == NiGPUProgram::PROGRAM_VERTEX && IsOneOf(target, kVertexTargets)) {
        flags = BACKWARDS_COMPATIBILITY;
        return "vs_4_0";
    }
    if (programType == NiGPUProgram::PROGRAM_PIXEL && IsOneOf(target, kPixelTargets)) {
        flags = BACKWARDS_COMPATIBILITY;
        return "ps_4_0";
    }
    return target;
}

// The type indexes the extension table directly, so it must be 0, 1 or 2.
void NiD3D10BinaryShader::LoadPassProgram(NiD3D10Pass& pass, uint32_t programType)
{
    const char* fileName = pass.GetProgramFileName(programType);
    // An empty string becomes null here, so the naming and the compile request see one form of a
    // missing entry point.
    const char* entryPoint = *pass.GetProgramEntryPoint(programType) ? pass.GetProgramEntryPoint(programType) : nullptr;
    std::string file;
    std::string name;
    if (!NiBinaryShader::GetProgramNames(fileName, entryPoint, kDefaultExtensions[programType], file, name)) {
        return;
    }
    NiD3D10CompileRequest request;
    request.entryPoint = entryPoint;
    const char* target = *pass.GetProgramTarget(programType) ? pass.GetProgramTarget(programType) : nullptr;
    request.profile = CompileTarget(programType, target, request.flags);
    // The request borrows the characters of name, which must stay alive and unchanged until the
    // factory call below returns.
    request.programName = name.c_str();
    switch (programType) {
    case NiGPUProgram::PROGRAM_VERTEX: {
        NiD3D10VertexShaderPtr program;
        if (NiD3D10ShaderProgramFactory::CreateVertexShaderFromFile(file.c_str(), request, program)) {
            pass.SetVertexShader(program);
        }
        break;
    }
    case NiGPUProgram::PROGRAM_GEOMETRY: {
        NiD3D10GeometryShaderPtr program;
        if (NiD3D10ShaderProgramFactory::CreateGeometryShaderFromFile(file.c_str(), request, program)) {
            pass.SetGeometryShader(program);
        }
        break;
    }
    default: {
        NiD3D10PixelShaderPtr program;
        if (NiD3D10ShaderProgramFactory::CreatePixelShaderFromFile(file.c_str(), request, program)) {
            pass.SetPixelShader(program);
        }
        break;
    }
    }
}

bool NiD3D10BinaryShader::Initialize()
{
    if (m_bInitialized) {
        return true;
    }
    for (uint32_t i = 0; i < GetPassCount(); ++i) {
        if (NiD3D10Pass* pass = GetPass(i)) {
            for (uint32_t type : {NiGPUProgram::PROGRAM_VERTEX, NiGPUProgram::PROGRAM_GEOMETRY,
                                  NiGPUProgram::PROGRAM_PIXEL}) {
                LoadPassProgram(*pass, type);
            }
        }
    }
    SetBoneParameters(true, m_auiRequirements[1], m_auiRequirements[2] == 1);
    return NiD3D10Shader::Initialize();
}

bool NiD3D10BinaryShader::UsesTimeConstants(const NiD3D10ShaderConstantMap* map) const
{
    return NiBinaryShader::HasTimeConstant(map);
}

// Covers the shader's own maps and those of its passes, and stops at the first hit. The test goes
// through the virtual UsesTimeConstants, so an override also changes which geometry gets a time
// controller.
bool NiD3D10BinaryShader::AnyMapUsesTime() const
{
    for (uint32_t type = 0; type < 3; ++type) {
        for (uint32_t i = 0; i < GetConstantMapCount(type); ++i) {
            if (UsesTimeConstants(GetConstantMap(type, i))) {
                return true;
            }
        }
        for (uint32_t p = 0; p < GetPassCount(); ++p) {
            const NiD3D10Pass* pass = GetPass(p);
            for (uint32_t i = 0; pass && i < pass->GetConstantMapCount(type); ++i) {
                if (UsesTimeConstants(pass->GetConstantMap(type, i))) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Looks at the shader's own group and that of pass 0; blending enabled just in a later pass does
// not count. The 8 is the number of render targets Direct3D 10 can bind at once.
bool NiD3D10BinaryShader::AnyGroupBlends() const
{
    const NiD3D10Pass* first = GetPass(0);
    const NiD3D10RenderStateGroup* groups[] = {GetRenderStateGroup(), first ? first->GetRenderStateGroup() : nullptr};
    for (const NiD3D10RenderStateGroup* group : groups) {
        for (uint32_t target = 0; group && target < 8; ++target) {
            bool enable = false;
            if (group->GetBlendEnable(target, enable) && enable) {
                return true;
            }
        }
    }
    return false;
}

bool NiD3D10BinaryShader::AttachToGeometry(NiGeometry* geometry)
{
    if (!geometry) {
        return false;
    }
    if (AnyGroupBlends()) {
        NiAlphaPropertyPtr alpha = new NiAlphaProperty;
        alpha->SetFlags(BLENDING_ALPHA_FLAGS);
        const auto* existing = static_cast<NiAlphaProperty*>(geometry->GetPropertyByType(NiProperty::TYPE_ALPHA));
        // An existing property that blends or tests is kept, and the new one is freed when alpha
        // goes out of scope. One that does neither is removed before the new one is added, so the
        // two do not end up side by side.
        if (!existing || (!existing->GetAlphaBlending() && !existing->GetAlphaTesting())) {
            geometry->RemovePropertyByType(NiProperty::TYPE_ALPHA);
            geometry->AddProperty(alpha);
        }
    }
    if (AnyMapUsesTime()) {
        NiPointer<NiTimeSyncController> controller = new NiTimeSyncController;
        controller->SetTarget(geometry);
        // The scene update reaches the controller only through objects marked for selective update.
        for (NiAVObject* object = geometry; object; object = object->GetParent()) {
            object->SetFlags(object->GetFlags() | NiAVObject::SELECTIVE_UPDATE_MASK);
        }
    }
    return NiD3D10Shader::AttachToGeometry(geometry);
}
