// Fragments, their code blocks and the library that hands out copies of them; the interface nodes.
#include "MaterialGraphSupport.h"

#include "engine/material/NiFragmentCodeBlock.h"
#include "engine/material/NiFragmentLibrary.h"
#include "engine/material/NiMaterialFragmentNode.h"
#include "engine/material/NiMaterialResourceConsumerNode.h"
#include "engine/material/NiMaterialResourceProducerNode.h"

#include <gtest/gtest.h>

#include <initializer_list>

using test::MakeCodeBlock;
using test::MakeFragment;

namespace {

// A target list made in place: Targets({"ps_3_0", "ps_2_0"}).
class Targets {
public:
    // List order is kept, and it matters: FindCodeBlock treats earlier names as preferred.
    Targets(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            m_kList.Add(NiSharedString(name));
        }
    }
    // The reference points into this object. A temporary passed straight to FindCodeBlock lives
    // until the full expression ends, which is long enough; a reference kept beyond that would
    // dangle.
    operator const NiMaterialFragmentNode::TargetList&() const { return m_kList; }

private:
    NiMaterialFragmentNode::TargetList m_kList;
};

} // namespace

// The search is a plain substring match that ignores case and knows nothing of the list format:
// "0/p" is found in "ps_2_0/ps_4_0" across the separator. Callers therefore have to pass whole
// target names to avoid accidental hits.
TEST(NiFragmentCodeBlock, ContainsNoCaseFindsTheWantedTextAnywhere)
{
    struct Case {
        const char* held;
        const char* wanted;
        bool found;
    };
    const Case cases[] = {
        {"D3D10/DX9/Xenon/PS3", "DX9", true},
        {"hlsl/Cg", "hlsl", true},
        {"hlsl/Cg", "HLSL", true},
        {"vs_1_1/ps_2_0/vs_4_0/ps_4_0", "ps_2_0", true},
        {"vs_1_1/ps_2_0/vs_4_0/ps_4_0", "PS_4_0", true},
        {"ps_2_0/ps_4_0", "ps_2", true},  // the "/" separators are not respected
        {"ps_2_0/ps_4_0", "0/p", true},
        {"ps_2_0", "ps_3_0", false},
        {"ps_2_0", "ps_2_0/ps_4_0", false},  // longer than what is held
        {"DX9", "DX9", true},
        {"DX9", "", false},
        {"", "DX9", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NiFragmentCodeBlock::ContainsNoCase(c.held, c.wanted), c.found) << c.held << " / " << c.wanted;
    }
    // A default-made handle holds no text at all, unlike those made from the table's strings. It
    // neither finds anything nor is found, not even by another such handle.
    EXPECT_FALSE(NiFragmentCodeBlock::ContainsNoCase(NiSharedString(), "DX9"));
    EXPECT_FALSE(NiFragmentCodeBlock::ContainsNoCase("DX9", NiSharedString()));
    EXPECT_FALSE(NiFragmentCodeBlock::ContainsNoCase(NiSharedString(), NiSharedString()));
    // Here both arguments are one handle, and that identity is enough for a match, while the table
    // row that looks for an empty text in "DX9" expects false.
    const NiSharedString empty("");
    EXPECT_TRUE(NiFragmentCodeBlock::ContainsNoCase(empty, empty)) << "the very same handle matches even when empty";
}

