/*
 * Checks the two event tables: the bus, which keeps a list of handlers for an id, and a control's
 * UI table, which keeps one. Bus subscribers write each call into a shared log, and the tests
 * compare that log with the expected text, which covers order, payload and number of calls at
 * once. The later tests cover the global pointer to the live bus and the free function that fires
 * through it.
 */
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/UIEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by the bus tests. The fixture clears it before each of its tests; a plain TEST that
// compares it has to clear it itself.
std::vector<std::string> g_calls;

// A subscriber that writes "<name>.<member>(<payload>)" for every call.
class Subscriber
{
public:
    explicit Subscriber(const char* name) : m_name(name) {}
    void OnEvent(void* payload) { Say("OnEvent", payload); }
    void OnOther(void* payload) { Say("OnOther", payload); }

protected:
    // The payload must be null or point to an int. Null is logged as -1, so a call with no payload
    // still shows up in the log.
    void Say(const char* member, void* payload)
    {
        const int value = payload != nullptr ? *static_cast<int*>(payload) : -1;
        g_calls.push_back(m_name + "." + member + "(" + std::to_string(value) + ")");
    }

private:
    std::string m_name;
};

// A second subscribing class, so that handlers of two template instances share one list.
class OtherSubscriber : public Subscriber
{
public:
    using Subscriber::Subscriber;
    void OnOwnEvent(void* payload) { Say("OnOwnEvent", payload); }
};

// Each test gets a fresh bus, because googletest builds a new fixture object for every test.
class GameEventMngTest : public testing::Test
{
protected:
    void SetUp() override { g_calls.clear(); }
    GameEventMng bus;
};

TEST_F(GameEventMngTest, HandlersOfAnIdRunInRegistrationOrderWhateverTheirOwners)
{
    Subscriber first("first");
    OtherSubscriber second("second");
    Subscriber third("third");
    bus.AddEvent(GE_LOGIN_RESULT, &first, &Subscriber::OnEvent);
    bus.AddEvent(GE_LOGIN_RESULT, &second, &OtherSubscriber::OnOwnEvent);
    bus.AddEvent(GE_LOGIN_RESULT, &third, &Subscriber::OnEvent);
    // Registered under another id, so its absence from the log shows that only the fired id's
    // handlers run.
    bus.AddEvent(GE_SERVER_LIST, &third, &Subscriber::OnOther);

    int payload = 42;
    bus.FireEvent(GE_LOGIN_RESULT, &payload);
    EXPECT_EQ((std::vector<std::string>{"first.OnEvent(42)", "second.OnOwnEvent(42)", "third.OnEvent(42)"}), g_calls);

    g_calls.clear();
    bus.FireEvent(GE_FADE_IN_DONE, nullptr);
    EXPECT_TRUE(g_calls.empty()) << "an id without handlers does nothing";
}

// A handler is identified by id, owner and member together. Only a repeat of all three is dropped;
// a change of owner or member makes a new one.
TEST_F(GameEventMngTest, TheSameOwnerAndMemberIsKeptOnce)
{
    Subscriber owner("owner");
    Subscriber another("another");
    bus.AddEvent(5, &owner, &Subscriber::OnEvent);
    bus.AddEvent(5, &owner, &Subscriber::OnEvent);
    EXPECT_EQ(1u, bus.GetHandlerCount(5)) << "the duplicate is dropped";
    bus.AddEvent(5, &another, &Subscriber::OnEvent);
    EXPECT_EQ(2u, bus.GetHandlerCount(5)) << "the same member of another owner is added";
    bus.AddEvent(5, &owner, &Subscriber::OnOther);
    EXPECT_EQ(3u, bus.GetHandlerCount(5)) << "another member of the same owner is added";

    int payload = 1;
    bus.FireEvent(5, &payload);
    EXPECT_EQ((std::vector<std::string>{"owner.OnEvent(1)", "another.OnEvent(1)", "owner.OnOther(1)"}), g_calls);

    // Removes both of the owner's handlers for the id, OnEvent and OnOther, so the count falls
    // from 3 to 1.
    bus.DeleteEventHandler(5, &owner);
    EXPECT_EQ(1u, bus.GetHandlerCount(5));
    bus.DeleteEventHandler(5, &another);
    EXPECT_FALSE(bus.HasEvent(5)) << "the emptied id is dropped";
}

// Ids 1 and 3 have only the leaving owner and disappear with it. Id 2 is shared, so it stays with
// one handler.
TEST_F(GameEventMngTest, RemoveOwnerEventsDropsTheOwnersHandlersOfEveryIdAndTheEmptiedIds)
{
    Subscriber leaving("leaving");
    Subscriber staying("staying");
    bus.AddEvent(1, &leaving, &Subscriber::OnEvent);
    bus.AddEvent(2, &leaving, &Subscriber::OnEvent);
    bus.AddEvent(2, &staying, &Subscriber::OnEvent);
    bus.AddEvent(3, &leaving, &Subscriber::OnOther);

    bus.RemoveOwnerEvents(&leaving);
    EXPECT_FALSE(bus.HasEvent(1));
    EXPECT_FALSE(bus.HasEvent(3));
    EXPECT_EQ(1u, bus.GetHandlerCount(2));

    int payload = 7;
    bus.FireEvent(1, &payload);
    bus.FireEvent(3, &payload);
    // Fired last, after the two emptied ids, so the single log entry also proves that those stayed
    // silent.
    bus.FireEvent(2, &payload);
    EXPECT_EQ(std::vector<std::string>{"staying.OnEvent(7)"}, g_calls);
}

// Changes the bus from inside its handlers.
class Meddler : public Subscriber
{
public:
    Meddler(const char* name, GameEventMng& bus) : Subscriber(name), m_bus(bus) {}

