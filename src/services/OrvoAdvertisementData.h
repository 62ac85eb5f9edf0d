#pragma once
// The advert identifiers the app was issued, as the packaged file "ORVO/OrvoAdvertisementData"
// holds them: one JSON object with these four string members.
#include <string>

namespace ORVO::Advertisement {

struct OrvoAdvertisementData {
  std::string Android_Banner_AppliId;           // application identifier of the banner service
  std::string Android_Banner_UnitId_Banner;     // advert unit of the standard banner
  std::string Android_Banner_UnitId_Rectangle;  // advert unit of the medium rectangle
  std::string Android_Video_UnitId;             // application key of the video service
};

}  // namespace ORVO::Advertisement
