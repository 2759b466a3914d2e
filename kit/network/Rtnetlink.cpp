#include "kit/network/Rtnetlink.h"

#include "kit/network/NetworkReachability.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace kit::rtnetlink {

namespace {

// Reads a plain value from an unaligned position; the caller has checked the size.
template<typename T>
T readAt(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template<typename T>
void appendBytes(std::vector<std::uint8_t>& out, const T& value)
{
    // resize and copy rather than insert: GCC 12 misreads an insert into an empty vector when optimising.
    std::size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

// Walks the netlink messages of one datagram. The visitor gets each message's header and payload and
// answers false to stop with a failure. False when a message is truncated.
template<typename Visitor>
bool forEachMessage(std::span<const std::uint8_t> bytes, Visitor&& visit)
{
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        if (bytes.size() - offset < sizeof(nlmsghdr))
            return false;
        auto header = readAt<nlmsghdr>(bytes, offset);
        if (header.nlmsg_len < NLMSG_HDRLEN || header.nlmsg_len > bytes.size() - offset)
            return false;
        auto payload = bytes.subspan(offset + NLMSG_HDRLEN, header.nlmsg_len - NLMSG_HDRLEN);
        if (!visit(header, payload))
            return false;
        offset += std::min<std::size_t>(NLMSG_ALIGN(header.nlmsg_len), bytes.size() - offset);
    }
    return true;
}

// Walks route attributes. False when one is truncated.
template<typename Visitor>
bool forEachAttribute(std::span<const std::uint8_t> bytes, Visitor&& visit)
{
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        if (bytes.size() - offset < sizeof(rtattr))
            return false;
        auto attribute = readAt<rtattr>(bytes, offset);
        if (attribute.rta_len < RTA_LENGTH(0) || attribute.rta_len > bytes.size() - offset)
            return false;
        visit(attribute.rta_type, bytes.subspan(offset + RTA_LENGTH(0), attribute.rta_len - RTA_LENGTH(0)));
        offset += std::min<std::size_t>(RTA_ALIGN(attribute.rta_len), bytes.size() - offset);
    }
    return true;
}

// The error code of an NLMSG_ERROR payload (0 is an acknowledgement); nullopt when truncated.
std::optional<int> errorCode(std::span<const std::uint8_t> payload)
{
    if (payload.size() < sizeof(int))
        return std::nullopt;
    return readAt<int>(payload);
}

// The route lookup's error codes that mean "there is no route" rather than a failure to ask.
bool meansNoRoute(int error)
{
    return error == -ENETUNREACH || error == -EHOSTUNREACH || error == -EACCES;
}

// Adds the routes of one RTM_NEWROUTE message that answer the query. False when it is truncated.
bool parseRoute(std::span<const std::uint8_t> payload, RouteQuery query, std::vector<Route>& routes)
{
    if (payload.size() < sizeof(rtmsg))
        return false;
    auto message = readAt<rtmsg>(payload);
    std::uint32_t table = message.rtm_table;
    std::uint32_t priority = 0;
    std::optional<int> outputInterface;
    std::vector<int> nexthopInterfaces;
    bool wellFormed = true;
    bool attributesWellFormed = forEachAttribute(payload.subspan(NLMSG_ALIGN(sizeof(rtmsg))),
        [&](unsigned short type, std::span<const std::uint8_t> value) {
            switch (type) {
            case RTA_TABLE:
                if (value.size() >= sizeof(std::uint32_t))
                    table = readAt<std::uint32_t>(value);
                break;
            case RTA_PRIORITY:
                if (value.size() >= sizeof(std::uint32_t))
                    priority = readAt<std::uint32_t>(value);
                break;
            case RTA_OIF:
                if (value.size() >= sizeof(int))
                    outputInterface = readAt<int>(value);
                break;
            case RTA_MULTIPATH: {
                // A sequence of rtnexthop records, each followed by its own attributes.
                std::size_t offset = 0;
                while (offset < value.size()) {
                    if (value.size() - offset < sizeof(rtnexthop)) {
                        wellFormed = false;
                        break;
                    }
                    auto nexthop = readAt<rtnexthop>(value, offset);
                    if (nexthop.rtnh_len < sizeof(rtnexthop) || nexthop.rtnh_len > value.size() - offset) {
                        wellFormed = false;
                        break;
                    }
                    nexthopInterfaces.push_back(nexthop.rtnh_ifindex);
                    offset += std::min<std::size_t>(RTNH_ALIGN(nexthop.rtnh_len), value.size() - offset);
                }
                break;
            }
            default:
                break;
            }
        });
    if (!attributesWellFormed || !wellFormed)
        return false;

    if (message.rtm_family != AF_INET)
        return true;
    if (query == RouteQuery::DefaultRoute) {
        if (message.rtm_dst_len != 0 || message.rtm_type != RTN_UNICAST || table != RT_TABLE_MAIN)
            return true;
    } else {
        switch (message.rtm_type) {
        case RTN_UNREACHABLE:
        case RTN_BLACKHOLE:
        case RTN_PROHIBIT:
        case RTN_THROW:
            return true;
        default:
            break;
        }
    }
    if (outputInterface && *outputInterface > 0)
        routes.push_back({ *outputInterface, priority });
    for (int interfaceIndex : nexthopInterfaces) {
        if (interfaceIndex > 0)
            routes.push_back({ interfaceIndex, priority });
    }
    return true;
}

// A NETLINK_ROUTE socket that is closed when it goes away.
class RouteSocket {
public:
    RouteSocket()
        : m_fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE))
    {
        if (m_fd < 0)
            return;
        // The kernel answers at once; the bound only keeps a broken answer from hanging the caller.
        timeval bound {};
        bound.tv_sec = 2;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof(bound));
    }
    ~RouteSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RouteSocket(const RouteSocket&) = delete;
    RouteSocket& operator=(const RouteSocket&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    bool send(const std::vector<std::uint8_t>& request)
    {
        sockaddr_nl kernel {};
        kernel.nl_family = AF_NETLINK;
        ssize_t sent
            = ::sendto(m_fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel));
        return sent == static_cast<ssize_t>(request.size());
    }

    // One whole datagram from the kernel; nullopt on a failure or a time-out.
    std::optional<std::vector<std::uint8_t>> receive()
    {
        for (;;) {
            // Peek first for the datagram's size, so that a large dump is never cut.
            ssize_t size = ::recv(m_fd, nullptr, 0, MSG_PEEK | MSG_TRUNC);
            if (size < 0 && errno == EINTR)
                continue;
            if (size <= 0)
                return std::nullopt;
            std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
            sockaddr_nl sender {};
            iovec part { buffer.data(), buffer.size() };
            msghdr message {};
            message.msg_name = &sender;
            message.msg_namelen = sizeof(sender);
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            ssize_t received = ::recvmsg(m_fd, &message, 0);
            if (received < 0 && errno == EINTR)
                continue;
            if (received <= 0 || (message.msg_flags & MSG_TRUNC))
                return std::nullopt;
            if (sender.nl_pid != 0)
                continue; // not from the kernel
            buffer.resize(static_cast<std::size_t>(received));
            return buffer;
        }
    }

