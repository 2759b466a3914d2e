#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "kit/network/SocketAddressIPv4.h"

namespace kit {

// The reachability flags, with the platform's values.
namespace ReachabilityFlags {
inline constexpr std::uint32_t TransientConnection = 1u << 0;
inline constexpr std::uint32_t Reachable = 1u << 1;
inline constexpr std::uint32_t ConnectionRequired = 1u << 2;
inline constexpr std::uint32_t IsWWAN = 1u << 18;
} // namespace ReachabilityFlags

// A reachability reference for one IPv4 address: whether traffic to it could leave the machine now, asked
// of the kernel's route lookup without sending anything. The all-zero address asks about a usable default
// route, IPv4 or IPv6.
// The reference is released when its last shared_ptr goes away.
class NetworkReachability {
public:
    // Null when the record is not an IPv4 record (wrong length or family).
    static std::shared_ptr<NetworkReachability> createWithAddress(const SocketAddressIPv4& address);

    // Reads the flags afresh. False, leaving `flags` alone, when they cannot be determined.
    bool getFlags(std::uint32_t& flags);

    const SocketAddressIPv4& address() const { return m_address; }

    ~NetworkReachability();
    NetworkReachability(const NetworkReachability&) = delete;
    NetworkReachability& operator=(const NetworkReachability&) = delete;

    // Tests answer for the kernel: nullopt means "cannot be determined". An empty function
    // restores the real reader.
    using FlagsProvider = std::function<std::optional<std::uint32_t>(const SocketAddressIPv4&)>;
    static void setFlagsProviderForTesting(FlagsProvider provider);
    // References made since the program started, and those still alive.
    static int createdCount();
    static int liveCount();

private:
    explicit NetworkReachability(const SocketAddressIPv4& address);
    SocketAddressIPv4 m_address;
};

} // namespace kit
