/*
 * Checks the contents registry, the id router and a content's own window router with stub contents
 * that log the calls they get as text. A fake factory, set up before each test, makes a stub for a
 * few ids and nothing for the rest, so the registry holds a known, sparse set. The tests make a
 * call and compare the whole log with the expected lines, which pins the order as well as the
 * calls. The log is a shared global, so a test clears it just before the step it examines.
 */
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/ContentsStream.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>
#include <memory>

namespace {

std::vector<std::string> g_calls;
std::vector<int> g_askedIDs;
// Ids for which the factory makes a stub. 0 and 43 are the ends of the range that CreateAll asks
// for, and 33 and 35 lie on either side of the skipped 34. The set iterates in ascending order,
// which Each needs for its expected lines.
const std::set<int> kIDsWithClass = {0, 5, 12, 33, 35, 43};

void Say(int contentsID, const std::string& what)
{
    g_calls.push_back(std::to_string(contentsID) + " " + what);
}

// A content that writes every call of the registry and the router into g_calls.
class StubContents : public IUIContentSubject<StubContents>
{
public:
    // The default id lets a std::array of stubs be built first and numbered afterwards through
    // SetID.
    explicit StubContents(int contentsID = -1) : m_id(contentsID) {}
    // Logs the id held at that moment, so a stub that goes out of scope still appends a line to
    // g_calls.
    ~StubContents() override { Say(m_id, "deleted"); }

    int GetContentsID() const override { return m_id; }
    bool Initialize() override
    {
        Say(m_id, "Initialize");
        return true;
    }
    void Uninitialize() override { Say(m_id, "Uninitialize"); }
    bool ConnectContents(ContentsSystem* registry) override
    {
        // A pointer other than the global one gives a different text, so the comparison in the
        // broadcast test would fail on it.
        Say(m_id, registry == g_pContentsSystem ? "ConnectContents" : "ConnectContents to another registry");
        return true;
    }
    // std::to_string writes six decimals, so 0.5f becomes "0.500000" and the first three
    // characters leave "0.5".
    void Update(float frameTime) override { Say(m_id, "Update " + std::to_string(frameTime).substr(0, 3)); }
    void OnRouterEvent(const int& routerID) override { Say(m_id, "OnRouterEvent " + std::to_string(routerID)); }
    void OnRouterStreamEvent(const int& routerID, ContentsStream& stream) override
    {
        // The tests write 77, so a -1 in the log would mean that the read left the value
        // untouched.
        int32_t value = -1;
        stream.ReadInt(value);
        Say(m_id, "OnRouterStreamEvent " + std::to_string(routerID) + " read " + std::to_string(value));
    }
    void OnGameShow() override { Say(m_id, "OnGameShow"); }
    void OnGameHide() override { Say(m_id, "OnGameHide"); }
    void OnGameEnter() override { Say(m_id, "OnGameEnter"); }
    void OnGameLeave() override { Say(m_id, "OnGameLeave"); }
    void OnGameCovered(const int& flowID) override { Say(m_id, "OnGameCovered " + std::to_string(flowID)); }
    void OnGameUncovered(const int& flowID) override { Say(m_id, "OnGameUncovered " + std::to_string(flowID)); }

    void SetID(int contentsID) { m_id = contentsID; }

private:
    int m_id;
};

// Notes the id before deciding, so ids answered with nullptr are on record too. That separates
// "asked, but no class" from "never asked".
IUIContentBase* MakeStubContents(int contentsID)
{
    g_askedIDs.push_back(contentsID);
    return kIDsWithClass.count(contentsID) != 0 ? new StubContents(contentsID) : nullptr;
}

class ContentsSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_askedIDs.clear();
        pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeStubContents);
    }
    void TearDown() override { pFakeContents.reset(); }

    // Builds the log expected of a broadcast, one line per id with a stub. Each("OnGameShow")
    // gives "0 OnGameShow", "5 OnGameShow" and so on up to "43 OnGameShow".
    std::vector<std::string> Each(const std::string& what) const
    {
        std::vector<std::string> calls;
        for (const int id : kIDsWithClass)
            calls.push_back(std::to_string(id) + " " + what);
        return calls;
    }

    std::unique_ptr<test::FakeContentsFactory> pFakeContents;
};

