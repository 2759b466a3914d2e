/*
 * Tests network reachability layer by layer, from netlink bytes up to the public class. Hand-built
 * messages go through the route and link parsers, tables of interface states check how flags are
 * chosen, and an in-memory kernel plays the other side of the reader's whole exchange of route and
 * link lookups. The public class is then tested with a flags provider that is shared state and
 * must be cleared after each test. At the end a probe program runs in network namespaces whose
 * routes and rules are set up by shell commands.
 */
#include "kit/network/NetworkReachability.h"
#include "kit/network/Rtnetlink.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kit::SocketAddressIPv4;
using kit::rtnetlink::AnswerStatus;
using kit::rtnetlink::Datagram;
using kit::rtnetlink::InterfaceState;
using Bytes = std::vector<std::uint8_t>;
namespace Flags = kit::ReachabilityFlags;
namespace rt = kit::rtnetlink;

// The tests take single bits away from this. Without linkUp the interface is of no use and gives
// 0; without linkRunning or linkLowerUp it is still reachable, but with ConnectionRequired.
constexpr std::uint32_t upWithCarrier = rt::linkUp | rt::linkRunning | rt::linkLowerUp;

// Builders for hand-made kernel answers, as the kernel lays them out.
template<typename T>
void put(Bytes& out, const T& value)
{
    // resize and copy rather than insert: GCC 12 misreads an insert into an empty vector at -O2.
    std::size_t at = out.size();
    out.resize(at + sizeof(T));
    // Copies the value in the machine's own byte order, which is what netlink headers use. memcpy
    // also avoids writing through a pointer that may not be aligned for T.
    std::memcpy(out.data() + at, &value, sizeof(T));
}

// Rounds up to the next multiple of four with zero bytes, so 18 bytes become 20 and 20 stay 20.
void pad(Bytes& out)
{
    out.resize(NLMSG_ALIGN(out.size()), 0);
}

// rta_len counts the four-byte header and the value but not the padding after it. A five-byte
// value therefore has the length 9 and takes up 12 bytes, and the next attribute starts on a
// four-byte boundary.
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

// The sequence number of the request that the fixtures answer.
constexpr std::uint32_t askedSequence = 7;

// nlmsg_len leaves out the final padding: a two-byte payload gives 16 + 2 = 18, while the returned
// bytes number 20. The padding lets join() put another message right behind this one.
Bytes message(std::uint16_t type, const Bytes& payload, std::uint32_t sequence = askedSequence)
{
    Bytes out;
    nlmsghdr header {};
    header.nlmsg_type = type;
    header.nlmsg_seq = sequence;
    header.nlmsg_pid = 4711; // the requesting socket's port
    header.nlmsg_len = static_cast<std::uint32_t>(NLMSG_LENGTH(payload.size()));
    put(out, header);
    out.insert(out.end(), payload.begin(), payload.end());
    pad(out);
    return out;
}

// A route as the kernel answers a lookup with it.
struct RouteFields {
    // Keep the order of these fields. via() and routeOfType() fill them by position, and
    // designated initialisers must follow the declaration order as well.
    unsigned char family = AF_INET;
    unsigned char type = RTN_UNICAST;
    int outputInterface = 2;
    bool viaGateway = false;
};

// Lays out the route header and then its attributes: table, destination, output interface, gateway
// if asked for, and preferred source. The fixtures vary the family, type, interface and gateway;
// the rest is fixed.
Bytes routeMessage(const RouteFields& given, std::uint32_t sequence = askedSequence)
{
    Bytes payload;
    rtmsg route {};
    route.rtm_family = given.family;
    // The answer is about one host, so the prefix covers the whole address: 32 bits for IPv4 or
    // 128 for IPv6.
    route.rtm_dst_len = given.family == AF_INET6 ? 128 : 32;
    route.rtm_type = given.type;
    route.rtm_table = RT_TABLE_MAIN;
    route.rtm_protocol = RTPROT_BOOT;
    route.rtm_scope = RT_SCOPE_UNIVERSE;
    route.rtm_flags = RTM_F_CLONED;
    put(payload, route);
    pad(payload);
    auto append = [&](const Bytes& bytes) { payload.insert(payload.end(), bytes.begin(), bytes.end()); };
    append(attribute(RTA_TABLE, u32(RT_TABLE_MAIN)));
    if (given.family == AF_INET6)
        append(attribute(RTA_DST, { 0x20, 0x01, 0x48, 0x60, 0x48, 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0x88, 0x88 }));
    else
        append(attribute(RTA_DST, { 8, 8, 8, 8 }));
    append(attribute(RTA_OIF, u32(static_cast<std::uint32_t>(given.outputInterface))));
    if (given.viaGateway)
        append(attribute(RTA_GATEWAY, { 192, 168, 1, 1 }));
    // Must stay the last attribute and keep a four-byte value, because withOverlongLastAttribute()
    // finds it by counting back from the end.
    append(attribute(RTA_PREFSRC, { 192, 168, 1, 20 }));
    return message(RTM_NEWROUTE, payload, sequence);
}

// The error is a negative errno value, as the kernel sends it, and 0 is a plain acknowledgement.
// The answer also carries the header of the request that it refers to.
Bytes errorMessage(int error, std::uint32_t sequence = askedSequence)
{
    Bytes payload;
    nlmsgerr answer {};
    answer.error = error;
    answer.msg.nlmsg_type = RTM_GETROUTE;
    answer.msg.nlmsg_seq = sequence;
    put(payload, answer);
    return message(NLMSG_ERROR, payload, sequence);
}

