// Blend interpolators: the weight computation (priorities, eases, threshold, highest weight only)
// through NormalizeWeights and the typed updates, the value rules of each kind, the item array
// (growth, removal, the 254-slot limit, the item setters), the stream forms (current, managed, and
// the older forms), malformed blocks, equality, cloning, debug lines and the typed controller bases.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiBlendBoolInterpolator.h"
#include "engine/animation/interpolators/NiBlendColorInterpolator.h"
#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiBlendPoint3Interpolator.h"
#include "engine/animation/interpolators/NiBlendQuaternionInterpolator.h"
#include "engine/animation/interpolators/NiBlendTransformInterpolator.h"
#include "engine/animation/controllers/NiBoolInterpController.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/controllers/NiPoint3InterpController.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <functional>
#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using test::RotationAboutZ;

namespace {

// Runs blend interpolators against sources whose answers the tests set, so that the blended
// numbers can be worked out by hand. A typical test adds items, changes a weight, ease or time,
// calls a typed update and compares the returned value with the one the blend keeps. The
// weights-changed bit ties these steps together: adding items sets it, NormalizeWeights clears it,
// and a later update reuses the stored weights until something changes again. The stream tests
// write blocks field by field in file order, so a field left out or swapped there shifts
// everything read after it.
constexpr float INVALID = -FLT_MAX;
// One marker serves two purposes here: AddItem returns it when it refuses an item, and
// GetSingleIdx returns it when the blend does not hold exactly one item. As a byte it is 255, so
// no real slot may have that index.
constexpr uint8_t NONE = NiBlendInterpolator::INVALID_INDEX;

// Answers every value kind with the values set here, or nothing while m_bValid is false.
class ConstantSource : public NiInterpolator {
    NI_DECLARE_RTTI

public:
    // While false, an update returns false and leaves the caller's value as it was. A test that
    // then finds INVALID in that value knows that the blend wrote it, not the source.
    bool m_bValid = true;
    float m_fFloat = 0.0f;
    bool m_bBool = false;
    NiPoint3 m_kPoint{0.0f, 0.0f, 0.0f};
    NiColorRGBA m_kColor{0.0f, 0.0f, 0.0f, 0.0f};
    NiQuaternion m_kRotate;
    NiQuatTransform m_kTransform;
    // One entry for each update call of whatever kind, in call order, including calls that give no
    // value. Tests use it to prove at which time an item was evaluated, or that it was not
    // evaluated at all.
    std::vector<float> m_kTimes;

    // Returns a new object that nothing owns yet. The caller has to hand it to a smart pointer or
    // straight to AddItem, whose blend then keeps it alive.
    static ConstantSource* Float(float value)
    {
        auto* source = new ConstantSource();
        source->m_fFloat = value;
        return source;
    }

    bool UpdateFloat(float time, NiObjectNET*, float& value) override { return Answer(time, m_fFloat, value); }
    bool UpdateBool(float time, NiObjectNET*, bool& value) override { return Answer(time, m_bBool, value); }
    bool UpdatePoint3(float time, NiObjectNET*, NiPoint3& value) override { return Answer(time, m_kPoint, value); }
    bool UpdateColor(float time, NiObjectNET*, NiColorRGBA& value) override { return Answer(time, m_kColor, value); }
    bool UpdateQuaternion(float time, NiObjectNET*, NiQuaternion& value) override
    {
        return Answer(time, m_kRotate, value);
    }
    bool UpdateTransform(float time, NiObjectNET*, NiQuatTransform& value) override
    {
        return Answer(time, m_kTransform, value);
    }
    // The source claims all six kinds, so this one class can be an item in each kind of blend and
    // the kind under test is decided by the blend alone.
    bool SupportsFloat() const override { return true; }
    bool SupportsBool() const override { return true; }
    bool SupportsPoint3() const override { return true; }
    bool SupportsColor() const override { return true; }
    bool SupportsQuaternion() const override { return true; }
    bool SupportsTransform() const override { return true; }
    NiObject* CreateClone(NiCloneContext& context) override
    {
        auto* copy = new ConstantSource();
        CopyMembers(copy, context);
        // Of the values set on this class, just the float is carried over; the copy has the
        // defaults for the others, including a true m_bValid and an empty time list. A clone test
        // for another kind would have to copy that kind's member here as well.
        copy->m_fFloat = m_fFloat;
        return copy;
    }

private:
    template <class V>
    bool Answer(float time, const V& mine, V& value)
    {
        // The time is recorded before the validity check, so a source without a value still shows
        // that it was asked.
        m_kTimes.push_back(time);
        if (m_bValid) {
            value = mine;
        }
        return m_bValid;
    }
};

NI_IMPLEMENT_RTTI(ConstantSource, NiInterpolator);

// The members are filled by position in the tables below: {1, 5, 0.5f, 10} is weight 1, priority
// 5, ease 0.5 and a source that answers 10. Reordering them would silently change the meaning of
// those rows.
struct Item {
    float weight;
    int8_t priority;
    float ease;
    float value;  // the float the item's source answers
};

// Builds a blend that is not manager controlled, so its items are evaluated at the time passed to
// the update. Items land in slots 0, 1, 2 in list order, and a list longer than arraySize makes
// the array grow on the way.
NiPointer<NiBlendFloatInterpolator> FloatBlend(std::initializer_list<Item> items, float threshold = 0.0f,
                                               uint8_t arraySize = 2)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(false, threshold, arraySize));
    for (const Item& item : items) {
        // EXPECT and not ASSERT, because a fatal assertion contains a plain return and cannot be
        // used in a function that returns a value.
        EXPECT_NE(blend->AddItem(ConstantSource::Float(item.value), item.weight, item.priority, item.ease), NONE);
    }
    return blend;
}

// Reads what the last normalisation stored and does not trigger one, so call NormalizeWeights
// first. Empty slots are skipped, which means that a position in the result equals the slot number
// only while the occupied slots have no gap before them.
std::vector<float> NormalizedWeights(const NiBlendInterpolator& blend)
{
    std::vector<float> weights;
    for (uint8_t i = 0; i < blend.GetArraySize(); ++i) {
        if (blend.GetInterpolator(i)) {
            weights.push_back(blend.GetItem(i)->m_fNormalizedWeight);
        }
    }
    return weights;
}

// A float blend: its block at the current version, items given as (link, weight, normalised,
// priority, ease).
struct BlockItem {
    // Index of the block that holds the item's interpolator, counted from 0 in file order; -1
    // means an empty slot.
    int32_t link;
    float weight;
    // The share stored in the file. After a load it is used as it stands, so it need not agree
    // with weight, ease and priority.
    float normalized;
    int8_t priority;
    float ease;
};

} // namespace

// --- weights ---

