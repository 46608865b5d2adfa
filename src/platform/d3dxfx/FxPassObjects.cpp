/*
 * Turns one effect pass into device calls in stages that must run in order. Prepare needs no
 * device: it reads the constant tables out of the compiled shader functions and flattens pass
 * states and sampler blocks into one state list. Create runs Prepare first and then makes the
 * shader objects, and both remember their outcome. ApplyStates and ApplyConstants then replay the
 * list and the tables, looking parameters up by name on each call, so they send the values current
 * at that moment. Inside them a small target object picks between state manager and device.
 */
#include "platform/d3dxfx/FxPassObjects.h"

#include "platform/d3dxfx/FxValues.h"

#include <algorithm>
#include <cstring>

namespace fx {
namespace {

// Where applied states go: the state manager when there is one, else the device.
struct Target {
    IDirect3DDevice9* device;
    // May be null, which sends the calls to the device; when it is set, the device pointer is not
    // touched.
    ID3DXEffectStateManager* manager;

    void RenderState(D3DRENDERSTATETYPE type, DWORD value) const
    {
        manager ? manager->SetRenderState(type, value) : device->SetRenderState(type, value);
    }
    void StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) const
    {
        manager ? manager->SetTextureStageState(stage, type, value) : device->SetTextureStageState(stage, type, value);
    }
    void SamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) const
    {
        manager ? manager->SetSamplerState(sampler, type, value) : device->SetSamplerState(sampler, type, value);
    }
    void Texture(DWORD stage, IDirect3DBaseTexture9* texture) const
    {
        manager ? manager->SetTexture(stage, texture) : device->SetTexture(stage, texture);
    }
    void VertexShader(IDirect3DVertexShader9* shader) const
    {
        manager ? manager->SetVertexShader(shader) : device->SetVertexShader(shader);
    }
    void PixelShader(IDirect3DPixelShader9* shader) const
    {
        manager ? manager->SetPixelShader(shader) : device->SetPixelShader(shader);
    }
    // Here and for the integer constants `count` is in registers, so `data` must hold four values
    // for each one.
    void FloatConstants(bool vertex, UINT start, const float* data, UINT count) const
    {
        if (manager)
            vertex ? manager->SetVertexShaderConstantF(start, data, count)
                   : manager->SetPixelShaderConstantF(start, data, count);
        else
            vertex ? device->SetVertexShaderConstantF(start, data, count)
                   : device->SetPixelShaderConstantF(start, data, count);
    }
    void IntConstants(bool vertex, UINT start, const int* data, UINT count) const
    {
        if (manager)
            vertex ? manager->SetVertexShaderConstantI(start, data, count)
                   : manager->SetPixelShaderConstantI(start, data, count);
        else
            vertex ? device->SetVertexShaderConstantI(start, data, count)
                   : device->SetPixelShaderConstantI(start, data, count);
    }
    // Boolean registers hold a single BOOL, so `data` has `count` entries, not four times as many.
    void BoolConstants(bool vertex, UINT start, const BOOL* data, UINT count) const
    {
        if (manager)
            vertex ? manager->SetVertexShaderConstantB(start, data, count)
                   : manager->SetPixelShaderConstantB(start, data, count);
        else
            vertex ? device->SetVertexShaderConstantB(start, data, count)
                   : device->SetPixelShaderConstantB(start, data, count);
    }
};

// The value of a state that names a parameter: its first component as the state reads it.
DWORD ParameterValue(const FxParameter& parameter, bool isFloat)
{
    if (parameter.values.empty())
        return 0;
    // Float render states travel through the DWORD argument as their raw bits, so 1.0f must arrive
    // as 0x3F800000 and not as 1.
    if (isFloat) {
        float value = ToFloat(parameter, 0);
        DWORD bits;
        memcpy(&bits, &value, sizeof(bits));
        return bits;
    }
    // An integer state fed by a float parameter takes the number, not its bits: 2.7 gives 2.
    if (parameter.type == D3DXPT_FLOAT)
        return static_cast<DWORD>(ToFloat(parameter, 0));
    return static_cast<DWORD>(ToInt(parameter, 0));
}