Bytes linkMessage(int index, std::uint32_t flags, std::uint32_t sequence = askedSequence)
{
    Bytes payload;
    ifinfomsg link {};
    link.ifi_family = AF_UNSPEC;
    link.ifi_index = index;
    link.ifi_flags = flags;
    put(payload, link);
    // The name includes its terminating zero, which makes five bytes of value and 12 bytes of
    // attribute.
    Bytes name = attribute(IFLA_IFNAME, { 'e', 't', 'h', '0', 0 });
    payload.insert(payload.end(), name.begin(), name.end());
    return message(RTM_NEWLINK, payload, sequence);
}

// The parts are already padded, so plain concatenation gives one datagram with several aligned
// messages.
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Cuts bytes off the end but leaves the lengths in the headers alone, so these now claim more than
// is there. The drop must not exceed the size, since the unsigned subtraction would wrap around.
Bytes truncated(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// A message whose last attribute claims more bytes than the message holds.
Bytes withOverlongLastAttribute(Bytes bytes)
{
    // The last attribute takes RTA_SPACE(4) = 8 bytes, and its first byte belongs to rta_len. On a
    // little-endian machine the length goes from 8 to 64. The length of the message stays correct,
    // so the attribute's own bounds have to be checked to notice this.
    std::size_t last = bytes.size() - RTA_SPACE(4);
    bytes[last] = 64;
    return bytes;
}

// Pending means that nothing in the datagram answers the request, so there may be more to read.
// Failed means that an answer came or was cut off and tells nothing about the route.
const rt::Answer<int> pending { AnswerStatus::Pending };
const rt::Answer<int> failed { AnswerStatus::Failed };
rt::Answer<int> leavesBy(int interfaceIndex)
{
    return { AnswerStatus::Answered, interfaceIndex };
}
// This is a definite answer with interface 0: the lookup worked and found no way out. It has to
// stay distinct from failed, because it leads to flags of 0 while a failure leaves the flags
// unknown.
const rt::Answer<int> noUsableRoute = leavesBy(0);

struct RouteParseCase {
    const char* name;
    Bytes bytes;
    unsigned char family; // of the lookup
    rt::Answer<int> expected;
};

// Lets GoogleTest print the row's name instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const RouteParseCase& row)
{
    return out << row.name;
}

class RouteParse : public ::testing::TestWithParam<RouteParseCase> { };

TEST_P(RouteParse, GivesTheInterfaceOfAUsableRoute)
{
    const RouteParseCase& row = GetParam();
    // The lookup always expects askedSequence. Rows that test foreign answers change the number
    // inside the message.
    EXPECT_EQ(rt::parseRouteAnswer(row.bytes, row.family, askedSequence), row.expected);
}

// Refusals that concern the destination (ENETUNREACH, EINVAL, EHOSTUNREACH, EACCES) count as
// answers without a usable route. So do blackhole, unreachable, prohibit and throw routes, even
// though they name interface 1. Other errors, an acknowledgement without a route, or a route of
// the wrong family are failures. A message with another sequence number is passed over, and the
// first one that matches decides. TruncatedHeader keeps 8 bytes, half of a netlink header.
INSTANTIATE_TEST_SUITE_P(Fixtures, RouteParse,
    ::testing::Values(RouteParseCase { "UnicastViaGateway", routeMessage({ .outputInterface = 3, .viaGateway = true }),
                          AF_INET, leavesBy(3) },
        RouteParseCase { "UnicastOnLink", routeMessage({ .outputInterface = 7 }), AF_INET, leavesBy(7) },
        RouteParseCase {
            "LocalAddress", routeMessage({ .type = RTN_LOCAL, .outputInterface = 1 }), AF_INET, leavesBy(1) },
        RouteParseCase { "IPv6Unicast", routeMessage({ .family = AF_INET6, .outputInterface = 4, .viaGateway = true }),
            AF_INET6, leavesBy(4) },
        RouteParseCase { "NoRoute", errorMessage(-ENETUNREACH), AF_INET, noUsableRoute },
        RouteParseCase { "BlackholeRefused", errorMessage(-EINVAL), AF_INET, noUsableRoute },
        RouteParseCase { "UnreachableRefused", errorMessage(-EHOSTUNREACH), AF_INET, noUsableRoute },
        RouteParseCase { "ProhibitRefused", errorMessage(-EACCES), AF_INET, noUsableRoute },
        RouteParseCase { "BlackholeRoute",
            routeMessage({ .family = AF_INET6, .type = RTN_BLACKHOLE, .outputInterface = 1 }), AF_INET6,
            noUsableRoute },
        RouteParseCase { "UnreachableRoute",
            routeMessage({ .family = AF_INET6, .type = RTN_UNREACHABLE, .outputInterface = 1 }), AF_INET6,
            noUsableRoute },
        RouteParseCase { "ProhibitRoute",
            routeMessage({ .family = AF_INET6, .type = RTN_PROHIBIT, .outputInterface = 1 }), AF_INET6, noUsableRoute },
        RouteParseCase {
            "ThrowRoute", routeMessage({ .type = RTN_THROW, .outputInterface = 1 }), AF_INET, noUsableRoute },
        RouteParseCase { "OtherFailure", errorMessage(-ENOBUFS), AF_INET, failed },
        RouteParseCase { "FamilySwitchedOff", errorMessage(-EAFNOSUPPORT), AF_INET6, failed },
        RouteParseCase { "AcknowledgementWithoutRoute", errorMessage(0), AF_INET, failed },
        RouteParseCase { "RouteOfAnotherFamily", routeMessage({ .family = AF_INET }), AF_INET6, failed },
        RouteParseCase { "EndOfADump", message(NLMSG_DONE, u32(0)), AF_INET, failed },
        RouteParseCase { "Overrun", message(NLMSG_OVERRUN, {}), AF_INET, failed },
        RouteParseCase { "UnexpectedMessage", linkMessage(2, 0), AF_INET, failed },
        RouteParseCase { "WrongSequenceOnly", routeMessage({}, askedSequence + 1), AF_INET, pending },
        RouteParseCase { "WrongSequenceRefusalPassedOver",
            join({ errorMessage(-EINVAL, askedSequence - 1), routeMessage({ .outputInterface = 5 }) }), AF_INET,
            leavesBy(5) },
        RouteParseCase {
            "NoopPassedOver", join({ message(NLMSG_NOOP, {}), errorMessage(-ENETUNREACH) }), AF_INET, noUsableRoute },
        RouteParseCase {
            "FirstAnswerDecides", join({ errorMessage(-EINVAL), routeMessage({}) }), AF_INET, noUsableRoute },
        RouteParseCase { "EmptyDatagram", {}, AF_INET, pending },
        RouteParseCase { "TruncatedHeader", truncated(routeMessage({}), routeMessage({}).size() - 8), AF_INET, failed },
        RouteParseCase { "TruncatedMessage", truncated(routeMessage({}), 3), AF_INET, failed },
        RouteParseCase { "TruncatedBehindAnotherRequest", truncated(join({ routeMessage({}, 3), routeMessage({}) }), 3),
            AF_INET, failed },
        RouteParseCase { "TruncatedRouteHeader", message(RTM_NEWROUTE, { AF_INET, 32, 0 }), AF_INET, failed },
        RouteParseCase { "TruncatedAttribute", withOverlongLastAttribute(routeMessage({})), AF_INET, failed },
        RouteParseCase { "TruncatedErrorMessage", message(NLMSG_ERROR, { 0x9b, 0xff }), AF_INET, failed }),
    [](const ::testing::TestParamInfo<RouteParseCase>& row) { return std::string(row.param.name); });

struct LinkParseCase {
    const char* name;
    Bytes bytes;
    rt::Answer<std::uint32_t> expected;
};

std::ostream& operator<<(std::ostream& out, const LinkParseCase& row)
{
    return out << row.name;
}

class LinkParse : public ::testing::TestWithParam<LinkParseCase> { };

TEST_P(LinkParse, GivesTheFlagsOfTheInterfaceAskedAbout)
{
    // Asks about interface 2 each time, so the row that describes interface 3 has to fail although
    // its message is well formed.
    EXPECT_EQ(rt::parseLinkFlags(GetParam().bytes, 2, askedSequence), GetParam().expected);
}

// Flags of 0 are a valid answer for an interface that is down, unlike Failed. The Truncated row
// drops exactly the 12 bytes of the name attribute: 32 of 44 bytes remain, and the link header
// with its flags is complete, so it is the message length that gives the cut away.
INSTANTIATE_TEST_SUITE_P(Fixtures, LinkParse,
    ::testing::Values(LinkParseCase { "UpWithCarrier", linkMessage(2, upWithCarrier),
                          { AnswerStatus::Answered, upWithCarrier } },
        LinkParseCase { "Down", linkMessage(2, 0), { AnswerStatus::Answered, 0 } },
        LinkParseCase { "NoSuchDevice", errorMessage(-ENODEV), { AnswerStatus::Failed } },
        LinkParseCase { "AnotherInterface", linkMessage(3, upWithCarrier), { AnswerStatus::Failed } },
        LinkParseCase { "WrongSequence", linkMessage(2, upWithCarrier, askedSequence + 1), { AnswerStatus::Pending } },
        LinkParseCase { "Truncated", truncated(linkMessage(2, upWithCarrier), 12), { AnswerStatus::Failed } },
        LinkParseCase { "TruncatedLinkHeader", message(RTM_NEWLINK, { 0, 0, 0, 0 }), { AnswerStatus::Failed } },
        LinkParseCase { "EmptyDatagram", {}, { AnswerStatus::Pending } }),
    [](const ::testing::TestParamInfo<LinkParseCase>& row) { return std::string(row.param.name); });

struct InterfaceCase {
    const char* name;
    // In order of preference, as the route lookups gave them. 0 stands for a lookup that found no
    // usable route.
    std::vector<int> interfaces;
    std::map<int, InterfaceState> states; // an interface that is missing cannot be looked up
    // nullopt means that the state cannot be determined, while 0 says for certain that nothing is
    // reachable.
    std::optional<std::uint32_t> expected;
};

std::ostream& operator<<(std::ostream& out, const InterfaceCase& row)
{
    return out << row.name;
}

class FlagsFromInterfaces : public ::testing::TestWithParam<InterfaceCase> { };

TEST_P(FlagsFromInterfaces, FollowThePreferredUsableInterface)
{
    const InterfaceCase& row = GetParam();
    // The state comes through a callback, so no kernel is needed. A lookup of interface 0 would
    // find nothing and give nullopt, so the row that expects 0 for it also shows that it was not
    // looked up.
    auto flags = rt::reachabilityFlags(row.interfaces, [&](int index) -> std::optional<InterfaceState> {
        auto found = row.states.find(index);
        if (found == row.states.end())
            return std::nullopt;
        return found->second;
    });
    EXPECT_EQ(flags, row.expected);
}

// Interfaces that are down are passed over, and the first one with a carrier wins. In
// CarrierPreferredOverOrder, interface 2 is merely up and 3 has a carrier, so 3 decides and the
// result is Reachable alone. If none has a carrier, one that is up still gives Reachable, with
// ConnectionRequired added. With carriers on both, the order decides, which is why FirstPreferred
// reports IsWWAN.
INSTANTIATE_TEST_SUITE_P(States, FlagsFromInterfaces,
    ::testing::Values(InterfaceCase { "UpWithCarrier", { 2 }, { { 2, { upWithCarrier } } }, Flags::Reachable },
        InterfaceCase { "UpWithoutLowerUp", { 2 }, { { 2, { rt::linkUp | rt::linkRunning } } },
            Flags::Reachable | Flags::ConnectionRequired },
        InterfaceCase { "UpButNotRunning", { 2 }, { { 2, { rt::linkUp | rt::linkLowerUp } } },
            Flags::Reachable | Flags::ConnectionRequired },
        InterfaceCase { "Down", { 2 }, { { 2, { rt::linkRunning | rt::linkLowerUp } } }, 0u },
        InterfaceCase { "Wwan", { 2 }, { { 2, { upWithCarrier, true } } }, Flags::Reachable | Flags::IsWWAN },
        InterfaceCase { "NoRoute", {}, {}, 0u }, InterfaceCase { "NoUsableRouteIsNotLookedUp", { 0 }, {}, 0u },
        InterfaceCase { "LookupFails", { 2 }, {}, std::nullopt },
        InterfaceCase {
            "FirstDownSecondUp", { 3, 2 }, { { 3, { rt::linkLowerUp } }, { 2, { upWithCarrier } } }, Flags::Reachable },
        InterfaceCase { "FirstPreferred", { 2, 3 }, { { 2, { upWithCarrier, true } }, { 3, { upWithCarrier } } },
            Flags::Reachable | Flags::IsWWAN },
        InterfaceCase { "CarrierPreferredOverOrder", { 2, 3 }, { { 2, { rt::linkUp } }, { 3, { upWithCarrier } } },
            Flags::Reachable },
        InterfaceCase { "NoCarrierAnywhere", { 2, 3 }, { { 2, { rt::linkUp } }, { 3, { rt::linkUp } } },
            Flags::Reachable | Flags::ConnectionRequired }),
    [](const ::testing::TestParamInfo<InterfaceCase>& row) { return std::string(row.param.name); });

// The whole line has to match, wherever it stands and with or without a newline at its end. An
// interface name that contains wwan is not enough, and neither is a longer type that begins with
// it.
TEST(Uevent, NamesAWwanDeviceOnlyByItsOwnLine)
{
    EXPECT_TRUE(rt::ueventNamesWwan("DEVTYPE=wwan\nINTERFACE=wwan0\nIFINDEX=4\n"));
    EXPECT_TRUE(rt::ueventNamesWwan("INTERFACE=wwan0\nIFINDEX=4\nDEVTYPE=wwan"));
    EXPECT_FALSE(rt::ueventNamesWwan("DEVTYPE=wlan\nINTERFACE=wlan0\n"));
    EXPECT_FALSE(rt::ueventNamesWwan("INTERFACE=wwan0\nIFINDEX=4\n"));
    EXPECT_FALSE(rt::ueventNamesWwan("DEVTYPE=wwanx\n"));
    EXPECT_FALSE(rt::ueventNamesWwan(""));
}

// Copies the header out instead of casting the pointer, so the alignment of the bytes doesn't
// matter. The request must hold at least a complete header.
nlmsghdr headerOf(const Bytes& request)
{
    nlmsghdr header {};
    std::memcpy(&header, request.data(), sizeof(header));
    return header;
}

// The route header starts right behind the 16-byte netlink header. The request must be long enough
// for both, as this doesn't check it.
rtmsg routeOf(const Bytes& request)
{
    rtmsg route {};
    std::memcpy(&route, request.data() + NLMSG_HDRLEN, sizeof(route));
    return route;
}

// The destination a route request asks about: its RTA_DST attribute, which must be the only one.
Bytes destinationOf(const Bytes& request)
{
    // The headers take 16 + 12 = 28 bytes. For IPv4 the attribute is 8 bytes long, so the request
    // must be 36 bytes in all and the address is bytes 32 to 35.
    std::size_t attributeAt = NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(rtmsg));
    if (request.size() < attributeAt + sizeof(rtattr))
        return {};
    rtattr destination {};
    std::memcpy(&destination, request.data() + attributeAt, sizeof(destination));
    // Any further attribute makes the request longer than this sum. The empty result then differs
    // from the expected address and fails the caller's comparison.
    if (destination.rta_type != RTA_DST || request.size() != attributeAt + RTA_ALIGN(destination.rta_len))
        return {};
    return Bytes(request.begin() + static_cast<std::ptrdiff_t>(attributeAt + RTA_LENGTH(0)),
        request.begin() + static_cast<std::ptrdiff_t>(attributeAt + destination.rta_len));
}