private:
    int m_fd;
};

std::uint32_t nextSequence()
{
    static std::atomic<std::uint32_t> sequence { 1 };
    return sequence++;
}

std::optional<RouteAnswer> askRoutes(const SocketAddressIPv4& address)
{
    RouteSocket socket;
    if (!socket.isOpen() || !socket.send(routeRequest(address, nextSequence())))
        return std::nullopt;
    RouteQuery query = queryFor(address);
    RouteAnswer answer;
    while (!answer.complete) {
        auto datagram = socket.receive();
        if (!datagram)
            return std::nullopt;
        auto part = parseRouteAnswer(*datagram, query);
        if (!part)
            return std::nullopt;
        answer.append(*part);
    }
    return answer;
}

std::optional<std::uint32_t> askLinkFlags(int interfaceIndex)
{
    RouteSocket socket;
    if (!socket.isOpen() || !socket.send(linkRequest(interfaceIndex, nextSequence())))
        return std::nullopt;
    auto datagram = socket.receive();
    if (!datagram)
        return std::nullopt;
    return parseLinkFlags(*datagram, interfaceIndex);
}

bool interfaceIsWwan(int interfaceIndex)
{
    char name[IF_NAMESIZE] = {};
    if (!::if_indextoname(static_cast<unsigned>(interfaceIndex), name))
        return false;
    std::ifstream uevent(std::string("/sys/class/net/") + name + "/uevent");
    if (!uevent)
        return false;
    std::ostringstream text;
    text << uevent.rdbuf();
    return ueventNamesWwan(text.str());
}

} // namespace

