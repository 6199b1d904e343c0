/*
 * Writes the bytes to the stream as they are, without conversion.
 */
#include "platform/TextOutput.h"

void WriteText(std::FILE* stream, std::string_view utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stream); }
