#include <gtest/gtest.h>

#include "platform/Win32.h"

namespace {

// A program built without the embedded assets links and runs; it simply has no resources.
TEST(ResourcesAbsent, NothingIsFound) {
  const HMODULE module = GetModuleHandleA(nullptr);
  ASSERT_NE(module, nullptr);
  for (const int id : {130, 131, 132, 133}) {
    const HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), "DATA");
    EXPECT_EQ(resource, nullptr);
    EXPECT_EQ(LoadResource(module, resource), nullptr);
    EXPECT_EQ(SizeofResource(module, resource), 0u);
  }
  EXPECT_EQ(LockResource(nullptr), nullptr);
}

}  // namespace
