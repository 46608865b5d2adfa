// Attribute, global and unmatched parameters (their value by class and type, with the range and colour
// annotations) and techniques.
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiD3DXEffectAnnotations.h"
#include "engine/shaderlib/NiD3DXEffectArrayPacking.h"
#include "engine/shaderlib/NiD3DXEffectParser.h"

#include <d3dx9shader.h>

#include <cstring>

namespace {

using namespace NiD3DXEffectAnnotations;

bool IsMinimum(const char* name)
{
    return Is(name, "min") || Is(name, "uimin");
}

bool IsMaximum(const char* name)
{
    return Is(name, "max") || Is(name, "uimax");
}

void SetIdentity(float matrix[16])
{
    memset(matrix, 0, sizeof(float) * 16);
    // Elements 0, 5, 10 and 15 are the diagonal of a 4x4 matrix stored in 16 consecutive floats.
    matrix[0] = matrix[5] = matrix[10] = matrix[15] = 1.0f;
}

// Reads a float array (or its range) into `values`: float arrays directly, arrays of four-column
// vectors directly, other vector arrays through `conversion` and packed. Zeros on failure.
void ReadFloatArray(ID3DXBaseEffect* effect, D3DXHANDLE handle, const D3DXPARAMETER_DESC& desc, float* values,
                    float* conversion)
{
    // The count comes from the description passed in and isn't checked here. Callers must keep it
    // within MAX_ARRAY_ELEMENTS, as both buffers hold 256 * 4 = 1024 floats.
    uint32_t count = desc.Elements;
    bool read = false;
    if (desc.Class == D3DXPC_SCALAR) {
        read = SUCCEEDED(effect->GetFloatArray(handle, values, count));
    } else if (desc.Rows == 1 && desc.Columns == 4) {
        read = SUCCEEDED(effect->GetVectorArray(handle, reinterpret_cast<D3DXVECTOR4*>(values), count));
    } else {
        // GetVectorArray writes four floats per element whatever the column count. A float3[2]
        // thus arrives as eight floats, and goes through the scratch buffer so that the padding
        // doesn't end up in the result.
        read = SUCCEEDED(effect->GetVectorArray(handle, reinterpret_cast<D3DXVECTOR4*>(conversion), count)) &&
               NiD3DXEffectPackArray(conversion, values, desc.Columns, count);
    }
    // Clears the full 1024 floats, not just the part in use, so nothing from a half-finished read
    // remains. The target must therefore always be a full-size array.
    if (!read)
        memset(values, 0, sizeof(float) * NiD3DXEffectParamRecord::ARRAY_FLOATS);
}

}  // namespace