// The parameter's values as registers of four components, `registers` of them, laid out as the
// constant's class says: vectors and scalars one array element per register, row-major matrices
// one row per register, column-major matrices one column per register.
template <class T, class Convert>
std::vector<T> Registers(const FxParameter& parameter, const D3DXCONSTANT_DESC& desc, Convert convert)
{
    // Starts zeroed, so components the parameter does not supply, such as the fourth of a
    // three-component vector, go out as zero.
    std::vector<T> out(static_cast<size_t>(desc.RegisterCount) * 4, T());
    const uint32_t rows = parameter.rows;
    const uint32_t columns = parameter.columns;
    // An element count of zero marks a parameter that is not an array; it still fills one element.
    const uint32_t elements = parameter.elements ? parameter.elements : 1;
    const bool byColumn = desc.Class == D3DXPC_MATRIX_COLUMNS;
    const uint32_t perElement = desc.Class == D3DXPC_MATRIX_ROWS ? rows : byColumn ? columns : 1;
    uint32_t reg = 0;
    for (uint32_t e = 0; e < elements && reg < desc.RegisterCount; ++e) {
        const uint32_t base = e * rows * columns;
        // The table may reserve fewer registers than the parameter fills, so both loops also stop
        // at RegisterCount; writing on would run past `out`.
        for (uint32_t r = 0; r < perElement && reg < desc.RegisterCount; ++r, ++reg) {
            if (desc.Class == D3DXPC_MATRIX_ROWS || byColumn) {
                const uint32_t count = byColumn ? rows : columns;
                for (uint32_t c = 0; c < count && c < 4; ++c) {
                    // Values are stored row by row, so a column register has to step by `columns`.
                    // For a matrix of 4 rows and 3 columns, register 1 takes components 1, 4, 7,
                    // 10 by column, but 3, 4, 5 and a zero by row.
                    const uint32_t component = byColumn ? base + c * columns + r : base + r * columns + c;
                    out[reg * 4 + c] = convert(component);
                }
            } else {
                for (uint32_t c = 0; c < rows * columns && c < 4; ++c)
                    out[reg * 4 + c] = convert(base + c);
            }
        }
    }
    return out;
}

}  // namespace

FxPassObjects::~FxPassObjects()
{
    if (m_pkVertexShader)
        m_pkVertexShader->Release();
    if (m_pkPixelShader)
        m_pkPixelShader->Release();
    for (Table& table : m_akTables)
        if (table.table)
            table.table->Release();
}

bool FxPassObjects::Prepare(const FxPass& pass, const FxParameterLookup& lookup)
{
    if (m_bPrepared)
        return m_bPrepareResult;
    // Set before the work starts, while the result stays false until the very end, so an early
    // return is remembered as a failure and the state list is not filled twice.
    m_bPrepared = true;
    // Slot 0 is the vertex shader's table and slot 1 the pixel shader's; the flag later selects
    // the sampler numbering and the constant calls.
    m_akTables[0].vertex = true;
    if (!pass.vertexFunction.empty())
        D3DXGetShaderConstantTable(pass.vertexFunction.data(), &m_akTables[0].table);
    if (!pass.pixelFunction.empty())
        D3DXGetShaderConstantTable(pass.pixelFunction.data(), &m_akTables[1].table);
    for (const FxStateAssignment& assignment : pass.states) {
        FxState state;
        std::string error;
        if (!ReadPassState(assignment.name, assignment.value, state, error)) {
            m_kError = error;
            return false;
        }
        m_kStates.push_back(state);
    }
    // Sampler states are appended after the pass's own, so where both set the same device state
    // the sampler block is applied last and wins.
    for (const Table& table : m_akTables)
        if (table.table && !ReadSamplers(table, lookup))
            return false;
    m_bPrepareResult = true;
    return true;
}

