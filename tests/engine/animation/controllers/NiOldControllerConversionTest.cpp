// Look-at, roll and path controllers of old files become transform controllers over interpolators.
#include "InterpTestSupport.h"
#include "KeyTestSupport.h"
#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/controllers/NiLookAtController.h"
#include "engine/animation/interpolators/NiLookAtInterpolator.h"
#include "engine/animation/controllers/NiOldControllerConversion.h"
#include "engine/animation/controllers/NiPathController.h"
#include "engine/animation/interpolators/NiPathInterpolator.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/animation/controllers/NiRollController.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/controllers/NiVisController.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/animation/keys/RotationKey.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::MakeFloatKey;
using test::MakeKey;
using test::NewKeys;
using T = AnimKeyType;

// Lists an object's controllers from head to tail. The pointers own nothing, so the result is
// valid only while the node or a local pointer keeps the controllers alive.
std::vector<NiTimeController*> Chain(const NiObjectNET& object)
{
    std::vector<NiTimeController*> chain;
    for (NiTimeController* each = object.GetControllers(); each; each = each->GetNext()) {
        chain.push_back(each);
    }
    return chain;
}

// Wraps the keys in a data object with linear interpolation. The array made by NewKeys passes to
// the data object, so the caller has nothing to free.
NiPointer<NiFloatData> Floats(std::initializer_list<FloatKey> keys)
{
    NiPointer<NiFloatData> data(new NiFloatData());
    data->ReplaceKeys(NewKeys(T::Linear, keys), static_cast<uint32_t>(keys.size()), T::Linear);
    return data;
}

// A transform controller whose interpolator holds two keys on each of the three tracks.
NiPointer<NiTransformController> KeyedTransformController(NiTransformData*& dataOut)
{
    // All three tracks are filled so that a test can tell which ones a conversion moves and which
    // it leaves behind.
    NiPointer<NiTransformData> data(new NiTransformData());
    data->ReplacePositionKeys(NewKeys(T::Linear, {MakeKey<PositionKey>(0, NiPoint3(1, 2, 3)),
                                                  MakeKey<PositionKey>(4, NiPoint3(5, 6, 7))}),
                              2, T::Linear);
    data->ReplaceRotationKeys(NewKeys(T::Linear, {MakeKey<RotationKey>(0, test::RotationAboutZ(0)),
                                                  MakeKey<RotationKey>(4, test::RotationAboutZ(1))}),
                              2, T::Linear);
    data->ReplaceScaleKeys(NewKeys(T::Linear, {MakeFloatKey(0, 1), MakeFloatKey(4, 3)}), 2, T::Linear);
    // The caller gets a borrowed pointer. The data is kept by the interpolator inside the returned
    // controller, so whoever needs it after that interpolator is replaced must take a reference
    // first.
    dataOut = data;
    NiPointer<NiTransformController> controller(new NiTransformController());
    controller->PutInterpolator(new NiTransformInterpolator(data), 0);
    return controller;
}

NiPointer<NiLookAtController> LookAtController(NiAVObject* followed)
{
    // The frequency, phase and end time are distinctive values (2, 7 and 4), so a test can see
    // which of them reach the transform controller.
    NiPointer<NiLookAtController> controller(new NiLookAtController());
    controller->SetLookAt(followed);
    controller->SetLookAtFlags(0x0005);  // flip, axis 2
    controller->SetFlags(NiTimeController::ACTIVE_MASK | 0x0004 | NiTimeController::DIRECTION_MASK);
    controller->SetFrequency(2.0f);
    controller->SetPhase(7.0f);
    controller->SetKeyTimes(0.0f, 4.0f);
    return controller;
}

} // namespace