RouteQuery queryFor(const SocketAddressIPv4& address)
{
    return address.isAnyAddress() ? RouteQuery::DefaultRoute : RouteQuery::Destination;
}

void RouteAnswer::append(const RouteAnswer& later)
{
    complete = complete || later.complete;
    interrupted = interrupted || later.interrupted;
    routes.insert(routes.end(), later.routes.begin(), later.routes.end());
}

std::optional<RouteAnswer> parseRouteAnswer(std::span<const std::uint8_t> bytes, RouteQuery query)
{
    RouteAnswer answer;
    bool wellFormed = forEachMessage(bytes, [&](const nlmsghdr& header, std::span<const std::uint8_t> payload) {
        if (header.nlmsg_flags & NLM_F_DUMP_INTR)
            answer.interrupted = true;
        switch (header.nlmsg_type) {
        case NLMSG_NOOP:
            return true;
        case NLMSG_DONE: {
            // Newer kernels put the dump's own error code in NLMSG_DONE.
            auto error = errorCode(payload);
            if (error && *error < 0)
                return false;
            answer.complete = true;
            return true;
        }
        case NLMSG_ERROR: {
            auto error = errorCode(payload);
            if (!error)
                return false;
            if (*error == 0)
                return true; // an acknowledgement
            if (query == RouteQuery::Destination && meansNoRoute(*error)) {
                answer.complete = true;
                return true;
            }
            return false;
        }
        case NLMSG_OVERRUN:
            return false;
        case RTM_NEWROUTE:
            if (!parseRoute(payload, query, answer.routes))
                return false;
            if (query == RouteQuery::Destination)
                answer.complete = true;
            return true;
        default:
            return true;
        }
    });
    if (!wellFormed)
        return std::nullopt;
    return answer;
}

std::optional<std::uint32_t> parseLinkFlags(std::span<const std::uint8_t> bytes, int interfaceIndex)
{
    std::optional<std::uint32_t> flags;
    bool wellFormed = forEachMessage(bytes, [&](const nlmsghdr& header, std::span<const std::uint8_t> payload) {
        if (header.nlmsg_type == NLMSG_ERROR) {
            auto error = errorCode(payload);
            return error && *error == 0;
        }
        if (header.nlmsg_type != RTM_NEWLINK)
            return true;
        if (payload.size() < sizeof(ifinfomsg))
            return false;
        auto link = readAt<ifinfomsg>(payload);
        if (link.ifi_index == interfaceIndex)
            flags = link.ifi_flags;
        return true;
    });
    if (!wellFormed)
        return std::nullopt;
    return flags;
}

