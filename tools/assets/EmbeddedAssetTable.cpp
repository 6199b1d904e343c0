// The resource table over the embedded assets: type "DATA", identifiers 130, 131 and 133.
#include "platform/EmbeddedResources.h"

extern "C" {
// Only the addresses matter: begin is an asset's first byte and end lies one past its last, so
// their difference is the length. C linkage keeps the names unmangled, so that they match the
// symbols exactly.
extern const unsigned char velmora_asset_130_begin[], velmora_asset_130_end[];
extern const unsigned char velmora_asset_131_begin[], velmora_asset_131_end[];
extern const unsigned char velmora_asset_133_begin[], velmora_asset_133_end[];
}

namespace {

size_t Span(const unsigned char* begin, const unsigned char* end) {
  return static_cast<size_t>(end - begin);
}

const EmbeddedResource kEntries[] = {
    {"DATA", 130, velmora_asset_130_begin, Span(velmora_asset_130_begin, velmora_asset_130_end)},
    {"DATA", 131, velmora_asset_131_begin, Span(velmora_asset_131_begin, velmora_asset_131_end)},
    {"DATA", 133, velmora_asset_133_begin, Span(velmora_asset_133_begin, velmora_asset_133_end)},
};

const EmbeddedResourceTable kTable = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace

// Returns a pointer to static storage, which the caller must not free.
extern "C" const EmbeddedResourceTable* VelmoraEmbeddedResources() {
  return &kTable;
}
