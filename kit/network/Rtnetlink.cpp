#include "kit/network/Rtnetlink.h"

#include "kit/network/NetworkReachability.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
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

void appendBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size)
{
    // resize and copy rather than insert: GCC 12 misreads an insert into an empty vector when optimising.
    std::size_t at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, data, size);
}

template<typename T>
void appendBytes(std::vector<std::uint8_t>& out, const T& value)
{
    appendBytes(out, &value, sizeof(T));
}

// Walks the netlink messages of one datagram. The visitor gets each message's header and payload and
// answers false to stop. False when a message before the stop is truncated.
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
            return true;
        offset += std::min<std::size_t>(NLMSG_ALIGN(header.nlmsg_len), bytes.size() - offset);
    }
    return true;
}

// The answer of one datagram to the request with `sequence`: `decide` turns the first message that carries
// that number (no-op messages aside) into the answer.
template<typename T, typename Decide>
Answer<T> firstAnswer(std::span<const std::uint8_t> bytes, std::uint32_t sequence, Decide&& decide)
{
    std::optional<Answer<T>> answer;
    bool wellFormed = forEachMessage(bytes, [&](const nlmsghdr& header, std::span<const std::uint8_t> payload) {
        if (header.nlmsg_seq != sequence || header.nlmsg_type == NLMSG_NOOP)
            return true;
        answer = decide(header, payload);
        return false;
    });
    if (answer)
        return *answer;
    return { wellFormed ? AnswerStatus::Pending : AnswerStatus::Failed };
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

// The route lookup's error codes that mean "there is no usable route" rather than a failure to ask: no
// route at all, an unreachable route, a prohibit route, and a blackhole route (which the lookup refuses
// with EINVAL).
bool meansNoRoute(int error)
{
    return error == -ENETUNREACH || error == -EHOSTUNREACH || error == -EACCES || error == -EINVAL;
}

// Route types that lead nowhere, as the kernel reports them when it answers a lookup with the route itself.
bool leadsNowhere(unsigned char type)
{
    return type == RTN_UNREACHABLE || type == RTN_BLACKHOLE || type == RTN_PROHIBIT || type == RTN_THROW;
}

// The output interface of one RTM_NEWROUTE message (0 when it leads nowhere or names none). Nullopt when it
// is truncated or answers another family.
std::optional<int> routeInterface(std::span<const std::uint8_t> payload, unsigned char family)
{
    if (payload.size() < sizeof(rtmsg))
        return std::nullopt;
    auto message = readAt<rtmsg>(payload);
    if (message.rtm_family != family)
        return std::nullopt;
    int outputInterface = 0;
    bool wellFormed
        = forEachAttribute(payload.subspan(std::min<std::size_t>(NLMSG_ALIGN(sizeof(rtmsg)), payload.size())),
            [&](unsigned short type, std::span<const std::uint8_t> value) {
                if (type == RTA_OIF && value.size() >= sizeof(int))
                    outputInterface = readAt<int>(value);
            });
    if (!wellFormed)
        return std::nullopt;
    if (leadsNowhere(message.rtm_type) || outputInterface < 0)
        return 0;
    return outputInterface;
}

std::uint32_t nextSequence()
{
    static std::atomic<std::uint32_t> sequence { 1 };
    return sequence++;
}

// The system's kernel: a NETLINK_ROUTE socket, closed when it goes away, and sysfs.
class SystemKernel final : public Kernel {
public:
    SystemKernel()
        : m_fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE))
    {
    }
    ~SystemKernel() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SystemKernel(const SystemKernel&) = delete;
    SystemKernel& operator=(const SystemKernel&) = delete;

    bool send(const std::vector<std::uint8_t>& request) override
    {
        if (m_fd < 0)
            return false;
        sockaddr_nl kernel {};
        kernel.nl_family = AF_NETLINK;
        ssize_t sent
            = ::sendto(m_fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel));
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerTimeoutMilliseconds);
        return sent == static_cast<ssize_t>(request.size());
    }

    std::optional<Datagram> receive() override
    {
        if (m_fd < 0)
            return std::nullopt;
        for (;;) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd ready { m_fd, POLLIN, 0 };
            int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                return std::nullopt;
            // Peek first for the datagram's size, so that none is cut and none is taken beyond the bound.
            ssize_t size = ::recv(m_fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
            if (size < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (size <= 0 || static_cast<std::size_t>(size) > maximumDatagramSize)
                return std::nullopt;
            Datagram datagram;
            datagram.bytes.resize(static_cast<std::size_t>(size));
            sockaddr_nl sender {};
            iovec part { datagram.bytes.data(), datagram.bytes.size() };
            msghdr message {};
            message.msg_name = &sender;
            message.msg_namelen = sizeof(sender);
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            ssize_t received = ::recvmsg(m_fd, &message, MSG_DONTWAIT);
            if (received < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (received <= 0 || (message.msg_flags & MSG_TRUNC) || sender.nl_family != AF_NETLINK)
                return std::nullopt;
            datagram.bytes.resize(static_cast<std::size_t>(received));
            datagram.senderPort = sender.nl_pid;
            return datagram;
        }
    }

    bool isWwan(int interfaceIndex) override
    {
        char name[IF_NAMESIZE] = {};
        if (!::if_indextoname(static_cast<unsigned>(interfaceIndex), name))
            return false;
        std::ifstream uevent(std::string("/sys/class/net/") + name + "/uevent");
        if (!uevent)
            return false;
        // A uevent file is a few lines; read no more than a page of it.
        std::string text(4096, '\0');
        uevent.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(uevent.gcount()));
        return ueventNamesWwan(text);
    }

private:
    int m_fd;
    std::chrono::steady_clock::time_point m_deadline {};
};

