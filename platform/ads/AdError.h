#pragma once
#include <string>

namespace party {

enum class AdErrorCode {
  NotInitialized,    // load before the service was initialised
  InvalidUnit,       // no ad unit identifier
  NoFill,            // the load found no ad to serve
  NotLoaded,         // show before a load succeeded
  AlreadyShown,      // an ad object plays once; create a new one
  AnotherAdShowing,  // one ad on screen at a time
};

struct AdError {
  AdErrorCode code;
  std::string message;
};

}  // namespace party
