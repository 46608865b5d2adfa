// Cloning through a clone context: copy types, shared clones, counts and fix-up.
#include "NifTestClasses.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NiFloatExtraData.h"

#include <gtest/gtest.h>

using test::TestLinkObject;

TEST(NiCloneContext, CopyTypeDecidesTheNameOfACopy)
{
    const NiSharedString name("Bip01");
    struct Case {
        uint32_t copyType;
        char append;
        const char* expected;  // null: no name
    };
    // The two COPY_UNIQUE rows differ only in the append character, which shows that the suffix
    // comes from the context and is not fixed.
    const Case cases[] = {
        {NiCloneContext::COPY_NONE, '$', nullptr},
        {NiCloneContext::COPY_EXACT, '$', "Bip01"},
        {NiCloneContext::COPY_UNIQUE, '$', "Bip01$"},
        {NiCloneContext::COPY_UNIQUE, '#', "Bip01#"},
    };
    for (const Case& c : cases) {
        NiCloneContext context;
        context.m_uiCopyType = c.copyType;
        context.m_cAppendChar = c.append;
        const NiSharedString copyName = context.MakeCopyName(name);
        if (!c.expected) {
            EXPECT_TRUE(copyName.IsNull());
        } else {
            EXPECT_STREQ(copyName.CStr(), c.expected);
        }
    }
    NiCloneContext exact;
    exact.m_uiCopyType = NiCloneContext::COPY_EXACT;
    // Comparing the two char pointers with EXPECT_EQ tests the address, not the text, so an equal
    // string stored elsewhere would fail here.
    EXPECT_EQ(exact.MakeCopyName(name).CStr(), name.CStr()) << "copy type 1 shares the very handle";
    NiCloneContext unique;
    unique.m_uiCopyType = NiCloneContext::COPY_UNIQUE;
    // A null name stays null even in unique mode; it does not turn into a name made of the append
    // character alone.
    EXPECT_TRUE(unique.MakeCopyName(NiSharedString()).IsNull());
}

TEST(NiCloneContext, DefaultsAreThoseOfACopyWithoutNames)
{
    NiCloneContext context;
    EXPECT_EQ(context.m_uiCopyType, 0u);
    EXPECT_EQ(context.m_uiEffectRelationMode, 1u);
    EXPECT_EQ(context.m_uiAffectedNodeRelationMode, 1u);
    EXPECT_EQ(context.m_cAppendChar, '$');
}

TEST(NiObject, CloneReturnsACountOfZeroAndDroppingTheFirstReferenceDeletesIt)
{
    // The baseline is taken outside the inner scope, so the final comparison runs after both smart
    // pointers have released their objects.
    const uint32_t objectsBefore = NiRefObject::GetTotalObjectCount();
    {
        NiPointer<NiFloatExtraData> source(new NiFloatExtraData(2.0f));
        NiObject* copy = source->Clone();
        ASSERT_NE(copy, source.Get());
        EXPECT_EQ(copy->GetRefCount(), 0u);
        // The clone arrives with no owner, so this pointer takes the first reference and its
        // destructor deletes the copy.
        NiObjectPtr held(copy);
        EXPECT_EQ(copy->GetRefCount(), 1u);
        EXPECT_TRUE(copy->IsEqualTo(source));
    }
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), objectsBefore);
}

TEST(NiObject, AnObjectReachedTwiceIsCopiedOnceWhenItsOwnersShareClones)
{
    NiPointer<TestLinkObject> root(new TestLinkObject());
    NiObjectPtr shared(new NiFloatExtraData(7.0f));
    root->m_spSingle = shared;
    // The same object hangs under both the single link and the first child slot; the second child
    // is a separate object, so the copy must still have two children.
    root->m_kChildren.emplace_back(shared);
    root->m_kChildren.emplace_back(new NiFloatExtraData(8.0f));

    NiCloneContext context;
    // Passing a context in, instead of calling Clone, lets the test query the source-to-copy map
    // afterwards.
    NiPointer<TestLinkObject> copy(static_cast<TestLinkObject*>(root->CloneWith(context)));
    ASSERT_EQ(copy->m_kChildren.size(), 2u);
    EXPECT_NE(copy->m_spSingle.Get(), shared.Get());
    EXPECT_EQ(copy->m_spSingle.Get(), copy->m_kChildren[0].Get()) << "one copy, shared by both owners";
    EXPECT_EQ(context.FindClone(shared), copy->m_spSingle.Get());
    EXPECT_EQ(context.FindClone(root), copy.Get());
    EXPECT_TRUE(context.IsProcessed(root)) << "the fix-up pass marked the source";
    EXPECT_TRUE(copy->IsEqualTo(root));
}

TEST(NiObject, ACycleIsClonedOnceThroughTheCloneMap)
{
    NiPointer<TestLinkObject> a(new TestLinkObject());
    auto* b = new TestLinkObject();
    a->m_kChildren.emplace_back(b);
    // The back link is counted, so a and b keep each other alive even after the local pointer a is
    // gone.
    b->m_spSingle = a;  // a -> b -> a
    NiObject* raw = a->Clone();
    NiPointer<TestLinkObject> copy(static_cast<TestLinkObject*>(raw));
    auto* copyB = static_cast<TestLinkObject*>(copy->m_kChildren[0].Get());
    // The copied back link must lead to the new root; pointing at the source a would mean the
    // cycle was not remapped.
    EXPECT_EQ(copyB->m_spSingle.Get(), copy.Get());
    // Break both cycles so that the objects can go.
    b->m_spSingle = nullptr;
    copyB->m_spSingle = nullptr;
}