TEST(NiBlendInterpolator, NormalisedWeightsFollowPrioritiesEasesThresholdAndHighestOnly)
{
    struct Case {
        const char* name;
        std::vector<Item> items;
        float threshold;
        bool onlyHighest;
        std::vector<float> expected;
    };
    // First row: the higher item gets 1 * 0.5 * 0.5 = 0.25, the lower one 1 * 1.0 * (1 - 0.5) =
    // 0.5, and dividing by 0.75 gives 1/3 and 2/3. With the higher ease at 1 the lower factor is
    // 0. Three items of weight 1, 2, 3 start as 1/6, 1/3 and 1/2; a threshold of 0.3 drops the
    // first, and the others are divided by 5/6 to give 0.4 and 0.6.
    const Case cases[] = {
        {"higher priority eased in halfway: its ease counts twice", {{1, 5, 0.5f, 10}, {1, 3, 1.0f, 40}}, 0, false,
         {1.0f / 3, 2.0f / 3}},
        {"the same, the higher item listed second", {{1, 3, 1.0f, 40}, {1, 5, 0.5f, 10}}, 0, false,
         {2.0f / 3, 1.0f / 3}},
        {"higher priority fully eased in takes everything", {{1, 5, 1.0f, 10}, {1, 3, 1.0f, 40}}, 0.9f, false,
         {1, 0}},
        {"equal priorities share by weight", {{1, 2, 1.0f, 10}, {3, 2, 1.0f, 40}}, 0, false, {0.25f, 0.75f}},
        {"equal priorities with a threshold of 0.3", {{1, 2, 1.0f, 10}, {3, 2, 1.0f, 40}}, 0.3f, false, {0, 1}},
        {"two items highest only", {{1, 2, 1.0f, 10}, {3, 2, 1.0f, 40}}, 0, true, {0, 1}},
        {"two items without real weight", {{0, 2, 1.0f, 10}, {1, 2, 0.0f, 40}}, 0, false, {0, 0}},
        {"three priorities: the lowest never counts", {{1, 3, 0.5f, 10}, {1, 2, 0.5f, 40}, {5, 1, 1.0f, 70}}, 0,
         false, {0.5f, 0.5f, 0}},
        {"three priorities eased in fully: only the highest", {{1, 3, 1.0f, 10}, {1, 2, 1.0f, 40}, {5, 1, 1.0f, 70}},
         0, false, {1, 0, 0}},
        {"three items, two at the top", {{1, 3, 1.0f, 10}, {3, 3, 1.0f, 40}, {1, 1, 1.0f, 70}}, 0, false,
         {0.25f, 0.75f, 0}},
        {"three items with a threshold renormalising the rest",
         {{1, 3, 1.0f, 10}, {2, 3, 1.0f, 40}, {3, 3, 1.0f, 70}}, 0.3f, false, {0, 0.4f, 0.6f}},
        {"three items highest only", {{1, 3, 1.0f, 10}, {2, 3, 1.0f, 40}, {1, 3, 1.0f, 70}}, 0, true, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The array starts with two slots even for the rows with three items, so those rows also
        // check that weights come out right after the array has grown.
        NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(false, c.threshold, 2));
        blend->SetOnlyUseHighestWeight(c.onlyHighest);
        for (const Item& item : c.items) {
            ASSERT_NE(blend->AddItem(ConstantSource::Float(item.value), item.weight, item.priority, item.ease), NONE);
        }
        // Adding items must mark the weights as stale; otherwise the first update would blend by
        // shares that were never computed.
        EXPECT_TRUE(blend->GetWeightsChanged());
        blend->NormalizeWeights();
        EXPECT_FALSE(blend->GetWeightsChanged());
        const std::vector<float> weights = NormalizedWeights(*blend);
        ASSERT_EQ(weights.size(), c.expected.size());
        float expectedValue = 0.0f;
        float sum = 0.0f;
        for (size_t i = 0; i < weights.size(); ++i) {
            EXPECT_NEAR(weights[i], c.expected[i], 1e-6f) << "item " << i;
            // The expected blend follows from the expected shares. For shares 0.25 and 0.75 over
            // the values 10 and 40 it is 2.5 + 30 = 32.5.
            expectedValue += c.expected[i] * c.items[i].value;
            sum += c.expected[i];
        }

        // The float update blends by the same weights.
        float value = 0.0f;
        const bool produced = blend->UpdateFloat(1.5f, nullptr, value);
        // Shares that are all zero mean that no item has real weight, because either its weight or
        // its ease is 0. The update must then report failure and write INVALID; dividing by that
        // zero sum would give no usable number.
        EXPECT_EQ(produced, sum > 0.0f);
        if (produced) {
            EXPECT_NEAR(value, expectedValue, 1e-5f);
        } else {
            EXPECT_EQ(value, INVALID);
        }
        // The time is recorded in the failing row as well as in those that produce a value.
        EXPECT_EQ(blend->GetLastUpdateTime(), 1.5f);
    }
}

TEST(NiBlendInterpolator, WeightsAreRecomputedOnlyAfterAChange)
{
    NiPointer<NiBlendFloatInterpolator> blend = FloatBlend({{1, 2, 1.0f, 10}, {1, 2, 1.0f, 30}});
    float value = 0.0f;
    ASSERT_TRUE(blend->UpdateFloat(0, nullptr, value));
    // Equal weights of 1 give (10 + 30) / 2 = 20. This first update also clears the
    // weights-changed bit, which the checks below depend on.
    EXPECT_FLOAT_EQ(value, 20.0f);

    blend->ChangeItemWeight(1, 3.0f);
    EXPECT_TRUE(blend->GetWeightsChanged());
    ASSERT_TRUE(blend->UpdateFloat(1, nullptr, value));
    // Weights 1 and 3 give shares of 0.25 and 0.75, so the value is 2.5 + 22.5 = 25.
    EXPECT_FLOAT_EQ(value, 25.0f);

    // Setting a weight it already has must not mark the weights as stale, so a caller may set
    // weights on each frame without forcing a new normalisation.
    blend->ChangeItemWeight(1, 3.0f);
    EXPECT_FALSE(blend->GetWeightsChanged()) << "the same weight changes nothing";
    // Ease multiplies weight, so an ease of 0 removes the item from the blend although its weight
    // is still 1 and it stays in its slot. Item 1 is left with the whole share.
    blend->ChangeItemEase(0, 0.0f);
    ASSERT_TRUE(blend->UpdateFloat(2, nullptr, value));
    EXPECT_FLOAT_EQ(value, 30.0f) << "an item eased out has no real weight";
    EXPECT_EQ(blend->IndexOfHighestWeight(), 1u);

    blend->ChangeItemWeight(7, 2.0f);  // outside the array: ignored
    blend->ChangeItemEase(7, 2.0f);
    blend->ChangeItemTime(7, 2.0f);
    // Checked after all three setters: an index outside the array must neither write past its end
    // nor mark the weights as stale.
    EXPECT_FALSE(blend->GetWeightsChanged());
}

// --- the typed updates ---

