#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "kit/network/SocketAddressIPv4.h"

// The routing side of NetworkReachability. It asks the kernel's own route lookup (RTM_GETROUTE for one
// destination, as `ip route get` does), so that policy-routing rules and route types (blackhole,
// unreachable, prohibit) are honoured, then the state of the interface the route leaves by. The parsing of
// the kernel's answers works on plain byte buffers, so that tests can feed hand-built answers; the reader
// talks to the kernel through the Kernel interface, so that tests can stand in for it. A route lookup sends
// no traffic to the address asked about.
namespace kit::rtnetlink {

// One destination to look up: an IPv4 or IPv6 address in network order.
struct Destination {
    unsigned char family = 0; // AF_INET or AF_INET6
    std::array<std::uint8_t, 16> address {};

    std::size_t addressLength() const;
    bool operator==(const Destination&) const = default;
};

// The all-zero address asks "is there a usable default route". A lookup of 0.0.0.0 itself (or one without a
// destination, which is the same) answers with a local route, so the question is put for a public address
// instead: the IPv4 and IPv6 addresses of Google's public DNS service (8.8.8.8 and 2001:4860:4860::8888),
// which stay routed on the public internet and are what `ip route get` is commonly asked about. They are
// only looked up; no packet is sent to them.
Destination publicIPv4Destination();
Destination publicIPv6Destination();

// What to look up for an address, in order of preference: the address itself, or for the all-zero address
// the public IPv4 destination and then the IPv6 one, since an IPv6-only network reaches the internet too.
std::vector<Destination> destinationsFor(const SocketAddressIPv4& address);

// What one datagram says about a request. Messages that carry another sequence number answer another
// request and are passed over; the first message with the request's number decides.
enum class AnswerStatus {
    Pending,  // nothing in the datagram answers the request: read on
    Answered, // `value` holds the answer
    Failed,   // malformed bytes, an unexpected message, or the kernel reports a failure
};

template<typename T>
struct Answer {
    AnswerStatus status = AnswerStatus::Pending;
    T value {};

    bool operator==(const Answer&) const = default;
};

// The answer to routeRequest(): the interface that traffic to the destination would leave by, or 0 when the
// kernel has no usable route for it. "No usable route" comes as an error code (network or host
// unreachable, prohibited, or EINVAL for a blackhole) or, for IPv6 on some kernels, as a route whose type
// leads nowhere (blackhole, unreachable, prohibit, throw). A route of another family fails.
Answer<int> parseRouteAnswer(std::span<const std::uint8_t> bytes, unsigned char family, std::uint32_t sequence);

// The answer to linkRequest(): the interface's link flags (IFF_UP, IFF_RUNNING, IFF_LOWER_UP...). An error,
// or a link message about another interface, fails.
Answer<std::uint32_t> parseLinkFlags(std::span<const std::uint8_t> bytes, int interfaceIndex, std::uint32_t sequence);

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

// The reachability flags for the interfaces that routes lead out of, in order of preference (0 stands for
// "no usable route" and is passed over). The first interface that is up and has a carrier gives Reachable;
// one that is up without a carrier gives Reachable | ConnectionRequired; a WWAN interface adds IsWWAN; no
// usable interface gives 0. Nullopt when a needed look-up fails.
std::optional<std::uint32_t> reachabilityFlags(const std::vector<int>& interfaces, const InterfaceLookup& lookup);

// Whether a sysfs uevent text has the line DEVTYPE=wwan.
bool ueventNamesWwan(std::string_view uevent);

// The requests, with the sequence number that the answer repeats.
std::vector<std::uint8_t> routeRequest(const Destination& destination, std::uint32_t sequence);
std::vector<std::uint8_t> linkRequest(int interfaceIndex, std::uint32_t sequence);

// One datagram as it arrived, with the netlink port id of its sender (0 is the kernel).
struct Datagram {
    std::uint32_t senderPort = 0;
    std::vector<std::uint8_t> bytes;
};

// The kernel as the reader sees it. The system's is a NETLINK_ROUTE socket and sysfs; tests stand in for it.
class Kernel {
public:
    virtual ~Kernel() = default;
    // Sends one request; false when it cannot be sent.
    virtual bool send(const std::vector<std::uint8_t>& request) = 0;
    // The next datagram; nullopt on a failure, or once the time bound of the last request has passed.
    virtual std::optional<Datagram> receive() = 0;
    virtual bool isWwan(int interfaceIndex) = 0;
};

// The bounds on what the reader accepts from the system's kernel for one request: the time until the whole
// answer has arrived, the size of one datagram, and how many datagrams it reads (those from other senders
// and those that answer other requests included) before it gives up.
inline constexpr int answerTimeoutMilliseconds = 1000;
inline constexpr std::size_t maximumDatagramSize = 64 * 1024;
inline constexpr int maximumDatagramsPerAnswer = 8;

// The reachability flags of an address. Each destination of destinationsFor() is looked up; one whose
// lookup fails (IPv6 may be switched off) is left out, and nullopt (cannot be determined) comes only when
// every lookup failed or an interface's state cannot be read. Datagrams from any sender but the kernel are
// passed over.
std::optional<std::uint32_t> readReachabilityFlags(const SocketAddressIPv4& address, Kernel& kernel);
// The same, asking the system's kernel.
std::optional<std::uint32_t> readReachabilityFlags(const SocketAddressIPv4& address);

} // namespace kit::rtnetlink
