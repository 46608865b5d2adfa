/*
 * Prepares a Direct3D 9 shader in stages: passes and their data are stored first, Initialize then
 * loads the programs the passes name, AttachToGeometry adapts a geometry to the shader, and
 * UpdateForDraw and SetupTransformations run for drawing. The pass array may have empty slots, so
 * loops run over its full size and skip nulls. Render states, constant maps and software flags are
 * read from the passes at attachment, so they have to be in place by then.
 */
#include "engine/shaderlib/NiBinaryShader.h"

#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiPathSplitter.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/shaderlib/NiTimeSyncController.h"

#include <algorithm>
#include <cstring>
#include <iterator>

NI_IMPLEMENT_RTTI(NiBinaryShader, NiD3DShader);

namespace {

constexpr size_t kMaxProgramName = 259;

// Whether the render-state list enables the state (value 1).
bool Enables(const NiD3DRenderStateList* states, D3DRENDERSTATETYPE state)
{
    // A null list, a state missing from the list and any value other than 1 all count as not
    // enabled.
    DWORD value = 0;
    bool saved = false;
    return states && states->GetRenderState(state, value, saved) && value == 1;
}

DWORD VertexBlendFor(uint32_t bones)
{
    constexpr uint32_t kEntries = std::size(NiDX9RenderStateManager::VERTEX_BLEND);
    // Bone counts past the end of the table use its last entry instead of reading beyond it.
    return NiDX9RenderStateManager::VERTEX_BLEND[std::min(bones, kEntries - 1)];
}

} // namespace

bool NiBinaryShader::IsTimeConstantName(const char* name)
{
    if (!name) {
        return false;
    }
    for (const char* time : TIME_CONSTANT_NAMES) {
        // The match is exact and case-sensitive: "time" is found, "Time" is not.
        if (std::strcmp(name, time) == 0) {
            return true;
        }
    }
    return false;
}

NiBinaryShader::NiBinaryShader() = default;

NiBinaryShader::~NiBinaryShader()
{
    m_kPassUDDataSets.clear();
    m_spImplementationUDDataSet = nullptr;
    m_spShaderUDDataSet = nullptr;
}

void NiBinaryShader::SetPass(uint32_t index, NiD3DShaderPass* pass)
{
    // Has to be read before the store, since afterwards the slot would look filled for any
    // non-null pass.
    const bool filled = GetPass(index) != nullptr;
    SetD3DPass(index, pass);
    // Storing into empty slot 2 while the count is 0 raises the count to 3; slots 0 and 1 then
    // count as passes although they are null.
    if (!filled && index >= GetPassCount()) {
        SetPassCount(index + 1);
    }
    // Only grows, so data sets already stored beyond the pass count are kept.
    if (m_kPassUDDataSets.size() < GetPassCount()) {
        m_kPassUDDataSets.resize(GetPassCount());
    }
}

void NiBinaryShader::SetPassUserDefinedDataSet(uint32_t index, NSBUserDefinedDataSet* set)
{
    // Does not depend on the pass count, so a pass's data may be set before the pass itself.
    if (index >= m_kPassUDDataSets.size()) {
        m_kPassUDDataSets.resize(size_t(index) + 1);
    }
    m_kPassUDDataSets[index] = set;
}

NSBUserDefinedDataSet* NiBinaryShader::GetPassUserDefinedDataSet(uint32_t index) const
{
    return index < m_kPassUDDataSets.size() ? m_kPassUDDataSets[index] : nullptr;
}

// With "Shaders\Skin", entry point "main" and ".vsh" the file to load is "Skin.vsh" and the
// program name "Shaders\Skin##main". The early failures leave both outputs untouched; the length
// check at the end fails after they have been written, so use them only when the result is true.
bool NiBinaryShader::GetProgramNames(const char* fileName, const char* entryPoint, const char* defaultExtension,
                                     std::string& fileToLoad, std::string& programName)
{
    if (!fileName || !*fileName || std::strlen(fileName) > kMaxProgramName) {
        return false;
    }
    NiPathSplitter parts;
    if (!parts.Split(fileName)) {
        return false;
    }
    fileToLoad = parts.m_acFname;
    fileToLoad += parts.m_acExt[0] ? parts.m_acExt : defaultExtension;
    programName = fileName;
    // The suffix gives two entry points of one file different program names.
    if (entryPoint && *entryPoint) {
        programName += "##";
        programName += entryPoint;
    }
    // The limit also covers the joined name: 250 characters of file name, "##" and an entry point
    // of 8 make 260 and are refused.
    return programName.size() <= kMaxProgramName;
}

