#pragma once
// The engine's abstract GPU program: a reference-counted program of one kind (vertex, pixel or
// geometry). The renderers derive the real programs (compiled device programs and their constant
// tables); materials and shaders hold them through this base and hand them to shader passes.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiRunTimeType.h"

#include <cstdint>

class NiGPUProgram : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiGPUProgram", a root type

    enum ProgramType : uint32_t {
        PROGRAM_VERTEX = 0,
        PROGRAM_PIXEL = 1,
        PROGRAM_GEOMETRY = 2,
    };

    ~NiGPUProgram() override;

    // --- the virtual operations added here, in their fixed order ---
    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }

    ProgramType GetProgramType() const { return m_eProgramType; }

protected:
    explicit NiGPUProgram(ProgramType type);  // abstract: only the renderers' programs are created

private:
    ProgramType m_eProgramType;
};

using NiGPUProgramPtr = NiPointer<NiGPUProgram>;
