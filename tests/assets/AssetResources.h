// The embedded assets, read through the carried-data accessor the build uses.
#pragma once

#include <string>

#include "fontbuild/CarriedData.h"

// The bytes of DATA resource `id`; empty when there is none.
inline std::string ResourceBytes(uint32_t id) {
  return std::string(CarriedData(id));
}
