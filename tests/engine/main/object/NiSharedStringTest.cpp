// Shared strings: one block per text, counts, the two-step release and its race with interning.
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NiSharedStringTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// Interns texts through NiSharedString handles and watches the result in three places: the CStr
// address, the reference count and the table's string count. Equal texts must come back at one
// address, and a text must leave the table when its last handle goes. The table is one per
// process, so its string count is compared with a value read at the start of the test, never with
// a fixed number.
TEST(NiSharedString, InterningTheSameTextTwiceSharesOneBlockThatTheLastReleaseFrees)
{
    NiSharedStringTable* table = NiSharedStringTable::Get();
    const uint32_t before = table->GetStringCount();
    {
        NiSharedString a("shared-string-test-text");
        NiSharedString b("shared-string-test-text");
        EXPECT_EQ(a.CStr(), b.CStr());
        EXPECT_EQ(a.GetRefCount(), 3u) << "two holders and the table";
        EXPECT_EQ(table->GetStringCount(), before + 1);
    }
    EXPECT_EQ(table->GetStringCount(), before);
    // 23 is the length of the text without its terminator.
    EXPECT_EQ(table->Find("shared-string-test-text", 23), nullptr);
}

TEST(NiSharedString, EmptyTextIsARealHandleAndNullIsNot)
{
    NiSharedString empty("");
    NiSharedString none;
    NiSharedString fromNull(static_cast<const char*>(nullptr));
    EXPECT_FALSE(empty.IsNull());
    EXPECT_STREQ(empty.CStr(), "");
    EXPECT_EQ(empty.GetLength(), 0u);
    EXPECT_TRUE(none.IsNull());
    EXPECT_TRUE(fromNull.IsNull());
    EXPECT_NE(empty, none);
}

TEST(NiSharedString, SelfAssignmentChangesNoCount)
{
    NiSharedString name("self-assigned");
    const uint32_t count = name.GetRefCount();
    name.Assign(name);
    // The argument points into the block the handle itself holds. Giving up the old reference
    // before the text is looked up could free the characters being read.
    name.AssignCStr(name.CStr());
    EXPECT_EQ(name.GetRefCount(), count);
    EXPECT_STREQ(name.CStr(), "self-assigned");
}

TEST(NiSharedString, TextsDifferingInCaseAreDifferentStringsButEqualsTextIgnoresCase)
{
    NiSharedString lower("case-test");
    NiSharedString upper("CASE-TEST");
    EXPECT_NE(lower, upper);
    EXPECT_TRUE(lower.EqualsText("Case-Test"));
    EXPECT_TRUE(lower.EqualsText(lower.CStr()));
    EXPECT_FALSE(lower.EqualsText(nullptr));
    EXPECT_FALSE(NiSharedString().EqualsText("x"));
    // A prefix must not match: comparing only the first eight characters would call these two
    // equal.
    EXPECT_FALSE(lower.EqualsText("case-tes"));
}

TEST(NiSharedString, TextsOf64KiBAndMoreAreFoundAgain)
{
    NiSharedStringTable* table = NiSharedStringTable::Get();
    const std::string big(70000, 'q');
    const uint32_t before = table->GetStringCount();
    // 70000 does not fit in 16 bits. A length cut to 16 bits would read 4464, so the second lookup
    // could miss the first block.
    NiSharedString a(big.c_str());
    NiSharedString b(big.c_str());
    EXPECT_EQ(a.CStr(), b.CStr());
    EXPECT_EQ(a.GetLength(), 70000u);
    EXPECT_EQ(table->GetStringCount(), before + 1);
}

// The first case tells the two readings of a char apart: -1 gives 4294967295 % 513 = 480, while
// 255 would stay 255. For "ab" the sum is 97 * 33 + 98 = 3299, which lands in bucket 221.
TEST(NiSharedString, BucketHashTreatsHighBytesAsNegative)
{
    // h = h * 33 + c with c signed: "\xff" is -1, which modulo 513 (taken unsigned) is 0xFFFFFFFF % 513.
    EXPECT_EQ(NiSharedStringTable::HashBucket("\xff", 1), 0xFFFFFFFFu % 513u);
    EXPECT_EQ(NiSharedStringTable::HashBucket("a", 1), 97u);
    EXPECT_EQ(NiSharedStringTable::HashBucket("ab", 2), (97u * 33u + 98u) % 513u);
}

TEST(NiSharedString, StandardizePathTakesTheStandardisedText)
{
    NiSharedString path("textures//stone/rock.dds");
    path.StandardizePath();
    EXPECT_STREQ(path.CStr(), "textures\\stone\\rock.dds");
}

// Two threads intern and release the same few texts as fast as they can: the last release on one
// thread races an intern on the other. Every handle must stay valid and readable while held, and the
// table must end where it started.
TEST(NiSharedStringTable, ConcurrentInternAndReleaseKeepHandlesValid)
{
    NiSharedStringTable* table = NiSharedStringTable::Get();
    const uint32_t before = table->GetStringCount();
    const char* texts[] = {"race-alpha", "race-beta", "race-gamma", "race-delta"};
    std::atomic<int> failures{0};
    auto worker = [&](int seed) {
        for (int i = 0; i < 100000; ++i) {
            const char* text = texts[(i + seed) % 4];
            NiSharedString held(text);
            NiSharedString copy = held;
            // held, copy and the table make three references. The other thread may hold the same
            // text at that moment, so the count has a lower bound but no exact value.
            if (held.IsNull() || std::string(held.CStr()) != text || copy.CStr() != held.CStr() ||
                held.GetRefCount() < 3) {
                failures.fetch_add(1);
            }
        }
    };
    std::thread first(worker, 0);
    std::thread second(worker, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(table->GetStringCount(), before);
}
