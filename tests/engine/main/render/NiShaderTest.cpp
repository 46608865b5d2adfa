// The shader base: the drawing protocol run over a bare shader, its default vertex input, the
// pass-building operations it refuses, instance descriptors and GPU programs.
#include "engine/main/math/NiBound.h"
#include "engine/main/render/NiGPUProgram.h"
#include "engine/main/render/NiShader.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/math/NiTransform.h"
#include "engine/main/render/NiVertexInputEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs every protocol step it is asked for and answers with the base.
class ProtocolShader : public NiShader {
public:
    uint32_t PreProcessPipeline(NiGeometry* g, NiSkinInstance* s, RenderData* d, NiPropertyState* p,
                                NiDynamicEffectState* e, const NiTransform& w, const NiBound& b) override
    {
        // The step is logged before the base runs, so the log shows the order of the calls
        // themselves, whatever the base returns.
        m_kSteps.emplace_back("PreProcessPipeline");
        return NiShader::PreProcessPipeline(g, s, d, p, e, w, b);
    }
    uint32_t UpdateForDraw(NiGeometry* g, NiSkinInstance* s, RenderData* d, NiPropertyState* p,
                           NiDynamicEffectState* e, const NiTransform& w, const NiBound& b) override
    {
        m_kSteps.emplace_back("UpdateForDraw");
        return NiShader::UpdateForDraw(g, s, d, p, e, w, b);
    }
    uint32_t BeginPassState(NiGeometry* g, NiSkinInstance* s, RenderData* d, NiPropertyState* p,
                            NiDynamicEffectState* e, const NiTransform& w, const NiBound& b) override
    {
        m_kSteps.emplace_back("BeginPassState");
        return NiShader::BeginPassState(g, s, d, p, e, w, b);
    }
    uint32_t PostRender(NiGeometry* g, NiSkinInstance* s, SkinPartition* sp, RenderData* d, NiPropertyState* p,
                        NiDynamicEffectState* e, const NiTransform& w, const NiBound& b) override
    {
        m_kSteps.emplace_back("PostRender");
        return NiShader::PostRender(g, s, sp, d, p, e, w, b);
    }
    uint32_t FinishPipeline(NiGeometry* g, NiSkinInstance* s, RenderData* d, NiPropertyState* p,
                            NiDynamicEffectState* e, const NiTransform& w, const NiBound& b) override
    {
        m_kSteps.emplace_back("FinishPipeline");
        return NiShader::FinishPipeline(g, s, d, p, e, w, b);
    }
    uint32_t FirstPass() override
    {
        m_kSteps.emplace_back("FirstPass");
        return NiShader::FirstPass();
    }

    // Holds only the six steps overridden above. SetupTransformations, SetupShaderPrograms,
    // PackGeometry and AdvancePass go straight to the base and leave no entry.
    std::vector<std::string> m_kSteps;
};

// The renderer's order for one object without geometry (batched or immediate drawing).
void DrawOneObject(NiShader& shader)
{
    const NiTransform world;
    const NiBound bound;
    // A non-zero result drops the object at once: no pass is drawn, and FinishPipeline is not
    // called either.
    if (shader.PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, world, bound) != 0) {
        return;
    }
    shader.UpdateForDraw(nullptr, nullptr, nullptr, nullptr, nullptr, world, bound);
    // FirstPass gives the number of passes and AdvancePass gives the next value to test. The loop
    // runs while that is not 0, so a shader that answers 0 here skips the pass steps completely.
    uint32_t passes = shader.FirstPass();
    while (passes != 0) {
        shader.BeginPassState(nullptr, nullptr, nullptr, nullptr, nullptr, world, bound);
        shader.SetupTransformations(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, world, bound);
        shader.SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, world, bound);
        shader.PackGeometry(nullptr, nullptr, nullptr, 0);
        shader.PostRender(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, world, bound);
        passes = shader.AdvancePass();
    }
    // Reached after zero passes as well as after several, so clean-up placed in FinishPipeline
    // does not depend on anything having been drawn.
    shader.FinishPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, world, bound);
}

// Adds nothing but a constructor that passes the program type on, so that the base class behaviour
// can be tested without a real program.
class TestProgram : public NiGPUProgram {
public:
    explicit TestProgram(ProgramType type) : NiGPUProgram(type) {}
};

// IsKindOf needs a type record for each class. Without this GetType override the object would
// report its base type, and the check against TestDescriptor would fail.
class TestDescriptor : public NiShader::NiShaderInstanceDescriptor {
public:
    static const NiRunTimeType ms_kRTTI;
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }
};
// The second argument links this record to its parent, and IsKindOf follows that link to accept
// the base type. constinit makes the compiler reject the record if it would need initialising at
// run time.
constinit const NiRunTimeType TestDescriptor::ms_kRTTI("TestDescriptor",
                                                      &NiShader::NiShaderInstanceDescriptor::ms_kRTTI);

} // namespace