// The existing transform controller stays on the node and only its interpolator is exchanged for a
// look-at interpolator. Position and scale keys move into sub-interpolators of the new one, while
// the look-at controller leaves the list.
TEST(NiOldControllerConversion, ALookAtTakesOverTheTransformControllersPositionAndScaleKeys)
{
    NiPointer<NiNode> root(new NiNode());
    NiPointer<NiNode> node(new NiNode());
    NiPointer<NiNode> followed(new NiNode());
    root->AttachChild(node);
    root->AttachChild(followed);
    NiTransformData* data = nullptr;
    NiPointer<NiTransformController> transform = KeyedTransformController(data);
    // The conversion drops the interpolator that held the data. Without this reference the key
    // counts checked at the end would be read from a deleted object.
    NiPointer<NiTransformData> keepData(data);
    transform->SetTarget(node);
    NiPointer<NiLookAtController> lookAt = LookAtController(followed);
    lookAt->SetTarget(node);
    // The array addresses are noted before the conversion, because the data object gives the
    // arrays away and the test must recognise them in their new place.
    AnimKey* const positions = data->GetPosKeys();
    AnimKey* const scales = data->GetScaleKeys();

    ConvertOldControllers(root);  // reaches the node through the root

    // The same controller object remains and is alone: the look-at, which was first in the list,
    // has been removed.
    ASSERT_EQ(Chain(*node), (std::vector<NiTimeController*>{transform}));
    auto* interpolator = NiTypeCastTo<NiLookAtInterpolator>(transform->GetInterpolator());
    ASSERT_NE(interpolator, nullptr);
    EXPECT_EQ(interpolator->GetLookAt(), followed.Get());
    EXPECT_EQ(interpolator->GetFlags(), 0x0005);
    auto* translate = NiTypeCastTo<NiPoint3Interpolator>(interpolator->GetTranslateInterpolator());
    ASSERT_NE(translate, nullptr);
    ASSERT_NE(translate->GetPoint3Data(), nullptr);
    EXPECT_EQ(translate->GetPoint3Data()->GetKeys(), positions) << "the array changed owner, not copied";
    EXPECT_EQ(translate->GetPoint3Data()->GetNumKeys(), 2u);
    auto* scale = NiTypeCastTo<NiFloatInterpolator>(interpolator->GetScaleInterpolator());
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(scale->GetFloatData(), nullptr);
    EXPECT_EQ(scale->GetFloatData()->GetKeys(), scales);
    // The source must end up with no keys. If both data objects kept the same array, it would be
    // freed twice.
    EXPECT_EQ(data->GetNumPosKeys(), 0u);
    EXPECT_EQ(data->GetNumScaleKeys(), 0u);
    EXPECT_EQ(data->GetNumRotKeys(), 2u) << "the rotation keys stay with the dropped interpolator";
    EXPECT_EQ(interpolator->GetRollInterpolator(), nullptr);
}

// With no transform controller on the node, the conversion creates one and copies the flags,
// frequency and key times from the look-at controller.
TEST(NiOldControllerConversion, ALookAtWithoutATransformControllerGetsANewOneWithItsTiming)
{
    NiPointer<NiNode> node(new NiNode());
    NiPointer<NiNode> followed(new NiNode());
    NiPointer<NiLookAtController> lookAt = LookAtController(followed);
    lookAt->SetTarget(node);
    ConvertOldControllers(node);

    const std::vector<NiTimeController*> chain = Chain(*node);
    ASSERT_EQ(chain.size(), 1u);
    auto* created = NiTypeCastTo<NiTransformController>(chain[0]);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetTarget(), node.Get());
    // Only the low five flag bits are compared. The local pointer keeps the look-at controller
    // alive after it has left the node, so its flags can still be read here.
    EXPECT_EQ(created->GetFlags() & 0x001F, lookAt->GetFlags() & 0x001F);
    EXPECT_EQ(created->GetFrequency(), 2.0f);
    EXPECT_EQ(created->GetEndKeyTime(), 4.0f);
    EXPECT_NE(created->GetPhase(), 7.0f) << "the phase is not copied";
    EXPECT_NE(NiTypeCastTo<NiLookAtInterpolator>(created->GetInterpolator()), nullptr);
}