TEST(NiBlendInterpolator, EachKindBlendsItsValuesByTheNormalisedWeights)
{
    // Both items get the same weight, with priority 0 and a full ease, so each has a share of 0.5
    // and the expected results are plain averages.
    const float half = 0.5f;
    struct Case {
        const char* name;
        std::function<void(ConstantSource&, ConstantSource&)> setUp;
        // The blend comes back through the reference as a raw pointer that the loop takes into a
        // smart pointer at once.
        std::function<void(NiBlendInterpolator*&)> make;
        std::function<void(NiBlendInterpolator&)> check;
    };
    // Joins one set-up step for each source into the single callable that Case wants. The inner
    // lambda captures by copy because it outlives this call and its parameters.
    auto both = [](auto setFirst, auto setSecond) {
        return [=](ConstantSource& a, ConstantSource& b) {
            setFirst(a);
            setSecond(b);
        };
    };
    const Case cases[] = {
        {"a float item without a value does not pull the result to 0",
         both([](ConstantSource& a) { a.m_fFloat = 2.0f; }, [](ConstantSource& b) { b.m_bValid = false; }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendFloatInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             float value = 0.0f;
             EXPECT_TRUE(blend.UpdateFloat(0, nullptr, value));
             // The absent item's share is taken out and the rest scaled back up to 1. Without that
             // the result would be 0.5 * 2 = 1.
             EXPECT_FLOAT_EQ(value, 2.0f);
             EXPECT_FLOAT_EQ(static_cast<NiBlendFloatInterpolator&>(blend).GetFloatValue(), 2.0f);
         }},
        {"no float item has a value",
         both([](ConstantSource& a) { a.m_bValid = false; }, [](ConstantSource& b) { b.m_bValid = false; }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendFloatInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             // Starts at a number that is neither 0 nor INVALID, so the check shows that the
             // update overwrites the caller's value even when it fails.
             float value = 7.0f;
             EXPECT_FALSE(blend.UpdateFloat(0, nullptr, value));
             EXPECT_EQ(value, INVALID);
         }},
        {"a bool tie is true",
         both([](ConstantSource& a) { a.m_bBool = true; }, [](ConstantSource& b) { b.m_bBool = false; }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendBoolInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             bool value = false;
             EXPECT_TRUE(blend.UpdateBool(0, nullptr, value));
             // True holds half of the total share here, and exactly half is enough. A strict
             // comparison with 0.5 would turn this result into false.
             EXPECT_TRUE(value);
             EXPECT_EQ(static_cast<NiBlendBoolInterpolator&>(blend).GetBoolValue(), 1u);
         }},
        {"a bool false beside an item without a value",
         both([](ConstantSource& a) { a.m_bBool = false; }, [](ConstantSource& b) { b.m_bValid = false; }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendBoolInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             // Starts as true, so the false below must have been written by the update. The item
             // without a value must not count as a vote for true.
             bool value = true;
             EXPECT_TRUE(blend.UpdateBool(0, nullptr, value));
             EXPECT_FALSE(value);
         }},
        {"no bool item has a value",
         both([](ConstantSource& a) { a.m_bValid = false; }, [](ConstantSource& b) { b.m_bValid = false; }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendBoolInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             bool value = true;
             EXPECT_FALSE(blend.UpdateBool(0, nullptr, value));
             EXPECT_FALSE(value);
             // A bool has no spare state, so the caller gets plain false, and the missing value
             // can be told from a real false by the return value or by the marker kept in the
             // blend.
             EXPECT_EQ(static_cast<NiBlendBoolInterpolator&>(blend).GetBoolValue(), NiInterpolator::INVALID_BOOL);
         }},
        {"q and -q blend to q",
         both([](ConstantSource& a) { a.m_kRotate = RotationAboutZ(0.8f); },
              [](ConstantSource& b) { b.m_kRotate = -RotationAboutZ(0.8f); }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendQuaternionInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             // q and -q stand for the same rotation, but added with equal shares they cancel to
             // zero. The blend has to flip one of them to the other's side before summing, and the
             // checks on w and z also fix the sign of the result.
             NiQuaternion value;
             EXPECT_TRUE(blend.UpdateQuaternion(0, nullptr, value));
             const NiQuaternion q = RotationAboutZ(0.8f);
             EXPECT_NEAR(value.m_fW, q.m_fW, 1e-6f);
             EXPECT_NEAR(value.m_fZ, q.m_fZ, 1e-6f);
         }},
        {"rotations blend half way",
         both([](ConstantSource& a) { a.m_kRotate = RotationAboutZ(0.0f); },
              [](ConstantSource& b) { b.m_kRotate = RotationAboutZ(1.0f); }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendQuaternionInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             NiQuaternion value;
             EXPECT_TRUE(blend.UpdateQuaternion(0, nullptr, value));
             // With equal shares the normalised sum of two rotations about one axis lies exactly
             // halfway between them, so angles of 0 and 1 must give 0.5. Unequal shares would not
             // allow such a simple expected value for every blending method.
             const NiQuaternion q = RotationAboutZ(0.5f);
             EXPECT_NEAR(value.m_fW, q.m_fW, 1e-6f);
             EXPECT_NEAR(value.m_fZ, q.m_fZ, 1e-6f);
         }},
        {"points average; an item without a value gives up its weight",
         both([](ConstantSource& a) { a.m_kPoint = {2, 4, 6}; }, [](ConstantSource& b) { b.m_bValid = false; }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendPoint3Interpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             NiPoint3 value;
             EXPECT_TRUE(blend.UpdatePoint3(0, nullptr, value));
             // The result keeps the full point. Had the absent item held on to its share, this
             // would be (1, 2, 3).
             EXPECT_EQ(value, NiPoint3(2, 4, 6));
             EXPECT_TRUE(static_cast<NiBlendPoint3Interpolator&>(blend).IsValueValid());
         }},
        {"colours average channel by channel",
         both([](ConstantSource& a) { a.m_kColor = {1, 0, 0.5f, 1}; },
              [](ConstantSource& b) { b.m_kColor = {0, 1, 0.5f, 0}; }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendColorInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             NiColorRGBA value;
             EXPECT_TRUE(blend.UpdateColor(0, nullptr, value));
             // The third channel is 0.5 in both inputs and must stay there, while the other three
             // average 1 and 0. Each of these numbers is exact in binary, so plain equality is
             // fine.
             EXPECT_EQ(value, NiColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
         }},
        {"a transform item without scale: the scale renormalised over the others",
         both([](ConstantSource& a) { a.m_kTransform = NiQuatTransform({2, 0, 0}, RotationAboutZ(0), 3.0f); },
              [](ConstantSource& b) {
                  b.m_kTransform = NiQuatTransform({4, 0, 0}, RotationAboutZ(0), 1.0f);
                  // Only the scale of this item is withdrawn; its translation and rotation still
                  // take part. The set-up thus separates shares counted for each part from one
                  // share counted for the whole item.
                  b.m_kTransform.InvalidateScale();
              }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendTransformInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             NiQuatTransform value;
             EXPECT_TRUE(blend.UpdateTransform(0, nullptr, value));
             EXPECT_EQ(value.GetTranslate(), NiPoint3(3, 0, 0));
             // The translation averages 2 and 4 to 3 over both items, while the scale comes from
             // the first item alone. Using the full sum of shares for the scale would give 1.5,
             // and using the withdrawn scale would give 2.
             EXPECT_FLOAT_EQ(value.GetScale(), 3.0f);
             EXPECT_EQ(value.GetRotate(), NiQuaternion::IDENTITY);
         }},
        {"a transform part no item has stays absent",
         both([](ConstantSource& a) { a.m_kTransform.SetTranslate({1, 1, 1}); },
              [](ConstantSource& b) { b.m_kTransform.SetTranslate({3, 3, 3}); }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendTransformInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             // Starts with all three parts valid, so the two negative checks below prove that the
             // update marks absent parts as absent instead of leaving the caller's old ones in
             // place.
             NiQuatTransform value(NiPoint3(9, 9, 9), NiQuaternion::IDENTITY, 9.0f);
             EXPECT_TRUE(blend.UpdateTransform(0, nullptr, value));
             EXPECT_EQ(value.GetTranslate(), NiPoint3(2, 2, 2));
             EXPECT_FALSE(value.IsRotateValid());
             EXPECT_FALSE(value.IsScaleValid());
         }},
        {"no transform item has a value",
         both([](ConstantSource& a) { a.m_bValid = false; }, [](ConstantSource& b) { b.m_bValid = false; }),
         [](NiBlendInterpolator*& blend) { blend = new NiBlendTransformInterpolator(false, 0, 2); },
         [](NiBlendInterpolator& blend) {
             NiQuatTransform value(NiPoint3(9, 9, 9), NiQuaternion::IDENTITY, 9.0f);
             EXPECT_FALSE(blend.UpdateTransform(0, nullptr, value));
             // On failure the caller's transform must lose its earlier parts too, just as a float
             // becomes INVALID.
             EXPECT_TRUE(value.IsTransformInvalid());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiPointer<ConstantSource> a(new ConstantSource());
        NiPointer<ConstantSource> b(new ConstantSource());
        c.setUp(*a, *b);
        NiBlendInterpolator* made = nullptr;
        c.make(made);
        NiBlendInterpolatorPtr blend(made);
        // The returned indices are checked because the items must fill the slots from the front,
        // in the order they were added.
        ASSERT_EQ(blend->AddItem(a, half, 0, 1.0f), 0u);
        ASSERT_EQ(blend->AddItem(b, half, 0, 1.0f), 1u);
        c.check(*blend);
        // Exactly one entry, at the time passed in: each update may evaluate an item once, and an
        // unmanaged blend uses the caller's time.
        EXPECT_EQ(a->m_kTimes, std::vector<float>({0.0f}));
    }
}

TEST(NiBlendInterpolator, OneItemTakesTheSinglePathAndNoItemAnswersFalse)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(false, 0, 2));
    float value = 5.0f;
    EXPECT_FALSE(blend->UpdateFloat(3.0f, nullptr, value)) << "count 0";
    // With no items the value is left alone, unlike the case below where an item exists but has no
    // value and INVALID is written.
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(blend->GetLastUpdateTime(), 3.0f) << "the time is recorded anyway";

    NiPointer<ConstantSource> source(ConstantSource::Float(4.0f));
    // Weight and ease are both 0 on purpose. With two items this one would have no share at all,
    // yet as the single item it must still supply the value.
    ASSERT_EQ(blend->AddItem(source, 0.0f, 0, 0.0f), 0u);
    EXPECT_EQ(blend->GetSingleIdx(), 0u);
    EXPECT_EQ(blend->GetSingleInterpolator(), source.Get());
    EXPECT_TRUE(blend->UpdateFloat(4.0f, nullptr, value)) << "weights do not matter on the single path";
    EXPECT_EQ(value, 4.0f);
    blend->ChangeItemWeight(0, 9.0f);
    // While there is one item the weight setter has no effect, so code that sets a weight now and
    // adds a second item later must set it again after the add.
    EXPECT_EQ(blend->GetItem(0)->m_fWeight, 0.0f) << "the single item's weight is not stored";

    source->m_bValid = false;
    EXPECT_FALSE(blend->UpdateFloat(5.0f, nullptr, value));
    EXPECT_EQ(value, INVALID);
    // The failure also replaces the 4 that the blend kept from the previous update, so the stored
    // value cannot pass for a current one.
    EXPECT_EQ(blend->GetFloatValue(), INVALID);

    // Under manager control the single time counts, and without one nothing is evaluated.
    source->m_bValid = true;
    // Drops the times recorded by the unmanaged updates above, so that the checks below see just
    // the managed ones.
    source->m_kTimes.clear();
    blend->SetManagerControlled(true);
    value = 1.0f;
    // No item time has been set yet, so the time passed in must not be used as a substitute. The
    // value stays at 1, as it does with no items.
    EXPECT_FALSE(blend->UpdateFloat(6.0f, nullptr, value));
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(source->m_kTimes.empty());
    // For the single item the setter also feeds the blend's single time, which is the one the
    // single path reads.
    blend->ChangeItemTime(0, 0.25f);
    EXPECT_EQ(blend->GetSingleTime(), 0.25f);
    // The caller passes no time at all, and the recorded 0.25 shows that a managed blend takes the
    // time from the item.
    EXPECT_TRUE(blend->UpdateFloat(NiInterpolator::NO_TIME, nullptr, value));
    EXPECT_EQ(source->m_kTimes, std::vector<float>({0.25f}));
}

TEST(NiBlendInterpolator, ManagedItemsAreEvaluatedAtTheirOwnTimes)
{
    NiPointer<ConstantSource> a(ConstantSource::Float(1.0f));
    NiPointer<ConstantSource> b(ConstantSource::Float(3.0f));
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0, 2));
    blend->AddItem(a, 1, 0, 1);
    blend->AddItem(b, 1, 0, 1);
    // Only the first item gets a time. The second keeps the NO_TIME it was added with, so it must
    // not be evaluated; if it were, the equal weights would give 2 instead of 1.
    blend->ChangeItemTime(0, 0.5f);
    float value = 0.0f;
    EXPECT_TRUE(blend->UpdateFloat(NiInterpolator::NO_TIME, nullptr, value));
    EXPECT_FLOAT_EQ(value, 1.0f) << "an item without a time gives up its weight";
    EXPECT_EQ(a->m_kTimes, std::vector<float>({0.5f}));
    EXPECT_TRUE(b->m_kTimes.empty());
}

