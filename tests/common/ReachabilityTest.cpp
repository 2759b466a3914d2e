/*
 * Checks that the connection answer depends on two reachability flags only, and that asking leaves
 * no network reference behind. A test first installs a provider through answerWith, then calls
 * Reachability::isConnectedToNetwork, which reaches that provider instead of the real network. The
 * provider records each address it is asked about in the fixture, so tests can also count and
 * inspect the questions. The provider is installed through a static function and has to be cleared
 * after each test.
 */
#include "common/Reachability.h"

#include "kit/network/NetworkReachability.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace Flags = kit::ReachabilityFlags;

class ReachabilityTest : public ::testing::Test {
protected:
    // The installed lambda holds a pointer to this fixture, so it must be replaced before the
    // fixture dies; a later question would otherwise write into a destroyed vector.
    void TearDown() override { kit::NetworkReachability::setFlagsProviderForTesting({}); }

    // Every question answers with these flags (nullopt: they cannot be determined).
    void answerWith(std::optional<std::uint32_t> flags)
    {
        kit::NetworkReachability::setFlagsProviderForTesting([this, flags](const kit::SocketAddressIPv4& address) {
            asked.push_back(address);
            return flags;
        });
    }

    std::vector<kit::SocketAddressIPv4> asked;
};

struct FlagsCase {
    const char* name;
    std::optional<std::uint32_t> flags;
    bool connected;
};

// GoogleTest uses this operator to print the parameter in failure messages, which then show the
// row's name instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const FlagsCase& row)
{
    return out << row.name;
}

// Adds only WithParamInterface, because ReachabilityTest already brings ::testing::Test;
// TestWithParam would bring in a second Test base.
class ReachabilityFlagsTest : public ReachabilityTest, public ::testing::WithParamInterface<FlagsCase> { };

// Connected when the reachable flag is set and the connection-required flag is not, whatever else is set.
TEST_P(ReachabilityFlagsTest, ConnectedWhenReachableWithoutAConnectionToSetUp)
{
    answerWith(GetParam().flags);
    EXPECT_EQ(Reachability::isConnectedToNetwork(), GetParam().connected);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. The row with ~Flags::Reachable sets every other bit, so no combination can stand in
// for the missing flag.
INSTANTIATE_TEST_SUITE_P(Flags, ReachabilityFlagsTest,
    ::testing::Values(FlagsCase { "Reachable", Flags::Reachable, true }, FlagsCase { "Nothing", 0u, false },
        FlagsCase { "TransientOnly", Flags::TransientConnection, false },
        FlagsCase { "ReachableAndTransient", Flags::Reachable | Flags::TransientConnection, true },
        FlagsCase { "ReachableConnectionRequiredAsSix", 6u, false },
        FlagsCase { "ReachableOverWwan", Flags::Reachable | Flags::IsWWAN, true },
        FlagsCase { "ReachableOverWwanTransient", Flags::Reachable | Flags::IsWWAN | Flags::TransientConnection, true },
        FlagsCase { "ReachableWithUnknownFlags", Flags::Reachable | 0x10000u | 0x20000u, true },
        FlagsCase { "WwanWithoutReachable", Flags::IsWWAN, false },
        FlagsCase { "ConnectionRequiredOnly", Flags::ConnectionRequired, false },
        FlagsCase { "ReachableButConnectionRequired", Flags::Reachable | Flags::ConnectionRequired, false },
        FlagsCase { "ReachableOverWwanButConnectionRequired",
            Flags::Reachable | Flags::IsWWAN | Flags::ConnectionRequired, false },
        FlagsCase { "EverythingButReachable", ~Flags::Reachable, false },
        FlagsCase { "CannotBeDetermined", std::nullopt, false }),
    [](const ::testing::TestParamInfo<FlagsCase>& row) { return std::string(row.param.name); });

TEST_F(ReachabilityTest, EachCallMakesAndReleasesItsOwnReference)
{
    answerWith(Flags::Reachable);
    // Both counters are compared with their starting values, since other tests may have moved
    // them: with 14 created before, two calls must give 16, while the live count ends where it
    // began.
    int created = kit::NetworkReachability::createdCount();
    int live = kit::NetworkReachability::liveCount();
    EXPECT_TRUE(Reachability::isConnectedToNetwork());
    EXPECT_TRUE(Reachability::isConnectedToNetwork());
    EXPECT_EQ(kit::NetworkReachability::createdCount(), created + 2);
    EXPECT_EQ(kit::NetworkReachability::liveCount(), live);
    EXPECT_EQ(asked.size(), 2u) << "asked afresh at each call";
}

TEST_F(ReachabilityTest, ReleasesTheReferenceWhenTheFlagsCannotBeDetermined)
{
    answerWith(std::nullopt);
    int created = kit::NetworkReachability::createdCount();
    int live = kit::NetworkReachability::liveCount();
    EXPECT_FALSE(Reachability::isConnectedToNetwork());
    EXPECT_EQ(kit::NetworkReachability::createdCount(), created + 1);
    EXPECT_EQ(kit::NetworkReachability::liveCount(), live);
}

TEST_F(ReachabilityTest, AsksAboutTheAllZeroIPv4Address)
{
    answerWith(Flags::Reachable);
    Reachability::isConnectedToNetwork();
    ASSERT_EQ(asked.size(), 1u);
    // The expected bytes follow the BSD socket address layout: length 16, family 2, then port,
    // address and padding, all left zero by the braces.
    std::array<std::uint8_t, 16> expected {};
    expected[0] = 16;
    expected[1] = 2;
    EXPECT_EQ(asked[0].bytes, expected);
    EXPECT_EQ(asked[0].length(), 16);
    EXPECT_EQ(asked[0].family(), 2);
}

} // namespace