// A block is taken only if language, platform and target all match, and targets are tried in the
// caller's order. That order outranks the order of adding: ps20 is added first, yet {ps_3_0,
// ps_2_0} gives ps30.
TEST(NiMaterialFragmentNode, TheTargetOrderDecidesBetweenCodeBlocks)
{
    NiMaterialFragmentNodePtr fragment = MakeFragment("ShadowPCF", {}, {}, "");
    NiMaterialFragmentNodePtr both = new NiMaterialFragmentNode();
    NiFragmentCodeBlockPtr ps20 = MakeCodeBlock("hlsl/Cg", "DX9", "ps_2_0", "// 2.0");
    // Both blocks serve hlsl on DX9, so there only the target decides between them; D3D10 is
    // served by this one alone.
    NiFragmentCodeBlockPtr ps30 = MakeCodeBlock("hlsl/Cg", "DX9/D3D10", "ps_3_0/ps_4_0", "// 3.0");
    both->AddCodeBlock(ps20);
    both->AddCodeBlock(ps30);

    EXPECT_EQ(both->FindCodeBlock("hlsl", "DX9", Targets({"ps_3_0", "ps_2_0"})), ps30.Get());
    EXPECT_EQ(both->FindCodeBlock("hlsl", "DX9", Targets({"ps_2_0", "ps_3_0"})), ps20.Get());
    // ps_2_0 is tried first, but its block lists only DX9, so the search moves on to ps_4_0.
    EXPECT_EQ(both->FindCodeBlock("hlsl", "D3D10", Targets({"ps_2_0", "ps_4_0"})), ps30.Get())
        << "the ps_2_0 block is not for D3D10";
    EXPECT_EQ(both->FindCodeBlock("Cg", "DX9", Targets({"ps_3_0"})), ps30.Get());
    EXPECT_EQ(both->FindCodeBlock("glsl", "DX9", Targets({"ps_3_0", "ps_2_0"})), nullptr);
    EXPECT_EQ(both->FindCodeBlock("hlsl", "DX9", Targets({"vs_2_0"})), nullptr);
    // With no target to try, a matching language and platform are not enough.
    EXPECT_EQ(both->FindCodeBlock("hlsl", "DX9", Targets({})), nullptr);
    EXPECT_EQ(both->FindCodeBlock("", "DX9", Targets({"ps_2_0"})), nullptr) << "an empty wanted text finds nothing";
    EXPECT_EQ(both->FindCodeBlock("hlsl", "DX9", Targets({""})), nullptr);

    NiMaterialFragmentNodePtr only20 = new NiMaterialFragmentNode();
    // The block already belongs to the other fragment; blocks are reference counted, so two nodes
    // can hold the same object.
    only20->AddCodeBlock(ps20);
    EXPECT_EQ(only20->FindCodeBlock("hlsl", "DX9", Targets({"ps_3_0", "ps_2_0"})), ps20.Get())
        << "found through the second target";
    // This block's code text is empty and it is still found, because the look-up goes by language,
    // platform and target and not by content.
    EXPECT_NE(fragment->FindCodeBlock("hlsl", "DX9", Targets({"ps_2_0"})), nullptr);
}

// The second argument of GetNode chooses what comes back: false gives the library's own node, true
// gives a new clone. A caller that wants to change a fragment needs the clone, since the stored
// node is the source of later ones.
TEST(NiFragmentLibrary, GetNodeFindsTheFirstFragmentOfThatExactName)
{
    NiFragmentLibraryPtr library = new NiFragmentLibrary(1);
    EXPECT_EQ(library->GetVersion(), 1);
    NiMaterialFragmentNodePtr transform =
        MakeFragment("TransformPosition", {{"float3", "Position"}, {"float4x4", "World"}},
                     {{"float4", "WorldPos"}}, "WorldPos = mul(float4(Position, 1.0), World);");
    transform->SetDescription("This fragment transforms a position.");
    library->AddNode(transform);
    library->AddNode(nullptr);
    library->AddNode(MakeFragment("TransformPosition", {}, {}, "// second"));

    EXPECT_EQ(library->GetNode("TransformPosition", false), transform);
    EXPECT_EQ(library->GetNode("transformposition", false), nullptr) << "names compare exactly";
    EXPECT_EQ(library->GetNode("TransformNormal", true), nullptr);

    // Both clones are held in smart pointers to the end of the test, because the code block's
    // reference count checked below includes them.
    NiMaterialFragmentNodePtr first = library->GetNode("TransformPosition", true);
    NiMaterialFragmentNodePtr second = library->GetNode("TransformPosition", true);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, transform);
    EXPECT_NE(first, second) << "a new clone each time";
    EXPECT_EQ(first->GetType(), &NiMaterialFragmentNode::ms_kRTTI);
    EXPECT_EQ(first->GetName(), NiSharedString("TransformPosition"));
    EXPECT_EQ(first->GetNodeType(), NiSharedString("Vertex/Pixel"));
    EXPECT_STREQ(first->GetDescription().GetText(), "This fragment transforms a position.");
    ASSERT_EQ(first->GetInputResourceCount(), 2u);
    ASSERT_EQ(first->GetOutputResourceCount(), 1u);
    // Resources are copied object by object: the variables are equal but the pointers differ, so
    // changing a resource of one clone leaves the library's node and the other clone alone.
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_NE(first->GetInputResource(i), transform->GetInputResource(i));
        EXPECT_NE(first->GetInputResource(i), second->GetInputResource(i));
        EXPECT_EQ(first->GetInputResource(i)->GetVariable(), transform->GetInputResource(i)->GetVariable());
    }
    // Membership goes by identity: the clone has an equal WorldPos output of its own, yet it does
    // not contain the original's object.
    EXPECT_FALSE(first->ContainsResource(transform->GetOutputResource(0)));

    ASSERT_EQ(first->GetCodeBlockCount(), 1u);
    EXPECT_EQ(first->GetCodeBlock(0), transform->GetCodeBlock(0)) << "clones share their code blocks";
    // One reference for each node holding the block: 1 for the original plus 2 for the clones
    // makes 3.
    EXPECT_EQ(transform->GetCodeBlock(0)->GetRefCount(), 3u) << "the library's node and two clones";
    EXPECT_EQ(first->GetCodeBlock(1), nullptr);

    first->SetDescription("changed");
    EXPECT_STREQ(transform->GetDescription().GetText(), "This fragment transforms a position.")
        << "the description is copied, not shared";
}

