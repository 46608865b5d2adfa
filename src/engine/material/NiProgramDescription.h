#pragma once
// What a program cache keeps for one program name: the compiled program and the uniforms the
// program really uses (the others were pruned when it was generated), in the order the generator
// listed them.

#include "engine/main/render/NiGPUProgram.h"
#include "engine/main/render/NiMaterialResource.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiTRefVector.h"

class NiProgramDescription : public NiRefObject {
public:
    NiProgramDescription() = default;
    explicit NiProgramDescription(NiGPUProgram* program) : m_spProgram(program) {}
    ~NiProgramDescription() override;

    NiGPUProgram* GetProgram() const { return m_spProgram; }
    NiTRefVector<NiMaterialResource>& GetUniforms() { return m_kUniforms; }
    const NiTRefVector<NiMaterialResource>& GetUniforms() const { return m_kUniforms; }

private:
    NiGPUProgramPtr m_spProgram;
    NiTRefVector<NiMaterialResource> m_kUniforms;
};

using NiProgramDescriptionPtr = NiPointer<NiProgramDescription>;
