// Messages with arguments: a pattern holds {name} where an argument's value goes. Patterns are filled as
// UTF-8 (a GBK pattern is converted first: its trail bytes may be '{' or '}').
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct MessageArgument {
  std::string_view name;
  std::string value;
};

// The pattern with each {name} replaced by that argument's value, in one pass: a value that itself holds
// "{name}" (a font's name, a path) is never filled again. A placeholder no argument names stays as written.
std::string FillMessage(std::string_view pattern, std::initializer_list<MessageArgument> arguments);

// The names of the pattern's placeholders, sorted, each once.
std::vector<std::string> MessagePlaceholders(std::string_view pattern);
