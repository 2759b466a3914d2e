#include "common/Reachability.h"

#include "kit/network/NetworkReachability.h"

#include <cstdint>

namespace {

// Connected: the reachable flag is set and the connection-required flag is not, whatever else is set (a
// cellular link, a transient connection).
bool isConnected(std::uint32_t flags)
{
    return (flags & kit::ReachabilityFlags::Reachable) && !(flags & kit::ReachabilityFlags::ConnectionRequired);
}

} // namespace

bool Reachability::isConnectedToNetwork()
{
    // The all-zero IPv4 address: the question is about the default route.
    kit::SocketAddressIPv4 zeroAddress;
    zeroAddress.bytes[0] = static_cast<std::uint8_t>(zeroAddress.bytes.size());
    zeroAddress.bytes[1] = kit::SocketAddressIPv4::familyInet;

    std::shared_ptr<kit::NetworkReachability> defaultRouteReachability
        = kit::NetworkReachability::createWithAddress(zeroAddress);
    if (!defaultRouteReachability)
        return false;

    std::uint32_t flags = 0;
    if (!defaultRouteReachability->getFlags(flags))
        return false;
    return isConnected(flags);
}
