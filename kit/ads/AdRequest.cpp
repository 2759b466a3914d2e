/*
 * Creates requests under shared ownership, with an empty test-device list.
 */
#include "kit/ads/AdRequest.h"

namespace kit {

std::shared_ptr<AdRequest> AdRequest::request()
{
    return std::make_shared<AdRequest>();
}

} // namespace kit
