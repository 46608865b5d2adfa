// The material graph's values and nodes (resources, lists, clones) and the descriptor record that
// keys generated shaders and programs (equality, copy, identifier text).
#include "engine/main/render/NiMaterialDescriptor.h"
#include "engine/main/render/NiMaterialNode.h"
#include "engine/main/render/NiMaterialResource.h"
#include "engine/main/render/NiStandardMaterialDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>

// The defaults are checked first, then every field gets a value other than its default, so a field
// the clone forgets would show its default again.
TEST(NiMaterialResource, StartsAsASingleValueAndClonesEveryField)
{
    NiMaterialResourcePtr resource = new NiMaterialResource();
    // An unset string is a null handle, not an empty text.
    EXPECT_TRUE(resource->GetType().IsNull());
    EXPECT_TRUE(resource->GetVariable().IsNull());
    EXPECT_EQ(resource->GetCount(), 1);
    EXPECT_EQ(resource->GetSource(), NiMaterialResource::SOURCE_VALUE);
    EXPECT_EQ(resource->GetExtraIndex(), 0);
    EXPECT_EQ(resource->GetObjectType(), 0);

    resource->SetType("float4x3");
    resource->SetSemantic("BoneMatrix");
    resource->SetLabel("World");
    resource->SetVariable("Bones");
    resource->SetDefaultValue("(0)");
    resource->SetCount(30);
    resource->SetSource(NiMaterialResource::SOURCE_OBJECT);
    resource->SetExtraIndex(2);
    resource->SetObjectType(4);

    NiMaterialResourcePtr copy = resource->Clone();
    // The copy must be a separate object, or the comparisons below would compare the resource with
    // itself.
    ASSERT_NE(copy.Get(), resource.Get());
    EXPECT_EQ(copy->GetType(), NiSharedString("float4x3"));
    EXPECT_EQ(copy->GetSemantic(), NiSharedString("BoneMatrix"));
    EXPECT_EQ(copy->GetLabel(), NiSharedString("World"));
    EXPECT_EQ(copy->GetVariable(), NiSharedString("Bones"));
    EXPECT_EQ(copy->GetDefaultValue(), NiSharedString("(0)"));
    EXPECT_EQ(copy->GetCount(), 30);
    EXPECT_EQ(copy->GetSource(), NiMaterialResource::SOURCE_OBJECT);
    EXPECT_EQ(copy->GetExtraIndex(), 2);
    EXPECT_EQ(copy->GetObjectType(), 4);
}

// An output is identified by its variable name alone. Asking again for an existing name hands back
// the first resource and ignores all the other arguments.
TEST(NiMaterialNode, CreatedOutputsAreMadeOncePerVariable)
{
    NiMaterialNodePtr node = new NiMaterialNode();
    NiMaterialResource* first = node->CreateOutputResource("float3", "Position", "Local", "Position");
    // Type, semantic, label, count, source and both indexes differ from the first call; only the
    // variable "Position" matches. The checks below show that none of them overwrote the first
    // resource.
    NiMaterialResource* again = node->CreateOutputResource("float4", "Normal", "World", "Position", 4,
                                                           NiMaterialResource::SOURCE_PREDEFINED, 1, 2);
    EXPECT_EQ(again, first);
    EXPECT_EQ(node->GetOutputResourceCount(), 1u);
    EXPECT_EQ(first->GetType(), NiSharedString("float3")) << "the first resource is returned unchanged";
    EXPECT_EQ(first->GetSemantic(), NiSharedString("Position"));
    EXPECT_EQ(first->GetCount(), 1);

    // Inputs are always appended, even with a variable already there.
    NiMaterialResource* a = node->CreateInputResource("float2", "TexCoord", "", "UV", 1,
                                                      NiMaterialResource::SOURCE_VALUE, 0, 0);
    // Same arguments as `a`, yet a new resource: callers adding inputs have to avoid duplicates
    // themselves. A lookup by variable then reaches only the first, and the second is found by
    // index.
    NiMaterialResource* b = node->CreateInputResource("float2", "TexCoord", "", "UV");
    EXPECT_NE(a, b);
    EXPECT_EQ(node->GetInputResourceCount(), 2u);
    EXPECT_EQ(node->GetInputResourceByVariable("UV"), a) << "the first of the list";
    EXPECT_EQ(node->GetInputResourceByVariable("Position"), nullptr) << "inputs and outputs are apart";
    EXPECT_EQ(node->GetOutputResourceByVariable("Position"), first);
    EXPECT_EQ(node->GetOutputResourceByVariable("position"), nullptr) << "variables compare exactly";
    EXPECT_EQ(node->GetOutputResourceByVariable(NiSharedString()), nullptr);

    // A literal output carries its text as the default value and has no variable, so it can't be
    // looked up by name. It is reached through the returned pointer or its index, here 1, after
    // "Position".
    NiMaterialResource* literal = node->CreateStaticOutput("float3", "(0.0, 0.0, 1.0)");
    EXPECT_EQ(literal->GetSource(), NiMaterialResource::SOURCE_STATIC);
    EXPECT_EQ(literal->GetDefaultValue(), NiSharedString("(0.0, 0.0, 1.0)"));
    EXPECT_TRUE(literal->GetVariable().IsNull());
    EXPECT_EQ(node->GetOutputResource(1), literal);
    // An index past the end gives null instead of failing.
    EXPECT_EQ(node->GetOutputResource(2), nullptr);
}

