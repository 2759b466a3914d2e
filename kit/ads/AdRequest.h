#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kit {

// The test-device identifier of the simulator, as the platform's ad SDK names it.
inline constexpr const char AdSimulatorID[] = "Simulator";

// One request for an ad: the devices on which the caller wants test ads. kit serves its built-in test
// creatives everywhere, so the list is kept for the adapter and for tests to read.
class AdRequest {
public:
    static std::shared_ptr<AdRequest> request();

    const std::vector<std::string>& testDevices() const { return m_testDevices; }
    void setTestDevices(std::vector<std::string> devices) { m_testDevices = std::move(devices); }

private:
    std::vector<std::string> m_testDevices;
};

} // namespace kit