// Expects a freshly reset ms_kParam: fields that no annotation or value fills, such as a missing
// minimum or maximum, keep their zero defaults.
bool NiD3DXEffectParser::ReadValueParameter(ID3DXBaseEffect* effect, D3DXHANDLE parameter,
                                            const D3DXPARAMETER_DESC& desc, bool global)
{
    NiD3DXEffectParamRecord& record = ms_kParam;
    record.m_bGlobal = global;
    record.m_pcName = desc.Name;

    // A one-column vector (float1) is handled as a scalar, so it is read with GetFloat and gets a
    // scalar range. The array test below still looks at the declared class.
    D3DXPARAMETER_CLASS valueClass = desc.Class;
    if ((valueClass == D3DXPC_VECTOR && desc.Columns == 1) ||
        ((valueClass == D3DXPC_MATRIX_ROWS || valueClass == D3DXPC_MATRIX_COLUMNS) && desc.Elements == 1))
        valueClass = D3DXPC_SCALAR;

    // Elements is 0 for a parameter that isn't an array, so single values skip this branch; so
    // does a one-element array, which is read as a single value.
    if (desc.Type == D3DXPT_FLOAT && desc.Elements >= 2 &&
        (desc.Class == D3DXPC_SCALAR || desc.Class == D3DXPC_VECTOR)) {
        // These limits keep the reads inside the record's fixed arrays. A float4[257] gives no
        // record at all rather than a shortened one.
        if (desc.Elements > NiD3DXEffectParamRecord::MAX_ARRAY_ELEMENTS || desc.Columns > 4)
            return false;
        record.m_uiKind = NiD3DXEffectParamRecord::KIND_FLOATARRAY;
        record.m_uiRows = desc.Rows;
        record.m_uiColumns = desc.Columns;
        record.m_uiElementCount = desc.Elements;
        ReadFloatArray(effect, parameter, desc, record.m_afArray, record.m_afConversion);
        bool colorAllowed = desc.Columns == 4 || desc.Rows == 1;
        for (uint32_t i = 0; i < desc.Annotations; ++i) {
            Annotation annotation;
            if (!GetAnnotation(effect, parameter, i, annotation))
                continue;
            bool color = false;
            if (ReadCommon(effect, annotation, record, &color)) {
                if (color && colorAllowed)
                    record.m_bColor = true;
                continue;
            }
            bool minimum = IsMinimum(annotation.Name());
            if (!minimum && !IsMaximum(annotation.Name()))
                continue;
            const D3DXPARAMETER_DESC& range = annotation.desc;
            // ReadFloatArray takes its count and columns from the annotation's own description.
            // Demanding the parameter's exact shape carries the limits checked above over to the
            // range arrays; a range of another shape is ignored.
            if (range.Rows != desc.Rows || range.Columns != desc.Columns || range.Elements != desc.Elements ||
                (range.Class != D3DXPC_SCALAR && range.Class != D3DXPC_VECTOR))
                continue;
            // The scratch buffer can be reused for each range because the parameter's own values
            // have already been moved into m_afArray.
            ReadFloatArray(effect, annotation.handle, range, minimum ? record.m_afArrayMin : record.m_afArrayMax,
                           record.m_afConversion);
        }
        return true;
    }

    if (valueClass == D3DXPC_SCALAR) {
        for (uint32_t i = 0; i < desc.Annotations; ++i) {
            Annotation annotation;
            if (!GetAnnotation(effect, parameter, i, annotation) || ReadCommon(effect, annotation, record, nullptr))
                continue;
            bool minimum = IsMinimum(annotation.Name());
            if (!minimum && !IsMaximum(annotation.Name()))
                continue;
            // The parameter's type, not the annotation's, selects the range fields: m_fMin and
            // m_fMax for floats, m_uiMin and m_uiMax for integers. A bool has no range, so its
            // bounds are skipped.
            if (desc.Type == D3DXPT_FLOAT) {
                FLOAT value = 0.0f;
                if (SUCCEEDED(effect->GetFloat(annotation.handle, &value)))
                    (minimum ? record.m_fMin : record.m_fMax) = value;
            } else if (desc.Type == D3DXPT_INT) {
                INT value = 0;
                if (SUCCEEDED(effect->GetInt(annotation.handle, &value)))
                    (minimum ? record.m_uiMin : record.m_uiMax) = static_cast<uint32_t>(value);
            }
        }
        // A failed read still produces a record, holding zero or false, so the parameter stays
        // known by name.
        switch (desc.Type) {
        case D3DXPT_FLOAT: {
            record.m_uiKind = NiD3DXEffectParamRecord::KIND_FLOAT;
            FLOAT value = 0.0f;
            record.m_fValue = SUCCEEDED(effect->GetFloat(parameter, &value)) ? value : 0.0f;
            return true;
        }
        case D3DXPT_BOOL: {
            record.m_uiKind = NiD3DXEffectParamRecord::KIND_BOOL;
            bool value = false;
            record.m_bValue = ReadBool(effect, parameter, value) && value;
            return true;
        }
        case D3DXPT_INT: {
            record.m_uiKind = NiD3DXEffectParamRecord::KIND_UNSIGNEDINT;
            INT value = 0;
            // Integers are stored unsigned, so a negative default wraps: -1 is recorded as
            // 4294967295. The range bounds above convert the same way.
            record.m_uiValue = SUCCEEDED(effect->GetInt(parameter, &value)) ? static_cast<uint32_t>(value) : 0;
            return true;
        }
        default:
            return false;
        }
    }

    // From here on only floats are supported; an int or bool vector or matrix yields no record.
    if (desc.Type != D3DXPT_FLOAT)
        return false;

    if (valueClass == D3DXPC_VECTOR) {
        if (desc.Columns > 4)
            return false;
        record.m_uiKind = NiD3DXEffectParamRecord::KIND_VECTOR;
        record.m_uiRows = desc.Rows;
        record.m_uiColumns = desc.Columns;
        // m_afVector has four floats whatever the width, so this count tells how many of them
        // belong to the parameter: 3 for a float3.
        record.m_uiComponents = desc.Columns;
        D3DXVECTOR4 value;
        // On failure the vector keeps the zeros of the reset record.
        if (SUCCEEDED(effect->GetVector(parameter, &value)))
            memcpy(record.m_afVector, &value, sizeof(record.m_afVector));
        for (uint32_t i = 0; i < desc.Annotations; ++i) {
            Annotation annotation;
            if (!GetAnnotation(effect, parameter, i, annotation) ||
                ReadCommon(effect, annotation, record, &record.m_bColor))
                continue;
            bool minimum = IsMinimum(annotation.Name());
            if (!minimum && !IsMaximum(annotation.Name()))
                continue;
            // GetVector fills a full four-float vector, so the bound goes through a local and a
            // failed read leaves the record's bound untouched.
            D3DXVECTOR4 bound;
            if (SUCCEEDED(effect->GetVector(annotation.handle, &bound)))
                memcpy(minimum ? record.m_afVectorMin : record.m_afVectorMax, &bound, sizeof(float) * 4);
        }
        return true;
    }

    if (valueClass == D3DXPC_MATRIX_ROWS || valueClass == D3DXPC_MATRIX_COLUMNS) {
        record.m_uiKind = NiD3DXEffectParamRecord::KIND_MATRIX;
        record.m_uiRows = desc.Rows;
        record.m_uiColumns = desc.Columns;
        D3DXMATRIX value;
        // The class decides the layout: a column-class matrix is copied as GetMatrix returns it, a
        // row-class one is stored transposed. Swapping the two calls would hand over every matrix
        // the wrong way round.
        HRESULT result = valueClass == D3DXPC_MATRIX_COLUMNS ? effect->GetMatrix(parameter, &value)
                                                             : effect->GetMatrixTranspose(parameter, &value);
        if (SUCCEEDED(result))
            memcpy(record.m_afMatrix, &value, sizeof(record.m_afMatrix));
        else
            SetIdentity(record.m_afMatrix);
        // Only the common annotations apply to a matrix; "min" and "max" are ignored.
        for (uint32_t i = 0; i < desc.Annotations; ++i) {
            Annotation annotation;
            if (GetAnnotation(effect, parameter, i, annotation))
                ReadCommon(effect, annotation, record, nullptr);
        }
        return true;
    }
    return false;
}

