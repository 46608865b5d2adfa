// The friend lists' read view: it binds the friend model only, and while unbound every name counts as
// blocked and none as a friend.
#include "FriendListTestSupport.h"

#include "client/windows/social/AdaptFriendShoutOut.h"

#include <list>
#include <string>

namespace test {
namespace {

// A content of another id that is no friend model.
class OtherContents : public IUIContentBase
{
public:
    // The id is free to choose, so a test can offer the adapter any content that is not the friend
    // model.
    explicit OtherContents(int nID) : m_nID(nID) {}
    int GetContentsID() const override { return m_nID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

private:
    int m_nID;
};

using AdaptFriendShoutOutTest = FriendListTest;

TEST_F(AdaptFriendShoutOutTest, ItAnswersFromTheBoundFriendModelOnly)
{
    // The two entries differ in their number, yet the table below expects both to count as
    // friends.
    GiveFriends({{1, L"Ann"}, {0, L"Bob"}});
    GiveBlocked({L"Pest"});
    AdaptFriendShoutOut kAdapter;
    EXPECT_TRUE(kAdapter.IsBlocked(L"Ann")) << "unbound: every name is blocked";
    EXPECT_FALSE(kAdapter.IsFriend(L"Ann")) << "unbound: nobody is a friend";
    // Starts with one name so that the check can tell an untouched list from a cleared one.
    std::list<std::wstring> kNames{L"kept"};
    kAdapter.GetFriendNames(kNames);
    EXPECT_EQ(kNames, std::list<std::wstring>{L"kept"});

    OtherContents kTrade(CONTENTS_TRADE);
    EXPECT_FALSE(kAdapter.SetContents(&kTrade)) << "content 22 is not bound";
    EXPECT_FALSE(kAdapter.SetContents(nullptr));
    // The two refused contents must leave the adapter unbound, so the unbound answer still holds.
    EXPECT_TRUE(kAdapter.IsBlocked(L"Ann"));

    ASSERT_TRUE(kAdapter.SetContents(m_pModel));
    struct sCASE
    {
        const wchar_t* szName;
        bool bBlocked;
        bool bFriend;
    };
    // Blocked and friend are separate answers: Nobody is neither. Names are compared with their
    // case, so Pest is blocked while pest is not.
    const sCASE kCases[] = {
        {L"Ann", false, true},
        {L"Bob", false, true},
        {L"Pest", true, false},
        {L"pest", false, false},
        {L"Nobody", false, false},
    };
    for (const sCASE& kCase : kCases) {
        EXPECT_EQ(kAdapter.IsBlocked(kCase.szName), kCase.bBlocked) << kCase.szName;
        EXPECT_EQ(kAdapter.IsFriend(kCase.szName), kCase.bFriend) << kCase.szName;
    }
    // kNames still holds the entry from the unbound call, which shows that the bound call adds to
    // the list and does not replace it.
    kAdapter.GetFriendNames(kNames);
    EXPECT_EQ(kNames, (std::list<std::wstring>{L"kept", L"Ann", L"Bob"})) << "appended in list order";
}

} // namespace
} // namespace test
