// Reads arbitrary text as a game folder's install record. A record it accepts is written back, through
// the public writer, as a text that reads as the very same record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "fontbuild/InstallRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<InstallRecord> record = ParseInstallRecord(text);
  if (!record) return 0;
  const std::string written = FormatInstallRecord(*record);
  const std::optional<InstallRecord> again = ParseInstallRecord(written);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *record);
  return 0;
}
