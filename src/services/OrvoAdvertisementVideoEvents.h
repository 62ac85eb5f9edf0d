#pragma once
// The video service's event dispatcher under the wrapper's name; the scene puts it on the advert
// manager's object.
#include "platform/ads/VideoAdEvents.h"

namespace ORVO::Advertisement {

class OrvoAdvertisementVideoEvents : public platform::ads::VideoAdEvents {};

}  // namespace ORVO::Advertisement
