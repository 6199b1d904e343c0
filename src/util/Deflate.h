// A zlib stream (RFC 1950) of deflate (RFC 1951) with fixed Huffman codes and matches found through
// hash chains: small, dependency-free, and enough for pictures made of large flat areas and repeated
// rows, which it shrinks many times over. It aims at size, not at the last few per cent of it.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& raw);