// Appends the states of each sampler the table lists and the lookup finds. Returns false only when
// a sampler state cannot be read; a table without a description or an unknown sampler just adds
// nothing.
bool FxPassObjects::ReadSamplers(const Table& table, const FxParameterLookup& lookup)
{
    D3DXCONSTANTTABLE_DESC tableDesc;
    if (FAILED(table.table->GetDesc(&tableDesc)))
        return true;
    for (UINT i = 0; i < tableDesc.Constants; ++i) {
        D3DXCONSTANT_DESC desc;
        UINT count = 1;
        D3DXHANDLE constant = table.table->GetConstant(nullptr, i);
        if (FAILED(table.table->GetConstantDesc(constant, &desc, &count)) || desc.RegisterSet != D3DXRS_SAMPLER)
            continue;
        const FxParameter* sampler = desc.Name ? lookup(desc.Name) : nullptr;
        if (!sampler)
            continue;
        // Direct3D 9 numbers vertex samplers from D3DVERTEXTEXTURESAMPLER0 (257), so vertex
        // register 1 becomes 258 while pixel register 1 stays 1.
        const uint32_t index = table.vertex ? D3DVERTEXTEXTURESAMPLER0 + desc.RegisterIndex : desc.RegisterIndex;
        for (const auto& assignment : sampler->samplerStates) {
            FxState state;
            std::string error;
            if (!ReadSamplerState(assignment.first, assignment.second, index, state, error)) {
                m_kError = sampler->name + ": " + error;
                return false;
            }
            m_kStates.push_back(state);
        }
    }
    return true;
}

bool FxPassObjects::Create(IDirect3DDevice9* device, const FxPass& pass, const FxParameterLookup& lookup)
{
    if (!Prepare(pass, lookup))
        return false;
    if (m_bCreated)
        return m_bCreateResult;
    // Checked before m_bCreated is set, so a call without a device does not fix the outcome and a
    // later call with one can still succeed.
    if (!device) {
        m_kError = "the effect has no device";
        return false;
    }
    // From here the outcome is final: a shader the device refuses is not tried again. A vertex
    // shader made before the pixel shader failed is kept until the destructor releases it.
    m_bCreated = true;
    if (!pass.vertexFunction.empty() && FAILED(device->CreateVertexShader(pass.vertexFunction.data(), &m_pkVertexShader))) {
        m_kError = "the device refuses the vertex shader of pass '" + pass.name + "'";
        return false;
    }
    if (!pass.pixelFunction.empty() && FAILED(device->CreatePixelShader(pass.pixelFunction.data(), &m_pkPixelShader))) {
        m_kError = "the device refuses the pixel shader of pass '" + pass.name + "'";
        return false;
    }
    m_bCreateResult = true;
    return true;
}

// Expects Create to have succeeded, since the shader pointers and the state list come from there.
void FxPassObjects::ApplyStates(IDirect3DDevice9* device, ID3DXEffectStateManager* manager,
                                const FxParameterLookup& lookup) const
{
    const Target target{device, manager};
    // Set even when null, so a pass without a shader clears the one a previous pass left bound.
    target.VertexShader(m_pkVertexShader);
    target.PixelShader(m_pkPixelShader);
    for (const FxState& state : m_kStates) {
        const FxParameter* parameter = state.parameter.empty() ? nullptr : lookup(state.parameter.c_str());
        // Handled before the skip below: a texture that cannot be resolved unbinds its stage
        // instead of leaving the old texture in place.
        if (state.kind == FxStateKind::Texture) {
            target.Texture(state.index, parameter ? parameter->texture : nullptr);
            continue;
        }
        // A state whose parameter is not found is left as the device has it, as there is no value
        // to send.
        if (!state.parameter.empty() && !parameter)
            continue;
        const DWORD value = parameter ? ParameterValue(*parameter, state.isFloat) : state.value;
        switch (state.kind) {
        case FxStateKind::Render:
            target.RenderState(static_cast<D3DRENDERSTATETYPE>(state.type), value);
            break;
        case FxStateKind::Stage:
            target.StageState(state.index, static_cast<D3DTEXTURESTAGESTATETYPE>(state.type), value);
            break;
        case FxStateKind::Sampler:
            target.SamplerState(state.index, static_cast<D3DSAMPLERSTATETYPE>(state.type), value);
            break;
        case FxStateKind::Texture:
            break;
        }
    }
}