TEST_F(ContentsSystemTest, CreateAllAsksTheFactoryForIds0To43Without34InOrder)
{
    ContentsSystem registry;
    EXPECT_EQ(&registry, g_pContentsSystem);
    EXPECT_EQ(&registry.GetRouter(), g_pContentsRouter);
    registry.CreateAll();

    std::vector<int> expectedAsked;
    // 44 ids without 34 make 43 requests, of which six lead to an entry in the registry.
    for (int id = 0; id <= 43; ++id) {
        if (id != 34)
            expectedAsked.push_back(id);
    }
    EXPECT_EQ(expectedAsked, g_askedIDs);
    // The stub's constructor logs nothing, so these lines show the order of initialisation; the
    // order of creation comes from g_askedIDs.
    EXPECT_EQ(Each("Initialize"), g_calls) << "created and initialised in id order";
    EXPECT_EQ(kIDsWithClass.size(), registry.GetContentsCount());

    EXPECT_EQ(nullptr, registry.GetContents(44));
    EXPECT_EQ(nullptr, registry.GetContents(CONTENTS_WITHOUT_CLASS));
    EXPECT_EQ(nullptr, registry.GetContents(1)) << "an id without class leaves no entry";
    ASSERT_NE(nullptr, registry.GetContents(5));
    EXPECT_EQ(5, registry.GetContents(5)->GetContentsID());

    // With both lists emptied, the checks below see nothing but the effect of the second
    // CreateContents.
    g_calls.clear();
    g_askedIDs.clear();
    IUIContentBase* const before = registry.GetContents(5);
    registry.CreateContents(5);
    EXPECT_EQ(before, registry.GetContents(5)) << "a second CreateContents does nothing";
    EXPECT_TRUE(g_askedIDs.empty());
    EXPECT_TRUE(g_calls.empty());

    // Initialize runs again on the existing content 5. Id 1 has no entry, so the answer is false
    // and no line is logged.
    EXPECT_TRUE(registry.InitContents(5));
    EXPECT_FALSE(registry.InitContents(1));
    EXPECT_EQ(std::vector<std::string>{"5 Initialize"}, g_calls);
}

TEST_F(ContentsSystemTest, BroadcastsReachTheContentsInIdOrder)
{
    ContentsSystem registry;
    registry.CreateAll();

    struct Case
    {
        const char* what;
        void (*broadcast)(ContentsSystem&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        {"ConnectContents", [](ContentsSystem& r) { r.ConnectAll(); }},
        {"Update 0.5", [](ContentsSystem& r) { r.UpdateAll(0.5f); }},
        {"OnGameShow", [](ContentsSystem& r) { r.OnGameShow(); }},
        {"OnGameHide", [](ContentsSystem& r) { r.OnGameHide(); }},
        {"OnGameEnter", [](ContentsSystem& r) { r.OnGameEnter(); }},
        {"OnGameLeave", [](ContentsSystem& r) { r.OnGameLeave(); }},
        {"OnGameCovered 10", [](ContentsSystem& r) { r.OnGameCovered(10); }},
        {"OnGameUncovered 14", [](ContentsSystem& r) { r.OnGameUncovered(14); }},
    };
    for (const Case& c : cases) {
        // Drops the Initialize lines of CreateAll on the first pass and the lines of the previous
        // case on later ones.
        g_calls.clear();
        c.broadcast(registry);
        EXPECT_EQ(Each(c.what), g_calls) << c.what;
    }
}

TEST_F(ContentsSystemTest, DestroyAllUninitialisesAndDeletesInIdOrder)
{
    {
        // The inner block ends the registry's life before the two global pointers are checked.
        ContentsSystem registry;
        registry.CreateAll();
        g_calls.clear();
        registry.DestroyAll();
        std::vector<std::string> expected;
        // The expected lines alternate: "0 Uninitialize", "0 deleted", "5 Uninitialize", "5
        // deleted". Uninitialising the whole set before deleting it would not match.
        for (const int id : kIDsWithClass) {
            expected.push_back(std::to_string(id) + " Uninitialize");
            expected.push_back(std::to_string(id) + " deleted");
        }
        EXPECT_EQ(expected, g_calls);

        g_calls.clear();
        registry.UpdateAll(0.1f);
        registry.OnGameShow();
        EXPECT_TRUE(g_calls.empty()) << "nothing is left to call";
        for (int id = 0; id <= 44; ++id)
            EXPECT_EQ(nullptr, registry.GetContents(id)) << id;
        EXPECT_EQ(0u, registry.GetContentsCount());
    }
    EXPECT_EQ(nullptr, g_pContentsSystem);
    EXPECT_EQ(nullptr, g_pContentsRouter);
}

TEST_F(ContentsSystemTest, TheRouterShutdownReachesTheObserversOfId1)
{
    ContentsSystem registry;
    registry.CreateAll();
    // Content 12 listens to id 1 and content 5 to id 2, so a line from 5 would show that the
    // shutdown reached the wrong id.
    g_pContentsRouter->AddObserver(1, registry.GetContents(12));
    g_pContentsRouter->AddObserver(2, registry.GetContents(5));
    g_calls.clear();
    registry.NotifyRouterShutdown();
    EXPECT_EQ(std::vector<std::string>{"12 OnRouterEvent 1"}, g_calls);
}

TEST_F(ContentsSystemTest, RouterObserversAreNotifiedOnceInAddressOrderAndEachReadsTheWholeStream)
{
    std::array<StubContents, 3> contents; // consecutive: ascending addresses
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i].SetID(static_cast<int>(i));
    // Declared after the contents, so it is destroyed before them and does not outlive the
    // pointers registered with it.
    UIContentsEventRounter router;
    // Added in the order 2, 0, 2, so that the expected order 0, 2 cannot come from the order of
    // registration.
    router.AddObserver(6, &contents[2]);
    router.AddObserver(6, &contents[0]);
    router.AddObserver(6, &contents[2]); // once
    router.AddObserver(6, nullptr);      // ignored
    router.AddObserver(8, &contents[1]);
    EXPECT_EQ(2u, router.GetObserverCount(6));

    ContentsStream stream;
    stream.WriteInt(77);
    g_calls.clear();
    // The stream holds a single integer, so the second observer can read 77 only if the read
    // position was put back after the first.
    router.Notify(6, stream);
    router.NotifyId(6);
    router.Notify(5, stream); // nobody
    EXPECT_EQ((std::vector<std::string>{"0 OnRouterStreamEvent 6 read 77", "2 OnRouterStreamEvent 6 read 77",
                                        "0 OnRouterEvent 6", "2 OnRouterEvent 6"}),
              g_calls);
    EXPECT_EQ(0u, stream.GetReadPos()) << "rewound after the last observer too";
    for (StubContents& c : contents)
        c.SetID(-1); // their destructors write nothing the test reads
}

