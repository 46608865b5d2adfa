// Named objects: the sorted extra-data array with its automatic names, the controller chain, the
// stream block, equality, cloning and debug lines.
#include "NamedTestClasses.h"
#include "support/NifFileBuilder.h"

#include "engine/main/object/NiBooleanExtraData.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiIntegerExtraData.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NiVertWeightsExtraData.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using test::NifFileSpec;
using test::TestController;
using test::TestNamedObject;

namespace {

// Copies each line into a std::string before the list's own strings are freed, so the result
// outlives the list. A null entry is replaced by a marker, because building a std::string from a
// null pointer is undefined.
std::vector<std::string> DebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    FreeDebugStrings(list);
    return lines;
}

// A null name leaves the entry unnamed, which the automatic naming tests depend on. The returned
// pointer holds one reference, so a later count of 1 means no object holds the entry any more.
NiPointer<NiStringExtraData> MakeString(const char* name, const char* value)
{
    NiPointer<NiStringExtraData> data(new NiStringExtraData());
    if (name) {
        data->SetName(name);
    }
    data->SetValue(value);
    return data;
}

// The order is that of the name texts' addresses, not of the alphabet. The unsigned difference is
// read as a signed number: 0x1000 before 0x1040 gives -0x40 and passes. Equal addresses give 0 and
// fail, so two neighbours with the same handle are caught too. With fewer than two entries the
// loop has nothing to compare.
void ExpectSortedByHandle(const NiObjectNET& object)
{
    for (uint32_t i = 1; i < object.GetExtraDataCount(); ++i) {
        const auto before = reinterpret_cast<uintptr_t>(object.GetExtraDataAt(i - 1)->GetName().CStr());
        const auto after = reinterpret_cast<uintptr_t>(object.GetExtraDataAt(i)->GetName().CStr());
        EXPECT_LT(static_cast<intptr_t>(before - after), 0) << "entries " << i - 1 << " and " << i;
    }
}

} // namespace

TEST(NiObjectNET, ExtraDataStaySortedByNameHandleAndAreFoundByName)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    const char* names[] = {"delta", "alpha", "echo", "charlie", "bravo", "foxtrot", "golf"};
    std::vector<NiPointer<NiStringExtraData>> entries;
    for (const char* name : names) {
        entries.push_back(MakeString(name, name));
        EXPECT_TRUE(object->AddExtraDataAutoNamed(entries.back()));
    }
    EXPECT_EQ(object->GetExtraDataCount(), 7u);
    EXPECT_EQ(object->GetExtraDataCapacity(), 7u) << "1, 3, 7: twice the capacity plus one";
    ExpectSortedByHandle(*object);
    // Each lookup builds a new NiSharedString from the text, so a hit also shows that equal texts
    // lead to the same handle.
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(object->FindExtraDataByName(NiSharedString(names[i])), entries[i].Get()) << names[i];
    }
    EXPECT_EQ(object->FindExtraDataByName(NiSharedString("missing")), nullptr);
    // A null name is a valid question with no answer, not an error.
    EXPECT_EQ(object->FindExtraDataByName(NiSharedString()), nullptr);

    EXPECT_TRUE(object->RemoveExtraDataByName(NiSharedString("charlie")));
    EXPECT_FALSE(object->RemoveExtraDataByName(NiSharedString("charlie")));
    EXPECT_EQ(object->GetExtraDataCount(), 6u);
    ExpectSortedByHandle(*object);
    // entries[3] is "charlie"; the one remaining reference is the vector's.
    EXPECT_EQ(entries[3]->GetRefCount(), 1u) << "the array released it";
    // An index past the count is ignored.
    object->RemoveExtraDataAt(99);
    EXPECT_EQ(object->GetExtraDataCount(), 6u);

    object->RemoveAllExtraData();
    EXPECT_EQ(object->GetExtraDataCount(), 0u);
    // Removing everything gives up the storage as well, so the capacity falls to 0 and not just
    // the count.
    EXPECT_EQ(object->GetExtraDataCapacity(), 0u);
    EXPECT_EQ(entries[0]->GetRefCount(), 1u);
}

