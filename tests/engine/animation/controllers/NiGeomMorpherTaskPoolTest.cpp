// The morph update task pool: block growth, reuse of returned tasks, tasks whose target only they
// still hold, and taking and returning from two threads.
#include "InterpTestSupport.h"

#include "engine/animation/controllers/NiGeomMorpherTaskPool.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using test::TestFloatController;
using test::TestFloatTarget;

namespace {

// Counts its pre-draw calls: the morph update a task runs.
class CountingController : public TestFloatController {
public:
    void OnPreDraw() override { ++m_iPreDraws; }
    int m_iPreDraws = 0;
};

} // namespace

TEST(NiGeomMorpherTaskPool, TheLibraryStartUpCreatedThePool)
{
    ASSERT_NE(NiGeomMorpherTaskPool::GetInstance(), nullptr);
}

TEST(NiGeomMorpherTaskPool, GrowsByEightThenSixteenAndReusesReturnedTasks)
{
    NiGeomMorpherTaskPool pool;
    EXPECT_EQ(pool.GetTaskCount(), 0u);
    std::vector<NiGeomMorpherUpdateTask*> taken;
    taken.push_back(pool.GetTask());
    EXPECT_EQ(pool.GetTaskCount(), 8u);
    EXPECT_EQ(pool.GetFreeCount(), 7u);
    for (int i = 1; i < 8; ++i) {
        taken.push_back(pool.GetTask());
    }
    EXPECT_EQ(pool.GetTaskCount(), 8u);
    taken.push_back(pool.GetTask());  // the ninth
    EXPECT_EQ(pool.GetTaskCount(), 24u);
    EXPECT_EQ(pool.GetNextBlockSize(), 32u);
    for (size_t i = 0; i < taken.size(); ++i) {
        for (size_t j = i + 1; j < taken.size(); ++j) {
            EXPECT_NE(taken[i], taken[j]);
        }
        EXPECT_EQ(taken[i]->GetStatus(), NiTask::IDLE);
        EXPECT_EQ(taken[i]->GetController(), nullptr);
    }

    // Drain the free list; a returned task is the next one handed out, and returning twice adds once.
    while (pool.GetFreeCount() > 0) {
        pool.GetTask();
    }
    pool.ReturnTask(taken[3]);
    pool.ReturnTask(taken[3]);
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    EXPECT_EQ(pool.GetTask(), taken[3]);

    pool.Clear();
    EXPECT_EQ(pool.GetTaskCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    EXPECT_EQ(pool.GetNextBlockSize(), 8u);
}

TEST(NiGeomMorpherTaskPool, ATaskRunsTheUpdateOnlyWhileOthersHoldTheTarget)
{
    NiGeomMorpherTaskPool* pool = NiGeomMorpherTaskPool::GetInstance();
    ASSERT_NE(pool, nullptr);
    NiPointer<TestFloatTarget> target(new TestFloatTarget());
    NiPointer<CountingController> controller(new CountingController());
    controller->SetTarget(target);

    NiGeomMorpherUpdateTask* task = pool->GetTask();
    task->SetUp(controller);
    EXPECT_EQ(task->GetTarget(), target.Get());
    EXPECT_FALSE(pool->IsFree(task));
    task->Run();
    EXPECT_EQ(controller->m_iPreDraws, 1);
    EXPECT_TRUE(pool->IsFree(task)) << "back in the pool";
    EXPECT_EQ(task->GetController(), nullptr);
    EXPECT_EQ(target->GetRefCount(), 1u) << "the task let go of the target";

    // Only the task holds the target: the update is skipped, the task still returns.
    NiGeomMorpherUpdateTask* second = pool->GetTask();
    second->SetUp(controller);
    controller->SetTarget(nullptr);
    target = nullptr;
    EXPECT_EQ(second->GetTarget()->GetRefCount(), 1u);
    second->Run();
    EXPECT_EQ(controller->m_iPreDraws, 1);
    EXPECT_TRUE(pool->IsFree(second));
    EXPECT_EQ(second->GetTarget(), nullptr);
}

TEST(NiGeomMorpherTaskPool, TwoThreadsTakingAndReturningLoseNoTask)
{
    NiGeomMorpherTaskPool pool;
    auto work = [&pool] {
        for (int i = 0; i < 10000; ++i) {
            NiGeomMorpherUpdateTask* task = pool.GetTask();
            pool.ReturnTask(task);
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_GT(pool.GetTaskCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), pool.GetTaskCount()) << "every task back on the free list";
}