// Written out here rather than taken from the code under test, so that a change to the addresses
// it asks about makes the tests fail.
const Bytes publicIPv4 { 8, 8, 8, 8 };
const Bytes publicIPv6 { 0x20, 0x01, 0x48, 0x60, 0x48, 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0x88, 0x88 };

struct RouteRequestCase {
    const char* name;
    rt::Destination destination;
    unsigned char family;
    unsigned char destinationLength;
    Bytes address;
};

std::ostream& operator<<(std::ostream& out, const RouteRequestCase& row)
{
    return out << row.name;
}

class RouteRequest : public ::testing::TestWithParam<RouteRequestCase> { };

TEST_P(RouteRequest, LooksUpOneHostDestination)
{
    const RouteRequestCase& row = GetParam();
    // The 9 is an arbitrary sequence number that has to turn up in the header.
    Bytes request = rt::routeRequest(row.destination, 9);
    nlmsghdr header = headerOf(request);
    EXPECT_EQ(header.nlmsg_len, request.size());
    EXPECT_EQ(header.nlmsg_type, RTM_GETROUTE);
    EXPECT_EQ(header.nlmsg_flags, NLM_F_REQUEST) << "a lookup, not a dump of the table";
    EXPECT_EQ(header.nlmsg_seq, 9u);
    EXPECT_EQ(routeOf(request).rtm_family, row.family);
    EXPECT_EQ(routeOf(request).rtm_dst_len, row.destinationLength);
    EXPECT_EQ(destinationOf(request), row.address);
}