// The list is worked through from its head. A roll needs the look-at interpolator made by an
// earlier look-at controller; if the roll comes first there is nothing to attach it to, and it is
// lost.
TEST(NiOldControllerConversion, ARollAfterItsLookAtBecomesTheRollAndOneBeforeIsDropped)
{
    struct Case {
        const char* what;
        bool rollFirst;  // first in the controller list
        bool kept;
    };
    for (const Case& c : {Case{"listed after the look-at", false, true}, Case{"listed before it", true, false}}) {
        NiPointer<NiNode> node(new NiNode());
        NiPointer<NiNode> followed(new NiNode());
        NiPointer<NiRollController> roll(new NiRollController());
        // The roll's keys end at 6 and its frequency is 3, against 4 and 2 for the look-at, so the
        // results below show whose timing was used.
        roll->SetFloatData(Floats({MakeFloatKey(0, 0.0f), MakeFloatKey(6, 1.0f)}));
        roll->SetFrequency(3.0f);
        NiPointer<NiLookAtController> lookAt = LookAtController(followed);
        // Prepending: the one set last comes first.
        if (c.rollFirst) {
            lookAt->SetTarget(node);
            roll->SetTarget(node);
        } else {
            roll->SetTarget(node);
            lookAt->SetTarget(node);
        }
        ConvertOldControllers(node);

        const std::vector<NiTimeController*> chain = Chain(*node);
        // In both cases one transform controller is left, so neither the look-at nor the roll
        // survives as a controller, even when the roll was of no use.
        ASSERT_EQ(chain.size(), 1u) << c.what;
        auto* controller = NiTypeCastTo<NiTransformController>(chain[0]);
        ASSERT_NE(controller, nullptr) << c.what;
        auto* interpolator = NiTypeCastTo<NiLookAtInterpolator>(controller->GetInterpolator());
        ASSERT_NE(interpolator, nullptr) << c.what;
        if (c.kept) {
            auto* rollInterp = NiTypeCastTo<NiFloatInterpolator>(interpolator->GetRollInterpolator());
            ASSERT_NE(rollInterp, nullptr) << c.what;
            // The new roll interpolator refers to the same float data object as the old
            // controller; the data is shared, not copied.
            EXPECT_EQ(rollInterp->GetFloatData(), roll->GetFloatData()) << c.what;
            EXPECT_EQ(controller->GetFrequency(), 3.0f) << "the roll's timing wins";
            // The end time is 6, the last roll key, not the 4 that was set on the look-at
            // controller.
            EXPECT_EQ(controller->GetEndKeyTime(), 6.0f) << "key times from the interpolators";
        } else {
            EXPECT_EQ(interpolator->GetRollInterpolator(), nullptr) << c.what;
            // A dropped roll leaves no trace in the timing either: the frequency is the look-at's
            // 2.
            EXPECT_EQ(controller->GetFrequency(), 2.0f) << c.what;
        }
    }
}

TEST(NiOldControllerConversion, APathTakesItsControllersPlaceOrAnEmptyTransformController)
{
    NiPointer<NiPosData> path(new NiPosData());
    path->ReplaceKeys(NewKeys(T::Linear, {MakeKey<PositionKey>(0, NiPoint3(0, 0, 0)),
                                          MakeKey<PositionKey>(1, NiPoint3(10, 0, 0))}),
                      2, T::Linear);
    NiPointer<NiFloatData> percent = Floats({MakeFloatKey(0, 0), MakeFloatKey(2, 1)});
    // Each call makes a new controller, but all of them refer to the same path and percent data.
    // Comparing those pointers later shows that the conversion passes the data on without copying
    // it.
    auto makePath = [&]() {
        NiPointer<NiPathController> controller(new NiPathController());
        controller->GetPath().SetPathData(path);
        controller->GetPath().SetPercentData(percent);
        controller->GetPath().SetFlags(PathFlags::CURVE_STALE | PathFlags::FOLLOW | PathFlags::BANK);
        controller->GetPath().SetBankLimit(0.5f);
        controller->GetPath().SetAxis(1);
        controller->SetFrequency(4.0f);
        return controller;
    };

    // Without a transform controller: a new one sits where the path controller was.
    NiPointer<NiNode> node(new NiNode());
    NiPointer<NiRollController> before(new NiRollController());
    NiPointer<NiVisController> after(new NiVisController());
    NiPointer<NiPathController> old = makePath();
    // Setting a target prepends, so binding this one first puts it behind the path controller. The
    // list is then path, visibility, and the replacement must appear at index 0, not at the end.
    after->SetTarget(node);
    old->SetTarget(node);
    ConvertOldControllers(node);
    std::vector<NiTimeController*> chain = Chain(*node);
    ASSERT_EQ(chain.size(), 2u);
    auto* created = NiTypeCastTo<NiTransformController>(chain[0]);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(chain[1], after.Get());
    EXPECT_EQ(created->GetFrequency(), 4.0f);
    auto* interpolator = NiTypeCastTo<NiPathInterpolator>(created->GetInterpolator());
    ASSERT_NE(interpolator, nullptr);
    EXPECT_EQ(interpolator->GetPath().GetPathData(), path.Get());
    EXPECT_EQ(interpolator->GetPath().GetPercentData(), percent.Get());
    // The mask keeps bits 1 to 6. Among those, FOLLOW and BANK must be the only ones set; the
    // remaining bits are not checked.
    EXPECT_EQ(interpolator->GetPath().GetFlags() & 0x007E, PathFlags::FOLLOW | PathFlags::BANK);
    EXPECT_EQ(interpolator->GetPath().GetBankLimit(), 0.5f);
    EXPECT_EQ(interpolator->GetPath().GetAxis(), 1u);

    // An existing transform controller without an interpolator takes the path itself.
    NiPointer<NiNode> other(new NiNode());
    // This controller has no interpolator, so there is nothing to preserve and it can take the
    // path interpolator directly.
    NiPointer<NiTransformController> empty(new NiTransformController());
    NiPointer<NiPathController> second = makePath();
    empty->SetTarget(other);
    second->SetTarget(other);
    ConvertOldControllers(other);
    // No second transform controller is created: the existing object stays and the path controller
    // is gone from the list.
    ASSERT_EQ(Chain(*other), (std::vector<NiTimeController*>{empty}));
    EXPECT_NE(NiTypeCastTo<NiPathInterpolator>(empty->GetInterpolator()), nullptr);
    // The reused controller also takes over the path controller's frequency of 4.
    EXPECT_EQ(empty->GetFrequency(), 4.0f);
}

