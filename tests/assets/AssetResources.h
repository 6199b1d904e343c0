// The embedded assets, read through the resource calls the build job uses.
#pragma once

#include <string>

#include "platform/Win32.h"

// The bytes of DATA resource `id`; empty when there is none.
inline std::string ResourceBytes(int id) {
  const HMODULE module = GetModuleHandleA(nullptr);
  const HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), "DATA");
  if (resource == nullptr) return {};
  const HGLOBAL loaded = LoadResource(module, resource);
  const auto* data = static_cast<const char*>(LockResource(loaded));
  std::string bytes(data, SizeofResource(module, resource));
  FreeResource(loaded);
  return bytes;
}