TEST(NiObjectNET, ASecondEntryOfTheSameNameIsRefused)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    NiPointer<NiStringExtraData> first = MakeString("key", "first");
    NiPointer<NiStringExtraData> second = MakeString("key", "second");
    NiPointer<NiStringExtraData> other = MakeString("other", "x");
    EXPECT_TRUE(object->AddExtraData(NiSharedString("key"), first));
    EXPECT_TRUE(object->AddExtraData(NiSharedString("other"), other));
    EXPECT_FALSE(object->AddExtraData(NiSharedString("key"), second));
    // The automatic path uses the name the entry already carries, here "key", so it meets the same
    // duplicate check as an explicit name.
    EXPECT_FALSE(object->AddExtraDataAutoNamed(second));
    EXPECT_EQ(object->GetExtraDataCount(), 2u);
    EXPECT_EQ(object->FindExtraDataByName(NiSharedString("key")), first.Get()) << "the first is kept";
    EXPECT_EQ(second->GetRefCount(), 1u) << "the refused entry was released again";
}

TEST(NiObjectNET, AddExtraDataNamesUnnamedEntriesAndRefusesRenames)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    NiPointer<NiStringExtraData> unnamed = MakeString(nullptr, "v");
    NiPointer<NiStringExtraData> named = MakeString("mine", "v");
    // The refusals come first, while the entry is still unnamed; the accepted call below gives it
    // a name for good. A null name is refused here rather than replaced by an automatic one, which
    // only AddExtraDataAutoNamed makes up.
    EXPECT_FALSE(object->AddExtraData(NiSharedString(), unnamed));
    EXPECT_FALSE(object->AddExtraData(NiSharedString("x"), nullptr));
    EXPECT_FALSE(object->AddExtraDataAutoNamed(nullptr));
    EXPECT_TRUE(object->AddExtraData(NiSharedString("given"), unnamed));
    EXPECT_STREQ(unnamed->GetName().CStr(), "given");
    EXPECT_FALSE(object->AddExtraData(NiSharedString("theirs"), named)) << "it carries another name";
    // A refusal must leave the entry's own name alone, since another object may hold the same
    // entry sorted under it.
    EXPECT_STREQ(named->GetName().CStr(), "mine");
    EXPECT_EQ(object->FindExtraDataByName(NiSharedString("theirs")), nullptr);
    EXPECT_EQ(object->GetExtraDataCount(), 1u);
}

// An automatic name is the type name with "ExtraData" cut to "ED", followed by three digits giving
// the number of entries already held. The fourth entry, a NiBooleanExtraData, finds three before
// it and becomes NiBooleanED003. The number counts all types together, not each type by itself.
TEST(NiObjectNET, UnnamedExtraDataGetTheirTypeNameAndCount)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    NiPointer<NiExtraData> plain(new NiExtraData());
    NiPointer<NiFloatExtraData> number(new NiFloatExtraData());
    NiPointer<NiStringExtraData> text = MakeString(nullptr, "t");
    NiPointer<NiBooleanExtraData> flag(new NiBooleanExtraData());
    ASSERT_TRUE(object->AddExtraDataAutoNamed(plain));
    ASSERT_TRUE(object->AddExtraDataAutoNamed(number));
    ASSERT_TRUE(object->AddExtraDataAutoNamed(text));
    ASSERT_TRUE(object->AddExtraDataAutoNamed(flag));
    EXPECT_STREQ(plain->GetName().CStr(), "NiED000");
    EXPECT_STREQ(number->GetName().CStr(), "NiFloatED001");
    EXPECT_STREQ(text->GetName().CStr(), "NiStringED002");
    EXPECT_STREQ(flag->GetName().CStr(), "NiBooleanED003");
}

TEST(NiObjectNET, SetExtraDataCapacityKeepsTheEntries)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    object->SetExtraDataCapacity(0);
    EXPECT_EQ(object->GetExtraDataCapacity(), 0u);
    object->SetExtraDataCapacity(5);
    EXPECT_EQ(object->GetExtraDataCapacity(), 5u);
    NiPointer<NiStringExtraData> a = MakeString("a", "1");
    NiPointer<NiStringExtraData> b = MakeString("b", "2");
    object->AddExtraDataAutoNamed(a);
    object->AddExtraDataAutoNamed(b);
    // A request below the count is ignored as a whole: with two entries, asking for 1 leaves the
    // capacity at 5 and does not trim it to 2. Asking for exactly 2 is accepted, and both entries
    // must survive the move to the smaller storage.
    object->SetExtraDataCapacity(1);
    EXPECT_EQ(object->GetExtraDataCapacity(), 5u) << "never below the count";
    object->SetExtraDataCapacity(2);
    EXPECT_EQ(object->GetExtraDataCapacity(), 2u);
    EXPECT_EQ(object->FindExtraDataByName(NiSharedString("a")), a.Get());
    EXPECT_EQ(object->FindExtraDataByName(NiSharedString("b")), b.Get());
}