// --- the item array ---

TEST(NiBlendInterpolator, AThirdItemGrowsTheArrayByTwo)
{
    NiPointer<NiBlendFloatInterpolator> blend = FloatBlend({{1, 0, 1, 1}, {1, 0, 1, 2}});
    EXPECT_EQ(blend->GetArraySize(), 2u);
    // Both slots are taken, so the array grows before the item goes into slot 2, the first new
    // one.
    EXPECT_EQ(blend->AddItem(ConstantSource::Float(3), 1, 0, 1), 2u);
    EXPECT_EQ(blend->GetArraySize(), 4u);
    EXPECT_EQ(blend->GetInterpCount(), 3u);
    // With more than one item the single slot, and the pointer that goes with it, must be empty;
    // otherwise updates would take the single path and ignore the other items.
    EXPECT_EQ(blend->GetSingleIdx(), NONE);
    EXPECT_EQ(blend->GetSingleInterpolator(), nullptr);
    EXPECT_EQ(blend->GetItem(2)->m_fUpdateTime, NiInterpolator::NO_TIME);
    EXPECT_EQ(blend->GetItem(3)->m_spInterpolator.Get(), nullptr);
    // The items from before the growth must keep their slots, since callers hold on to the indices
    // that AddItem gave them.
    EXPECT_FLOAT_EQ(static_cast<const ConstantSource*>(blend->GetInterpolator(0))->m_fFloat, 1.0f);
    EXPECT_EQ(blend->AddItem(nullptr, 1, 0, 1), NONE) << "a null interpolator is no item";
    EXPECT_EQ(blend->GetInterpCount(), 3u);
}

TEST(NiBlendInterpolator, RemovingOneOfTwoItemsMakesTheOtherTheSingleItem)
{
    // Both directions are needed: the remaining item may sit after or before the removed one, and
    // it keeps its slot instead of moving to the front.
    for (uint8_t removed : {0, 1}) {
        SCOPED_TRACE(int(removed));
        NiPointer<ConstantSource> a(ConstantSource::Float(1));
        NiPointer<ConstantSource> b(ConstantSource::Float(2));
        NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0, 2));
        blend->AddItem(a, 1, 4, 1);
        blend->AddItem(b, 1, 2, 1);
        blend->ChangeItemTime(0, 0.5f);
        blend->ChangeItemTime(1, 0.75f);
        EXPECT_EQ(blend->GetHighPriority(), 4);
        EXPECT_EQ(blend->GetNextHighPriority(), 2);

        // The smart pointer takes over the removed interpolator, so it stays alive after the slot
        // lets go of it.
        const NiInterpolatorPtr handed = blend->RemoveItem(removed);
        EXPECT_EQ(handed.Get(), removed == 0 ? static_cast<NiInterpolator*>(a) : b.Get());
        const uint8_t other = removed == 0 ? 1 : 0;
        EXPECT_EQ(blend->GetInterpCount(), 1u);
        EXPECT_EQ(blend->GetSingleIdx(), other);
        EXPECT_EQ(blend->GetSingleInterpolator(), other == 0 ? static_cast<NiInterpolator*>(a) : b.Get());
        // The remaining item's own time has to be copied into the single time at this moment.
        // Without that a managed blend would stop evaluating it until the next ChangeItemTime.
        EXPECT_EQ(blend->GetSingleTime(), other == 0 ? 0.5f : 0.75f);
        // Removing the item of priority 4 has to bring the highest priority down to 2. A stale 4
        // would make the remaining item look like one of a lower priority as soon as another is
        // added.
        EXPECT_EQ(blend->GetHighPriority(), other == 0 ? 4 : 2) << "priorities rebuilt from what is left";
        EXPECT_EQ(blend->GetNextHighPriority(), NiBlendInterpolator::NO_PRIORITY);
        // The emptied slot loses its time, so a later item in the same slot does not start with
        // the old one.
        EXPECT_EQ(blend->GetItem(removed)->m_fUpdateTime, NiInterpolator::NO_TIME);

        EXPECT_EQ(blend->RemoveItem(removed).Get(), nullptr) << "an empty slot";
        EXPECT_EQ(blend->RemoveItem(9).Get(), nullptr) << "outside the array";
        // The two refused removals must not lower the count, which would otherwise reach 0 while
        // an item is still held.
        EXPECT_EQ(blend->GetInterpCount(), 1u);
        EXPECT_NE(blend->RemoveItem(other).Get(), nullptr);
        EXPECT_EQ(blend->GetInterpCount(), 0u);
        EXPECT_EQ(blend->GetSingleIdx(), NONE);
        EXPECT_EQ(blend->GetSingleInterpolator(), nullptr);
    }
}