// Sends one request and reads datagrams until one answers it, within the bounds: a datagram that is not the
// kernel's, or that answers another request, is passed over.
template<typename T, typename Parse>
std::optional<T> ask(Kernel& kernel, const std::vector<std::uint8_t>& request, Parse&& parse)
{
    if (!kernel.send(request))
        return std::nullopt;
    for (int read = 0; read < maximumDatagramsPerAnswer; ++read) {
        auto datagram = kernel.receive();
        if (!datagram)
            return std::nullopt;
        if (datagram->senderPort != 0)
            continue;
        Answer<T> answer = parse(datagram->bytes);
        if (answer.status == AnswerStatus::Answered)
            return answer.value;
        if (answer.status == AnswerStatus::Failed)
            return std::nullopt;
    }
    return std::nullopt;
}

Destination destination(unsigned char family, std::initializer_list<std::uint8_t> bytes)
{
    Destination result;
    result.family = family;
    std::copy(bytes.begin(), bytes.end(), result.address.begin());
    return result;
}

} // namespace

std::size_t Destination::addressLength() const
{
    return family == AF_INET6 ? 16 : 4;
}

// Google's public DNS servers: addresses that stay routed on the public internet.
Destination publicIPv4Destination()
{
    return destination(AF_INET, { 8, 8, 8, 8 });
}

Destination publicIPv6Destination()
{
    return destination(AF_INET6, { 0x20, 0x01, 0x48, 0x60, 0x48, 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0x88, 0x88 });
}

std::vector<Destination> destinationsFor(const SocketAddressIPv4& address)
{
    if (address.isAnyAddress())
        return { publicIPv4Destination(), publicIPv6Destination() };
    auto bytes = address.address();
    return { destination(AF_INET, { bytes[0], bytes[1], bytes[2], bytes[3] }) };
}

Answer<int> parseRouteAnswer(std::span<const std::uint8_t> bytes, unsigned char family, std::uint32_t sequence)
{
    // A lookup is answered by one message: the route, or an error.
    return firstAnswer<int>(bytes, sequence, [&](const nlmsghdr& header, std::span<const std::uint8_t> payload) {
        Answer<int> failed { AnswerStatus::Failed };
        switch (header.nlmsg_type) {
        case NLMSG_ERROR: {
            // 0 would be an acknowledgement, which was not asked for and carries no route.
            auto error = errorCode(payload);
            if (!error || !meansNoRoute(*error))
                return failed;
            return Answer<int> { AnswerStatus::Answered, 0 };
        }
        case RTM_NEWROUTE: {
            auto interfaceIndex = routeInterface(payload, family);
            if (!interfaceIndex)
                return failed;
            return Answer<int> { AnswerStatus::Answered, *interfaceIndex };
        }
        default:
            return failed;
        }
    });
}