// Only nodes of the wanted name are counted. The stored order is Light, ApplyFog, Light, so the
// second Light stands at position 2 but is occurrence 1.
TEST(NiFragmentLibrary, FindNthNodeCountsOccurrencesFromZero)
{
    NiFragmentLibraryPtr library = new NiFragmentLibrary(3);
    NiMaterialFragmentNodePtr a0 = MakeFragment("Light", {}, {}, "");
    NiMaterialFragmentNodePtr b = MakeFragment("ApplyFog", {}, {}, "");
    NiMaterialFragmentNodePtr a1 = MakeFragment("Light", {}, {}, "");
    library->AddNode(a0);
    library->AddNode(b);
    library->AddNode(nullptr);
    library->AddNode(a1);

    EXPECT_EQ(library->FindNthNode("Light", 0), a0.Get());
    EXPECT_EQ(library->FindNthNode("Light", 1), a1.Get()) << "not a clone";
    EXPECT_EQ(library->FindNthNode("Light", 2), nullptr);
    EXPECT_EQ(library->FindNthNode("ApplyFog", 0), b.Get());
    EXPECT_EQ(library->FindNthNode("ApplyFog", 1), nullptr);
    EXPECT_EQ(library->FindNthNode("light", 0), nullptr);
    EXPECT_EQ(library->GetNodeCount(), 3u) << "null is not stored";
    EXPECT_EQ(library->GetVersion(), 3);
}

// Cloning keeps the name and copies the resources but drops the producer or consumer type, so code
// that needs the interface type has to keep hold of the original node.
TEST(NiMaterialResourceProducerNode, InterfaceNodesCloneIntoPlainNodes)
{
    NiMaterialResourceProducerNodePtr producer = new NiMaterialResourceProducerNode("VertexIn", "Vertex");
    producer->CreateOutputResource("float3", "Position", "Local", "Position");
    EXPECT_EQ(producer->GetName(), NiSharedString("VertexIn"));
    EXPECT_EQ(producer->GetInterfaceType(), NiSharedString("Vertex"));
    EXPECT_TRUE(NiMaterialNode::ms_kRTTI.IsBaseOf(producer->GetType()));
    // Stricter than the check before it: NiMaterialNode must be the direct base, not merely an
    // ancestor.
    EXPECT_EQ(producer->GetType()->GetBaseType(), &NiMaterialNode::ms_kRTTI);

    NiMaterialNodePtr copy = producer->Clone();
    EXPECT_EQ(copy->GetType(), &NiMaterialNode::ms_kRTTI) << "a plain node without an interface type";
    EXPECT_EQ(NiMaterialResourceProducerNode::Cast(copy), nullptr);
    EXPECT_EQ(copy->GetName(), NiSharedString("VertexIn"));
    ASSERT_EQ(copy->GetOutputResourceCount(), 1u);
    EXPECT_NE(copy->GetOutputResource(0), producer->GetOutputResource(0));

    NiMaterialResourceConsumerNodePtr consumer = new NiMaterialResourceConsumerNode("PixelOut", "Pixel");
    EXPECT_EQ(consumer->GetInterfaceType(), NiSharedString("Pixel"));
    EXPECT_EQ(NiMaterialResourceConsumerNode::Cast(consumer), consumer.Get());
    EXPECT_EQ(NiMaterialResourceProducerNode::Cast(consumer), nullptr);
    // The clone is a temporary that dies with this statement, which is enough since the expected
    // result is null.
    EXPECT_EQ(NiMaterialResourceConsumerNode::Cast(consumer->Clone()), nullptr);
}