void NiBinaryShader::LoadPassPrograms(NiD3DShaderPass* pass)
{
    // Applies to the vertex program only; pixel programs have no software variant here.
    const bool software = pass->GetSoftwareVertexProcessing();
    std::string file;
    std::string name;
    if (GetProgramNames(pass->GetVertexShaderProgramFileName(), pass->GetVertexShaderProgramEntryPoint(), ".vsh", file,
                        name)) {
        NiD3DVertexShader* program = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
            file.c_str(), name.c_str(), pass->GetVertexShaderProgramEntryPoint(),
            pass->GetVertexShaderProgramShaderTarget(), nullptr, software ? D3DUSAGE_SOFTWAREPROCESSING : 0, software);
        // On failure the pass keeps whatever vertex shader it already had.
        if (program) {
            pass->SetVertexShader(program);
        }
    }
    if (GetProgramNames(pass->GetPixelShaderProgramFileName(), pass->GetPixelShaderProgramEntryPoint(), ".psh", file,
                        name)) {
        NiD3DPixelShader* program = NiD3DShaderProgramFactory::CreatePixelShaderFromFile(
            file.c_str(), name.c_str(), pass->GetPixelShaderProgramEntryPoint(),
            pass->GetPixelShaderProgramShaderTarget());
        if (program) {
            pass->SetPixelShader(program);
        }
    }
}

bool NiBinaryShader::Initialize()
{
    // Repeated calls must not load the programs again. The flag is set only at the end, so when
    // the base initialisation fails this class leaves it unset and a later call gets past this
    // test.
    if (m_bInitialized) {
        return m_bInitialized;
    }
    if (!NiD3DShader::Initialize()) {
        return false;
    }
    for (uint32_t i = 0; i < GetPassArraySize(); ++i) {
        if (NiD3DShaderPass* pass = GetPass(i)) {
            LoadPassPrograms(pass);
        }
    }
    m_bInitialized = true;
    return true;
}

// Adds to the geometry what the shader's states and constants call for, and only then lets the
// base class attach. The geometry itself is changed: its alpha property may be replaced, it may
// gain a controller, and its flags and those of its ancestors may be altered.
bool NiBinaryShader::AttachToGeometry(NiGeometry* geometry)
{
    if (!geometry) {
        return false;
    }

    // Alpha: the shader's own states, then pass 0's.
    NiAlphaPropertyPtr alpha;
    const NiD3DShaderPass* first = GetPass(0);
    // Both lists feed one property, so blending enabled by the shader and testing enabled by pass
    // 0 end up together. If neither list enables anything, no property is made.
    for (const NiD3DRenderStateList* states : {GetRenderStateList(), first ? first->GetRenderStateList() : nullptr}) {
        if (Enables(states, D3DRS_ALPHABLENDENABLE)) {
            if (!alpha) {
                alpha = new NiAlphaProperty;
            }
            alpha->SetAlphaBlending(true);
        }
        if (Enables(states, D3DRS_ALPHATESTENABLE)) {
            if (!alpha) {
                alpha = new NiAlphaProperty;
            }
            alpha->SetAlphaTesting(true);
        }
    }
    if (alpha) {
        // A property that already blends or tests is left alone, settings included. One with both
        // switched off is replaced, as it would keep the shader's alpha states from showing on the
        // geometry.
        const auto* existing = static_cast<NiAlphaProperty*>(geometry->GetPropertyByType(NiProperty::TYPE_ALPHA));
        if (!existing || (!existing->GetAlphaBlending() && !existing->GetAlphaTesting())) {
            geometry->RemovePropertyByType(NiProperty::TYPE_ALPHA);
            geometry->AddProperty(alpha);
        }
    }

    // Time: one controller whatever number of maps use a time constant.
    bool usesTime = NiBinaryShader::HasTimeConstant(GetVertexConstantMap()) || NiBinaryShader::HasTimeConstant(GetPixelConstantMap());
    bool software = false;
    for (uint32_t i = 0; i < GetPassArraySize(); ++i) {
        const NiD3DShaderPass* pass = GetPass(i);
        if (!pass) {
            continue;
        }
        // Once a time constant is found the remaining maps are not searched, but the loop goes on
        // because the software flag still needs every pass.
        usesTime = usesTime || NiBinaryShader::HasTimeConstant(pass->GetVertexConstantMap()) ||
                   NiBinaryShader::HasTimeConstant(pass->GetPixelConstantMap());
        software = software || pass->GetSoftwareVertexProcessing();
    }
    if (usesTime) {
        NiPointer<NiTimeSyncController> controller = new NiTimeSyncController;
        controller->SetTarget(geometry);
        // The scene update reaches the controller only through objects marked for selective update.
        for (NiAVObject* object = geometry; object; object = object->GetParent()) {
            object->SetFlags(object->GetFlags() | NiAVObject::SELECTIVE_UPDATE_MASK);
        }
    }

    // The declaration belongs to the whole shader, not to a pass, so one pass with software vertex
    // processing switches it for all of them.
    if (auto* declaration = NiTypeCastTo<NiD3DShaderDeclaration>(GetVertexDeclaration())) {
        declaration->SetSoftwareProcessing(software);
    }
    return NiD3DShader::AttachToGeometry(geometry);
}

