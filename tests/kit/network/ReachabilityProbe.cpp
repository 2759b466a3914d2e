// Prints the reachability flags of each IPv4 address given (dotted quad), one line each: the flags in
// decimal, or "unknown" when they cannot be determined. The namespace tests run it inside a network
// namespace of their own, where they set the routes up.
#include "kit/network/Rtnetlink.h"

#include <arpa/inet.h>

#include <array>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::array<std::uint8_t, 4> address {};
        if (::inet_pton(AF_INET, argv[i], address.data()) != 1) {
            std::fprintf(stderr, "not an IPv4 address: %s\n", argv[i]);
            return 2;
        }
        auto flags = kit::rtnetlink::readReachabilityFlags(kit::SocketAddressIPv4::make(address));
        if (flags)
            std::printf("%u\n", *flags);
        else
            std::printf("unknown\n");
    }
    return 0;
}