std::optional<std::uint32_t> reachabilityFlags(std::vector<Route> routes, const InterfaceLookup& lookup)
{
    std::stable_sort(routes.begin(), routes.end(),
        [](const Route& a, const Route& b) { return a.priority < b.priority; });
    std::optional<std::uint32_t> withoutCarrier;
    for (const Route& route : routes) {
        auto state = lookup(route.interfaceIndex);
        if (!state)
            return std::nullopt;
        if (!(state->linkFlags & linkUp))
            continue;
        std::uint32_t flags = ReachabilityFlags::Reachable;
        if (state->wwan)
            flags |= ReachabilityFlags::IsWWAN;
        // A carrier needs both: the link layer is up and the interface is operationally up.
        bool carrier = (state->linkFlags & linkLowerUp) && (state->linkFlags & linkRunning);
        if (carrier)
            return flags;
        if (!withoutCarrier)
            withoutCarrier = flags | ReachabilityFlags::ConnectionRequired;
    }
    return withoutCarrier.value_or(0);
}

bool ueventNamesWwan(std::string_view uevent)
{
    std::size_t start = 0;
    while (start <= uevent.size()) {
        std::size_t end = uevent.find('\n', start);
        std::string_view line
            = uevent.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (line == "DEVTYPE=wwan")
            return true;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return false;
}

std::vector<std::uint8_t> routeRequest(const SocketAddressIPv4& address, std::uint32_t sequence)
{
    bool dump = queryFor(address) == RouteQuery::DefaultRoute;
    rtmsg route {};
    route.rtm_family = AF_INET;
    rtattr destination {};
    destination.rta_type = RTA_DST;
    destination.rta_len = RTA_LENGTH(4);

    nlmsghdr header {};
    header.nlmsg_type = RTM_GETROUTE;
    header.nlmsg_flags = NLM_F_REQUEST | (dump ? NLM_F_DUMP : 0);
    header.nlmsg_seq = sequence;
    std::size_t length = NLMSG_LENGTH(sizeof(rtmsg));
    if (!dump) {
        route.rtm_dst_len = 32;
        length = NLMSG_ALIGN(length) + RTA_SPACE(4);
    }
    header.nlmsg_len = static_cast<std::uint32_t>(length);

    // The whole request is sized first and filled in place.
    std::vector<std::uint8_t> request(length, 0);
    std::size_t at = 0;
    auto place = [&](const void* data, std::size_t size) {
        std::memcpy(request.data() + at, data, size);
        at += size;
    };
    place(&header, sizeof header);
    place(&route, sizeof route);
    at = NLMSG_ALIGN(at);
    if (!dump) {
        place(&destination, sizeof destination);
        auto bytes = address.address();
        place(bytes.data(), bytes.size());
    }
    return request;
}

std::vector<std::uint8_t> linkRequest(int interfaceIndex, std::uint32_t sequence)
{
    nlmsghdr header {};
    header.nlmsg_type = RTM_GETLINK;
    header.nlmsg_flags = NLM_F_REQUEST;
    header.nlmsg_seq = sequence;
    header.nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
    ifinfomsg link {};
    link.ifi_family = AF_UNSPEC;
    link.ifi_index = interfaceIndex;

    std::vector<std::uint8_t> request;
    appendBytes(request, header);
    appendBytes(request, link);
    request.resize(header.nlmsg_len, 0);
    return request;
}

std::optional<std::uint32_t> readReachabilityFlags(const SocketAddressIPv4& address)
{
    if (!address.isValid())
        return std::nullopt;
    // A dump that the table's changes interrupted is asked again a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto answer = askRoutes(address);
        if (!answer)
            return std::nullopt;
        if (answer->interrupted)
            continue;
        return reachabilityFlags(answer->routes, [](int interfaceIndex) -> std::optional<InterfaceState> {
            auto linkFlags = askLinkFlags(interfaceIndex);
            if (!linkFlags)
                return std::nullopt;
            return InterfaceState { *linkFlags, interfaceIsWwan(interfaceIndex) };
        });
    }
    return std::nullopt;
}

} // namespace kit::rtnetlink
