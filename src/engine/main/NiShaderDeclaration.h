#pragma once
// Shader declarations: how vertex streams map to shader inputs. For now it holds the usage names,
// which the core library interns at engine start and releases at shutdown; the declaration itself
// comes with the material and shader code.

#include "engine/main/NiSharedString.h"

#include <cstdint>

class NiShaderDeclaration
{
public:
    // Vertex usages, in Direct3D 9 order.
    enum ShaderParameterUsage : uint32_t {
        SPUSAGE_POSITION,
        SPUSAGE_BLENDWEIGHT,
        SPUSAGE_BLENDINDICES,
        SPUSAGE_NORMAL,
        SPUSAGE_PSIZE,
        SPUSAGE_TEXCOORD,
        SPUSAGE_TANGENT,
        SPUSAGE_BINORMAL,
        SPUSAGE_TESSFACTOR,
        SPUSAGE_POSITIONT,
        SPUSAGE_COLOR,
        SPUSAGE_FOG,
        SPUSAGE_DEPTH,
        SPUSAGE_SAMPLE,
        SPUSAGE_COUNT
    };

    static void InitializeUsageNames();  // interns the fourteen names
    static void ShutdownUsageNames();    // back to null handles
    // The usage's name ("POSITION" ...); the null handle before start-up or for a usage past the table.
    static const NiSharedString& GetUsageName(uint32_t uiUsage);
};