// Gives null only when the effect or the technique can't be reached. Unreadable annotations and
// passes are skipped, so a returned record may still hold defaults.
NiD3DXEffectTechniqueRecord* NiD3DXEffectParser::ParseTechnique(ID3DXBaseEffect* effect, uint32_t index)
{
    if (!effect)
        return nullptr;
    D3DXHANDLE technique = effect->GetTechnique(index);
    D3DXTECHNIQUE_DESC desc = {};
    if (!technique || FAILED(effect->GetTechniqueDesc(technique, &desc)))
        return nullptr;
    NiD3DXEffectTechniqueRecord& record = ms_kTechnique;
    // Starting from a fresh record keeps annotations of the previous technique from showing up in
    // this one.
    record = NiD3DXEffectTechniqueRecord();
    record.m_pcTechniqueName = desc.Name;

    for (uint32_t i = 0; i < desc.Annotations; ++i) {
        Annotation annotation;
        if (!GetAnnotation(effect, technique, i, annotation))
            continue;
        const char* name = annotation.Name();
        INT value = 0;
        if (Is(name, "desc") || Is(name, "description") || Is(name, "uihelp")) {
            if (const char* text = ReadString(effect, annotation))
                record.m_pcDescription = text;
        } else if (Is(name, "shadername")) {
            if (const char* text = ReadString(effect, annotation))
                record.m_pcShaderName = text;
        } else if (Is(name, "implementation")) {
            // The field is written only after a successful read, so an annotation of the wrong
            // type leaves the default. The other integer annotations follow the same pattern.
            if (SUCCEEDED(effect->GetInt(annotation.handle, &value)))
                record.m_uiImplementation = static_cast<uint32_t>(value);
        } else if (Is(name, "userversion")) {
            if (SUCCEEDED(effect->GetInt(annotation.handle, &value)))
                record.m_uiUserVersion = static_cast<uint32_t>(value);
        } else if (Is(name, "bonesperpartition")) {
            if (SUCCEEDED(effect->GetInt(annotation.handle, &value)))
                record.m_uiBonesPerPartition = static_cast<uint32_t>(value);
        } else if (Is(name, "nbtmethod")) {
            const char* text = ReadString(effect, annotation);
            // "MAX" is still accepted and treated as "KVR", with a warning that names the
            // technique. Unrecognised text selects NBT_NONE without a message.
            if (Is(text, "KVR")) {
                record.m_uiNBTMethod = NiD3DXEffectTechniqueRecord::NBT_KVR;
            } else if (Is(text, "MAX")) {
                NiShaderRegistry::ReportError(1, 1,
                                              "NiD3DXEffectParser Warning: deprecated \"MAX\" value assigned to the "
                                              "\"NBTMethod\" annotation specified on \"%s\" technique",
                                              desc.Name ? desc.Name : "");
                record.m_uiNBTMethod = NiD3DXEffectTechniqueRecord::NBT_KVR;
            } else if (Is(text, "ATI")) {
                record.m_uiNBTMethod = NiD3DXEffectTechniqueRecord::NBT_ATI;
            } else {
                record.m_uiNBTMethod = NiD3DXEffectTechniqueRecord::NBT_NONE;
            }
        } else if (Is(name, "nbtsourceuv")) {
            // The source may be a word or a number: "nbtuvdefault" stores 0xFFFF, an integer such
            // as 1 is stored as it is, and any other word leaves the field unchanged.
            if (annotation.desc.Type == D3DXPT_STRING) {
                if (Is(ReadString(effect, annotation), "nbtuvdefault"))
                    record.m_uiNBTSourceUV = NiD3DXEffectTechniqueRecord::NBT_SOURCE_DEFAULT;
            } else if (SUCCEEDED(effect->GetInt(annotation.handle, &value))) {
                record.m_uiNBTSourceUV = static_cast<uint32_t>(value);
            }
        } else if (Is(name, "usesnirenderstate")) {
            ReadBool(effect, annotation.handle, record.m_bUsesNiRenderState);
        } else if (Is(name, "usesnilightstate")) {
            ReadBool(effect, annotation.handle, record.m_bUsesNiLightState);
        } else if (Is(name, "softwarevprequired")) {
            ReadBool(effect, annotation.handle, record.m_bSoftwareVPRequired);
        } else if (Is(name, "softwarevpfallback")) {
            ReadBool(effect, annotation.handle, record.m_bSoftwareVPFallback);
        }
    }
    // Has to wait for the end of the loop, since the "shadername" annotation may be the last one.
    if (!record.m_pcShaderName)
        record.m_pcShaderName = desc.Name;

    // The technique needs whatever its most demanding pass needs, so the highest version of each
    // shader kind is kept: passes with vertex shaders 2.0 and 3.0 record 3.0.
    for (uint32_t pass = 0; pass < desc.Passes; ++pass) {
        D3DXHANDLE handle = effect->GetPass(technique, pass);
        D3DXPASS_DESC passDesc = {};
        if (!handle || FAILED(effect->GetPassDesc(handle, &passDesc)))
            continue;
        // A pass without a shader counts as 0 and never raises the result. Version tokens carry
        // the major number above the minor, so a plain comparison orders them, but only within one
        // shader kind because the upper half differs between vertex and pixel shaders.
        uint32_t vertex = passDesc.pVertexShaderFunction ? D3DXGetShaderVersion(passDesc.pVertexShaderFunction) : 0;
        uint32_t pixel = passDesc.pPixelShaderFunction ? D3DXGetShaderVersion(passDesc.pPixelShaderFunction) : 0;
        if (vertex > record.m_uiVertexShaderVersion)
            record.m_uiVertexShaderVersion = vertex;
        if (pixel > record.m_uiPixelShaderVersion)
            record.m_uiPixelShaderVersion = pixel;
    }
    return &record;
}
