// The device-state cache: what the device is handed and what references the cache holds.
#include "engine/d3d10/NiD3D10DeviceState.h"

#include "support/d3d10/CountedD3D10Objects.h"
#include "support/d3d10/RecordingD3D10Device.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Gives each test a cache over a recording device and five counted views. The destructor checks
// the reference counts, so each test also proves that the cache returns what it took.
class NiD3D10DeviceStateTest : public testing::Test {
protected:
    NiD3D10DeviceStateTest()
    {
        // The loop variable is a reference to the array element; a plain copy would leave m_views
        // null.
        for (auto*& view : m_views) {
            view = new test::CountedShaderResourceView;
        }
        m_pkState = std::make_unique<NiD3D10DeviceState>(m_pkDevice);
    }
    ~NiD3D10DeviceStateTest() override
    {
        // The cache must go before the counts are read, since it still holds references to bound
        // views until then. What remains is the single reference from creation.
        m_pkState.reset();
        for (auto* view : m_views) {
            EXPECT_EQ(view->GetRefCount(), 1u) << "the cache gave back every reference";
            view->Release();
        }
        EXPECT_EQ(m_pkDevice->GetRefCount(), 1u);
        m_pkDevice->Release();
    }

    std::vector<ID3D10ShaderResourceView*> Views(size_t first, size_t count) const
    {
        return {m_views + first, m_views + first + count};
    }

    test::RecordingD3D10Device* m_pkDevice = new test::RecordingD3D10Device;
    test::CountedShaderResourceView* m_views[5] = {};
    std::unique_ptr<NiD3D10DeviceState> m_pkState;
};

} // namespace

TEST_F(NiD3D10DeviceStateTest, ViewsPastTheLastSlotAreCutOff)
{
    ID3D10ShaderResourceView* views[5] = {m_views[0], m_views[1], m_views[2], m_views[3], m_views[4]};

    // The cache has 16 slots. Starting at 14, only slots 14 and 15 remain, so the count of 5 is
    // cut to 2 and views 2 to 4 are dropped.
    m_pkState->PSSetShaderResources(14, 5, views);

    const auto calls = m_pkDevice->Log().Calls("PSSetShaderResources");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{14, 2}));
    EXPECT_EQ(calls[0].DataAs<ID3D10ShaderResourceView*>(), Views(0, 2));
    EXPECT_EQ(m_pkState->GetPSShaderResource(14), m_views[0]);
    EXPECT_EQ(m_pkState->GetPSShaderResource(15), m_views[1]);
    EXPECT_EQ(m_views[0]->GetRefCount(), 2u) << "one reference held by the cache";
    EXPECT_EQ(m_views[1]->GetRefCount(), 2u);
    EXPECT_EQ(m_views[2]->GetRefCount(), 1u) << "a view past slot 15 is not kept";
}

TEST_F(NiD3D10DeviceStateTest, AFirstSlotOfSixteenDoesNothing)
{
    ID3D10ShaderResourceView* views[1] = {m_views[0]};

    m_pkState->VSSetShaderResources(16, 1, views);
    // A null array is ignored as well, even though slot 0 is in range.
    m_pkState->GSSetShaderResources(0, 1, nullptr);

    EXPECT_EQ(m_pkDevice->Log().Size(), 0u);
    EXPECT_EQ(m_views[0]->GetRefCount(), 1u);
}

TEST_F(NiD3D10DeviceStateTest, ClearingThePixelStageBindsSixteenNullViewsAndReleasesTheCache)
{
    ID3D10ShaderResourceView* views[3] = {m_views[0], m_views[1], m_views[2]};
    m_pkState->PSSetShaderResources(0, 3, views);
    // View 0 is now held by two stages, which brings its count to 3. Clearing the pixel stage must
    // take away one reference and leave the vertex stage's.
    m_pkState->VSSetShaderResources(0, 1, views);
    m_pkDevice->Log().Clear();

    m_pkState->PSClearShaderResources();

    const auto calls = m_pkDevice->Log().Calls("PSSetShaderResources");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{0, 16}));
    EXPECT_EQ(calls[0].DataAs<ID3D10ShaderResourceView*>(), std::vector<ID3D10ShaderResourceView*>(16, nullptr));
    EXPECT_EQ(m_views[0]->GetRefCount(), 2u) << "still bound to the vertex stage";
    EXPECT_EQ(m_views[1]->GetRefCount(), 1u);
    EXPECT_EQ(m_views[2]->GetRefCount(), 1u);
    EXPECT_EQ(m_pkState->GetVSShaderResource(0), m_views[0]);
}

TEST_F(NiD3D10DeviceStateTest, TheSameShaderTwiceReachesTheDeviceTwiceAndIsHeldOnce)
{
    auto* shader = new test::CountedPixelShader;

    // The cache does not filter repeated calls: both reach the device. The count is still 2, one
    // from creation and one from the cache, so setting the same shader again must not add a
    // reference.
    m_pkState->PSSetShader(shader);
    m_pkState->PSSetShader(shader);

    EXPECT_EQ(m_pkDevice->Log().Count("PSSetShader"), 2u);
    EXPECT_EQ(shader->GetRefCount(), 2u);
    m_pkState->PSClearShader();
    EXPECT_EQ(shader->GetRefCount(), 1u);
    // Clearing sends a null shader to the device and also drops the cache's reference.
    EXPECT_EQ(m_pkDevice->Log().Texts("PSSetShader").back(), "PSSetShader(0)");
    shader->Release();
}
