// The table of data a build embeds into an executable, shared between the resource calls and the
// object that carries the data. An executable without that object has no resources.
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedResource {
  const char* type;  // resource type name, e.g. "DATA"
  uint32_t id;
  const unsigned char* data;
  size_t size;
};

struct EmbeddedResourceTable {
  const EmbeddedResource* entries;
  size_t count;
};

// Defined by the embedded data's object when it is linked in; otherwise the weak reference stays null.
extern "C" const EmbeddedResourceTable* VelmoraEmbeddedResources() __attribute__((weak));
