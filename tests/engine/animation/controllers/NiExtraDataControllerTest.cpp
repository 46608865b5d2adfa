// Extra-data controllers (through a test subclass writing a float extra data): binding by name,
// the target test, rebinding in clones and after loads, both stream forms of the name, equality and
// debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::NifFileSpec;
using test::TestExtraDataController;
using test::TestFloatTarget;

namespace {

// A node carrying a float extra data named "Glow" (0.25).
NiPointer<NiNode> GlowingNode()
{
    NiPointer<NiNode> node(new NiNode());
    // The pointer passed in is a temporary, so the node's own reference keeps the extra data alive
    // after this statement. The value 0.25 differs from what the tests write later, which makes a
    // write visible.
    node->AddExtraData("Glow", NiPointer<NiFloatExtraData>(new NiFloatExtraData(0.25f)));
    return node;
}

} // namespace

// Walks the binding through its states: a name the node lacks, no name at all, a matching name,
// then leaving the target and renaming. GetExtraData tells bound from unbound throughout.
TEST(NiExtraDataController, BindsToTheTargetsExtraDataOfItsName)
{
    NiPointer<NiNode> node = GlowingNode();
    NiPointer<TestExtraDataController> missing(new TestExtraDataController("Missing"));
    EXPECT_FALSE(missing->AcceptsInterpTarget(node));
    // SetTarget is called although the target test has just answered no. What must hold then is
    // that the controller stays unbound, not that it picks up some other extra data of the node.
    missing->SetTarget(node);
    EXPECT_EQ(missing->GetExtraData(), nullptr) << "no extra data of that name: unbound";
    missing->SetTarget(nullptr);

    NiPointer<TestExtraDataController> unnamed(new TestExtraDataController());
    // Without a name there is nothing to look up, so the test fails even though the node does
    // carry extra data.
    EXPECT_FALSE(unnamed->AcceptsInterpTarget(node));

    NiPointer<TestExtraDataController> glow(new TestExtraDataController("Glow"));
    EXPECT_FALSE(glow->AcceptsInterpTarget(nullptr));
    EXPECT_TRUE(glow->AcceptsInterpTarget(node));
    EXPECT_TRUE(glow->AcceptsTarget(node));
    EXPECT_EQ(glow->GetExtraData(), nullptr) << "unbound before it has a target";
    glow->SetTarget(node);
    EXPECT_EQ(glow->GetExtraData(), node->FindExtraDataByName("Glow"));
    // Both sides are character pointers, so this compares addresses, not text. It holds because
    // equal shared strings share one handle; a key built in a separate buffer would fail here.
    EXPECT_EQ(glow->GetControllerKey(), NiSharedString("Glow").CStr()) << "the name's handle";

    glow->PutInterpolator(NiPointer<NiFloatInterpolator>(new NiFloatInterpolator(0.75f)), 0);
    glow->RefreshKeyTimeBounds();  // a pose: the range (0, 0)
    // Update takes 0.75 from the interpolator and writes it through the bound extra data,
    // replacing the 0.25 from GlowingNode. Binding must therefore come before the update.
    glow->Update(1.0f);
    EXPECT_EQ(static_cast<NiFloatExtraData*>(node->FindExtraDataByName("Glow"))->GetValue(), 0.75f);

    glow->SetTarget(nullptr);
    EXPECT_EQ(glow->GetExtraData(), nullptr) << "leaving the target unbinds";
    // The name changes while the controller has no target, so the lookup happens in the SetTarget
    // that follows. A null result shows that the earlier binding to "Glow" is not reused.
    glow->SetExtraDataName("Missing");
    glow->SetTarget(node);
    EXPECT_EQ(glow->GetExtraData(), nullptr);
    // Here the target stays attached, so SetExtraDataName has to repeat the lookup itself; no
    // further SetTarget call does it.
    glow->SetExtraDataName("Glow");
    EXPECT_NE(glow->GetExtraData(), nullptr) << "a new name binds again";
    glow->SetTarget(nullptr);
}

// Cloning a node brings its controller along, and the copy must be bound inside the copied node.
// If it kept the original's extra data, animating the copy would change the original node.
TEST(NiExtraDataController, AClonedTargetsControllerBindsToTheCopiedExtraData)
{
    NiPointer<NiNode> node = GlowingNode();
    NiPointer<TestExtraDataController> controller(new TestExtraDataController("Glow"));
    controller->SetTarget(node);
    const NiPointer<NiNode> copy(static_cast<NiNode*>(node->Clone()));
    auto* controllerCopy = NiTypeCastTo<TestExtraDataController>(copy->GetControllers());
    ASSERT_NE(controllerCopy, nullptr);
    EXPECT_EQ(controllerCopy->GetTarget(), copy.Get());
    NiExtraData* copiedGlow = copy->FindExtraDataByName("Glow");
    ASSERT_NE(copiedGlow, nullptr);
    // Rules out that both nodes share one extra data. Were it shared, the binding check below
    // would pass even with the copy bound to the original's data.
    ASSERT_NE(copiedGlow, node->FindExtraDataByName("Glow"));
    EXPECT_EQ(controllerCopy->GetExtraData(), copiedGlow);
    EXPECT_EQ(controllerCopy->GetExtraDataName(), controller->GetExtraDataName());
    // The two controllers have different targets and point at different extra data objects, so
    // equality has to rest on content rather than on addresses.
    EXPECT_TRUE(controllerCopy->IsEqualTo(controller));

    // A controller cloned alone has no target and stays unbound.
    const NiPointer<TestExtraDataController> alone(static_cast<TestExtraDataController*>(controller->Clone()));
    // The source controller is still attached and bound when it is cloned, so the null target and
    // null extra data here are properties of the clone. The name is what it keeps for a later
    // binding.
    EXPECT_EQ(alone->GetTarget(), nullptr);
    EXPECT_EQ(alone->GetExtraData(), nullptr);
    EXPECT_EQ(alone->GetExtraDataName(), controller->GetExtraDataName());
    controller->SetTarget(nullptr);
    controllerCopy->SetTarget(nullptr);
}