TEST(NiBlendInterpolator, RemovingFromALargerArrayKeepsTheHighestOccupiedSlot)
{
    NiPointer<NiBlendFloatInterpolator> blend = FloatBlend({{1, 0, 1, 1}, {1, 0, 1, 2}, {1, 0, 1, 3}});
    // Leaves a gap: slots 0 and 2 are occupied and slot 1 is empty. The search for the remaining
    // items therefore has to look past an empty slot.
    blend->RemoveItem(1);
    EXPECT_EQ(blend->GetSingleIdx(), NONE) << "two items remain";
    blend->RemoveItem(2);
    EXPECT_EQ(blend->GetSingleIdx(), 0u);
    // A new item goes into the first empty slot, so the gaps are filled before the array needs to
    // grow.
    blend->AddItem(ConstantSource::Float(4), 1, 0, 1);  // into slot 1
    blend->AddItem(ConstantSource::Float(5), 1, 0, 1);  // into slot 2
    blend->RemoveItem(0);
    blend->RemoveItem(1);
    // The last item sits above two empty slots. Looking for it only among the first slots, as many
    // as there are items, would miss it.
    EXPECT_EQ(blend->GetSingleIdx(), 2u);
    float value = 0.0f;
    EXPECT_TRUE(blend->UpdateFloat(0, nullptr, value));
    EXPECT_EQ(value, 5.0f);
}

TEST(NiBlendInterpolator, TheArrayStopsAt254Slots)
{
    // Starts with no slots at all, so this also covers growth from an empty array. Steps of two
    // reach 254 exactly.
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(false, 0, 0));
    NiPointer<ConstantSource> source(ConstantSource::Float(1));
    for (int i = 0; i < 254; ++i) {
        // Each index fits below the 255 that marks no slot. The same source may fill many slots,
        // since items are not checked for duplicates.
        ASSERT_EQ(blend->AddItem(source, 1, 0, 1), i);
    }
    EXPECT_EQ(blend->GetArraySize(), 254u);
    EXPECT_EQ(blend->AddItem(source, 1, 0, 1), NONE) << "the 255th item is refused";
    EXPECT_EQ(blend->GetArraySize(), 254u);
    // A refused item must leave the count as it was. One more slot pair would need a size of 256,
    // which a byte cannot hold.
    EXPECT_EQ(blend->GetInterpCount(), 254u);
    float value = 0.0f;
    EXPECT_TRUE(blend->UpdateFloat(0, nullptr, value));
    // The shares are 1/254 each, so the sum picks up rounding from 254 additions; the tolerance is
    // wider than elsewhere for that reason.
    EXPECT_NEAR(value, 1.0f, 1e-4f);
}

TEST(NiBlendInterpolator, CollapsingAndKeyRangesAreForwardedToTheItems)
{
    NiPointer<NiFloatData> data(new NiFloatData());
    // Both keys hold the value 3 at times 0 and 1. Equal values are what later allow the curve to
    // be collapsed to a constant.
    data->ReplaceKeys(test::NewKeys(AnimKeyType::Linear, {test::MakeFloatKey(0, 3), test::MakeFloatKey(1, 3)}), 2,
                      AnimKeyType::Linear);
    NiPointer<NiFloatInterpolator> keyed(new NiFloatInterpolator(data));
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(false, 0, 2));
    blend->AddItem(keyed, 1, 0, 1);
    // The keys end at 1 and the range asks for 2, so the call must reach the item and extend its
    // keys; the range read from the item itself proves it.
    blend->EnsureKeysAtRange(0.0f, 2.0f);
    float begin = 1.0f;
    float end = 1.0f;
    keyed->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 2.0f);
    blend->CollapseConstant();
    // After the collapse the item drops its key data and keeps the common value 3 as a plain
    // number.
    EXPECT_EQ(keyed->GetFloatData(), nullptr);
    EXPECT_EQ(keyed->GetFloatValue(), 3.0f);
    // Set to 1 again so that the zeros below must come from the call. With its keys gone the item
    // has no span left to report, and the blend passes on 0 to 0.
    begin = 1.0f;
    end = 1.0f;
    blend->GetKeyTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 0.0f);
}

// --- streams ---

TEST(NiBlendInterpolator, AManagedBlendSavesNoItems)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0.25f, 4));
    blend->SetOnlyUseHighestWeight(true);
    // Adding items sets the weights-changed bit and the priorities. Both must be gone after the
    // load, although the blend is saved in this state.
    blend->AddItem(new NiFloatInterpolator(2.0f), 1, 3, 1);
    blend->AddItem(new NiFloatInterpolator(4.0f), 1, 3, 1);

    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif({blend})));
    const auto* loaded = NiTypeCastTo<NiBlendFloatInterpolator>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetFlags(), NiBlendInterpolator::MANAGER_CONTROLLED_MASK |
                                      NiBlendInterpolator::ONLY_USE_HIGHEST_WEIGHT_MASK)
        << "the weights-changed bit is cleared";
    // The array size is kept while the items are not, so the loaded blend has four empty slots
    // ready to be filled again.
    EXPECT_EQ(loaded->GetArraySize(), 4u);
    EXPECT_EQ(loaded->GetWeightThreshold(), 0.25f);
    EXPECT_EQ(loaded->GetInterpCount(), 0u);
    EXPECT_EQ(loaded->GetSingleIdx(), NONE);
    EXPECT_EQ(loaded->GetHighPriority(), NiBlendInterpolator::NO_PRIORITY);
    for (uint8_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded->GetInterpolator(i), nullptr);
    }
}

TEST(NiBlendInterpolator, EveryKindRoundTripsWithItsItems)
{
    std::vector<NiBlendInterpolatorPtr> blends;
    {
        NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(false, 0.1f, 2));
        blend->AddItem(new NiFloatInterpolator(1.0f), 1, 3, 0.5f);
        // The negative priority checks that the stored byte is read back as signed; as an unsigned
        // one it would return as 254 and outrank the other item.
        blend->AddItem(new NiFloatInterpolator(5.0f), 2, -2, 1);
        blends.emplace_back(blend);
    }
    {
        NiPointer<NiBlendPoint3Interpolator> blend(new NiBlendPoint3Interpolator(false, 0, 2));
        blend->AddItem(new NiPoint3Interpolator(NiPoint3(1, 2, 3)), 1, 0, 1);
        blends.emplace_back(blend);
    }
    // The other kinds are saved without items and with different array sizes, including 0, so the
    // size has to survive the trip on its own.
    blends.emplace_back(new NiBlendBoolInterpolator(false, 0, 2));
    blends.emplace_back(new NiBlendColorInterpolator(false, 0, 0));
    blends.emplace_back(new NiBlendQuaternionInterpolator(false, 0, 3));
    blends.emplace_back(new NiBlendTransformInterpolator(false, 0, 1));

    for (const NiBlendInterpolatorPtr& blend : blends) {
        SCOPED_TRACE(blend->GetType()->GetName());
        // An update computes the weights, fills the value and clears the weights-changed bit.
        float f = 0;
        bool b = false;
        NiPoint3 p;
        NiColorRGBA c;
        NiQuaternion q;
        NiQuatTransform t;
        // All six updates are called on each blend, so the loop needs no switch on the kind. The
        // results are ignored; only the state they leave in the blend matters.
        blend->UpdateFloat(0, nullptr, f);
        blend->UpdatePoint3(0, nullptr, p);
        blend->UpdateBool(0, nullptr, b);
        blend->UpdateColor(0, nullptr, c);
        blend->UpdateQuaternion(0, nullptr, q);
        blend->UpdateTransform(0, nullptr, t);
        // Blends with one item or none do not need shares in their update, so normalising is also
        // asked for directly and the saved state is settled for them too.
        blend->NormalizeWeights();

        const NiObjectPtr loaded = test::RoundTrip(blend);
        ASSERT_NE(loaded, nullptr);
        // Compared in both directions, so that a comparison that looks at one side's items only
        // would be noticed.
        EXPECT_TRUE(loaded->IsEqualTo(blend));
        EXPECT_TRUE(blend->IsEqualTo(loaded));
        const auto* reloaded = NiTypeCastTo<NiBlendInterpolator>(loaded);
        EXPECT_EQ(reloaded->GetInterpCount(), blend->GetInterpCount());
        if (reloaded->GetInterpCount() == 1) {
            // The single interpolator must be the very object held in its slot, not a second copy
            // that merely has the same contents.
            EXPECT_EQ(reloaded->GetSingleInterpolator(), reloaded->GetInterpolator(reloaded->GetSingleIdx()));
        }
    }
    const NiObjectPtr pointCopy = test::RoundTrip(blends[1]);
    const auto* point = NiTypeCastTo<NiBlendPoint3Interpolator>(pointCopy);
    ASSERT_NE(point, nullptr);
    // The value comes from the file: it was computed by the update before saving, and the loaded
    // blend has not been updated.
    EXPECT_EQ(point->GetPoint3Value(), NiPoint3(1, 2, 3));
    EXPECT_TRUE(point->IsValueValid());
}