// Membership goes by address, not by content, and inputs and outputs are searched apart except in
// ContainsResource, which looks through both.
TEST(NiMaterialNode, ContainsAsksForTheVeryObject)
{
    NiMaterialNodePtr node = new NiMaterialNode();
    NiMaterialResource* input = node->CreateInputResource("float4", "", "", "Value");
    NiMaterialResource* output = node->CreateOutputResource("float4", "", "", "Result");
    // Equal in every field to `input` but a separate object, so a comparison by value would
    // wrongly find it in the node.
    NiMaterialResourcePtr lookalike = input->Clone();

    EXPECT_TRUE(node->ContainsInputResource(input));
    EXPECT_FALSE(node->ContainsOutputResource(input));
    EXPECT_TRUE(node->ContainsOutputResource(output));
    EXPECT_TRUE(node->ContainsResource(input));
    EXPECT_TRUE(node->ContainsResource(output));
    EXPECT_FALSE(node->ContainsResource(lookalike)) << "an equal resource is not the same resource";
    EXPECT_FALSE(node->ContainsResource(nullptr));

    // A node without any resources has to answer too, with false.
    NiMaterialNodePtr empty = new NiMaterialNode();
    EXPECT_FALSE(empty->ContainsResource(input));
}

// The clone is deep: it copies type, name and every resource, keeping list order because resources
// are addressed by index.
TEST(NiMaterialNode, ACloneHasItsOwnResourcesInTheSameOrder)
{
    NiMaterialNodePtr node = new NiMaterialNode();
    node->SetNodeType("Vertex/Pixel");
    node->SetName("Blend");
    node->CreateInputResource("float4", "", "", "A");
    node->CreateInputResource("float4", "", "", "B");
    node->CreateOutputResource("float4", "Color", "", "Result");

    NiMaterialNodePtr copy = node->Clone();
    ASSERT_NE(copy.Get(), node.Get());
    EXPECT_EQ(copy->GetType(), &NiMaterialNode::ms_kRTTI);
    EXPECT_EQ(copy->GetNodeType(), NiSharedString("Vertex/Pixel"));
    EXPECT_EQ(copy->GetName(), NiSharedString("Blend"));
    ASSERT_EQ(copy->GetInputResourceCount(), 2u);
    ASSERT_EQ(copy->GetOutputResourceCount(), 1u);
    EXPECT_EQ(copy->GetInputResource(0)->GetVariable(), NiSharedString("A"));
    EXPECT_EQ(copy->GetInputResource(1)->GetVariable(), NiSharedString("B"));
    EXPECT_EQ(copy->GetOutputResource(0)->GetSemantic(), NiSharedString("Color"));
    // Checked in both directions, so neither node can reach a resource of the other and changing
    // one graph leaves the other alone.
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(copy->ContainsResource(node->GetInputResource(i)));
        EXPECT_FALSE(node->ContainsResource(copy->GetInputResource(i)));
    }
    EXPECT_FALSE(copy->ContainsResource(node->GetOutputResource(0)));
    // The one reference is the node's own list. It also shows that the pointers returned by the
    // Create calls are plain ones: the node owns the resource.
    EXPECT_EQ(node->GetInputResource(0)->GetRefCount(), 1u) << "the original's resources are not shared";
}