TEST(NiOldControllerConversion, OnlyFilesBefore10_1_0_104AreConverted)
{
    // The step looks only at the version of the file the stream loaded.
    for (const uint32_t version : {NifPackVersion(10, 1, 0, 103), NifPackVersion(10, 1, 0, 104)}) {
        test::NifFileSpec spec;
        spec.version = version;
        // The file's content does not matter; one small block without keys is enough to give the
        // stream a file version.
        spec.types = {"NiBoolData"};
        spec.AddBlock(0, spec.NewBlock().U32(0).U32(0));
        spec.tops = {0};
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
        ASSERT_EQ(stream.GetFileVersion(), version);

        NiPointer<NiNode> node(new NiNode());
        // The node follows itself, which spares a second node. The test asks only whether the
        // controller was replaced.
        NiPointer<NiLookAtController> lookAt = LookAtController(node);
        lookAt->SetTarget(node);
        ConvertOldControllersAfterLoad(stream, node);
        // A null object is accepted for either version and must do nothing.
        ConvertOldControllersAfterLoad(stream, nullptr);
        const bool converted = version < NifPackVersion(10, 1, 0, 104);
        // The look-at was the only controller, so a different head of the list means that the
        // conversion has run.
        EXPECT_EQ(node->GetControllers() != lookAt.Get(), converted) << std::hex << version;
        // In the unconverted pass the look-at is still attached to the node it also follows, so
        // the list is emptied before the local pointers go.
        node->RemoveAllControllers();
    }
}

// Nothing here calls the conversion: if the roll disappears, loading the file did it. A roll
// without a look-at is a handy sign, since its removal leaves the list empty.
TEST(NiOldControllerConversion, LoadingAnOldFileRunsTheConversionThroughTheInstalledStep)
{
    // A node whose only controller is a roll without a look-at: converted files lose it.
    for (const uint32_t version : {NifPackVersion(10, 1, 0, 103), NifPackVersion(10, 1, 0, 104)}) {
        test::NifFileSpec spec;
        spec.version = version;
        spec.types = {"NiNode", "NiRollController"};
        test::NifBytes node = spec.NewBlock();
        // The controller link is 1, the index of the roll block added second.
        node.U32(0).Text("").U32(0).I32(1);  // group, name, no extra data, the controller
        node.U16(NiAVObject::DEFAULT_FLAGS).F32(0).F32(0).F32(0);
        // Writes a 3x3 identity matrix row by row: i is divisible by 4 at 0, 4 and 8, which are
        // the diagonal entries.
        for (int i = 0; i < 9; ++i) {
            node.F32(i % 4 == 0 ? 1.0f : 0.0f);
        }
        node.F32(1.0f).U32(0).I32(-1).U32(0).U32(0);  // scale, properties, collision, children, effects
        spec.AddBlock(0, node);
        test::NifBytes roll = spec.NewBlock();
        // The last value links back to block 0, the node, so node and controller name each other
        // as they do in a saved scene. There is no next controller.
        roll.U32(0).I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(2).I32(0);
        roll.I32(-1);  // no float data
        spec.AddBlock(1, roll);
        spec.tops = {0};
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
        auto* loaded = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        const bool converted = version < NifPackVersion(10, 1, 0, 104);
        EXPECT_EQ(loaded->GetControllers() == nullptr, converted) << std::hex << version;
    }
}