namespace {

// A float blend followed by two float interpolators (values 2 and 6) in a file of `version`, in the
// forms before 10.1.0.112. The items: slot 0 empty, slots 1 and 2 with the interpolators.
std::vector<uint8_t> OldFormBlend(uint32_t version, uint8_t count, uint8_t singleIndex)
{
    NifFileSpec spec;
    spec.version = version;
    spec.types = {"NiBlendFloatInterpolator", "NiFloatInterpolator"};
    const bool byteCounts = version >= NIF_VERSION_10_1_0_110;
    NifBytes block = spec.NewBlock();
    block.U32(0);  // load-group id
    if (byteCounts) {
        block.U8(3);
    } else {
        block.U16(0x0103).U16(2);  // size 3 in the low byte, a grow step that is not used
    }
    // Priority 3 belongs to block 1 and the lowest priority, -128, to block 2. The stored shares
    // of 0.25 and 0.75 deliberately differ from what these priorities and eases would give, so a
    // recomputation shows up in the result.
    const BlockItem items[] = {{-1, 0, 0, 0, 0}, {1, 1, 0.25f, 3, 1}, {2, 3, 0.75f, -128, 1}};
    for (const BlockItem& item : items) {
        block.I32(item.link).F32(item.weight).F32(item.normalized);
        if (byteCounts) {
            block.U8(static_cast<uint8_t>(item.priority));
        } else {
            // In the wide form an ordinary priority sits in the low byte, here below high bytes of
            // 0xFF: 3 becomes 0xFFFFFF03. The lowest priority is written as 0x80000000, whose low
            // byte is 0, so the reader has to recognise it before cutting down to a byte.
            block.U32(item.priority == -128 ? 0x80000000u : 0xFFFFFF00u | static_cast<uint8_t>(item.priority));
        }
        block.F32(item.ease);
    }
    block.U8(0).F32(0.125f).U8(1);  // not managed, threshold, highest weight only
    if (byteCounts) {
        block.U8(count).U8(singleIndex);
    } else {
        // The high bytes hold filler, so a reader that does not mask them would see a count of
        // 0x0702 instead of 2.
        block.U16(static_cast<uint16_t>(0x0700 | count)).U16(static_cast<uint16_t>(0x0100 | singleIndex));
    }
    if (version >= NIF_VERSION_10_1_0_108) {
        // The link names block 1 although the usual call describes two items. The loader must not
        // turn that into a single interpolator.
        block.I32(1).F32(0.5f);  // single interpolator link, single time
    }
    if (byteCounts) {
        block.U8(3).U8(0x80);
    } else {
        // Highest and next highest priority in the wide form: the low byte of the first is 3, and
        // the second is the special pattern for no priority.
        block.U32(0x00000103).U32(0x80000000u);
    }
    block.F32(9.0f);  // the float value
    spec.AddBlock(0, block);
    for (float value : {2.0f, 6.0f}) {
        // Each float interpolator has a load-group id, its value and a link of -1 for no key data.
        // They become blocks 1 and 2, the numbers that the item links use.
        spec.AddBlock(1, spec.NewBlock().U32(0).F32(value).I32(-1));
    }
    spec.tops = {0};
    return test::BuildNif(spec);
}

} // namespace

TEST(NiBlendInterpolator, OlderFormsLoadWithTheirItems)
{
    for (uint32_t version : {NifPackVersion(10, 1, 0, 104), NifPackVersion(10, 1, 0, 108), NIF_VERSION_10_1_0_109,
                             NIF_VERSION_10_1_0_110, NifPackVersion(10, 1, 0, 111)}) {
        SCOPED_TRACE(testing::Message() << std::hex << version);
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, OldFormBlend(version, 2, NONE))) << stream.GetLastErrorText();
        const auto* blend = NiTypeCastTo<NiBlendFloatInterpolator>(stream.GetTopObjectAt(0));
        ASSERT_NE(blend, nullptr);
        EXPECT_EQ(blend->GetArraySize(), 3u);
        EXPECT_EQ(blend->GetInterpCount(), 2u);
        EXPECT_EQ(blend->GetSingleIdx(), NONE);
        EXPECT_EQ(blend->GetSingleInterpolator(), nullptr) << "two items have no single interpolator";
        EXPECT_FALSE(blend->GetManagerControlled());
        EXPECT_TRUE(blend->GetOnlyUseHighestWeight());
        EXPECT_EQ(blend->GetWeightThreshold(), 0.125f);
        EXPECT_EQ(blend->GetHighPriority(), 3);
        EXPECT_EQ(blend->GetNextHighPriority(), NiBlendInterpolator::NO_PRIORITY);
        EXPECT_EQ(blend->GetSingleTime(), version >= NIF_VERSION_10_1_0_108 ? 0.5f : NiInterpolator::NO_TIME);
        EXPECT_EQ(blend->GetFloatValue(), 9.0f);
        ASSERT_EQ(blend->GetInterpolator(0), nullptr);
        const auto* first = NiTypeCastTo<NiFloatInterpolator>(blend->GetInterpolator(1));
        const auto* second = NiTypeCastTo<NiFloatInterpolator>(blend->GetInterpolator(2));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->GetFloatValue(), 2.0f);
        EXPECT_EQ(blend->GetItem(1)->m_cPriority, 3);
        EXPECT_EQ(blend->GetItem(2)->m_cPriority, -128);
        EXPECT_EQ(blend->GetItem(2)->m_fNormalizedWeight, 0.75f);
        EXPECT_EQ(blend->GetItem(2)->m_fWeight, 3.0f);
        EXPECT_FALSE(blend->GetWeightsChanged()) << "the stored normalised weights are used";

        float value = 0.0f;
        // The loaded object is held through a pointer to const, but an update writes the value and
        // the time, hence the cast.
        EXPECT_TRUE(const_cast<NiBlendFloatInterpolator*>(blend)->UpdateFloat(1, nullptr, value));
        // 0.5 + 4.5 = 5. Fresh normalisation would honour the highest-only flag and leave one
        // item, giving 2 or 6, so 5 proves that the stored shares were used.
        EXPECT_FLOAT_EQ(value, 0.25f * 2.0f + 0.75f * 6.0f);
    }
}

TEST(NiBlendInterpolator, ABlockWhoseCountsTheArrayCannotHoldFailsTheLoad)
{
    struct Case {
        const char* name;
        uint32_t version;
        uint8_t count;
        uint8_t single;
        bool loads;
    };
    // The block always has three slots with items in slots 1 and 2. A count of 1 contradicts the
    // two items, 4 and 200 exceed the slots, and slots 3 and 7 lie past the last index, 2. The
    // final row is the valid one, proving that the others fail because of their numbers and not
    // the layout.
    const Case cases[] = {
        {"a count below the items held", NIF_VERSION_10_1_0_110, 1, 2, false},
        {"more items than slots", NIF_VERSION_10_1_0_110, 4, NONE, false},
        {"more items than slots in the old form", NIF_VERSION_10_1_0_109, 200, NONE, false},
        {"a single slot outside the array", NIF_VERSION_10_1_0_110, 2, 3, false},
        {"a single slot outside the array in the old form", NIF_VERSION_10_1_0_109, 2, 7, false},
        {"two items, no single slot", NIF_VERSION_10_1_0_109, 2, NONE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NifStream stream;
        EXPECT_EQ(test::LoadNif(stream, OldFormBlend(c.version, c.count, c.single)), c.loads);
        if (!c.loads) {
            EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
            // A refused load must leave no partly built objects behind in the stream.
            EXPECT_EQ(stream.GetTopObjectCount(), 0u);
        }
    }

    // The current form, one item that names no slot.
    NifFileSpec spec;
    spec.types = {"NiBlendFloatInterpolator", "NiFloatInterpolator"};
    NifBytes block = spec.NewBlock();
    block.U8(0).U8(2).F32(0);                       // flags, size, threshold
    // One item is counted, and slot 0 holds it, but the single slot says there is none. An update
    // would then have no slot to read for its single path, so the load is refused.
    block.U8(1).U8(NONE).U8(0).U8(0x80).F32(0);     // count, single slot, priorities, single time
    block.F32(-FLT_MAX).F32(-FLT_MAX).F32(-FLT_MAX);  // sums
    block.I32(1).F32(1).F32(1).U8(0).F32(1);        // slot 0
    block.I32(-1).F32(0).F32(0).U8(0).F32(0);       // slot 1
    block.I32(1).F32(0);                            // single interpolator, value
    spec.AddBlock(0, block);
    spec.AddBlock(1, spec.NewBlock().F32(2).I32(-1));
    spec.tops = {0};
    NifStream stream;
    EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(spec)));
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