Answer<std::uint32_t> parseLinkFlags(std::span<const std::uint8_t> bytes, int interfaceIndex, std::uint32_t sequence)
{
    return firstAnswer<std::uint32_t>(bytes, sequence,
        [&](const nlmsghdr& header, std::span<const std::uint8_t> payload) {
            if (header.nlmsg_type != RTM_NEWLINK || payload.size() < sizeof(ifinfomsg))
                return Answer<std::uint32_t> { AnswerStatus::Failed };
            auto link = readAt<ifinfomsg>(payload);
            if (link.ifi_index != interfaceIndex)
                return Answer<std::uint32_t> { AnswerStatus::Failed };
            return Answer<std::uint32_t> { AnswerStatus::Answered, link.ifi_flags };
        });
}

std::optional<std::uint32_t> reachabilityFlags(const std::vector<int>& interfaces, const InterfaceLookup& lookup)
{
    std::optional<std::uint32_t> withoutCarrier;
    for (int interfaceIndex : interfaces) {
        if (interfaceIndex <= 0)
            continue;
        auto state = lookup(interfaceIndex);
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

std::vector<std::uint8_t> routeRequest(const Destination& destination, std::uint32_t sequence)
{
    std::size_t addressLength = destination.addressLength();
    rtmsg route {};
    route.rtm_family = destination.family;
    route.rtm_dst_len = static_cast<unsigned char>(addressLength * 8);
    rtattr attribute {};
    attribute.rta_type = RTA_DST;
    attribute.rta_len = static_cast<unsigned short>(RTA_LENGTH(addressLength));

    nlmsghdr header {};
    header.nlmsg_type = RTM_GETROUTE;
    header.nlmsg_flags = NLM_F_REQUEST;
    header.nlmsg_seq = sequence;
    std::size_t length = NLMSG_ALIGN(NLMSG_LENGTH(sizeof(rtmsg))) + RTA_SPACE(addressLength);
    header.nlmsg_len = static_cast<std::uint32_t>(length);

    std::vector<std::uint8_t> request;
    request.reserve(length);
    appendBytes(request, header);
    appendBytes(request, route);
    request.resize(NLMSG_ALIGN(request.size()), 0);
    appendBytes(request, attribute);
    appendBytes(request, destination.address.data(), addressLength);
    request.resize(length, 0);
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

std::optional<std::uint32_t> readReachabilityFlags(const SocketAddressIPv4& address, Kernel& kernel)
{
    if (!address.isValid())
        return std::nullopt;
    std::vector<int> interfaces;
    for (const Destination& destination : destinationsFor(address)) {
        std::uint32_t sequence = nextSequence();
        auto interfaceIndex = ask<int>(kernel, routeRequest(destination, sequence),
            [&](std::span<const std::uint8_t> bytes) { return parseRouteAnswer(bytes, destination.family, sequence); });
        // A family whose lookup fails (IPv6 may be switched off) is left out; the others still answer.
        if (interfaceIndex)
            interfaces.push_back(*interfaceIndex);
    }
    if (interfaces.empty())
        return std::nullopt;
    return reachabilityFlags(interfaces, [&](int interfaceIndex) -> std::optional<InterfaceState> {
        std::uint32_t sequence = nextSequence();
        auto linkFlags = ask<std::uint32_t>(kernel, linkRequest(interfaceIndex, sequence),
            [&](std::span<const std::uint8_t> bytes) { return parseLinkFlags(bytes, interfaceIndex, sequence); });
        if (!linkFlags)
            return std::nullopt;
        return InterfaceState { *linkFlags, kernel.isWwan(interfaceIndex) };
    });
}

std::optional<std::uint32_t> readReachabilityFlags(const SocketAddressIPv4& address)
{
    SystemKernel kernel;
    return readReachabilityFlags(address, kernel);
}

} // namespace kit::rtnetlink