TEST(NiMaterialDescriptor, TheIdentifierTextIsTheFourWordsInUpperCaseHex)
{
    NiMaterialDescriptor descriptor;
    EXPECT_TRUE(descriptor.GetIdentifier().IsNull());
    descriptor.SetWord(0, 1);
    // 171 is AB in hex; the text pads it with zeros to eight digits.
    descriptor.SetWord(1, 171);
    descriptor.SetWord(2, 0);
    descriptor.SetWord(3, 4294967295u);
    // Valid word indexes are 0 to 3; a larger one is dropped and must not write past the record.
    descriptor.SetWord(4, 7);  // ignored

    char text[64];
    // Filled with 'x' so that a missing terminator would show as extra characters in the
    // comparison.
    std::memset(text, 'x', sizeof(text));
    EXPECT_TRUE(descriptor.ToIdentifierString(text, sizeof(text)));
    EXPECT_STREQ(text, "00000001-000000AB-00000000-FFFFFFFF");
    // Four words of eight digits and three dashes make 35 characters.
    EXPECT_EQ(std::strlen(text), NiMaterialDescriptor::IDENTIFIER_LENGTH);

    // Room for eight digits and the terminator, so exactly the first word fits. Cutting still
    // counts as success, so the return value can't be used to detect a short buffer.
    char shortText[9];
    EXPECT_TRUE(descriptor.ToIdentifierString(shortText, sizeof(shortText)));
    EXPECT_STREQ(shortText, "00000001") << "cut to the buffer, terminated";
}

TEST(NiMaterialDescriptor, EqualityNeedsTheSameKindAndTheSameWords)
{
    NiMaterialDescriptor a(NiSharedString("NiStandardVertexProgramDescriptor"));
    NiMaterialDescriptor b(NiSharedString("NiStandardPixelProgramDescriptor"));
    for (uint32_t word = 0; word < NiMaterialDescriptor::WORD_COUNT; ++word) {
        // Gives the words 0x11, 0x22, 0x33 and 0x44, all different, so swapped words would not
        // pass as equal.
        a.SetWord(word, 0x11 * (word + 1));
        b.SetWord(word, 0x11 * (word + 1));
    }
    EXPECT_FALSE(a.IsEqual(b)) << "equal words, other kind";
    b.SetIdentifier("NiStandardVertexProgramDescriptor");
    EXPECT_TRUE(a.IsEqual(b));
    // Key bit 127 is bit 31 of word 3 (3 * 32 + 31), which turns 0x44 into 0x80000044.
    b.SetField(NiMaterialDescriptor::FieldAt(127, 1), 1);
    EXPECT_FALSE(a.IsEqual(b)) << "the top key bit counts";

    NiMaterialDescriptor copy;
    // CopyFrom returns the target itself so that calls can be chained. It takes the identifier
    // along with the words, otherwise IsEqual below would fail.
    EXPECT_EQ(&copy.CopyFrom(b), &copy);
    EXPECT_TRUE(copy.IsEqual(b));
    EXPECT_EQ(copy.GetWord(3), 0x80000044u);

    // The standard material descriptor is one such record.
    NiStandardMaterialDescriptor material;
    NiMaterialDescriptor record;
    // Going through the base record keeps the words and the kind, so a material descriptor can be
    // stored and compared as a plain record.
    record.CopyFrom(material);
    EXPECT_TRUE(record.IsEqual(material));
    EXPECT_EQ(record.GetIdentifier(), NiSharedString("NiStandardMaterialDescriptor"));
}

TEST(NiMaterialDescriptor, FieldsStayInsideTheirBits)
{
    NiMaterialDescriptor descriptor;
    // 44 = 32 + 12, hence word 1 and shift 12.
    const NiMaterialDescriptor::BitField field = NiMaterialDescriptor::FieldAt(44, 4);  // word 1, bits 12-15
    EXPECT_EQ(field.m_ucWord, 1);
    EXPECT_EQ(field.m_ucShift, 12);
    // Starting from all ones shows two things at once: the field's old bits are cleared before the
    // new value goes in, and its neighbours keep theirs.
    descriptor.SetWord(1, 0xFFFFFFFFu);
    // 0x25 is 100101 in binary and only the low four bits, 0101, fit. The digit at bits 12-15 goes
    // from F to 5, giving 0xFFFF5FFF.
    descriptor.SetField(field, 0x25);  // cut to 5
    EXPECT_EQ(descriptor.GetWord(1), 0xFFFF5FFFu);
    EXPECT_EQ(descriptor.GetField(field), 5u);
    EXPECT_EQ(descriptor.GetWord(0), 0u);
    EXPECT_EQ(descriptor.GetWord(2), 0u);
}
