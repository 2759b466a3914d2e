#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "kit/network/SocketAddressIPv4.h"

// The routing-table side of NetworkReachability: the rtnetlink requests, the parsing of the kernel's
// answers (plain byte buffers, so that tests can feed hand-built answers) and the reader that asks the
// kernel over a NETLINK_ROUTE socket. Nothing here sends traffic to the address asked about.
namespace kit::rtnetlink {

// The all-zero address asks about the default route, found in a dump of the IPv4 routes (a lookup of
// 0.0.0.0 itself would answer with a local route); any other address is looked up with RTA_DST.
enum class RouteQuery { DefaultRoute, Destination };
RouteQuery queryFor(const SocketAddressIPv4& address);

// A route that leads out of an interface.
struct Route {
    int interfaceIndex = 0;
    std::uint32_t priority = 0; // the route's metric: lower is preferred

    bool operator==(const Route&) const = default;
};

// What one answer (the messages of one or more datagrams) says.
struct RouteAnswer {
    bool complete = false;     // the dump's end, or the single answer of a lookup, was seen
    bool interrupted = false;  // the table changed during the dump (NLM_F_DUMP_INTR): ask again
    std::vector<Route> routes; // only the routes that answer the query; none means no route

    void append(const RouteAnswer& later);
};

// Parses the messages of one datagram. Nullopt when the bytes are malformed (a truncated message or
// attribute) or when the kernel answered with an error; a lookup that the kernel answers with "no route"
// (network or host unreachable, prohibited) is a complete answer without routes.
std::optional<RouteAnswer> parseRouteAnswer(std::span<const std::uint8_t> bytes, RouteQuery query);

// Parses the answer to linkRequest(): the interface's link flags (IFF_UP, IFF_RUNNING, IFF_LOWER_UP...).
// Nullopt when malformed, when the kernel answered with an error or when no message names the interface.
std::optional<std::uint32_t> parseLinkFlags(std::span<const std::uint8_t> bytes, int interfaceIndex);

// The kernel's link flags that the reachability flags depend on.
inline constexpr std::uint32_t linkUp = 0x1;          // IFF_UP
inline constexpr std::uint32_t linkRunning = 0x40;    // IFF_RUNNING: operationally up
inline constexpr std::uint32_t linkLowerUp = 0x10000; // IFF_LOWER_UP: the carrier is present

struct InterfaceState {
    std::uint32_t linkFlags = 0;
    bool wwan = false; // a cellular modem: DEVTYPE=wwan in its sysfs uevent
};
// Nullopt when the interface's state cannot be read.
using InterfaceLookup = std::function<std::optional<InterfaceState>(int interfaceIndex)>;

// The reachability flags for the routes that answer a query, looking their interfaces up in order of
// preference (lowest metric first). The first route whose interface is up and has a carrier gives
// Reachable; an interface that is up without a carrier gives Reachable | ConnectionRequired; a WWAN
// interface adds IsWWAN; no usable route gives 0. Nullopt when a needed look-up fails.
std::optional<std::uint32_t> reachabilityFlags(std::vector<Route> routes, const InterfaceLookup& lookup);

// Whether a sysfs uevent text has the line DEVTYPE=wwan.
bool ueventNamesWwan(std::string_view uevent);

// The requests, with the sequence number that the answer repeats.
std::vector<std::uint8_t> routeRequest(const SocketAddressIPv4& address, std::uint32_t sequence);
std::vector<std::uint8_t> linkRequest(int interfaceIndex, std::uint32_t sequence);

// Asks the kernel. Nullopt when the flags cannot be determined (a socket, send or receive failure, or a
// malformed answer).
std::optional<std::uint32_t> readReachabilityFlags(const SocketAddressIPv4& address);

} // namespace kit::rtnetlink
