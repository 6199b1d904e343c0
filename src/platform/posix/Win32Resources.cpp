/*
 * Finds embedded data through the FindResourceA, LoadResource, LockResource sequence, where a
 * handle is the address of an entry in the embedded table. LoadResource passes that address on,
 * LockResource turns it into the data pointer, and SizeofResource reads its length. Each of them
 * fetches the table again and accepts only an address found in it, so a handle holds only while
 * the table stays in place.
 */
#include "platform/posix/Win32Resources.h"

#include <cstdlib>
#include <cstring>

#include "platform/EmbeddedResources.h"
#include "platform/posix/Win32Kernel.h"

namespace {

// The executable's module handle: an address of ours, never dereferenced by callers.
char g_executableModule;

HMODULE ExecutableModule() {
  return reinterpret_cast<HMODULE>(&g_executableModule);
}

EmbeddedResourceTable Table() {
  // A null function or a null table becomes an empty one, so the loops below need no check of
  // their own.
  if (VelmoraEmbeddedResources == nullptr) return {nullptr, 0};
  const EmbeddedResourceTable* table = VelmoraEmbeddedResources();
  return table != nullptr ? *table : EmbeddedResourceTable{nullptr, 0};
}

bool IsOurModule(HMODULE module) {
  return module == nullptr || module == ExecutableModule();
}

// The entry a handle names, or null for anything that is not an entry of the table.
const EmbeddedResource* EntryOf(HRSRC resource) {
  const EmbeddedResourceTable table = Table();
  const auto* entry = reinterpret_cast<const EmbeddedResource*>(resource);
  for (size_t i = 0; i < table.count; ++i) {
    // Compares addresses without reading through the handle, so a foreign pointer gives null, not
    // a bad read.
    if (entry == &table.entries[i]) return entry;
  }
  return nullptr;
}

// An integer identifier, or "#123"; false for any other name.
bool IdentifierOf(LPCSTR name, uint32_t* id) {
  if (IS_INTRESOURCE(name)) {
    *id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
    return true;
  }
  // strtoul alone would also take a space or a sign, as in "#-1", so a digit must follow the '#'.
  if (name[0] != '#' || name[1] < '0' || name[1] > '9') return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(name + 1, &end, 10);
  // "#12a" stops at the 'a' and "#65536" is past the 16-bit range; both are refused.
  if (*end != '\0' || value > 0xFFFF) return false;
  *id = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  return moduleName == nullptr ? ExecutableModule() : nullptr;
}

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  uint32_t id = 0;
  // lstrcmpiA needs a real string, so an integer type is refused before the search.
  if (!IsOurModule(module) || name == nullptr || type == nullptr || IS_INTRESOURCE(type) ||
      !IdentifierOf(name, &id)) {
    return nullptr;
  }
  const EmbeddedResourceTable table = Table();
  for (size_t i = 0; i < table.count; ++i) {
    const EmbeddedResource& entry = table.entries[i];
    if (entry.id == id && lstrcmpiA(entry.type, type) == 0) {
      return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(&entry));
    }
  }
  return nullptr;
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource) {
  if (!IsOurModule(module)) return nullptr;
  const EmbeddedResource* entry = EntryOf(resource);
  return entry != nullptr ? const_cast<EmbeddedResource*>(entry) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL loaded) {
  const EmbeddedResource* entry = EntryOf(static_cast<HRSRC>(loaded));
  return entry != nullptr ? const_cast<unsigned char*>(entry->data) : nullptr;
}

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource) {
  if (!IsOurModule(module)) return 0;
  const EmbeddedResource* entry = EntryOf(resource);
  return entry != nullptr ? static_cast<DWORD>(entry->size) : 0;
}

BOOL WINAPI FreeResource(HGLOBAL /*loaded*/) {
  return FALSE;
}
