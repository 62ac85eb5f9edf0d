/*
 * Loads the packaged advert identifiers into one shared static record and answers lookups from it.
 * LoadAppToken has to run before the getters, which never read the file themselves and give an
 * empty result while there is no record.
 */
#include "services/OrvoAdvertisementDataHandler.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

namespace ORVO::Advertisement {

bool OrvoAdvertisementDataHandler::LoadAppToken() {
  // Dropped before the read, so a failed reload leaves no data instead of the earlier identifiers.
  advertisementData.reset();
  auto fail = [](const std::string& why) {
    platform::Log::Warning(std::string("adverts: the advert data ") + JsonDataFileName + " " + why +
                           "; adverts are off");
    return false;
  };
  auto text = platform::Assets::LoadText(JsonDataFileName);
  if (!text) return fail("is missing");
  // Filled privately and published only after the whole read has succeeded, so the getters never
  // see a half-filled record.
  auto data = std::make_shared<OrvoAdvertisementData>();
  std::string error;
  if (!platform::ReadJsonStrings(text->text,
                                 {{"Android_Banner_AppliId", &data->Android_Banner_AppliId},
                                  {"Android_Banner_UnitId_Banner", &data->Android_Banner_UnitId_Banner},
                                  {"Android_Banner_UnitId_Rectangle", &data->Android_Banner_UnitId_Rectangle},
                                  {"Android_Video_UnitId", &data->Android_Video_UnitId}},
                                 &error))
    return fail("cannot be read: " + error);
  advertisementData = std::move(data);
  return true;
}

std::string OrvoAdvertisementDataHandler::GetBannerAppId() {
  return advertisementData ? advertisementData->Android_Banner_AppliId : std::string();
}

// Without data the result is nullopt; a unit that was read but is blank still comes back as a
// present, empty string.
std::optional<std::string> OrvoAdvertisementDataHandler::GetBannerId(BannerType bannerType) {
  if (!advertisementData) return std::nullopt;
  switch (bannerType) {
    case BannerType::BANNER: return advertisementData->Android_Banner_UnitId_Banner;
    case BannerType::RECTANGLE: return advertisementData->Android_Banner_UnitId_Rectangle;
  }
  // Reached only by a value outside the two named sizes, such as one cast from an integer.
  return std::nullopt;
}

std::string OrvoAdvertisementDataHandler::GetVideoId() {
  return advertisementData ? advertisementData->Android_Video_UnitId : std::string();
}

}  // namespace ORVO::Advertisement
