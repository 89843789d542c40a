// Which services a runtime hands out: the ones the program installed, of any
// kind, and the local stand-ins only when it installed none.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"

using namespace quendrel;

namespace {

// Services that are not the stand-ins, as a phone build's would be. Only the
// overlays are real: nothing here asks for the others.
class OtherServices final : public PlatformServices {
public:
    Overlays& overlays() override { return overlays_; }
    GamesServicesClient& gamesServices() override { throw unused("games services"); }
    PlacementAdNetwork& placementAds() override { throw unused("placement ads"); }
    AdUnitNetwork& unitAds() override { throw unused("unit ads"); }
    AnalyticsService& analytics() override { throw unused("analytics"); }
    UsageAnalyticsService& usageAnalytics() override { throw unused("usage analytics"); }
    AndroidBridge& android() override { throw unused("Android bridge"); }
    void waitForDeliveries() override {}

private:
    static std::logic_error unused(const std::string& what) { return std::logic_error("asked for the " + what); }
    Overlays overlays_;
};

class PlatformServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearHistory();
    }
    Runtime rt;
};

TEST_F(PlatformServicesTest, ARuntimeWithoutServicesGetsTheStandInsOnce) {
    PlatformServices& first = PlatformServices::of(rt);
    EXPECT_EQ(&first, rt.system<LocalPlatformServices>());
    EXPECT_EQ(&PlatformServices::of(rt), &first);
    EXPECT_EQ(&LocalPlatformServices::of(rt), &first);
    EXPECT_FALSE(Log::anyContaining("installed already"));
}

TEST_F(PlatformServicesTest, TheProgramsOwnServicesAreHandedOutAndNotReplaced) {
    auto& other = rt.addSystem(std::make_unique<OtherServices>());
    EXPECT_EQ(&PlatformServices::of(rt), &other);
    EXPECT_EQ(&PlatformServices::of(rt).overlays(), &other.overlays());
    EXPECT_EQ(rt.system<LocalPlatformServices>(), nullptr);

    // Code that drives the stand-ins is told plainly that these are not them,
    // also when it tries to install them over the program's.
    for (auto reach : {+[](Runtime& r) { LocalPlatformServices::of(r); },
                       +[](Runtime& r) { LocalPlatformServices::install(r, ServiceSettings{}); }}) {
        try {
            reach(rt);
            ADD_FAILURE() << "the program's services were taken for the stand-ins";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("not the local stand-ins"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(rt.system<LocalPlatformServices>(), nullptr);
    EXPECT_EQ(&PlatformServices::of(rt), &other);
}

}  // namespace