TEST(NiBlendInterpolator, TheSingleInterpolatorIsAlwaysTheSingleSlots)
{
    // The file's single-interpolator link names an object that no item holds: the loaded blend uses
    // its slot's interpolator instead of keeping a pointer the load would free.
    NifFileSpec spec;
    spec.types = {"NiBlendFloatInterpolator", "NiFloatInterpolator"};
    NifBytes block = spec.NewBlock();
    block.U8(0).U8(2).F32(0);
    // The single slot is 1, which the items below agree with: slot 0 is empty and slot 1 links to
    // block 1.
    block.U8(1).U8(1).U8(0).U8(0x80).F32(0);
    block.F32(-FLT_MAX).F32(-FLT_MAX).F32(-FLT_MAX);
    block.I32(-1).F32(0).F32(0).U8(0).F32(0);
    block.I32(1).F32(1).F32(1).U8(0).F32(1);
    block.I32(2).F32(0);  // names block 2
    spec.AddBlock(0, block);
    spec.AddBlock(1, spec.NewBlock().F32(2).I32(-1));
    spec.AddBlock(1, spec.NewBlock().F32(7).I32(-1));
    spec.tops = {0};
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    auto* blend = NiTypeCastTo<NiBlendFloatInterpolator>(stream.GetTopObjectAt(0));
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->GetSingleInterpolator(), blend->GetInterpolator(1));
    float value = 0.0f;
    EXPECT_TRUE(blend->UpdateFloat(0, nullptr, value));
    // 2 is the value in the slot's interpolator; 7 would mean that the stray link had been
    // followed.
    EXPECT_EQ(value, 2.0f);
}

TEST(NiBlendInterpolator, ItemLinksMustNameInterpolators)
{
    NifFileSpec spec;
    // The second type is key data, not an interpolator. The numbers in the block are consistent,
    // with one slot, one item and single slot 0, so the class of the linked object is the thing
    // left to object to.
    spec.types = {"NiBlendFloatInterpolator", "NiFloatData"};
    NifBytes block = spec.NewBlock();
    block.U8(0).U8(1).F32(0);
    block.U8(1).U8(0).U8(0).U8(0x80).F32(0);
    block.F32(-FLT_MAX).F32(-FLT_MAX).F32(-FLT_MAX);
    block.I32(1).F32(1).F32(1).U8(0).F32(1);
    block.I32(1).F32(0);
    spec.AddBlock(0, block);
    spec.AddBlock(1, spec.NewBlock().U32(0));
    spec.tops = {0};
    NifStream stream;
    EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(spec)));
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

TEST(NiBlendInterpolator, OldTransformBlendsSkipTheirValue)
{
    NifFileSpec spec;
    spec.version = NIF_VERSION_10_1_0_109;
    spec.types = {"NiBlendTransformInterpolator", "NiBlendFloatInterpolator"};
    NifBytes block = spec.NewBlock();
    block.U32(0).U16(0).U16(2);                           // no slots
    block.U8(1).F32(0).U8(0);                             // managed, threshold, highest only
    block.U16(0).U16(NONE).I32(-1).F32(0);                // count, single slot, single link and time
    block.U32(0x80000000u).U32(0x80000000u);              // priorities
    // Eight floats and three bytes, 35 bytes in all. The reader must step over exactly that many,
    // even though nothing is kept from them.
    block.F32(1).F32(2).F32(3).F32(1).F32(0).F32(0).F32(0).F32(1).U8(1).U8(1).U8(1);  // unused value
    spec.AddBlock(0, block);
    // A second blend directly behind the first acts as the probe: its final 4 is read correctly
    // only if the reading position is right.
    spec.AddBlock(1, spec.NewBlock().U32(0).U16(0).U16(2).U8(0).F32(0).U8(0).U16(0).U16(NONE).I32(-1).F32(0)
                         .U32(0x80000000u).U32(0x80000000u).F32(4));
    spec.tops = {0, 1};
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    EXPECT_TRUE(NiTypeCastTo<NiBlendTransformInterpolator>(stream.GetTopObjectAt(0))->GetManagerControlled());
    const auto* next = NiTypeCastTo<NiBlendFloatInterpolator>(stream.GetTopObjectAt(1));
    ASSERT_NE(next, nullptr) << "the next block starts where the value ended";
    EXPECT_EQ(next->GetFloatValue(), 4.0f);
}

// --- equality, cloning, debug lines ---

TEST(NiBlendInterpolator, EqualityComparesItemsStateAndSingleInterpolators)
{
    // A second value of 0 means that the blend gets one item only and so has a single
    // interpolator. Each call makes new interpolators, so equality has to compare contents and not
    // pointers.
    auto make = [](float second) {
        NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(false, 0, 2));
        blend->AddItem(new NiFloatInterpolator(1.0f), 1, 0, 1);
        if (second != 0.0f) {
            blend->AddItem(new NiFloatInterpolator(second), 1, 0, 1);
        }
        return blend;
    };
    EXPECT_TRUE(make(2)->IsEqualTo(make(2)));
    EXPECT_FALSE(make(2)->IsEqualTo(make(3))) << "an item's interpolator differs";
    EXPECT_TRUE(make(0)->IsEqualTo(make(0))) << "single interpolators equal";

    NiPointer<NiBlendFloatInterpolator> a = make(2);
    NiPointer<NiBlendFloatInterpolator> b = make(2);
    // The time is changed before the weight. In the other order the blends would already differ by
    // weight, and this check could not show that times are ignored.
    b->ChangeItemTime(0, 4.0f);
    EXPECT_TRUE(a->IsEqualTo(b)) << "update times are not compared";
    b->ChangeItemWeight(0, 2.0f);
    EXPECT_FALSE(a->IsEqualTo(b));
    // A blend of another kind must be refused before its value is compared, since the two classes
    // keep different types of value.
    EXPECT_FALSE(a->IsEqualTo(NiPointer<NiBlendBoolInterpolator>(new NiBlendBoolInterpolator(false, 0, 2))));
    EXPECT_FALSE(a->IsEqualTo(nullptr));

    NiPointer<NiBlendFloatInterpolator> c = make(0);
    NiPointer<NiBlendFloatInterpolator> d = make(0);
    d->SetWeightThreshold(0.5f);
    EXPECT_FALSE(c->IsEqualTo(d));
}

