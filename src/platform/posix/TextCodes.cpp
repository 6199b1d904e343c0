/*
 * Converts text between GBK and UTF-8, and single GBK codes to Unicode, through iconv. Each
 * direction has one Converter, built on first use and shared by all callers; its lock covers a
 * whole conversion because the descriptor carries state from call to call. Whole texts go through
 * Convert, which puts a replacement where a character does not map, while single codes go through
 * ConvertExactly, which gives up instead.
 */
#include "platform/TextCodes.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/GbkBytes.h"

namespace {

// iconv descriptors are costly to open; keep one per direction, used under a lock.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; an unconvertible character (of skip(first byte) bytes) becomes
  // `replacement`.
  std::string Convert(std::string_view input, std::string_view replacement, size_t (*skip)(unsigned char)) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string output;
    if (handle_ == reinterpret_cast<iconv_t>(-1)) return output;
    // Back to the initial state, since an earlier call may have stopped midway.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
      output.append(buffer, sizeof buffer - outLeft);
      // E2BIG only means the buffer is full: the loop goes on from where `in` now stands.
      if (result == static_cast<size_t>(-1) && errno != E2BIG) {
        // The limit keeps a sequence cut off by the end of the input from wrapping inLeft below
        // zero.
        const size_t step = std::min(skip(static_cast<unsigned char>(*in)), inLeft);
        in += step;
        inLeft -= step;
        output.append(replacement);
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return output;
  }

  // Exact conversion of a short input; nothing when any byte does not convert.
  std::optional<std::string> ConvertExactly(std::string_view input) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handle_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[64];
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
      return std::nullopt;
    }
    return std::string(buffer, sizeof buffer - outLeft);
  }

 private:
  iconv_t handle_;
  std::mutex mutex_;
};

Converter& GbkToUtf8Converter() {
  static Converter converter("UTF-8", "GBK");
  return converter;
}
Converter& Utf8ToGbkConverter() {
  static Converter converter("GBK", "UTF-8");
  return converter;
}
Converter& GbkToUtf32Converter() {
  static Converter converter("UTF-32LE", "GBK");
  return converter;
}

// After a bad lead byte, the next byte is tried again as a character of its own.
size_t OneByte(unsigned char) { return 1; }

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return GbkToUtf8Converter().Convert(gbk, "\xEF\xBF\xBD", OneByte); }

// Skipping by sequence length gives one "?" for a character GBK lacks, not one for each of its
// bytes.
std::string Utf8ToGbk(std::string_view utf8) {
  return Utf8ToGbkConverter().Convert(utf8, "?", gbk_bytes::Utf8SequenceLength);
}

std::optional<char32_t> GbkCodeToUnicode(uint32_t code) {
  const std::optional<std::string> bytes = gbk_bytes::CodeBytes(code);
  if (!bytes) return std::nullopt;
  const std::optional<std::string> utf32 = GbkToUtf32Converter().ConvertExactly(*bytes);
  // Four bytes are exactly one UTF-32 character; a code that decodes to more is refused.
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  const auto* b = reinterpret_cast<const unsigned char*>(utf32->data());
  // Lowest byte first: 0xB0A1 decodes to 4A 55 00 00, which gives U+554A.
  return static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
}