TEST(NiExtraDataController, EqualityComparesTheBoundDataAndTheName)
{
    NiPointer<NiNode> node = GlowingNode();
    NiPointer<TestExtraDataController> bound(new TestExtraDataController("Glow"));
    bound->SetTarget(node);
    NiPointer<NiNode> otherNode = GlowingNode();
    NiPointer<TestExtraDataController> alsoBound(new TestExtraDataController("Glow"));
    alsoBound->SetTarget(otherNode);
    EXPECT_TRUE(bound->IsEqualTo(alsoBound)) << "equal extra data on different targets";

    NiPointer<TestExtraDataController> unbound(new TestExtraDataController("Glow"));
    NiPointer<TestExtraDataController> otherName(new TestExtraDataController("Other"));
    NiPointer<TestExtraDataController> unboundAlike(new TestExtraDataController("Glow"));
    // With nothing bound on either side, the name alone separates these pairs: "Glow" equals
    // "Glow" and differs from "Other".
    EXPECT_TRUE(unbound->IsEqualTo(unboundAlike));
    EXPECT_FALSE(unbound->IsEqualTo(otherName));
    bound->SetTarget(nullptr);
    alsoBound->SetTarget(nullptr);
}

TEST(NiExtraDataController, TheNameIsASharedStringNowAndALengthPrefixedTextInOldFiles)
{
    // A 20.0.0.5 file: target, its "Glow" float extra data, the controller naming it.
    NifFileSpec spec;
    // This version precedes the string table, so names are written inside the blocks with Text and
    // the spec needs no list of strings.
    spec.version = NifPackVersion(20, 0, 0, 5);
    spec.types = {"TestFloatTarget", "NiFloatExtraData", "TestExtraDataController"};
    // The target links to block 1 as its one extra data and to block 2 as its controller. Both
    // links are needed: the controller finds "Glow" by searching the target's extra data.
    spec.AddBlock(0, spec.NewBlock().Text("Target").U32(1).I32(1).I32(2).F32(0));
    spec.AddBlock(1, spec.NewBlock().Text("Glow").F32(0.5f));
    // The -1 at the start means no next controller, the 0 ending the second row links back to the
    // target in block 0, and the -1 after it means no interpolator. The name comes last.
    spec.AddBlock(2, spec.NewBlock()
                         .I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(1).I32(0)
                         .I32(-1)
                         .Text("Glow"));
    spec.tops = {0};
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    auto* target = NiTypeCastTo<TestFloatTarget>(stream.GetTopObjectAt(0));
    ASSERT_NE(target, nullptr);
    auto* controller = NiTypeCastTo<TestExtraDataController>(target->GetControllers());
    ASSERT_NE(controller, nullptr);
    EXPECT_STREQ(controller->GetExtraDataName().CStr(), "Glow");
    EXPECT_EQ(controller->GetExtraData(), target->FindExtraDataByName("Glow")) << "bound after the load";
    // The comparison above would also pass if both sides were null, so this check is what proves a
    // binding.
    ASSERT_NE(controller->GetExtraData(), nullptr);

    // Saved now, the name is an index into the string table.
    const std::vector<uint8_t> saved = test::SaveNif({target});
    NifStream again;
    ASSERT_TRUE(test::LoadNif(again, saved)) << again.GetLastErrorText();
    auto* reloaded = NiTypeCastTo<TestFloatTarget>(again.GetTopObjectAt(0));
    ASSERT_NE(reloaded, nullptr);
    auto* reloadedController = NiTypeCastTo<TestExtraDataController>(reloaded->GetControllers());
    ASSERT_NE(reloadedController, nullptr);
    EXPECT_TRUE(reloadedController->IsEqualTo(controller));
    EXPECT_NE(reloadedController->GetExtraData(), nullptr);
    const std::string bytes(saved.begin(), saved.end());
    // The length 4 is passed explicitly because the prefix contains zero bytes; without it the
    // string would end after the first byte. The result is a little-endian 32-bit length of 4
    // followed by the text.
    const std::string tail = std::string("\x04\x00\x00\x00", 4) + "Glow";
    EXPECT_NE(bytes.find(tail), std::string::npos) << "the string table holds the name";
    // The first and the last match coincide, so the text occurs once. The extra data and the
    // controller both use this name, and one table entry serves both.
    EXPECT_EQ(bytes.find(tail), bytes.rfind(tail)) << "and the block holds only its index";
    controller->SetTarget(nullptr);
    reloadedController->SetTarget(nullptr);
}

TEST(NiExtraDataController, DebugLinesEndWithTheName)
{
    NiPointer<TestExtraDataController> named(new TestExtraDataController("Glow"));
    std::vector<std::string> lines = test::DebugLines(named);
    // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "--- NiExtraDataController ---");
    EXPECT_EQ(lines.back(), "Extra Data Name = Glow");
    lines = test::DebugLines(NiPointer<TestExtraDataController>(new TestExtraDataController()));
    EXPECT_EQ(lines.back(), "Extra Data Name = NULL");
}
