/*
 * Compresses bytes into a zlib stream: a two-byte header, one deflate block with fixed Huffman
 * codes, and an Adler-32 of the input. ZlibCompress walks the input once, looks up earlier
 * positions with the same three-byte hash, and takes the longest repeat it finds there or else a
 * literal. Match and LiteralOrLength turn these choices into codes, which BitWriter packs into the
 * output. The writer must be flushed before the checksum is appended, since that starts on a whole
 * byte.
 */
#include "util/Deflate.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kWindow = 32768;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr size_t kChainLimit = 48;  // candidates tried per position: enough for pictures, bounded time

// Indexed by length symbol minus 257: each base is the smallest length of its symbol, and the
// extra bits count up from it.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Deflate packs bits from the least significant end; Huffman codes go in from their first bit.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Bits(uint32_t value, int count) {
    // Fewer than eight bits wait between calls, so the 64-bit buffer has room for 32 more. A value
    // must have no bits set above count, or they would mix with what follows.
    buffer_ |= static_cast<uint64_t>(value) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<uint8_t>(buffer_));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  void Code(uint32_t code, int length) {
    uint32_t reversed = 0;
    // Bits writes the lowest bit first, so the code is turned round: 0x30 in eight bits, 00110000,
    // goes in as 00001100.
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Bits(reversed, length);
  }
  void Flush() {
    if (filled_ > 0) out_.push_back(static_cast<uint8_t>(buffer_));
    buffer_ = 0;
    filled_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t buffer_ = 0;
  int filled_ = 0;
};

// The fixed literal/length code of RFC 1951 §3.2.6.
void LiteralOrLength(BitWriter& bits, uint32_t symbol) {
  if (symbol < 144) {
    bits.Code(0x30 + symbol, 8);
  } else if (symbol < 256) {
    bits.Code(0x190 + symbol - 144, 9);
  } else if (symbol < 280) {
    bits.Code(symbol - 256, 7);
  } else {
    bits.Code(0xC0 + symbol - 280, 8);
  }
}

void Match(BitWriter& bits, size_t length, size_t distance) {
  // upper_bound finds the first base above the value, and one back is the code to use. Length 20
  // gives index 12, symbol 269 and 1 in two extra bits; distance 100 gives code 13 and 3 in five
  // extra bits.
  const size_t lengthCode =
      static_cast<size_t>(std::upper_bound(kLengthBase.begin(), kLengthBase.end(), length) - kLengthBase.begin()) - 1;
  LiteralOrLength(bits, static_cast<uint32_t>(257 + lengthCode));
  bits.Bits(static_cast<uint32_t>(length - kLengthBase[lengthCode]), kLengthExtra[lengthCode]);
  const size_t distanceCode = static_cast<size_t>(std::upper_bound(kDistanceBase.begin(), kDistanceBase.end(),
                                                                   distance) - kDistanceBase.begin()) - 1;
  bits.Code(static_cast<uint32_t>(distanceCode), 5);
  bits.Bits(static_cast<uint32_t>(distance - kDistanceBase[distanceCode]), kDistanceExtra[distanceCode]);
}

// Different byte triples may share a hash; the search compares the bytes themselves, so this costs
// time but gives no wrong match.
uint32_t Hash(const uint8_t* at) {
  const uint32_t key = uint32_t{at[0]} << 16 | uint32_t{at[1]} << 8 | at[2];
  return (key * 2654435761u) >> (32 - kHashBits);
}

uint32_t Adler32(const std::vector<uint8_t>& raw) {
  uint32_t a = 1, b = 0;
  for (size_t at = 0; at < raw.size();) {
    // 5552 bytes is the most that can be summed before the sums must be reduced.
    const size_t end = std::min(raw.size(), at + 5552);
    for (; at < end; ++at) {
      a += raw[at];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return b << 16 | a;
}

}  // namespace

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  BitWriter bits(out);
  bits.Bits(1, 1);  // the only block, and the last
  bits.Bits(1, 2);  // fixed Huffman codes

  // head[h]: the latest position whose three bytes hash to h, plus one (0: none); previous[p % window]:
  // the position before p with the same hash, plus one.
  std::vector<uint32_t> head(size_t{1} << kHashBits, 0);
  std::vector<uint32_t> previous(kWindow, 0);
  const auto insert = [&](size_t at) {
    // Hash reads three bytes, so the last two positions are not entered.
    if (at + kMinMatch > raw.size()) return;
    const uint32_t h = Hash(&raw[at]);
    previous[at % kWindow] = head[h];
    head[h] = static_cast<uint32_t>(at + 1);
  };

  for (size_t at = 0; at < raw.size();) {
    size_t bestLength = 0;
    size_t bestDistance = 0;
    if (at + kMinMatch <= raw.size()) {
      const size_t most = std::min(kMaxMatch, raw.size() - at);
      uint32_t candidate = head[Hash(&raw[at])];
      for (size_t tried = 0; candidate != 0 && tried < kChainLimit; ++tried) {
        const size_t from = candidate - 1;
        if (at - from > kWindow - 1) break;  // older positions are out of reach
        // A match may run past at into the bytes it is itself producing, as deflate allows: seven
        // equal bytes become one literal and a match of length 6 at distance 1.
        size_t length = 0;
        while (length < most && raw[from + length] == raw[at + length]) ++length;
        // Candidates come nearest first, so on a tie the smaller distance stays.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = at - from;
          if (length == most) break;
        }
        const uint32_t earlier = previous[from % kWindow];
        if (earlier == 0 || earlier - 1 >= from) break;  // the slot was reused by a later position
        candidate = earlier;
      }
    }
    if (bestLength >= kMinMatch) {
      Match(bits, bestLength, bestDistance);
      // Each position covered goes into the chains, so later matches can start inside this one.
      for (size_t end = at + bestLength; at < end; ++at) insert(at);
    } else {
      LiteralOrLength(bits, raw[at]);
      insert(at);
      ++at;
    }
  }
  LiteralOrLength(bits, 256);  // end of block
  bits.Flush();
  const uint32_t adler = Adler32(raw);
  // Unlike the bits of the block, the checksum is stored highest byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
  return out;
}
