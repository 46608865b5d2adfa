// The binding a window holds to its content: what it registers while it lives, what it looks up again,
// and what it lets go.

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The identity both test contents report, followed by the two ids under which the viewer registers
// with a content.
constexpr int kBoundID = 12;
constexpr int kShown = 3;
constexpr int kCounted = 7;

// The smallest content: every life-cycle call does nothing.
template <class T> class QuietContents : public IUIContentSubject<T>
{
public:
    int GetContentsID() const override { return kBoundID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
};

class BoundContents : public QuietContents<BoundContents>
{
public:
    static constexpr int kContentsID = kBoundID;
};

// Reports the same identity as BoundContents but is an unrelated class, since each derives from
// its own instance of the template. A lookup by id finds it, and only a check of the type can turn
// it down.
class StrangerContents : public QuietContents<StrangerContents>
{
};

// Notify stays empty because the tests count registrations and send no notice.
class Viewer : public IUIContentObserver<BoundContents>
{
public:
    void Notify(const int&, ContentsStream&) override {}
};

// Makes a content for kBoundID alone and null for other ids, so the registry has just one content
// to find.
IUIContentBase* MakeBound(int nContentsID)
{
    return nContentsID == kBoundID ? new BoundContents : nullptr;
}

IUIContentBase* MakeStranger(int nContentsID)
{
    return nContentsID == kBoundID ? new StrangerContents : nullptr;
}

IUIContentBase* MakeNothing(int)
{
    return nullptr;
}

// A registry made by the factory for as long as the fixture lives.
class BindingRegistry
{
public:
    // The factory is a member declared before the registry: it is in place when CreateAll runs,
    // and it is destroyed after the registry.
    explicit BindingRegistry(test::FakeContentsFactory::MakeFn pfnMake) : m_kFactory(pfnMake)
    {
        m_pSystem = std::make_unique<ContentsSystem>();
        m_pSystem->CreateAll();
    }
    // Null both when the registry has no content under the id and when the content is of another
    // class.
    BoundContents* Bound() const { return dynamic_cast<BoundContents*>(m_pSystem->GetContents(kBoundID)); }

private:
    test::FakeContentsFactory m_kFactory;
    std::unique_ptr<ContentsSystem> m_pSystem;
};

TEST(ContentsBinding, BindingRegistersEveryIdAndGoingTakesThemAway)
{
    BindingRegistry kRegistry(&MakeBound);
    BoundContents* pContents = kRegistry.Bound();
    ASSERT_NE(nullptr, pContents);
    // Stands outside the block below, so the viewer and the content both outlive the binding and
    // the content can still be asked for its count afterwards.
    Viewer kViewer;
    {
        ContentsBinding<BoundContents> kBinding(&kViewer, {kShown, kCounted});
        EXPECT_EQ(nullptr, kBinding.Get()) << "made unbound";
        // The constructor only takes the viewer and the ids; nothing is registered before Bind.
        EXPECT_EQ(0u, pContents->GetIDCount());
        EXPECT_EQ(pContents, kBinding.Bind());
        EXPECT_EQ(pContents, kBinding.Get());
        EXPECT_EQ(1u, pContents->GetObserverCount(kShown));
        EXPECT_EQ(1u, pContents->GetObserverCount(kCounted));
        EXPECT_EQ(pContents, kBinding.Bind()) << "binding again";
        EXPECT_EQ(1u, pContents->GetObserverCount(kShown)) << "binding again registers nothing twice";
    }
    EXPECT_EQ(0u, pContents->GetIDCount()) << "the binding's end unregistered the viewer";
}

// The ways a lookup can fail: no registry exists at all, the registry has nothing under the id, or
// it holds a content of the wrong class.
enum class State { NoRegistry, NoContent, OtherClass };

class UnboundBindingTest : public testing::TestWithParam<State>
{
};

TEST_P(UnboundBindingTest, WithoutItsContentTheBindingStaysEmpty)
{
    // Stays null for NoRegistry, so that no ContentsSystem is made in that case. Declared before
    // the binding, it is also destroyed after it.
    std::unique_ptr<BindingRegistry> pRegistry;
    if (GetParam() != State::NoRegistry)
        pRegistry = std::make_unique<BindingRegistry>(GetParam() == State::NoContent ? &MakeNothing : &MakeStranger);
    Viewer kViewer;
    ContentsBinding<BoundContents> kBinding(&kViewer, {kShown});
    EXPECT_EQ(nullptr, kBinding.Bind());
    EXPECT_EQ(nullptr, kBinding.Get());
}

INSTANTIATE_TEST_SUITE_P(States, UnboundBindingTest,
                         testing::Values(State::NoRegistry, State::NoContent, State::OtherClass));

TEST(ContentsBinding, BindFindsAContentThatCameLater)
{
    std::unique_ptr<BindingRegistry> pRegistry; // outlives the binding, which lets the content go
    Viewer kViewer;
    ContentsBinding<BoundContents> kBinding(&kViewer, {kShown});
    ASSERT_EQ(nullptr, kBinding.Get());
    // The registry appears only after the binding was made, so Bind has to look the content up
    // when it is called.
    pRegistry = std::make_unique<BindingRegistry>(&MakeBound);
    EXPECT_EQ(pRegistry->Bound(), kBinding.Bind());
    EXPECT_EQ(1u, pRegistry->Bound()->GetObserverCount(kShown));
}

TEST(ContentsBinding, RemovingTheObserverKeepsTheContentAndUnbindingForgetsIt)
{
    BindingRegistry kRegistry(&MakeBound);
    BoundContents* pContents = kRegistry.Bound();
    Viewer kViewer;
    ContentsBinding<BoundContents> kBinding(&kViewer, {kShown, kCounted});
    ASSERT_EQ(pContents, kBinding.Bind());
    // Takes the viewer off all its ids but keeps the pointer, so the content can still be read
    // without sending notices.
    kBinding.RemoveObserver();
    EXPECT_EQ(0u, pContents->GetIDCount());
    EXPECT_EQ(pContents, kBinding.Get()) << "still readable";
    // Without this second Bind the count would already be 0, and the check after Unbind would say
    // nothing about Unbind.
    kBinding.Bind();
    kBinding.Unbind();
    EXPECT_EQ(0u, pContents->GetIDCount());
    EXPECT_EQ(nullptr, kBinding.Get());
}

TEST(ContentsBinding, AHandedContentIsBoundAndBindingAnotherLetsTheFirstGo)
{
    // These contents live on the stack with no registry, so Bind has to use the pointer it is
    // given. Both are declared before the binding, which still has the viewer registered with the
    // second one when it ends.
    BoundContents kFirst;
    BoundContents kSecond;
    Viewer kViewer;
    ContentsBinding<BoundContents> kBinding(&kViewer, {kShown});
    kBinding.Bind(&kFirst);
    EXPECT_EQ(1u, kFirst.GetObserverCount(kShown));
    kBinding.Bind(&kSecond);
    EXPECT_EQ(0u, kFirst.GetIDCount());
    EXPECT_EQ(1u, kSecond.GetObserverCount(kShown));
    EXPECT_EQ(&kSecond, kBinding.Get());
}

} // namespace