TEST(NiObjectNET, ControllerChainPrependRemoveAndFindByType)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    NiPointer<TestController> a(new TestController());
    NiPointer<TestController> b(new TestController());
    NiPointer<TestController> stranger(new TestController());
    object->PrependController(nullptr);
    object->PrependController(a);
    object->PrependController(b);
    EXPECT_EQ(object->GetControllers(), b.Get());
    EXPECT_EQ(b->GetNext(), a.Get());
    EXPECT_EQ(object->GetController(TestController::ms_kRTTI), b.Get());
    // The search goes from the head and accepts derived types, so asking for the base type returns
    // b, the controller added last.
    EXPECT_EQ(object->GetController(NiTimeController::ms_kRTTI), b.Get());
    EXPECT_EQ(object->GetController(NiExtraData::ms_kRTTI), nullptr);

    // A controller that is not in the chain is ignored, and the two that are stay linked.
    object->RemoveController(stranger);
    EXPECT_EQ(NiTimeController::CountChain(object->GetControllers()), 2u);
    object->RemoveController(a);
    // Removing the tail must clear the link of the controller before it; the count of 1 on a then
    // shows that the chain's reference is gone.
    EXPECT_EQ(b->GetNext(), nullptr);
    EXPECT_EQ(a->GetRefCount(), 1u);
    object->RemoveController(b);
    EXPECT_EQ(object->GetControllers(), nullptr);

    // The chain may hold the only reference: removal keeps the controller alive until it is unlinked.
    const uint32_t live = NiRefObject::GetTotalObjectCount();
    // The total was taken before this controller existed, so getting back to the same number
    // proves it was deleted. The argument to the removal is the chain's own pointer, with no other
    // reference behind it.
    object->PrependController(new TestController());
    object->RemoveController(object->GetControllers());
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), live);
}

TEST(NiObjectNET, InsertControllerAfterMovesOrAddsItBehindAnother)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    NiPointer<TestController> a(new TestController());
    NiPointer<TestController> b(new TestController());
    NiPointer<TestController> c(new TestController());
    NiPointer<TestController> stranger(new TestController());
    object->PrependController(c);
    object->PrependController(b);
    object->PrependController(a);  // a, b, c
    // Captures the object by reference and walks the links anew on each call, so one lambda shows
    // the chain after every step. It collects raw pointers, which leaves the reference counts
    // untouched.
    auto order = [&object] {
        std::vector<NiTimeController*> list;
        for (NiTimeController* it = object->GetControllers(); it; it = it->GetNext()) {
            list.push_back(it);
        }
        return list;
    };
    // The moved controller is the head here, so the object's own pointer has to change to b as
    // well as the links between controllers.
    object->InsertControllerAfter(a, c);  // moved from the front to the end
    EXPECT_EQ(order(), (std::vector<NiTimeController*>{b.Get(), c.Get(), a.Get()}));
    object->InsertControllerAfter(a, b);  // moved into the middle
    EXPECT_EQ(order(), (std::vector<NiTimeController*>{b.Get(), a.Get(), c.Get()}));
    // A controller from outside the chain needs no earlier PrependController; the same call links
    // it in.
    object->InsertControllerAfter(stranger, b);  // added
    EXPECT_EQ(order(), (std::vector<NiTimeController*>{b.Get(), stranger.Get(), a.Get(), c.Get()}));
    NiPointer<TestController> outside(new TestController());
    object->InsertControllerAfter(c, outside);  // not in the chain: nothing
    // Placing a controller behind itself has to do nothing: unlinking it first would take away the
    // very place it should go.
    object->InsertControllerAfter(c, c);
    object->InsertControllerAfter(nullptr, b);
    EXPECT_EQ(order(), (std::vector<NiTimeController*>{b.Get(), stranger.Get(), a.Get(), c.Get()}));
    object->RemoveAllControllers();
}

