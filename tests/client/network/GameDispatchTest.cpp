// The game client's dispatch: the dispatch gate, the ready flag, the early and ignored types, unknown
// types and the routing table.
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/event/eGameEvent.h"

#include "support/net/NetLogTail.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/InitGameDataWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using test::GameConnectionTest;
using test::PayloadBuilder;

// Shared by the HP payload and the object the tests add to the world. The two must agree, or a
// handled 1007 would find no character and leave no SetHP line.
constexpr uint16_t kHpObject = 0x1005;

// Builds a 1007 payload of three bytes, the object id and the new value. The value reappears in
// the port log, so 50 becomes "hp: SetHP 50".
std::vector<uint8_t> Hp(uint8_t value)
{
    return PayloadBuilder().U16(kHpObject).U8(value).Data();
}

// A 1003 for a client without tables: no warehouse slots.
std::vector<uint8_t> InitGameData()
{
    test::InitGameData data;
    data.warehouseSlots = 0;
    data.shareStashSlots = 0;
    return data.Build().Data();
}

// One frame sent under a given gate and ready state, with the changes it should cause. The numbers
// are differences and not totals, since the records run on through the whole table.
struct DispatchCase
{
    const char* what;
    uint8_t gate;
    // Only true has an effect: it calls MakeReady, while false leaves the state as the earlier
    // cases left it.
    bool ready;
    uint16_t type;
    std::vector<uint8_t> payload;
    int hpCalls;         // "hp: SetHP ..." lines the case adds
    int initEvents;      // GE_INIT_GAME_DATA fired by the case
    const char* logLine; // text the network log gains, or null
};

// Uses the plain connection fixture and not the ready one, because the first cases need a client
// that is not ready yet; the tests call MakeReady themselves.
class GameDispatchTest : public GameConnectionTest
{
};

// Shows the order of the decisions. A closed gate stops even 1003, which is an early type. With
// the gate open but the client not ready, 1003 is handled while 1007 is dropped. Once ready, 1007
// reaches its handler, and type 7, which has no route, leaves a log line.
TEST_F(GameDispatchTest, GatesAndTableDecideWhatEachTypeDoes)
{
    // The object exists from the start, so a missing SetHP line means that the frame was dropped
    // and not that its target was unknown.
    ports->world.AddObject(kHpObject, "hp", net::IGameCharacter::KIND_MONSTER);
    // In order: the ready flag is never cleared, so the cases before it is set come first.
    const DispatchCase cases[] = {
        {"a closed gate drops 1003 silently", 0, false, 1003, InitGameData(), 0, 0, nullptr},
        {"a closed gate ignores 16009", 0, false, 16009, {}, 0, 0, nullptr},
        {"a closed gate drops 1007", 0, false, 1007, Hp(30), 0, 0, nullptr},
        {"before ready 1003 is handled", 1, false, 1003, InitGameData(), 0, 1, nullptr},
        {"before ready 1007 is dropped", 1, false, 1007, Hp(31), 0, 0, nullptr},
        {"before ready an unknown type is dropped", 1, false, 7, {}, 0, 0, nullptr},
        {"when ready 1007 is handled", 1, true, 1007, Hp(40), 1, 0, nullptr},
        {"when ready an unknown type is reported in the log", 1, true, 7, {}, 0, 0, "unknown protocol(7)"},
        {"1087 returns at once", 1, true, 1087, Hp(41), 0, 0, nullptr},
        {"16004 returns at once", 1, true, 16004, Hp(42), 0, 0, nullptr},
        {"a short game-master answer is dropped with a log line", 1, true, 9905, {}, 0, 0, "short frame (type 9905"},
        {"16009 is ignored when ready too", 1, true, 16009, {}, 0, 0, nullptr},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ready)
            MakeReady();
        net::g_bDispatchGate = c.gate;
        // The counts are taken after MakeReady and just before the frame, so neither the earlier
        // cases nor the switch to ready can add to the difference.
        const size_t hpBefore = ports->log.StartingWith("hp: SetHP").size();
        const int initBefore = fired->Count(GE_INIT_GAME_DATA);
        const nettest::LogTail log;
        Send(c.type, c.payload);
        ASSERT_TRUE(WaitDispatched());
        EXPECT_EQ(hpBefore + static_cast<size_t>(c.hpCalls), ports->log.StartingWith("hp: SetHP").size());
        EXPECT_EQ(initBefore + c.initEvents, fired->Count(GE_INIT_GAME_DATA));
        // A null logLine leaves the log unchecked for that case.
        if (c.logLine != nullptr) {
            EXPECT_NE(std::string::npos, log.Tail().find(c.logLine)) << log.Tail();
        }
        // The gate is a global. It is opened again so that a closed one does not carry over into
        // the next case, where MakeReady runs before the gate is set, or into later tests.
        net::g_bDispatchGate = 1;
    }
    EXPECT_EQ(0u, boxes->Count()) << "server data opens no box";
    EXPECT_FALSE(peer->IsClientClosed()) << "the connection stays";
}

TEST_F(GameDispatchTest, SkippedWordsKeepTheNextFrameInStep)
{
    ports->world.AddObject(kHpObject, "hp", net::IGameCharacter::KIND_MONSTER);
    MakeReady();
    for (uint16_t type : {1071, 2207, 3228, 9715}) {
        SCOPED_TRACE(type);
        ports->log.Clear();
        // Both frames go out in one burst. If the handler of the first type left its four-byte
        // word unread, the HP frame behind it would be read from the wrong place. The exact match
        // of the log also shows that the skipped type made no port call of its own.
        SendBurst({{type, PayloadBuilder().U32(0xDEADBEEF).Data(), 0}, {protocol::TypeHp, Hp(50), 0}});
        ASSERT_TRUE(WaitDispatched());
        EXPECT_EQ(std::vector<std::string>{"hp: SetHP 50"}, ports->log.Lines());
    }
}