TEST(NiShader, ABareShaderDrawsNoPassAndReachesFinishPipeline)
{
    NiPointer<ProtocolShader> shader = new ProtocolShader();
    DrawOneObject(*shader);
    // Neither BeginPassState nor PostRender appears, which shows that the loop body was never
    // entered.
    EXPECT_EQ(shader->m_kSteps,
              (std::vector<std::string>{"PreProcessPipeline", "UpdateForDraw", "FirstPass", "FinishPipeline"}));
    EXPECT_EQ(shader->AdvancePass(), 0u);
    EXPECT_EQ(shader->PackGeometry(nullptr, nullptr, nullptr, 0), nullptr);
    // ProtocolShader has no type record of its own, so it reports the one inherited from NiShader.
    EXPECT_STREQ(shader->GetType()->GetName(), "NiShader");
    // Running the whole drawing sequence does not initialise the shader. Only the Initialize call
    // below changes the flag.
    EXPECT_FALSE(shader->IsInitialized());
    EXPECT_TRUE(shader->Initialize());
    EXPECT_TRUE(shader->IsInitialized());
}

TEST(NiShader, TheDefaultVertexInputIsPositionAlone)
{
    NiShaderPtr shader = new ProtocolShader();
    NiVertexInputEntry entries[NiShaderDeclaration::MAX_INPUTS];
    // A stale index in the second entry makes sure that the end marker is written by the call and
    // was not there already.
    entries[1].m_iUsageIndex = 5;  // whatever was there before
    ASSERT_TRUE(shader->GetVertexInputs(entries));
    EXPECT_EQ(entries[0].m_uiStream, 0u);
    EXPECT_EQ(entries[0].m_iParameter, NiShaderDeclaration::SHADERPARAM_POSITION);
    EXPECT_EQ(entries[0].m_uiDataType, NiShaderDeclaration::SPTYPE_FLOAT3);
    EXPECT_STREQ(entries[0].m_kUsage.CStr(), "POSITION");
    EXPECT_EQ(entries[0].m_iUsageIndex, 0);
    EXPECT_EQ(entries[0].m_uiExtraData, 0u);
    // Readers find the length of the list through this marker and not through a count, so the
    // entry after the last used one has to be written too.
    EXPECT_EQ(entries[1].m_iUsageIndex, NiVertexInputEntry::USAGE_INDEX_END) << "the list ends after one entry";
}

TEST(NiShader, EveryPassBuildingOperationRefuses)
{
    NiShaderPtr shader = new ProtocolShader();
    EXPECT_FALSE(shader->IsPassConfigurable());
    EXPECT_EQ(shader->CreateDeclaration(15, 1), nullptr);
    // The value 77 is a marker. The refused calls must leave their output arguments alone, and a
    // caller therefore has to test the result before using the index, program type or sampler.
    uint32_t index = 77;
    EXPECT_FALSE(shader->AddPass(index));
    EXPECT_EQ(index, 77u) << "no pass index is reported";
    EXPECT_FALSE(shader->SetPassBlending(0, true, false, NiAlphaProperty::ALPHA_SRCALPHA, false,
                                         NiAlphaProperty::ALPHA_INVSRCALPHA));
    EXPECT_FALSE(shader->SetConfigurationFlag(true));
    // A real program is passed, so the refusal comes from the base shader and not from a null
    // argument.
    NiGPUProgramPtr program = new TestProgram(NiGPUProgram::PROGRAM_PIXEL);
    uint32_t programType = 77;
    EXPECT_FALSE(shader->SetPassProgram(0, program, programType));
    EXPECT_EQ(programType, 77u);
    EXPECT_EQ(shader->GetPassConstantMap(0, NiGPUProgram::PROGRAM_VERTEX), nullptr);
    uint32_t sampler = 77;
    EXPECT_FALSE(shader->AddPassSampler(0, sampler, NiSharedString("Base"), 0));
    EXPECT_EQ(sampler, 77u);
    EXPECT_EQ(shader->GetInstanceDescriptor(), nullptr);
}

TEST(NiShader, InstanceDescriptorsAndProgramsCarryTheirTypes)
{
    TestDescriptor descriptor;
    EXPECT_TRUE(descriptor.IsKindOf(NiShader::NiShaderInstanceDescriptor::ms_kRTTI));
    EXPECT_TRUE(descriptor.IsKindOf(TestDescriptor::ms_kRTTI));
    NiShader::NiShaderInstanceDescriptor base;
    // Kinship runs one way: the search starts at the object's own type and moves towards the root,
    // so a derived type is not found from a base object.
    EXPECT_FALSE(base.IsKindOf(TestDescriptor::ms_kRTTI)) << "a base descriptor is not a derived one";

    for (NiGPUProgram::ProgramType type :
         {NiGPUProgram::PROGRAM_VERTEX, NiGPUProgram::PROGRAM_PIXEL, NiGPUProgram::PROGRAM_GEOMETRY}) {
        NiGPUProgramPtr program = new TestProgram(type);
        EXPECT_EQ(program->GetProgramType(), type);
        EXPECT_STREQ(program->GetType()->GetName(), "NiGPUProgram");
        // NiGPUProgram is the root of its own type chain, so a walk along the base types ends here
        // with null.
        EXPECT_EQ(program->GetType()->GetBaseType(), nullptr);
    }
}