TEST(NiObjectNET, SaveKeepsTheNameExtraDataOrderAndControllersButDropsVertexWeights)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    object->SetName("root");
    NiPointer<NiIntegerExtraData> count(new NiIntegerExtraData());
    count->SetValue(42);
    NiPointer<NiVertWeightsExtraData> weights(new NiVertWeightsExtraData());
    object->AddExtraData(NiSharedString("count"), count);
    // The temporary pointer ends with this statement, leaving the object with the only reference
    // to the entry.
    object->AddExtraDataAutoNamed(MakeString("note", "hello"));
    object->AddExtraDataAutoNamed(weights);
    NiPointer<TestController> controller(new TestController());
    // Setting the target also enters the controller in the object's chain, which is why no
    // PrependController call is needed.
    controller->SetTarget(object);

    NifStream writer;
    writer.InsertTopObject(object);
    char* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(writer.SaveBuffer(buffer, size));
    NifStream reader;
    const bool loaded = reader.LoadBuffer(buffer, size);
    // The block from SaveBuffer belongs to the caller. Freeing it before the assertion avoids a
    // leak when the load fails, and means that the checks below read objects that no longer have
    // the file bytes behind them.
    NiMemFree(buffer);
    ASSERT_TRUE(loaded) << reader.GetLastErrorText();
    auto* copy = NiTypeCastTo<TestNamedObject>(reader.GetTopObjectAt(0));
    ASSERT_NE(copy, nullptr);

    EXPECT_STREQ(copy->GetName().CStr(), "root");
    ASSERT_EQ(copy->GetExtraDataCount(), 2u) << "vertex weights are left out after a load";
    ExpectSortedByHandle(*copy);
    auto* loadedCount = NiTypeCastTo<NiIntegerExtraData>(copy->FindExtraDataByName(NiSharedString("count")));
    ASSERT_NE(loadedCount, nullptr);
    EXPECT_EQ(loadedCount->GetValue(), 42);
    EXPECT_NE(copy->FindExtraDataByName(NiSharedString("note")), nullptr);
    ASSERT_NE(copy->GetControllers(), nullptr);
    // The target link must lead to the loaded object and not to the source, which is still alive
    // in this test.
    EXPECT_EQ(copy->GetControllers()->GetTarget(), copy);

    // The source still holds three entries and the loaded copy two, so the weights are removed
    // before comparing. Their name was made up on adding, so it is asked for instead of written
    // out.
    object->RemoveExtraDataByName(weights->GetName());
    EXPECT_TRUE(copy->IsEqualTo(object));
    copy->SetName("other");
    EXPECT_FALSE(copy->IsEqualTo(object));
}

TEST(NiObjectNET, EqualityComparesNamesExtraDataAndControllerChains)
{
    // Builds a new object on each call, so the comparisons below are between separate objects with
    // separate entries and controllers, and equality cannot come from shared pointers. The local
    // controller pointer ends with each pass, and the target's chain keeps the controller alive.
    auto make = [](const char* value, int controllers) {
        NiPointer<TestNamedObject> object(new TestNamedObject());
        object->SetName("same");
        object->AddExtraDataAutoNamed(MakeString("text", value));
        for (int i = 0; i < controllers; ++i) {
            NiPointer<TestController> controller(new TestController());
            controller->SetTarget(object);
        }
        return object;
    };
    EXPECT_TRUE(make("a", 1)->IsEqualTo(make("a", 1)));
    EXPECT_FALSE(make("a", 1)->IsEqualTo(make("b", 1)));
    // Equal beginnings are not enough: one chain ends while the other goes on. The next line
    // checks the same with one chain empty.
    EXPECT_FALSE(make("a", 1)->IsEqualTo(make("a", 2)));
    EXPECT_FALSE(make("a", 0)->IsEqualTo(make("a", 1)));
    EXPECT_FALSE(make("a", 0)->IsEqualTo(nullptr));
    NiPointer<NiStringExtraData> notNamed = MakeString("x", "y");
    EXPECT_FALSE(make("a", 0)->IsEqualTo(notNamed));
}