TEST(NiBlendInterpolator, ClonesCopyTheItemsUnlessManaged)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(false, 0.2f, 2));
    // A smart pointer keeps the original source alive, so its address can be compared with that of
    // the copied item further down.
    NiPointer<ConstantSource> source(ConstantSource::Float(6));
    blend->AddItem(source, 2, 3, 0.5f);
    blend->ChangeItemTime(0, 1.5f);
    const NiPointer<NiBlendFloatInterpolator> copy(static_cast<NiBlendFloatInterpolator*>(blend->Clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInterpCount(), 1u);
    EXPECT_EQ(copy->GetSingleIdx(), 0u);
    EXPECT_EQ(copy->GetSingleTime(), 1.5f);
    EXPECT_EQ(copy->GetHighPriority(), 3);
    EXPECT_EQ(copy->GetWeightThreshold(), 0.2f);
    ASSERT_NE(copy->GetInterpolator(0), nullptr);
    EXPECT_NE(copy->GetInterpolator(0), source.Get()) << "a new copy of the item's interpolator";
    // The copy's single pointer must lead to its own item. If it still led to the original's, the
    // copy could be left with a pointer to an object that it does not keep alive.
    EXPECT_EQ(copy->GetSingleInterpolator(), copy->GetInterpolator(0));
    float value = 0.0f;
    EXPECT_TRUE(copy->UpdateFloat(0, nullptr, value));
    EXPECT_EQ(value, 6.0f);

    // The same blend is cloned again with its item still inside, so the empty result comes from
    // the managed flag and not from a lack of items.
    blend->SetManagerControlled(true);
    const NiPointer<NiBlendFloatInterpolator> managed(static_cast<NiBlendFloatInterpolator*>(blend->Clone()));
    EXPECT_TRUE(managed->GetManagerControlled());
    EXPECT_EQ(managed->GetArraySize(), 2u);
    EXPECT_EQ(managed->GetInterpCount(), 0u);
    EXPECT_EQ(managed->GetInterpolator(0), nullptr);
    EXPECT_EQ(managed->GetSingleIdx(), NONE);
    EXPECT_EQ(managed->GetSingleInterpolator(), nullptr) << "never the source's interpolator";
}

TEST(NiBlendInterpolator, DebugLinesNameTheArrayAndTheValue)
{
    NiPointer<NiBlendFloatInterpolator> blend(new NiBlendFloatInterpolator(true, 0.5f, 4));
    const std::vector<std::string> lines = test::DebugLines(blend);
    for (const char* expected :
         {"--- NiInterpolator ---", "--- NiBlendInterpolator ---", "m_ucArraySize = 4", "ms_ucArrayGrowBy = 2",
          "ManagerControlled = true", "m_fWeightThreshold = 0.5", "m_bOnlyUseHighestWeight = false",
          "m_ucInterpCount = 0", "m_ucSingleIdx = 255", "--- NiBlendFloatInterpolator ---"}) {
        // Each line is searched for anywhere in the list, so the order of the lines is not fixed
        // by this test.
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
    const std::vector<std::string> quaternion =
        test::DebugLines(NiPointer<NiBlendQuaternionInterpolator>(new NiBlendQuaternionInterpolator()));
    // rfind with a start position of 0 can match only at the beginning, so this asks whether the
    // last line starts with the text, whatever numbers follow.
    EXPECT_EQ(quaternion.back().rfind("m_kQuaternionValue: (w=", 0), 0u) << quaternion.back();
    const std::vector<std::string> transform =
        test::DebugLines(NiPointer<NiBlendTransformInterpolator>(new NiBlendTransformInterpolator()));
    // The class heading is the last line, which shows that this kind prints no value after it.
    EXPECT_EQ(transform.back(), "--- NiBlendTransformInterpolator ---");
}

// --- the typed controller bases ---

namespace {

// Supplies what the base leaves open with the least code: it does nothing on update and accepts
// any target, so a test can use the base's factory methods without a scene object.
class TestBoolController : public NiBoolInterpController {
    NI_DECLARE_RTTI

public:
    bool m_bTargetValue = true;
    void Update(float) override {}
    bool AcceptsInterpTarget(NiObjectNET*) const override { return true; }
    void ReadTargetValue(bool& value) const override { value = m_bTargetValue; }
};
NI_IMPLEMENT_RTTI(TestBoolController, NiBoolInterpController);

class TestPoint3Controller : public NiPoint3InterpController {
    NI_DECLARE_RTTI

public:
    // Public so that a test can change the target between calls and see whether the controller
    // reads it afresh.
    NiPoint3 m_kTargetValue{1, 2, 3};
    void Update(float) override {}
    bool AcceptsInterpTarget(NiObjectNET*) const override { return true; }
    void ReadTargetValue(NiPoint3& value) const override { value = m_kTargetValue; }
};
NI_IMPLEMENT_RTTI(TestPoint3Controller, NiPoint3InterpController);

} // namespace

TEST(NiBlendInterpolator, TypedControllersMakeBlendsOfTheirKind)
{
    NiPointer<test::TestFloatController> floatController(new test::TestFloatController());
    NiPointer<TestBoolController> boolController(new TestBoolController());
    NiPointer<TestPoint3Controller> pointController(new TestPoint3Controller());
    // The arguments differ between the three calls, so the checks on the managed flag, threshold
    // and array size show that they reach the new blend.
    const NiBlendInterpolatorPtr floatBlend(floatController->MakeBlendInterpolator(0, true, true, 0.25f, 3));
    const NiBlendInterpolatorPtr boolBlend(boolController->MakeBlendInterpolator(0, false, false, 0, 2));
    const NiBlendInterpolatorPtr pointBlend(pointController->MakeBlendInterpolator(0, true, false, 0, 2));
    // The exact class is required: a check that accepts derived classes would also pass for a more
    // special blend.
    EXPECT_TRUE(NiIsExactKindClass<NiBlendFloatInterpolator>(floatBlend));
    EXPECT_TRUE(NiIsExactKindClass<NiBlendBoolInterpolator>(boolBlend));
    EXPECT_TRUE(NiIsExactKindClass<NiBlendPoint3Interpolator>(pointBlend));
    EXPECT_TRUE(floatBlend->GetManagerControlled());
    EXPECT_EQ(floatBlend->GetWeightThreshold(), 0.25f);
    EXPECT_EQ(floatBlend->GetArraySize(), 3u);
    EXPECT_FALSE(boolBlend->GetManagerControlled());
    // A controller takes a blend as its interpolator just when the blend produces the controller's
    // kind of value, so the bool blend is refused here.
    EXPECT_TRUE(floatController->AcceptsInterpolator(floatBlend, 0));
    EXPECT_FALSE(floatController->AcceptsInterpolator(boolBlend, 0));
    // The same rule one level down: a blend takes just items that can supply its own kind of
    // value.
    EXPECT_TRUE(pointBlend->AcceptsInterpolator(NiPointer<NiPoint3Interpolator>(new NiPoint3Interpolator())));
    EXPECT_FALSE(pointBlend->AcceptsInterpolator(NiPointer<NiFloatInterpolator>(new NiFloatInterpolator())));
}

TEST(NiBlendInterpolator, Point3ControllersPoseTheirPointInterpolators)
{
    NiPointer<TestPoint3Controller> controller(new TestPoint3Controller());
    const NiInterpolatorPtr pose(controller->MakePoseInterpolator(0));
    const auto* point = NiTypeCastTo<NiPoint3Interpolator>(pose);
    ASSERT_NE(point, nullptr);
    // The pose is a constant interpolator with the target's current value, read through
    // ReadTargetValue.
    EXPECT_EQ(point->GetPoint3Value(), NiPoint3(1, 2, 3));

    NiPointer<NiPosData> data(new NiPosData());
    NiPointer<NiPoint3Interpolator> keyed(new NiPoint3Interpolator(data));
    // Differs from the value used for the first pose, so a result of (4, 5, 6) shows that the
    // target is read again.
    controller->m_kTargetValue = NiPoint3(4, 5, 6);
    controller->MatchPoseToTarget(keyed, 0);
    // The interpolator passed in is changed in place: its key data is let go and the target's
    // value takes its place.
    EXPECT_EQ(keyed->GetPoint3Data(), nullptr);
    EXPECT_EQ(keyed->GetPoint3Value(), NiPoint3(4, 5, 6));

    NiPointer<NiFloatInterpolator> other(new NiFloatInterpolator(1.0f));
    // The controller must check the class before writing, because a float interpolator has no
    // point value to set.
    controller->MatchPoseToTarget(other, 0);
    EXPECT_EQ(other->GetFloatValue(), 1.0f) << "another class is left alone";
}