TEST_F(ContentsSystemTest, ChosenObserversAreNotifiedFirstInTheirOrderAndTheRestInAddressOrder)
{
    std::array<StubContents, 4> contents; // consecutive: ascending addresses
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i].SetID(static_cast<int>(i));
    StubContents outsider(9);
    UIContentsEventRounter router;
    for (StubContents& c : contents)
        router.AddObserver(6, &c);

    ContentsStream stream;
    stream.WriteInt(77);
    g_calls.clear();
    // The list names 3, null, 9 and 1. Null and the unregistered 9 drop out, so 3 and 1 come
    // first, and then 0 and 2, which were not named, follow by address. The member pointer picks
    // the handler that gets called.
    router.NotifyFirst(6, stream, &IUIContentBase::OnRouterStreamEvent, {&contents[3], nullptr, &outsider, &contents[1]});
    EXPECT_EQ((std::vector<std::string>{"3 OnRouterStreamEvent 6 read 77", "1 OnRouterStreamEvent 6 read 77",
                                        "0 OnRouterStreamEvent 6 read 77", "2 OnRouterStreamEvent 6 read 77"}),
              g_calls)
        << "an entry that is null or not registered for the id is skipped";
    EXPECT_EQ(0u, stream.GetReadPos());
    outsider.SetID(-1);
    for (StubContents& c : contents)
        c.SetID(-1);
}

TEST_F(ContentsSystemTest, OneRemoveObserverLeavesEveryIdAndDropsTheEmptiedIds)
{
    StubContents both(1);
    StubContents other(2);
    UIContentsEventRounter router;
    router.AddObserver(3, &both);
    router.AddObserver(4, &both);
    router.AddObserver(4, &other);
    // Three registrations, but two distinct ids.
    EXPECT_EQ(2u, router.GetIDCount());

    // Takes no id: the observer leaves both 3 and 4. Id 3 is then empty and goes, while 4 stays
    // because of the other stub.
    router.RemoveObserver(&both);
    EXPECT_FALSE(router.HasObservers(3)) << "the emptied id is dropped";
    EXPECT_EQ(1u, router.GetObserverCount(4));
    EXPECT_EQ(1u, router.GetIDCount());
    g_calls.clear();
    router.NotifyId(3);
    router.NotifyId(4);
    EXPECT_EQ(std::vector<std::string>{"2 OnRouterEvent 4"}, g_calls);
}

// A window that shows StubContents.
class StubWindow : public IUIContentObserver<StubContents>
{
public:
    // Logs "0 hi" when a string could be read and "0 -" when it could not, so a failed read shows
    // up in the comparison.
    void Notify(const int& notifyID, ContentsStream& stream) override
    {
        std::wstring text;
        const bool read = stream.ReadWString(text);
        // Copies the wide characters one by one into narrow ones, which is enough for plain ASCII
        // such as "hi".
        calls.push_back(std::to_string(notifyID) + (read ? " " + std::string(text.begin(), text.end()) : " -"));
    }
    std::vector<std::string> calls;
};

TEST_F(ContentsSystemTest, AContentTellsItsWindowsThroughItsOwnRouter)
{
    StubContents model(2);
    StubWindow window;
    model.AddObserver(0, &window);
    ContentsStream stream;
    stream.WriteWString(L"hi");
    model.Notify(0, stream, &IUIContentObserver<StubContents>::Notify);
    // The window is registered for id 0 alone, so this call must add no line.
    model.Notify(1, stream, &IUIContentObserver<StubContents>::Notify);
    EXPECT_EQ(std::vector<std::string>{"0 hi"}, window.calls);
    model.RemoveObserver(&window);
    EXPECT_EQ(0u, model.GetIDCount());
}

} // namespace