TEST(NiObjectNET, AnExtraDataLinkToAnotherKindOfObjectFailsTheLoad)
{
    NifFileSpec spec;
    spec.types = {"TestNamedObject"};
    spec.strings = {"a", "b"};
    // The fields are the name index, the number of extra-data links, the links, and the controller
    // link. The single link, 1, leads to the second block, which is another TestNamedObject and no
    // extra data.
    spec.AddBlock(0, spec.NewBlock().U32(0).U32(1).U32(1).U32(NifStream::NULL_LINK));
    spec.AddBlock(0, spec.NewBlock().U32(1).U32(0).U32(NifStream::NULL_LINK));
    spec.tops = {0};
    const std::vector<uint8_t> bytes = test::BuildNif(spec);
    NifStream stream;
    EXPECT_FALSE(stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // The wrong type has to stop the load with an error, since the array is later used as extra
    // data without another look at the file.
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

TEST(NiObjectNET, UnnamedExtraDataFromAFileAreNamedInFileOrder)
{
    NifFileSpec spec;
    spec.types = {"TestNamedObject", "NiFloatExtraData"};
    spec.strings = {"holder"};
    // Three links are announced: block 1, a null link and block 2; the last value is the empty
    // controller link. The first argument of AddBlock picks the type, so 0 is the holder and 1 a
    // float entry.
    spec.AddBlock(0, spec.NewBlock().U32(0).U32(3).U32(1).U32(NifStream::NULL_LINK).U32(2).U32(NifStream::NULL_LINK));
    spec.AddBlock(1, spec.NewBlock().U32(NifStream::NULL_LINK).F32(1.0f));
    spec.AddBlock(1, spec.NewBlock().U32(NifStream::NULL_LINK).F32(2.0f));
    spec.tops = {0};
    const std::vector<uint8_t> bytes = test::BuildNif(spec);
    NifStream stream;
    ASSERT_TRUE(stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) << stream.GetLastErrorText();
    auto* holder = NiTypeCastTo<TestNamedObject>(stream.GetTopObjectAt(0));
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->GetExtraDataCount(), 2u) << "a null link is skipped";
    auto* first = NiTypeCastTo<NiFloatExtraData>(holder->FindExtraDataByName(NiSharedString("NiFloatED000")));
    // The skipped null link uses up no number, so block 2 becomes 001 although it stood third. The
    // values 1 and 2 show which block received which name.
    auto* second = NiTypeCastTo<NiFloatExtraData>(holder->FindExtraDataByName(NiSharedString("NiFloatED001")));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetValue(), 1.0f);
    EXPECT_EQ(second->GetValue(), 2.0f);
}

TEST(NiObjectNET, ClonesNameByCopyTypeAndShareOrCopyTheirExtraData)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    object->SetName("source");
    NiPointer<NiExtraData> shared(new NiExtraData());
    NiPointer<NiStringExtraData> text = MakeString("text", "hello");
    object->AddExtraData(NiSharedString("shared"), shared);
    object->AddExtraDataAutoNamed(text);

    // The copy type affects only the name: it is left null, taken over as it is, or taken over
    // with a "$" at the end. The extra data checks in the loop are the same for all three.
    const struct {
        uint32_t copyType;
        const char* expectedName;
    } cases[] = {{NiCloneContext::COPY_NONE, nullptr}, {NiCloneContext::COPY_EXACT, "source"},
                 {NiCloneContext::COPY_UNIQUE, "source$"}};
    for (const auto& c : cases) {
        // A context remembers which objects it has processed, so each clone starts with a new one.
        NiCloneContext context;
        context.m_uiCopyType = c.copyType;
        NiPointer<NiObject> copy = object->CloneWith(context);
        auto* named = NiTypeCastTo<TestNamedObject>(copy);
        ASSERT_NE(named, nullptr);
        if (c.expectedName) {
            EXPECT_STREQ(named->GetName().CStr(), c.expectedName);
        } else {
            EXPECT_TRUE(named->GetName().IsNull());
        }
        ASSERT_EQ(named->GetExtraDataCount(), 2u);
        EXPECT_EQ(named->FindExtraDataByName(NiSharedString("shared")), shared.Get()) << "a plain entry is shared";
        NiExtraData* copiedText = named->FindExtraDataByName(NiSharedString("text"));
        ASSERT_NE(copiedText, nullptr);
        // The string entry is duplicated, so a different pointer with equal content is expected,
        // while the plain entry above must be the very same object.
        EXPECT_NE(copiedText, text.Get());
        EXPECT_TRUE(copiedText->IsEqualTo(text));
        EXPECT_TRUE(context.IsProcessed(object));
    }
}

TEST(NiObjectNET, DebugLinesListTheObjectTheNameExtraDataAndControllers)
{
    NiPointer<TestNamedObject> object(new TestNamedObject());
    object->SetName("root");
    object->AddExtraDataAutoNamed(MakeString("tag", "v"));
    NiPointer<TestController> controller(new TestController());
    controller->SetTarget(object);
    const std::vector<std::string> lines = DebugLines(object);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "--- NiObject ---");
    EXPECT_EQ(lines[3], "--- NiObjectNET ---");
    EXPECT_EQ(lines[4], "m_kName = root");
    EXPECT_EQ(lines[5], "--- NiExtraData ---");
    EXPECT_EQ(lines[6], "m_pcName = tag");
    // The last line comes from the controller, which shows that controllers are listed after the
    // extra data.
    EXPECT_EQ(lines.back(), "Play Backwards = false");

    NiPointer<TestNamedObject> unnamed(new TestNamedObject());
    // The header lines before the name do not depend on the contents, so index 4 holds the name
    // here too, even though this object has no extra data.
    EXPECT_EQ(DebugLines(unnamed)[4], "m_kName = NULL");
}