// The given address has a port, but a route lookup has no use for it: the request must hold
// nothing besides the address. at(0) throws if the list of destinations is empty.
INSTANTIATE_TEST_SUITE_P(Destinations, RouteRequest,
    ::testing::Values(RouteRequestCase { "PublicIPv4", rt::publicIPv4Destination(), AF_INET, 32, publicIPv4 },
        RouteRequestCase { "PublicIPv6", rt::publicIPv6Destination(), AF_INET6, 128, publicIPv6 },
        RouteRequestCase { "GivenAddress", rt::destinationsFor(SocketAddressIPv4::make({ 192, 0, 2, 7 }, 80)).at(0),
            AF_INET, 32, { 192, 0, 2, 7 } }),
    [](const ::testing::TestParamInfo<RouteRequestCase>& row) { return std::string(row.param.name); });

// The all-zero address stands for the internet as a whole and becomes two lookups, IPv4 first. The
// reader tests below rely on that order when they index the recorded requests. Another address is
// looked up as it is, once.
TEST(Requests, TheAllZeroAddressAsksForBothFamiliesDefaultRoutes)
{
    EXPECT_EQ(rt::destinationsFor(SocketAddressIPv4::make({ 0, 0, 0, 0 })),
        (std::vector<rt::Destination> { rt::publicIPv4Destination(), rt::publicIPv6Destination() }));
    EXPECT_EQ(rt::destinationsFor(SocketAddressIPv4::make({ 10, 0, 0, 1 })).size(), 1u);
}

