/*
 * Looks up a resource in the running executable and returns a view of its bytes, without copying.
 */
#include "fontbuild/CarriedData.h"

#include "platform/Win32.h"

std::string_view CarriedData(uint32_t identifier) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(identifier), "DATA");
  if (resource == nullptr) return {};
  const void* bytes = LockResource(LoadResource(module, resource));
  if (bytes == nullptr) return {};
  // The view stays valid while the module is loaded; callers free nothing.
  return {static_cast<const char*>(bytes), SizeofResource(module, resource)};
}