// Stages belong to the shader and are shared by the objects drawn with it, so their textures are
// chosen again for each draw. A stage whose source is missing gets a null texture, so the previous
// object's texture does not linger.
uint32_t NiBinaryShader::UpdateForDraw(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState* propertyState,
                                       NiDynamicEffectState* effectState, const NiTransform&, const NiBound&)
{
    // May be null: stages that name a dynamic effect still find their texture, those that name a
    // map get none.
    const auto* texturing =
        propertyState ? static_cast<const NiTexturingProperty*>(propertyState->GetProperty(NiProperty::TYPE_TEXTURING))
                      : nullptr;
    for (uint32_t i = 0; i < GetPassArraySize(); ++i) {
        const NiD3DShaderPass* pass = GetPass(i);
        if (!pass) {
            continue;
        }
        for (uint32_t s = 0; s < pass->GetStageArraySize(); ++s) {
            if (NiD3DPassStage* stage = pass->GetStage(s)) {
                BindStageTexture(stage, texturing, effectState);
            }
        }
    }
    return 0;
}

// Takes one of three routes: fixed-function blending for partitions when more than four bones are
// set, the base class for a pass without a vertex program, or bone matrices and the model
// transform for a vertex program. The first test wins, so with 8 bones per partition even a pass
// that has a vertex program takes the blending route.
uint32_t NiBinaryShader::SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                              RenderData* renderData, NiPropertyState* propertyState,
                                              NiDynamicEffectState* effectState, const NiTransform& world,
                                              const NiBound& worldBound)
{
    NiDX9Renderer* renderer = GetD3DRenderer();
    NiDX9RenderStateManager* manager = GetD3DRenderState();
    const NiD3DShaderPass* pass = GetCurrentPass();
    const bool worldSpace = m_uiBoneCalcMethod == BONE_MATRIX_WORLD_SPACE;
    if (m_uiBonesPerPartition > 4 && partition) {
        if (renderer && manager) {
            // Bone matrices depend on the object and not on the pass, so they are computed in pass
            // 0 and reused by later ones; pass 0 must therefore be set up first.
            if (GetCurrentPassIndex() == 0 && skin) {
                renderer->CalculateBoneMatrices(skin, world, true, m_uiBoneMatrixRegisters, worldSpace);
            }
            // The blend mode follows the bones per vertex of this partition, not the bones per
            // partition tested above.
            const DWORD blend = VertexBlendFor(partition->m_usBonesPerVertex);
            // Skips the call while the value repeats; the starting value 0xFFFFFFFF differs from
            // real blend modes, so the first draw sets it.
            if (blend != m_uiLastVertexBlend) {
                manager->SetRenderState(D3DRS_VERTEXBLEND, blend);
                m_uiLastVertexBlend = blend;
            }
            renderer->SetModelTransform(world, true);
        }
        return 0;
    }
    if (!pass || !pass->HasVertexProgram()) {
        return NiD3DShader::SetupTransformations(geometry, skin, partition, renderData, propertyState, effectState,
                                                 world, worldBound);
    }
    if (renderer) {
        // The partition is tested here because this route is also reached without one; unskinned
        // geometry then gets only its model transform.
        if (GetCurrentPassIndex() == 0 && partition && skin) {
            renderer->CalculateBoneMatrices(skin, world, true, m_uiBoneMatrixRegisters, worldSpace);
        }
        renderer->SetModelTransform(world, true);
    }
    return 0;
}