// Needs no connection, because GetRoutes and FindRoute are static. A route that is added or
// removed must be changed in the expected list and its count too.
TEST(GameRoutingTable, HoldsEveryReceivedTypeOnceInOrder)
{
    // The received types of the game protocol.
    const std::set<uint16_t> expected = {
        15, 75, 1003, 1006, 1007, 1013, 1014, 1015, 1017, 1018, 1019, 1020, 1021, 1023, 1028, 1029, 1031, 1034, 1035,
        1036, 1037, 1038, 1040, 1041, 1042, 1043, 1047, 1052, 1053, 1054, 1056, 1058, 1059, 1060, 1061, 1062, 1064,
        1066, 1067, 1068, 1070, 1071, 1075, 1079, 1080, 1083, 1084, 1086, 1087, 1089, 1101, 1102, 1103, 1105, 1106,
        1110, 1111, 1112, 1114, 1115, 1116, 1117, 1118, 1119, 1121, 1122, 1123, 1124, 1310, 1311, 1313, 1314, 1316,
        1317, 1320, 1321, 1322, 1323, 1324, 1325, 1326, 1328, 1330, 1331, 1332, 1333, 1334, 1501, 1502, 1503, 1504,
        1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 1519, 1520, 1521, 1523,
        1531, 1532, 1602, 1604, 1703, 1709, 1710, 1711, 1713, 1716, 1718, 1904, 2101, 2102, 2104, 2105, 2106, 2107,
        2108, 2109, 2110, 2111, 2112, 2113, 2114, 2115, 2116, 2117, 2118, 2119, 2121, 2122, 2123, 2124, 2126, 2127,
        2128, 2129, 2130, 2201, 2202, 2203, 2204, 2205, 2206, 2207, 2301, 2302, 2304, 2305, 2306, 2307, 2308, 2309,
        2310, 2311, 2312, 2313, 2315, 2316, 2318, 2319, 2320, 2322, 2323, 2401, 2403, 2404, 2407, 2408, 2409, 2410,
        3001, 3002, 3003, 3101, 3106, 3107, 3108, 3109, 3110, 3111, 3112, 3116, 3118, 3119, 3120, 3121, 3122, 3124,
        3125, 3126, 3127, 3128, 3129, 3130, 3133, 3201, 3204, 3205, 3209, 3210, 3213, 3214, 3226, 3227, 3228, 3229,
        3231, 3232, 3233, 3234, 3235, 3236, 3237, 3238, 3239, 3240, 3241, 3242, 3243, 3401, 3403, 3404, 3405, 3412,
        3413, 3901, 3902, 3904, 3905, 3906, 3907, 3908, 3910, 3911, 3913, 3915, 3916, 3919, 3920, 3921, 3922, 3923,
        3924, 3925, 3926, 3927, 3928, 3929, 3930, 3931, 3933, 3934, 3935, 3936, 3937, 3939, 3941, 3942, 3943, 3944,
        3946, 3947, 3948, 3953, 3955, 3956, 3957, 3959, 3962, 3968, 3969, 3978, 3979, 3982, 3983, 3984, 3985, 4000,
        4001, 4002, 4009, 4011, 4012, 4013, 4121, 4125, 4126, 4127, 4128, 4130, 4131, 4132, 5001, 5002, 5005, 5006,
        5007, 5008, 5009, 9715, 9904, 9905, 9907, 9920, 9921, 9922, 9923, 9932, 9938, 9939, 9941, 9942, 9944, 9945,
        9958, 9963, 9964, 9966, 9972, 9974, 9975, 9981, 9982, 9990, 11001, 11006, 11008, 16001, 16002, 16003, 16004,
        16006, 16007, 16009, 16010, 16011, 16012, 16023, 16024, 16025, 16026, 16027, 16030, 16031, 16032, 16033,
        16034, 30001, 30002, 30003, 30004, 30005, 30006, 30007, 30008, 30009, 30010, 30011, 30012, 30013, 50001};
    // Guards the list itself: a set swallows duplicates, so a number typed twice or left out
    // changes the size.
    ASSERT_EQ(372u, expected.size());
    std::set<uint16_t> routed;
    uint16_t previous = 0;
    for (const cCliGame::sROUTE& route : cCliGame::GetRoutes()) {
        // Strictly rising numbers exclude duplicates as well as disorder. Since the comparison
        // starts from 0, type 0 cannot be in the table.
        EXPECT_LT(previous, route.nType) << "ordered, each type once";
        previous = route.nType;
        routed.insert(route.nType);
        // Compares addresses and not contents, so the lookup has to return the table's own entry.
        EXPECT_EQ(&route, cCliGame::FindRoute(route.nType));
    }
    EXPECT_EQ(expected, routed);
    EXPECT_EQ(nullptr, cCliGame::FindRoute(7));

    std::set<uint16_t> early;
    for (const cCliGame::sROUTE& route : cCliGame::GetRoutes())
        if ((route.nFlags & cCliGame::sROUTE::EARLY) != 0)
            early.insert(route.nType);
    // These are the types let through before the client is ready, which is why 1003 is handled
    // early in the dispatch test and 1007 is not. Setting or clearing the EARLY flag on a route
    // has to be matched here.
    EXPECT_EQ((std::set<uint16_t>{1003, 1006, 1047, 1052, 1058, 1059, 1060, 1061, 1713, 1904, 3911, 3915, 3916, 3923,
                                  3939, 3982, 16009}),
              early);
}

} // namespace
