#pragma once

#include <array>
#include <cstdint>

namespace kit {

// An IPv4 socket address in the platform's 16-byte layout with a length byte: byte 0 the record's length
// (16), byte 1 the address family (2), bytes 2-3 the port and bytes 4-7 the address, both in network
// order, bytes 8-15 zero.
struct SocketAddressIPv4 {
    static constexpr std::uint8_t recordLength = 16;
    static constexpr std::uint8_t familyInet = 2;

    std::array<std::uint8_t, 16> bytes {};

    // A well-formed record for an address given as four bytes in network order (a.b.c.d) and a port.
    static SocketAddressIPv4 make(std::array<std::uint8_t, 4> address, std::uint16_t port = 0)
    {
        SocketAddressIPv4 record;
        record.bytes[0] = recordLength;
        record.bytes[1] = familyInet;
        record.bytes[2] = static_cast<std::uint8_t>(port >> 8);
        record.bytes[3] = static_cast<std::uint8_t>(port & 0xff);
        for (std::size_t i = 0; i < address.size(); ++i)
            record.bytes[4 + i] = address[i];
        return record;
    }

    std::uint8_t length() const { return bytes[0]; }
    std::uint8_t family() const { return bytes[1]; }
    std::uint16_t port() const { return static_cast<std::uint16_t>((bytes[2] << 8) | bytes[3]); }
    std::array<std::uint8_t, 4> address() const { return { bytes[4], bytes[5], bytes[6], bytes[7] }; }
    bool isAnyAddress() const { return address() == std::array<std::uint8_t, 4> {}; }
    // A record that names an IPv4 address: the right length and family.
    bool isValid() const { return length() == recordLength && family() == familyInet; }

    bool operator==(const SocketAddressIPv4&) const = default;
};

} // namespace kit