    // Takes its own handler off the list while the bus is still running it, together with one that
    // is yet to run. The victim has to be set before the event fires.
    void RemoveSelfAndVictim(void* payload)
    {
        Say("RemoveSelfAndVictim", payload);
        m_bus.RemoveOwnerEvents(this);
        m_bus.DeleteEventHandler(9, victim);
    }
    // Runs on every fire and so adds the same handler again the second time. The rule against
    // duplicates keeps it single.
    void AddLateComer(void* payload)
    {
        Say("AddLateComer", payload);
        m_bus.AddEvent(9, lateComer, &Subscriber::OnEvent);
    }

    Subscriber* victim = nullptr;
    Subscriber* lateComer = nullptr;

private:
    GameEventMng& m_bus;
};

// The list starts as remover, adder, victim. During the first fire the remover takes out itself
// and the victim, the adder still gets its turn, and lateComer joins the list without being
// called. That leaves adder and lateComer, the two handlers counted and then called by the second
// fire.
TEST_F(GameEventMngTest, HandlersMayAddAndRemoveHandlersOfTheIdTheyServe)
{
    Meddler remover("remover", bus);
    Meddler adder("adder", bus);
    Subscriber victim("victim");
    Subscriber lateComer("lateComer");
    remover.victim = &victim;
    adder.lateComer = &lateComer;
    bus.AddEvent(9, &remover, &Meddler::RemoveSelfAndVictim);
    bus.AddEvent(9, &adder, &Meddler::AddLateComer);
    bus.AddEvent(9, &victim, &Subscriber::OnEvent);

    int payload = 3;
    bus.FireEvent(9, &payload);
    EXPECT_EQ((std::vector<std::string>{"remover.RemoveSelfAndVictim(3)", "adder.AddLateComer(3)"}), g_calls)
        << "the removed handler is not called after its removal; the added one waits for the next fire";
    EXPECT_EQ(2u, bus.GetHandlerCount(9));

    g_calls.clear();
    bus.FireEvent(9, &payload);
    EXPECT_EQ((std::vector<std::string>{"adder.AddLateComer(3)", "lateComer.OnEvent(3)"}), g_calls);
}

TEST_F(GameEventMngTest, AHandlerOfANullOwnerDoesNothing)
{
    // Built directly, without a bus, to reach the null check in Invoke itself.
    EventHandler<Subscriber> handler(nullptr, &Subscriber::OnEvent);
    int payload = 1;
    handler.Invoke(&payload);
    EXPECT_TRUE(g_calls.empty());
}

TEST(GameEventMngGlobal, TheGlobalPointerLivesWithTheBus)
{
    // Holds only if no bus from an earlier test is still alive.
    EXPECT_EQ(nullptr, g_pGameEventMng);
    {
        GameEventMng bus;
        EXPECT_EQ(&bus, g_pGameEventMng);
        // Declared after the bus and therefore destroyed before it. The bus then goes while still
        // holding a handler of a dead owner, which its destructor must not call.
        Subscriber owner("owner");
        bus.AddEvent(1, &owner, &Subscriber::OnEvent); // deleted with the bus
    }
    EXPECT_EQ(nullptr, g_pGameEventMng);
}

TEST(GameEventMngGlobal, FireGameEventReachesTheLiveBusAndIsHarmlessWithoutOne)
{
    g_calls.clear();
    Subscriber owner("owner");
    int payload = 7;
    {
        GameEventMng bus;
        bus.AddEvent(GE_LOGIN_RESULT, &owner, &Subscriber::OnEvent);
        FireGameEvent(GE_LOGIN_RESULT, &payload);
        FireGameEvent(GE_SERVER_LIST, &payload); // no handler
        FireGameEvent(GE_LOGIN_RESULT, nullptr);
    }
    // Adds nothing to the log: its two entries come from the fires with the payload 7 and with
    // null inside the block.
    FireGameEvent(GE_LOGIN_RESULT, &payload); // the bus is gone
    EXPECT_EQ((std::vector<std::string>{"owner.OnEvent(7)", "owner.OnEvent(-1)"}), g_calls);
}

// A control of a window: its UI event table.
class Control : public UI::UIEventMng
{
};

class Window
{
public:
    void OnFirst(UI::UIEventMng* sender, void* argument) { Record("first", sender, argument); }
    void OnSecond(UI::UIEventMng* sender, void* argument) { Record("second", sender, argument); }

    std::vector<std::string> calls;
    UI::UIEventMng* lastSender = nullptr;

private:
    // The argument must point to an int, as it is read without a null check.
    void Record(const char* name, UI::UIEventMng* sender, void* argument)
    {
        lastSender = sender;
        calls.push_back(std::string(name) + "(" + std::to_string(*static_cast<int*>(argument)) + ")");
    }
};

// Unlike the bus, a control keeps one handler for an id, and the last one added wins. The handler
// also gets the control that fired, so one window can serve several controls.
TEST(UIEventMng, ASecondHandlerForAnIdReplacesTheFirstAndGetsTheControl)
{
    Control button;
    Window window;
    button.AddEvent(1, &window, &Window::OnFirst);
    button.AddEvent(1, &window, &Window::OnSecond);
    int argument = 5;
    button.FireUIEvent(1, &argument);
    button.FireUIEvent(0, &argument); // no handler
    EXPECT_EQ(std::vector<std::string>{"second(5)"}, window.calls);
    EXPECT_EQ(&button, window.lastSender);

    button.DeleteAll();
    EXPECT_FALSE(button.HasUIEvent(1));
    button.FireUIEvent(1, &argument);
    // Still the one call from before DeleteAll.
    EXPECT_EQ(1u, window.calls.size());
}

} // namespace
