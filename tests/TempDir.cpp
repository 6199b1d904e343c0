/*
 * Gives a test a scratch directory that lives as long as its TempDir object, with helpers that
 * read and write whole files. The constructor claims a new directory; the destructor widens
 * permissions, then deletes. A file that cannot be opened reads as an empty string.
 */
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/Paths.h"

TempDir::TempDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = base / ("velmora-test-" + std::to_string(random() % 1000000000));
    std::error_code error;
    // False without an error means the name is taken: another is tried, so that a directory
    // already there is never adopted and later deleted.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("no temporary directory could be made");
}

std::string TempDir::file(const std::string& name) const { return path_ + kPathSeparator + name; }

TempDir::~TempDir() {
  std::error_code ignored;
  // Read-only files and directories made by tests must not stop the clean-up.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // The iterator enters a directory only after this body has run for it, so the added
    // permissions already count when it is opened.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void WriteWholeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }
