/*
 * Replaces {name} marks in a message pattern with argument values, and lists the names a pattern
 * uses. Filling and listing both jump from one '{' to the next and let the same helper decide
 * whether it opens a placeholder, so they agree on what counts as one.
 */
#include "fontbuild/MessageFill.h"

#include <algorithm>

namespace {

// A placeholder's name: letters only, so that braces in ordinary text ("{}") are left alone.
bool IsPlaceholderName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

// The placeholder starting at `at` (a '{'), as its name; empty when there is none.
std::string_view PlaceholderAt(std::string_view pattern, size_t at) {
  const size_t close = pattern.find('}', at + 1);
  if (close == std::string_view::npos) return {};
  const std::string_view name = pattern.substr(at + 1, close - at - 1);
  return IsPlaceholderName(name) ? name : std::string_view();
}

}  // namespace

std::string FillMessage(std::string_view pattern, std::initializer_list<MessageArgument> arguments) {
  std::string text;
  size_t at = 0;
  while (at < pattern.size()) {
    const size_t open = pattern.find('{', at);
    if (open == std::string_view::npos) break;
    text.append(pattern, at, open - at);
    const std::string_view name = PlaceholderAt(pattern, open);
    const auto argument = std::find_if(arguments.begin(), arguments.end(), [&](const MessageArgument& a) {
      return !name.empty() && a.name == name;
    });
    // A brace that opens no placeholder lands here too. Only the '{' is copied and the scan
    // resumes just behind it, so "{{name}" still gives '{' followed by the value.
    if (argument == arguments.end()) {
      text += '{';
      at = open + 1;
      continue;
    }
    text += argument->value;
    // The 2 counts both braces: "{face}" at 3 resumes at 3 + 4 + 2 = 9. The scan moves through the
    // pattern alone, so braces inside a value are not read.
    at = open + name.size() + 2;
  }
  if (at < pattern.size()) text.append(pattern, at);
  return text;
}

std::vector<std::string> MessagePlaceholders(std::string_view pattern) {
  std::vector<std::string> names;
  for (size_t open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{', open + 1)) {
    const std::string_view name = PlaceholderAt(pattern, open);
    if (!name.empty()) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}