// Touches neither shaders nor states, so it can be repeated alone after parameter values change.
void FxPassObjects::ApplyConstants(IDirect3DDevice9* device, ID3DXEffectStateManager* manager,
                                   const FxParameterLookup& lookup) const
{
    for (const Table& table : m_akTables)
        if (table.table)
            ApplyTable(table, device, manager, lookup);
}

void FxPassObjects::ApplyTable(const Table& table, IDirect3DDevice9* device, ID3DXEffectStateManager* manager,
                               const FxParameterLookup& lookup) const
{
    const Target target{device, manager};
    D3DXCONSTANTTABLE_DESC tableDesc;
    if (FAILED(table.table->GetDesc(&tableDesc)))
        return;
    for (UINT i = 0; i < tableDesc.Constants; ++i) {
        D3DXCONSTANT_DESC desc;
        UINT count = 1;
        D3DXHANDLE constant = table.table->GetConstant(nullptr, i);
        if (FAILED(table.table->GetConstantDesc(constant, &desc, &count)) || !desc.Name || desc.RegisterCount == 0)
            continue;
        const FxParameter* parameter = lookup(desc.Name);
        // Skipped constants keep whatever their registers already hold.
        if (!parameter || !parameter->IsNumeric() || parameter->values.empty())
            continue;
        switch (desc.RegisterSet) {
        case D3DXRS_FLOAT4: {
            auto values = Registers<float>(*parameter, desc, [&](uint32_t c) {
                // The layout is computed from rows, columns and elements, which may reach past the
                // stored values; those components read as zero.
                return c < parameter->values.size() ? ToFloat(*parameter, c) : 0.0f;
            });
            target.FloatConstants(table.vertex, desc.RegisterIndex, values.data(), desc.RegisterCount);
            break;
        }
        case D3DXRS_INT4: {
            auto values = Registers<int>(*parameter, desc, [&](uint32_t c) {
                return c < parameter->values.size() ? static_cast<int>(ToInt(*parameter, c)) : 0;
            });
            target.IntConstants(table.vertex, desc.RegisterIndex, values.data(), desc.RegisterCount);
            break;
        }
        case D3DXRS_BOOL: {
            // Does not use Registers, which pads to four components: here component c goes
            // straight to register c, and registers beyond the stored values are FALSE.
            std::vector<BOOL> values(desc.RegisterCount, FALSE);
            for (UINT c = 0; c < desc.RegisterCount && c < parameter->values.size(); ++c)
                values[c] = ToBool(*parameter, c) ? TRUE : FALSE;
            target.BoolConstants(table.vertex, desc.RegisterIndex, values.data(), desc.RegisterCount);
            break;
        }
        // Samplers have no constant values to upload; ReadSamplers has already turned them into
        // states.
        default:
            break;
        }
    }
}

// Relies on what Prepare collected, so it answers false for everything before that. Textures are
// matched through the parameter name in the state list, shader constants through the tables.
bool FxPassObjects::Reads(const FxParameter& parameter) const
{
    for (const FxState& state : m_kStates)
        if (state.parameter == parameter.name)
            return true;
    for (const Table& table : m_akTables) {
        if (table.table && table.table->GetConstantByName(nullptr, parameter.name.c_str()))
            return true;
    }
    return false;
}

}  // namespace fx
