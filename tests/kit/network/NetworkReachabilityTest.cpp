#include "kit/network/NetworkReachability.h"
#include "kit/network/Rtnetlink.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kit::SocketAddressIPv4;
using kit::rtnetlink::InterfaceState;
using kit::rtnetlink::Route;
using kit::rtnetlink::RouteAnswer;
using kit::rtnetlink::RouteQuery;
using Bytes = std::vector<std::uint8_t>;
namespace Flags = kit::ReachabilityFlags;
namespace rt = kit::rtnetlink;

constexpr std::uint32_t upWithCarrier = rt::linkUp | rt::linkRunning | rt::linkLowerUp;

// Builders for hand-made kernel answers, as the kernel lays them out.
template<typename T>
void put(Bytes& out, const T& value)
{
    // resize and copy rather than insert: GCC 12 misreads an insert into an empty vector at -O2.
    std::size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

void pad(Bytes& out)
{
    out.resize(NLMSG_ALIGN(out.size()), 0);
}

Bytes attribute(unsigned short type, const Bytes& value)
{
    Bytes out;
    rtattr header {};
    header.rta_type = type;
    header.rta_len = static_cast<unsigned short>(RTA_LENGTH(value.size()));
    put(out, header);
    out.insert(out.end(), value.begin(), value.end());
    out.resize(RTA_ALIGN(out.size()), 0);
    return out;
}

Bytes u32(std::uint32_t value)
{
    Bytes out;
    put(out, value);
    return out;
}

Bytes message(std::uint16_t type, const Bytes& payload, std::uint16_t flags = NLM_F_MULTI)
{
    Bytes out;
    nlmsghdr header {};
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_len = static_cast<std::uint32_t>(NLMSG_LENGTH(payload.size()));
    put(out, header);
    out.insert(out.end(), payload.begin(), payload.end());
    pad(out);
    return out;
}

struct RouteFields {
    unsigned char dstLength = 0;
    unsigned char type = RTN_UNICAST;
    std::uint32_t table = RT_TABLE_MAIN;
    int outputInterface = 2;
    std::uint32_t priority = 0;
    std::vector<int> nexthops {}; // a multipath route instead of one output interface
    unsigned char family = AF_INET;
};

Bytes routeMessage(const RouteFields& given, std::uint16_t flags = NLM_F_MULTI)
{
    Bytes payload;
    rtmsg route {};
    route.rtm_family = given.family;
    route.rtm_dst_len = given.dstLength;
    route.rtm_type = given.type;
    route.rtm_table = static_cast<unsigned char>(given.table < 256 ? given.table : RT_TABLE_UNSPEC);
    route.rtm_protocol = RTPROT_BOOT;
    route.rtm_scope = RT_SCOPE_UNIVERSE;
    put(payload, route);
    pad(payload);
    auto append = [&](const Bytes& bytes) { payload.insert(payload.end(), bytes.begin(), bytes.end()); };
    append(attribute(RTA_TABLE, u32(given.table)));
    if (given.dstLength > 0)
        append(attribute(RTA_DST, { 192, 168, 1, 0 }));
    if (given.priority)
        append(attribute(RTA_PRIORITY, u32(given.priority)));
    if (given.nexthops.empty()) {
        append(attribute(RTA_OIF, u32(static_cast<std::uint32_t>(given.outputInterface))));
    } else {
        Bytes hops;
        for (int index : given.nexthops) {
            rtnexthop hop {};
            hop.rtnh_len = sizeof(rtnexthop);
            hop.rtnh_ifindex = index;
            put(hops, hop);
        }
        append(attribute(RTA_MULTIPATH, hops));
    }
    return message(RTM_NEWROUTE, payload, flags);
}

Bytes done()
{
    return message(NLMSG_DONE, u32(0));
}

Bytes errorMessage(int error)
{
    Bytes payload;
    nlmsgerr answer {};
    answer.error = error;
    put(payload, answer);
    return message(NLMSG_ERROR, payload, 0);
}

Bytes linkMessage(int index, std::uint32_t flags)
{
    Bytes payload;
    ifinfomsg link {};
    link.ifi_family = AF_UNSPEC;
    link.ifi_index = index;
    link.ifi_flags = flags;
    put(payload, link);
    Bytes name = attribute(IFLA_IFNAME, { 'e', 't', 'h', '0', 0 });
    payload.insert(payload.end(), name.begin(), name.end());
    return message(RTM_NEWLINK, payload, 0);
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes truncated(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// A local route as the kernel lists it in every dump (table local, type local, /32).
const Bytes localRoute = routeMessage({ 32, RTN_LOCAL, RT_TABLE_LOCAL, 1 });

// The route answer parsed, then each interface's link answer parsed: the reader's steps on fixtures.
std::optional<std::uint32_t> flagsFromAnswers(const Bytes& routeAnswer, RouteQuery query,
    const std::map<int, Bytes>& linkAnswers)
{
    auto answer = rt::parseRouteAnswer(routeAnswer, query);
    if (!answer || !answer->complete)
        return std::nullopt;
    return rt::reachabilityFlags(answer->routes, [&](int index) -> std::optional<InterfaceState> {
        auto found = linkAnswers.find(index);
        if (found == linkAnswers.end())
            return std::nullopt;
        auto flags = rt::parseLinkFlags(found->second, index);
        if (!flags)
            return std::nullopt;
        return InterfaceState { *flags, false };
    });
}

TEST(RouteAnswerParsing, DefaultRouteViaAnUpInterfaceIsReachable)
{
    Bytes dump = join({ localRoute, routeMessage({ .outputInterface = 2, .priority = 100 }), done() });
    EXPECT_EQ(flagsFromAnswers(dump, RouteQuery::DefaultRoute, { { 2, linkMessage(2, upWithCarrier) } }),
        Flags::Reachable);
}

TEST(RouteAnswerParsing, DefaultRouteViaAnInterfaceWithoutCarrierNeedsAConnection)
{
    Bytes dump = join({ routeMessage({ .outputInterface = 3 }), done() });
    EXPECT_EQ(flagsFromAnswers(dump, RouteQuery::DefaultRoute, { { 3, linkMessage(3, rt::linkUp) } }),
        Flags::Reachable | Flags::ConnectionRequired);
}

TEST(RouteAnswerParsing, NoDefaultRouteIsDeterminedAndZero)
{
    // A subnet route of the main table and a default route of another table are no default route.
    Bytes dump = join({ localRoute, routeMessage({ .dstLength = 24 }), routeMessage({ .table = 100 }), done() });
    EXPECT_EQ(flagsFromAnswers(dump, RouteQuery::DefaultRoute, {}), 0u);
}

TEST(RouteAnswerParsing, TruncatedAnswerCannotBeDetermined)
{
    Bytes dump = join({ routeMessage({}), done() });
    EXPECT_EQ(flagsFromAnswers(truncated(dump, 3), RouteQuery::DefaultRoute, { { 2, linkMessage(2, upWithCarrier) } }),
        std::nullopt);
}

struct RouteParseCase {
    const char* name;
    Bytes bytes;
    RouteQuery query;
    std::optional<RouteAnswer> expected; // nullopt: malformed or an error answer
};

std::ostream& operator<<(std::ostream& out, const RouteParseCase& row)
{
    return out << row.name;
}

RouteAnswer complete(std::vector<Route> routes)
{
    return RouteAnswer { true, false, std::move(routes) };
}

const RouteQuery dumpQuery = RouteQuery::DefaultRoute;
const RouteQuery lookupQuery = RouteQuery::Destination;

class RouteParse : public ::testing::TestWithParam<RouteParseCase> { };

TEST_P(RouteParse, GivesTheRoutesThatAnswerTheQuery)
{
    const RouteParseCase& row = GetParam();
    auto answer = rt::parseRouteAnswer(row.bytes, row.query);
    ASSERT_EQ(answer.has_value(), row.expected.has_value());
    if (!answer)
        return;
    EXPECT_EQ(answer->complete, row.expected->complete);
    EXPECT_EQ(answer->interrupted, row.expected->interrupted);
    EXPECT_EQ(answer->routes, row.expected->routes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RouteParse,
    ::testing::Values(
        RouteParseCase { "DefaultRouteAmongOthers",
            join({ localRoute, routeMessage({ .dstLength = 24, .outputInterface = 5 }),
                routeMessage({ .outputInterface = 2, .priority = 600 }), done() }),
            dumpQuery, complete({ { 2, 600 } }) },
        RouteParseCase { "TwoDefaultRoutesWithMetrics",
            join({ routeMessage({ .outputInterface = 4, .priority = 600 }),
                routeMessage({ .outputInterface = 2, .priority = 100 }), done() }),
            dumpQuery, complete({ { 4, 600 }, { 2, 100 } }) },
        RouteParseCase { "MultipathDefaultRoute", join({ routeMessage({ .nexthops = { 2, 3 } }), done() }), dumpQuery,
            complete({ { 2, 0 }, { 3, 0 } }) },
        RouteParseCase { "UnreachableDefaultIsNoRoute", join({ routeMessage({ .type = RTN_UNREACHABLE }), done() }),
            dumpQuery, complete({}) },
        RouteParseCase { "DefaultOfAnotherTableIsNoRoute", join({ routeMessage({ .table = 1000 }), done() }),
            dumpQuery, complete({}) },
        RouteParseCase { "IPv6DefaultIsNoRoute", join({ routeMessage({ .family = AF_INET6 }), done() }), dumpQuery,
            complete({}) },
        RouteParseCase { "DumpWithoutItsEndAsksForMore", routeMessage({}), dumpQuery,
            RouteAnswer { false, false, { { 2, 0 } } } },
        RouteParseCase { "InterruptedDumpIsMarked",
            join({ routeMessage({}, NLM_F_MULTI | NLM_F_DUMP_INTR), done() }), dumpQuery,
            RouteAnswer { true, true, { { 2, 0 } } } },
        RouteParseCase { "EmptyDatagramIsNotTheEnd", {}, dumpQuery, RouteAnswer {} },
        RouteParseCase { "TruncatedHeader", truncated(routeMessage({}), routeMessage({}).size() - 8), dumpQuery,
            std::nullopt },
        RouteParseCase { "TruncatedMessage", truncated(join({ routeMessage({}), done() }), 3), dumpQuery,
            std::nullopt },
        RouteParseCase { "TruncatedAttribute",
            [] {
                // The message's length covers the data, but its last attribute claims more.
                Bytes bytes = routeMessage({});
                std::size_t last = bytes.size() - RTA_SPACE(4);
                bytes[last] = 64;
                return bytes;
            }(),
            dumpQuery, std::nullopt },
        RouteParseCase { "ErrorDuringDump", errorMessage(-EINVAL), dumpQuery, std::nullopt },
        RouteParseCase { "OverrunDuringDump", message(NLMSG_OVERRUN, {}), dumpQuery, std::nullopt },
        RouteParseCase { "LookupAnswer", routeMessage({ .dstLength = 32, .outputInterface = 7 }, 0), lookupQuery,
            complete({ { 7, 0 } }) },
        RouteParseCase { "LookupOfALocalAddress", routeMessage({ 32, RTN_LOCAL, RT_TABLE_LOCAL, 1 }, 0), lookupQuery,
            complete({ { 1, 0 } }) },
        RouteParseCase { "LookupWithoutRoute", errorMessage(-ENETUNREACH), lookupQuery, complete({}) },
        RouteParseCase { "LookupOfAnUnreachableHost", errorMessage(-EHOSTUNREACH), lookupQuery, complete({}) },
        RouteParseCase { "LookupOfAProhibitedRoute", errorMessage(-EACCES), lookupQuery, complete({}) },
        RouteParseCase { "LookupFailure", errorMessage(-ENOBUFS), lookupQuery, std::nullopt },
        RouteParseCase { "TruncatedErrorMessage", truncated(errorMessage(-ENETUNREACH), sizeof(nlmsgerr) - 2),
            lookupQuery, std::nullopt }),
    [](const ::testing::TestParamInfo<RouteParseCase>& row) { return std::string(row.param.name); });

TEST(LinkAnswerParsing, GivesTheFlagsOfTheInterfaceAskedAbout)
{
    EXPECT_EQ(rt::parseLinkFlags(linkMessage(2, upWithCarrier), 2), upWithCarrier);
    EXPECT_EQ(rt::parseLinkFlags(linkMessage(2, 0), 2), 0u);
}

TEST(LinkAnswerParsing, ErrorsAndMalformedAnswersGiveNothing)
{
    EXPECT_EQ(rt::parseLinkFlags(errorMessage(-ENODEV), 2), std::nullopt);
    EXPECT_EQ(rt::parseLinkFlags(linkMessage(3, upWithCarrier), 2), std::nullopt);
    EXPECT_EQ(rt::parseLinkFlags(truncated(linkMessage(2, upWithCarrier), 12), 2), std::nullopt);
    EXPECT_EQ(rt::parseLinkFlags({}, 2), std::nullopt);
}

struct InterfaceCase {
    const char* name;
    std::vector<Route> routes;
    std::map<int, InterfaceState> interfaces; // an interface that is missing cannot be looked up
    std::optional<std::uint32_t> expected;
};

std::ostream& operator<<(std::ostream& out, const InterfaceCase& row)
{
    return out << row.name;
}

class FlagsFromInterfaces : public ::testing::TestWithParam<InterfaceCase> { };

TEST_P(FlagsFromInterfaces, FollowTheBestRoutesInterface)
{
    const InterfaceCase& row = GetParam();
    auto flags = rt::reachabilityFlags(row.routes, [&](int index) -> std::optional<InterfaceState> {
        auto found = row.interfaces.find(index);
        if (found == row.interfaces.end())
            return std::nullopt;
        return found->second;
    });
    EXPECT_EQ(flags, row.expected);
}

INSTANTIATE_TEST_SUITE_P(States, FlagsFromInterfaces,
    ::testing::Values(InterfaceCase { "UpWithCarrier", { { 2, 0 } }, { { 2, { upWithCarrier } } }, Flags::Reachable },
        InterfaceCase { "UpWithoutLowerUp", { { 2, 0 } }, { { 2, { rt::linkUp | rt::linkRunning } } },
            Flags::Reachable | Flags::ConnectionRequired },
        InterfaceCase { "UpButNotRunning", { { 2, 0 } }, { { 2, { rt::linkUp | rt::linkLowerUp } } },
            Flags::Reachable | Flags::ConnectionRequired },
        InterfaceCase { "Down", { { 2, 0 } }, { { 2, { rt::linkRunning | rt::linkLowerUp } } }, 0u },
        InterfaceCase { "Wwan", { { 2, 0 } }, { { 2, { upWithCarrier, true } } }, Flags::Reachable | Flags::IsWWAN },
        InterfaceCase { "NoRoute", {}, {}, 0u }, InterfaceCase { "LookupFails", { { 2, 0 } }, {}, std::nullopt },
        InterfaceCase { "PreferredDownOtherUp", { { 3, 50 }, { 2, 10 } },
            { { 2, { rt::linkLowerUp } }, { 3, { upWithCarrier } } }, Flags::Reachable },
        InterfaceCase { "LowerMetricWinsOverOrder", { { 3, 600 }, { 2, 100 } },
            { { 2, { upWithCarrier, true } }, { 3, { upWithCarrier } } }, Flags::Reachable | Flags::IsWWAN },
        InterfaceCase { "CarrierPreferredOverMetric", { { 2, 100 }, { 3, 600 } },
            { { 2, { rt::linkUp } }, { 3, { upWithCarrier } } }, Flags::Reachable },
        InterfaceCase { "NoCarrierAnywhere", { { 2, 100 }, { 3, 600 } },
            { { 2, { rt::linkUp } }, { 3, { rt::linkUp } } }, Flags::Reachable | Flags::ConnectionRequired }),
    [](const ::testing::TestParamInfo<InterfaceCase>& row) { return std::string(row.param.name); });

TEST(Uevent, NamesAWwanDeviceOnlyByItsOwnLine)
{
    EXPECT_TRUE(rt::ueventNamesWwan("DEVTYPE=wwan\nINTERFACE=wwan0\nIFINDEX=4\n"));
    EXPECT_TRUE(rt::ueventNamesWwan("INTERFACE=wwan0\nIFINDEX=4\nDEVTYPE=wwan"));
    EXPECT_FALSE(rt::ueventNamesWwan("DEVTYPE=wlan\nINTERFACE=wlan0\n"));
    EXPECT_FALSE(rt::ueventNamesWwan("INTERFACE=wwan0\nIFINDEX=4\n"));
    EXPECT_FALSE(rt::ueventNamesWwan("DEVTYPE=wwanx\n"));
    EXPECT_FALSE(rt::ueventNamesWwan(""));
}

nlmsghdr headerOf(const Bytes& request)
{
    nlmsghdr header {};
    std::memcpy(&header, request.data(), sizeof(header));
    return header;
}

rtmsg routeOf(const Bytes& request)
{
    rtmsg route {};
    std::memcpy(&route, request.data() + NLMSG_HDRLEN, sizeof(route));
    return route;
}

TEST(Requests, TheAllZeroAddressDumpsTheIPv4Routes)
{
    Bytes request = rt::routeRequest(SocketAddressIPv4::make({ 0, 0, 0, 0 }), 9);
    nlmsghdr header = headerOf(request);
    EXPECT_EQ(header.nlmsg_len, request.size());
    EXPECT_EQ(header.nlmsg_type, RTM_GETROUTE);
    EXPECT_EQ(header.nlmsg_flags, NLM_F_REQUEST | NLM_F_DUMP);
    EXPECT_EQ(header.nlmsg_seq, 9u);
    EXPECT_EQ(routeOf(request).rtm_family, AF_INET);
    EXPECT_EQ(request.size(), NLMSG_LENGTH(sizeof(rtmsg)));
}

TEST(Requests, AnotherAddressIsLookedUpByDestination)
{
    Bytes request = rt::routeRequest(SocketAddressIPv4::make({ 192, 0, 2, 7 }, 80), 3);
    nlmsghdr header = headerOf(request);
    EXPECT_EQ(header.nlmsg_len, request.size());
    EXPECT_EQ(header.nlmsg_type, RTM_GETROUTE);
    EXPECT_EQ(header.nlmsg_flags, NLM_F_REQUEST);
    EXPECT_EQ(routeOf(request).rtm_family, AF_INET);
    EXPECT_EQ(routeOf(request).rtm_dst_len, 32);
    std::size_t attributeAt = NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(rtmsg));
    ASSERT_EQ(request.size(), attributeAt + RTA_SPACE(4));
    rtattr destination {};
    std::memcpy(&destination, request.data() + attributeAt, sizeof(destination));
    EXPECT_EQ(destination.rta_type, RTA_DST);
    EXPECT_EQ(destination.rta_len, RTA_LENGTH(4));
    EXPECT_EQ(Bytes(request.end() - 4, request.end()), (Bytes { 192, 0, 2, 7 }));
}

TEST(Requests, LinkRequestNamesTheInterface)
{
    Bytes request = rt::linkRequest(5, 4);
    nlmsghdr header = headerOf(request);
    EXPECT_EQ(header.nlmsg_type, RTM_GETLINK);
    EXPECT_EQ(header.nlmsg_len, request.size());
    ifinfomsg link {};
    std::memcpy(&link, request.data() + NLMSG_HDRLEN, sizeof(link));
    EXPECT_EQ(link.ifi_index, 5);
}

TEST(SocketAddress, LaysOutTheRecordWithItsLengthByte)
{
    auto record = SocketAddressIPv4::make({ 10, 1, 2, 3 }, 0x1f90);
    EXPECT_EQ(record.bytes, (std::array<std::uint8_t, 16> { 16, 2, 0x1f, 0x90, 10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(record.port(), 0x1f90);
    EXPECT_EQ(record.address(), (std::array<std::uint8_t, 4> { 10, 1, 2, 3 }));
    EXPECT_TRUE(record.isValid());
    EXPECT_FALSE(record.isAnyAddress());
    EXPECT_TRUE(SocketAddressIPv4::make({ 0, 0, 0, 0 }).isAnyAddress());
}

// Each test leaves the real reader in place.
class NetworkReachabilityTest : public ::testing::Test {
protected:
    void TearDown() override { kit::NetworkReachability::setFlagsProviderForTesting({}); }
};

TEST_F(NetworkReachabilityTest, OnlyAnIPv4RecordMakesAReference)
{
    SocketAddressIPv4 wrongLength = SocketAddressIPv4::make({ 0, 0, 0, 0 });
    wrongLength.bytes[0] = 28;
    SocketAddressIPv4 wrongFamily = SocketAddressIPv4::make({ 0, 0, 0, 0 });
    wrongFamily.bytes[1] = 10;
    int created = kit::NetworkReachability::createdCount();
    EXPECT_EQ(kit::NetworkReachability::createWithAddress(wrongLength), nullptr);
    EXPECT_EQ(kit::NetworkReachability::createWithAddress(wrongFamily), nullptr);
    EXPECT_EQ(kit::NetworkReachability::createWithAddress(SocketAddressIPv4 {}), nullptr);
    EXPECT_EQ(kit::NetworkReachability::createdCount(), created);
    auto reference = kit::NetworkReachability::createWithAddress(SocketAddressIPv4::make({ 192, 0, 2, 1 }));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->address(), SocketAddressIPv4::make({ 192, 0, 2, 1 }));
}

TEST_F(NetworkReachabilityTest, CountsReferencesMadeAndReleased)
{
    int created = kit::NetworkReachability::createdCount();
    int live = kit::NetworkReachability::liveCount();
    auto first = kit::NetworkReachability::createWithAddress(SocketAddressIPv4::make({ 0, 0, 0, 0 }));
    auto second = kit::NetworkReachability::createWithAddress(SocketAddressIPv4::make({ 0, 0, 0, 0 }));
    auto share = first;
    EXPECT_EQ(kit::NetworkReachability::createdCount(), created + 2);
    EXPECT_EQ(kit::NetworkReachability::liveCount(), live + 2);
    first.reset();
    EXPECT_EQ(kit::NetworkReachability::liveCount(), live + 2); // `share` still holds it
    share.reset();
    second.reset();
    EXPECT_EQ(kit::NetworkReachability::liveCount(), live);
}

TEST_F(NetworkReachabilityTest, GetFlagsAsksTheProviderAboutItsAddressEachTime)
{
    std::vector<SocketAddressIPv4> asked;
    std::optional<std::uint32_t> answer = Flags::Reachable | Flags::IsWWAN;
    kit::NetworkReachability::setFlagsProviderForTesting([&](const SocketAddressIPv4& address) {
        asked.push_back(address);
        return answer;
    });
    auto reference = kit::NetworkReachability::createWithAddress(SocketAddressIPv4::make({ 198, 51, 100, 4 }, 443));
    ASSERT_NE(reference, nullptr);

    std::uint32_t flags = 0;
    EXPECT_TRUE(reference->getFlags(flags));
    EXPECT_EQ(flags, Flags::Reachable | Flags::IsWWAN);

    answer = std::nullopt;
    flags = 77;
    EXPECT_FALSE(reference->getFlags(flags));
    EXPECT_EQ(flags, 77u) << "flags that cannot be determined leave the caller's value alone";

    answer = 0;
    EXPECT_TRUE(reference->getFlags(flags));
    EXPECT_EQ(flags, 0u);

    ASSERT_EQ(asked.size(), 3u);
    for (const auto& address : asked)
        EXPECT_EQ(address, SocketAddressIPv4::make({ 198, 51, 100, 4 }, 443));
}

// The real routing table: whatever this machine's network is, the reader must not crash and must answer
// only with known flags.
TEST_F(NetworkReachabilityTest, RealReaderAnswersWithKnownFlagsOnly)
{
    constexpr std::uint32_t known
        = Flags::TransientConnection | Flags::Reachable | Flags::ConnectionRequired | Flags::IsWWAN;
    for (auto address : { SocketAddressIPv4::make({ 0, 0, 0, 0 }), SocketAddressIPv4::make({ 127, 0, 0, 1 }),
             SocketAddressIPv4::make({ 192, 0, 2, 1 }) }) {
        auto reference = kit::NetworkReachability::createWithAddress(address);
        ASSERT_NE(reference, nullptr);
        std::uint32_t flags = 0;
        if (reference->getFlags(flags)) {
            EXPECT_EQ(flags & ~known, 0u) << "flags " << flags;
        }
    }
}

} // namespace
