/*
 * Turns single code page 932 codes into Unicode characters, and characters into two-byte GBK
 * codes, with UTF-32LE as the Unicode side of both. Each public function opens its own iconv
 * descriptor on first use and keeps it for later calls, so calls from several threads must not
 * overlap. A failed conversion leaves Convert as an empty string, which the length checks of the
 * callers turn into nullopt.
 */
#include "CodePages.h"

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace assets {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The whole input converted, or an empty string when any of it does not convert.
  std::string Convert(const char* input, size_t length) {
    // Puts the descriptor back into its initial state, so that a failed call leaves nothing behind
    // for the next.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input);
    size_t inLeft = length;
    char output[16];
    char* out = output;
    size_t outLeft = sizeof output;
    if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return {};
    return std::string(output, sizeof output - outLeft);
  }

 private:
  iconv_t handle_;
};

char32_t FromUtf32(const std::string& bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // The top byte is widened first, since shifting an int by 24 could reach its sign bit; 42 30 00
  // 00 gives 0x3042.
  return static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

}  // namespace

std::optional<char32_t> Cp932ToUnicode(uint16_t code) {
  static Converter converter("UTF-32LE", "CP932");
  const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  // 0x41 goes in as the one byte 41, 0x82A0 as the two bytes 82 A0.
  const std::string utf32 = code < 0x100 ? converter.Convert(bytes + 1, 1) : converter.Convert(bytes, 2);
  if (utf32.size() != 4) return std::nullopt;
  return FromUtf32(utf32);
}

std::optional<uint16_t> UnicodeToGbk(char32_t character) {
  static Converter converter("GBK", "UTF-32LE");
  const char utf32[4] = {static_cast<char>(character & 0xFF), static_cast<char>(character >> 8 & 0xFF),
                         static_cast<char>(character >> 16 & 0xFF),
                         static_cast<char>(character >> 24 & 0xFF)};
  const std::string gbk = converter.Convert(utf32, 4);
  if (gbk.size() != 2) return std::nullopt;
  return static_cast<uint16_t>(static_cast<unsigned char>(gbk[0]) << 8 | static_cast<unsigned char>(gbk[1]));
}

}  // namespace assets