TEST(Requests, LinkRequestNamesTheInterface)
{
    // The interface and the sequence number differ, so swapping the two arguments would be
    // noticed.
    Bytes request = rt::linkRequest(5, 4);
    nlmsghdr header = headerOf(request);
    EXPECT_EQ(header.nlmsg_type, RTM_GETLINK);
    EXPECT_EQ(header.nlmsg_len, request.size());
    EXPECT_EQ(header.nlmsg_seq, 4u);
    ifinfomsg link {};
    std::memcpy(&link, request.data() + NLMSG_HDRLEN, sizeof(link));
    EXPECT_EQ(link.ifi_index, 5);
}

// How the stand-in kernel answers a route lookup: the datagrams for the request's sequence number, in the
// order they arrive. None means no answer before the time bound.
using Reply = std::function<std::vector<Datagram>(std::uint32_t sequence)>;
// Netlink messages from the kernel carry the sender port 0, which tells them from those of other
// sockets.
constexpr std::uint32_t kernelPort = 0;
constexpr std::uint32_t otherPort = 4242; // another process's socket

// The answer is built when the request arrives, because its sequence number isn't known before.
// The lambda copies its arguments, so the Reply can outlive this call.
Reply via(int interfaceIndex, unsigned char family = AF_INET)
{
    return [=](std::uint32_t sequence) {
        return std::vector<Datagram> { { kernelPort,
            routeMessage({ family, RTN_UNICAST, interfaceIndex, true }, sequence) } };
    };
}
// Takes a negative errno value, which goes into the error message unchanged.
Reply refused(int error)
{
    return [=](std::uint32_t sequence) {
        return std::vector<Datagram> { { kernelPort, errorMessage(error, sequence) } };
    };
}
// Names interface 1 even for types that lead nowhere, so a reader that looked at the interface
// alone would be misled.
Reply routeOfType(unsigned char type, unsigned char family)
{
    return [=](std::uint32_t sequence) {
        return std::vector<Datagram> { { kernelPort, routeMessage({ family, type, 1 }, sequence) } };
    };
}
// An empty list makes receive() return at once, so the case of no answer costs the test no
// waiting.
const Reply silent = [](std::uint32_t) { return std::vector<Datagram> {}; };
// Datagrams that come first: from another sender, or answering an earlier request.
Reply after(std::vector<Datagram (*)(std::uint32_t)> before, Reply reply)
{
    return [=](std::uint32_t sequence) {
        std::vector<Datagram> datagrams;
        // The leading datagrams are made with the sequence number of the current request, so each
        // maker decides whether to use it or to alter it.
        for (auto make : before)
            datagrams.push_back(make(sequence));
        auto rest = reply(sequence);
        datagrams.insert(datagrams.end(), rest.begin(), rest.end());
        return datagrams;
    };
}
// Everything but the sender's port is right, so the port has to be checked to turn this down. The
// row that uses it lists interface 9 as up with a carrier: believing this route would give
// Reachable instead of 0.
Datagram forgedRoute(std::uint32_t sequence)
{
    return { otherPort, routeMessage({ .outputInterface = 9 }, sequence) };
}
// Believing this would end the IPv4 lookup without a route. With IPv6 refused too, the flags would
// be 0 instead of Reachable.
Datagram forgedRefusal(std::uint32_t sequence)
{
    return { otherPort, errorMessage(-ENETUNREACH, sequence) };
}
// The opposite of the forged ones: the sender is right, but the sequence number belongs to the
// request before.
Datagram staleRoute(std::uint32_t sequence)
{
    return { kernelPort, routeMessage({ .outputInterface = 9 }, sequence - 1) };
}

