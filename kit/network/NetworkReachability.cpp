/*
 * Answers whether an IPv4 address is reachable by asking a replaceable provider or, when none is
 * set, the rtnetlink route lookup, keeping no result between calls.
 */
#include "kit/network/NetworkReachability.h"

#include "kit/network/Rtnetlink.h"

#include <atomic>
#include <mutex>

namespace kit {

namespace {

std::atomic<int> created { 0 };
std::atomic<int> live { 0 };

std::mutex providerMutex;
NetworkReachability::FlagsProvider& testProvider()
{
    static NetworkReachability::FlagsProvider provider;
    return provider;
}

} // namespace

std::shared_ptr<NetworkReachability> NetworkReachability::createWithAddress(const SocketAddressIPv4& address)
{
    if (!address.isValid())
        return nullptr;
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<NetworkReachability>(new NetworkReachability(address));
}

NetworkReachability::NetworkReachability(const SocketAddressIPv4& address)
    : m_address(address)
{
    // Copies are deleted, so this constructor and the destructor see every reference and the
    // counts stay paired.
    ++created;
    ++live;
}

NetworkReachability::~NetworkReachability()
{
    --live;
}

bool NetworkReachability::getFlags(std::uint32_t& flags)
{
    FlagsProvider provider;
    {
        // Copying under the lock and calling after its release lets a provider replace itself
        // without deadlock, and a slow lookup holds up no other thread.
        std::lock_guard lock(providerMutex);
        provider = testProvider();
    }
    std::optional<std::uint32_t> answer = provider ? provider(m_address) : rtnetlink::readReachabilityFlags(m_address);
    if (!answer)
        return false;
    flags = *answer;
    return true;
}

void NetworkReachability::setFlagsProviderForTesting(FlagsProvider provider)
{
    std::lock_guard lock(providerMutex);
    testProvider() = std::move(provider);
}

int NetworkReachability::createdCount()
{
    return created;
}

int NetworkReachability::liveCount()
{
    return live;
}

} // namespace kit