// The kernel as the reader meets it, answering from the test's tables and recording every request.
class StandInKernel : public rt::Kernel {
public:
    Reply ipv4 = silent;
    Reply ipv6 = silent;
    std::map<int, InterfaceState> interfaces; // a missing one is answered with ENODEV
    // Kept in the order of sending, which the tests use to tell the route lookups from what
    // follows.
    std::vector<Bytes> requests;

    // Answers at once by filling the inbox, which receive() then empties one datagram at a time.
    // Route requests are answered by the Reply for their family, link requests from the interface
    // table. Any other type is recorded and gets no answer.
    bool send(const Bytes& request) override
    {
        requests.push_back(request);
        inbox.clear(); // what was not read is left behind with the last request's bound
        nlmsghdr header = headerOf(request);
        if (header.nlmsg_type == RTM_GETROUTE) {
            auto datagrams = (routeOf(request).rtm_family == AF_INET6 ? ipv6 : ipv4)(header.nlmsg_seq);
            inbox.assign(datagrams.begin(), datagrams.end());
        } else if (header.nlmsg_type == RTM_GETLINK) {
            ifinfomsg link {};
            std::memcpy(&link, request.data() + NLMSG_HDRLEN, sizeof(link));
            auto found = interfaces.find(link.ifi_index);
            inbox.push_back({ kernelPort,
                found == interfaces.end() ? errorMessage(-ENODEV, header.nlmsg_seq)
                                          : linkMessage(link.ifi_index, found->second.linkFlags, header.nlmsg_seq) });
        }
        return true;
    }
    // An empty inbox plays the part of the time bound running out, without any waiting.
    std::optional<Datagram> receive() override
    {
        if (inbox.empty())
            return std::nullopt;
        // A copy, because pop_front() destroys the element that a reference would name.
        Datagram next = inbox.front();
        inbox.pop_front();
        return next;
    }
    // Asked apart from the link lookup, since the link message above carries the flags but not
    // whether the device is a WWAN one.
    bool isWwan(int interfaceIndex) override
    {
        auto found = interfaces.find(interfaceIndex);
        return found != interfaces.end() && found->second.wwan;
    }

private:
    std::deque<Datagram> inbox;
};

struct ReaderCase {
    const char* name;
    Reply ipv4;
    Reply ipv6;
    std::map<int, InterfaceState> interfaces;
    // nullopt where neither lookup settles the question or the interface cannot be read; 0 where
    // the answer is a definite no.
    std::optional<std::uint32_t> expected;
};

std::ostream& operator<<(std::ostream& out, const ReaderCase& row)
{
    return out << row.name;
}

class Reader : public ::testing::TestWithParam<ReaderCase> { };

// The internet question (the all-zero address) against kernels that answer as real ones do.
TEST_P(Reader, AnswersForTheDefaultRoutes)
{
    const ReaderCase& row = GetParam();
    StandInKernel kernel;
    kernel.ipv4 = row.ipv4;
    kernel.ipv6 = row.ipv6;
    kernel.interfaces = row.interfaces;
    EXPECT_EQ(rt::readReachabilityFlags(SocketAddressIPv4::make({ 0, 0, 0, 0 }), kernel), row.expected);
    // Both route lookups must come before any link lookup, or the two indexes below would meet the
    // wrong request.
    ASSERT_GE(kernel.requests.size(), 2u);
    EXPECT_EQ(destinationOf(kernel.requests[0]), publicIPv4);
    EXPECT_EQ(destinationOf(kernel.requests[1]), publicIPv6);
}

// As many foreign datagrams as the reader accepts for one answer. The true answer comes right
// behind them and must no longer be read, so that other senders cannot keep the reader busy
// without end.
const std::vector<Datagram (*)(std::uint32_t)> flood(rt::maximumDatagramsPerAnswer, forgedRefusal);

// A refusal is an answer, a failure is not. ENETUNREACH or EACCES from both families gives 0,
// while ENOBUFS with EAFNOSUPPORT gives nullopt. One family is enough, so IPv6SwitchedOff is still
// Reachable through IPv4. IPv6BlackholeRoute lists interface 1 as up with a carrier to show that
// the route's type decides before the interface's state. InterfaceCannotBeRead has a route but no
// interface 2, which leaves the flags unknown.
INSTANTIATE_TEST_SUITE_P(Kernels, Reader,
    ::testing::Values(ReaderCase { "IPv4Default", via(2), refused(-ENETUNREACH), { { 2, { upWithCarrier } } },
                          Flags::Reachable },
        ReaderCase { "IPv6OnlyNetwork", refused(-ENETUNREACH), via(3, AF_INET6), { { 3, { upWithCarrier } } },
            Flags::Reachable },
        ReaderCase { "BlackholeDefault", refused(-EINVAL), refused(-ENETUNREACH), {}, 0u },
        ReaderCase { "UnreachableDefault", refused(-EHOSTUNREACH), refused(-ENETUNREACH), {}, 0u },
        ReaderCase { "ProhibitDefault", refused(-EACCES), refused(-EACCES), {}, 0u },
        ReaderCase { "IPv6BlackholeRoute", refused(-ENETUNREACH), routeOfType(RTN_BLACKHOLE, AF_INET6),
            { { 1, { upWithCarrier } } }, 0u },
        ReaderCase {
            "IPv6SwitchedOff", via(2), refused(-EAFNOSUPPORT), { { 2, { upWithCarrier } } }, Flags::Reachable },
        ReaderCase { "IPv4WithoutCarrierIPv6With", via(2), via(3, AF_INET6),
            { { 2, { rt::linkUp } }, { 3, { upWithCarrier } } }, Flags::Reachable },
        ReaderCase { "NoCarrierAnywhere", via(2), via(2, AF_INET6), { { 2, { rt::linkUp } } },
            Flags::Reachable | Flags::ConnectionRequired },
        ReaderCase { "Cellular", via(4), refused(-ENETUNREACH), { { 4, { upWithCarrier, true } } },
            Flags::Reachable | Flags::IsWWAN },
        ReaderCase { "InterfaceDown", via(2), refused(-ENETUNREACH), { { 2, { 0 } } }, 0u },
        ReaderCase { "InterfaceCannotBeRead", via(2), refused(-ENETUNREACH), {}, std::nullopt },
        ReaderCase { "NothingAnswers", silent, silent, {}, std::nullopt },
        ReaderCase { "BothLookupsFail", refused(-ENOBUFS), refused(-EAFNOSUPPORT), {}, std::nullopt },
        ReaderCase { "ForgedRefusalFromAnotherSender", after({ forgedRefusal }, via(2)), refused(-ENETUNREACH),
            { { 2, { upWithCarrier } } }, Flags::Reachable },
        ReaderCase { "ForgedRouteFromAnotherSender", after({ forgedRoute }, refused(-EINVAL)), refused(-ENETUNREACH),
            { { 9, { upWithCarrier } } }, 0u },
        ReaderCase { "StaleAnswerOfAnEarlierRequest", after({ staleRoute }, refused(-EINVAL)), refused(-ENETUNREACH),
            { { 9, { upWithCarrier } } }, 0u },
        ReaderCase {
            "FloodOfOtherSendersIsBounded", after(flood, via(2)), silent, { { 2, { upWithCarrier } } }, std::nullopt }),
    [](const ::testing::TestParamInfo<ReaderCase>& row) { return std::string(row.param.name); });

TEST(Reader, AnotherAddressIsLookedUpItself)
{
    StandInKernel kernel;
    kernel.ipv4 = refused(-EINVAL);
    // A working IPv6 default is offered as bait. If the reader fell back to it, the flags would be
    // Reachable instead of 0.
    kernel.ipv6 = via(2, AF_INET6);
    kernel.interfaces = { { 2, { upWithCarrier } } };
    EXPECT_EQ(rt::readReachabilityFlags(SocketAddressIPv4::make({ 192, 0, 2, 7 }, 80), kernel), 0u)
        << "a blackhole for the address itself, whatever the IPv6 default route";
    // One request in all: no second family is tried, and a refused route leaves no interface to
    // look up.
    ASSERT_EQ(kernel.requests.size(), 1u);
    EXPECT_EQ(destinationOf(kernel.requests[0]), (Bytes { 192, 0, 2, 7 }));
}

TEST(Reader, EachRequestHasItsOwnSequenceNumber)
{
    StandInKernel kernel;
    kernel.ipv4 = via(2);
    kernel.ipv6 = via(2, AF_INET6);
    kernel.interfaces = { { 2, { upWithCarrier } } };
    ASSERT_EQ(rt::readReachabilityFlags(SocketAddressIPv4::make({ 0, 0, 0, 0 }), kernel), Flags::Reachable);
    std::set<std::uint32_t> sequences;
    for (const Bytes& request : kernel.requests)
        sequences.insert(headerOf(request).nlmsg_seq);
    // A set drops duplicates, so the sizes agree only if no number was used twice, by route or
    // link requests. This is what lets a late answer be told from the current one.
    EXPECT_EQ(sequences.size(), kernel.requests.size());
}

TEST(SocketAddress, LaysOutTheRecordWithItsLengthByte)
{
    auto record = SocketAddressIPv4::make({ 10, 1, 2, 3 }, 0x1f90);
    // Length 16, family 2, then the port with its high byte first (0x1f90 is 8080), the four
    // address bytes and eight zero bytes.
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
    // An empty provider brings the real reader back. The setting is shared by the process, so a
    // provider left in place would reach into later tests.
    void TearDown() override { kit::NetworkReachability::setFlagsProviderForTesting({}); }
};

TEST_F(NetworkReachabilityTest, OnlyAnIPv4RecordMakesAReference)
{
    SocketAddressIPv4 wrongLength = SocketAddressIPv4::make({ 0, 0, 0, 0 });
    // Byte 0 holds the record's length and byte 1 its family. Each of the two records has just one
    // of them wrong, so both checks are needed to refuse them.
    wrongLength.bytes[0] = 28;
    SocketAddressIPv4 wrongFamily = SocketAddressIPv4::make({ 0, 0, 0, 0 });
    wrongFamily.bytes[1] = 10;
    int created = kit::NetworkReachability::createdCount();
    EXPECT_EQ(kit::NetworkReachability::createWithAddress(wrongLength), nullptr);
    EXPECT_EQ(kit::NetworkReachability::createWithAddress(wrongFamily), nullptr);
    EXPECT_EQ(kit::NetworkReachability::createWithAddress(SocketAddressIPv4 {}), nullptr);
    // A refused record must not be counted as created. The count runs for the whole process, so it
    // is compared with its earlier value.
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
    // A second owner of the same reference, not a new one: neither count goes up.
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
    // Captures by reference, so the assignments to answer below change what the provider returns.
    // It must not be called once this body has ended, and TearDown() removes it.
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
    // A value that no answer here produces, so that any write to it would show.
    flags = 77;
    EXPECT_FALSE(reference->getFlags(flags));
    EXPECT_EQ(flags, 77u) << "flags that cannot be determined leave the caller's value alone";

    // An answer of 0 is a success: the flags are known and nothing is reachable. The 77 must be
    // overwritten this time.
    answer = 0;
    EXPECT_TRUE(reference->getFlags(flags));
    EXPECT_EQ(flags, 0u);

    // Three calls of getFlags() give three questions, so no answer is remembered. Each one gets
    // the complete address with its port.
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
        // A failure is accepted as well, since it depends on the machine whether the flags can be
        // determined.
        if (reference->getFlags(flags)) {
            EXPECT_EQ(flags & ~known, 0u) << "flags " << flags;
        }
    }
}

// The real reader against a real kernel: each case sets routes up in a user and network namespace of its
// own (`unshare`, no privilege needed where unprivileged namespaces are allowed) and runs the probe there.
// The namespace has no way out, so nothing reaches the internet.
struct NamespaceCase {
    const char* name;
    // Must not contain a single quote, because runInNamespace() puts the commands between single
    // quotes.
    const char* setup; // shell commands, run as the namespace's root
    const char* addresses;
    const char* expected; // one line of flags per address
};

std::ostream& operator<<(std::ostream& out, const NamespaceCase& row)
{
    return out << row.name;
}

// A veth pair: v0 has a carrier while its peer v1 is up.
#define VETH "ip link add v0 type veth peer name v1; ip link set v1 up; ip link set v0 up; "

// The output of a shell command run in a new user and network namespace with the loopback up; nullopt when
// it ends with a failure.
std::optional<std::string> runInNamespace(const std::string& commands)
{
    // With -e the shell stops at the first command that fails, so a broken setup cannot pass for a
    // result. Error output is joined to normal output and appears in the failure message.
    std::string line = "unshare --user --map-root-user --net sh -e -c 'ip link set lo up; " + commands + "' 2>&1";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[256];
    // Reads until the end of the output before the pipe is closed, so a command with much to print
    // isn't cut off.
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    int status = ::pclose(pipe);
    if (status != 0) {
        // Reports the output here, since the nullopt that is returned cannot tell the caller why
        // the command failed.
        ADD_FAILURE() << "in the namespace: " << commands << "\n" << output;
        return std::nullopt;
    }
    return output;
}

bool namespacesAvailable()
{
    // Tried once per process and remembered. It creates the veth pair for real, because a machine
    // may allow the namespace but lack that kind of device.
    static const bool available
        = std::system("unshare --user --map-root-user --net sh -e -c '" VETH "' >/dev/null 2>&1") == 0;
    return available;
}

class KernelInANamespace : public ::testing::TestWithParam<NamespaceCase> { };

TEST_P(KernelInANamespace, HonoursRulesAndRouteTypes)
{
    if (!namespacesAvailable())
        GTEST_SKIP() << "this machine allows no unprivileged network namespace with veth pairs";
    const NamespaceCase& row = GetParam();
    // The probe's path must be a string literal to join with its neighbours. exec replaces the
    // shell, so the probe's own exit status is the one that pclose() reports.
    auto output = runInNamespace(std::string(row.setup) + "; exec " RUVEREZU_REACHABILITY_PROBE " " + row.addresses);
    // A nullopt from a failed run compares unequal to any string, so it fails here too.
    EXPECT_EQ(output, std::string(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Routes, KernelInANamespace,
    ::testing::Values(NamespaceCase { "OnlyTheLoopback", "true", "0.0.0.0 127.0.0.1", "0\n2\n" },
        NamespaceCase { "DefaultRoute", VETH "ip route add default dev v0", "0.0.0.0", "2\n" },
        NamespaceCase { "DefaultRouteWithoutCarrier",
            "ip link add v0 type veth peer name v1; ip link set v0 up; ip route add default dev v0", "0.0.0.0", "6\n" },
        NamespaceCase { "BlackholeBeforeAUsableDefault",
            VETH "ip route add default dev v0 metric 100; ip route add blackhole default metric 10", "0.0.0.0", "0\n" },
        NamespaceCase { "UnreachableDefault", "ip route add unreachable default", "0.0.0.0", "0\n" },
        NamespaceCase { "ProhibitDefault", "ip route add prohibit default", "0.0.0.0", "0\n" },
        NamespaceCase { "DefaultThroughARule",
            VETH "ip route add default dev v0 table 100; ip rule add lookup 100 pref 10", "0.0.0.0", "2\n" },
        NamespaceCase { "RuleToABlackhole",
            VETH
            "ip route add default dev v0; ip route add blackhole default table 100; ip rule add lookup 100 pref 10",
            "0.0.0.0", "0\n" },
        NamespaceCase { "IPv6OnlyNetwork", VETH "ip -6 route add default dev v0", "0.0.0.0", "2\n" },
        NamespaceCase { "IPv6Blackhole", VETH "ip -6 route add blackhole default", "0.0.0.0", "0\n" },
        NamespaceCase { "BlackholeForOneNetwork",
            VETH "ip route add default dev v0; ip route add blackhole 192.0.2.0/24", "0.0.0.0 192.0.2.7 198.51.100.1",
            "2\n0\n2\n" }),
    [](const ::testing::TestParamInfo<NamespaceCase>& row) { return std::string(row.param.name); });

} // namespace
