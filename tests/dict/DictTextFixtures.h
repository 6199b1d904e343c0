/*
 * Builds dictionary texts for the tests and turns entry fields back into strings to compare.
 * EntryText makes one numbered entry; header and trailer can be put around a run of them.
 */
#pragma once

#include <cstdio>
#include <string>

#include "dict/HMCStringDict.h"

// One entry exactly as the writer lays it out, numbered `index`.
inline std::string EntryText(int index, const std::string& eng, const std::string& chi,
                             const std::string& remark = "") {
  char number[16];
  std::snprintf(number, sizeof number, "%08d", index);
  // The line break before each end marker belongs to the format, not to the value. Without its
  // strings an entry takes 161 bytes.
  return "\r\ntovik_res_No." + std::string(number) + "\r\ntovik_res_ENG_Start\r\n" + eng +
         "\r\ntovik_res_ENG_End\r\ntovik_res_CHI_Start\r\n" + chi +
         "\r\ntovik_res_CHI_End\r\ntovik_res_Remark00_Start\r\n" + remark + "\r\ntovik_res_Remark00_End\r\n";
}

inline const std::string kTrailerText = "\r\n\r\n\r\ntovik_res_All_End\r\n";
inline const std::string kHeaderText = "Hollowmere String Dict Ver.0.15 2008-10-22 10:51:48\r\nsecond line\r\n";

inline std::string Field(const char* text, uint32_t length) {
  // Uses the stored length rather than the terminator, so a wrong length shows up in a comparison.
  return text == nullptr ? std::string("<null>") : std::string(text, length);
}
inline std::string Eng(const HMCStringDictEntry& e) { return Field(e.ENG, e.ENGLen); }
inline std::string Chi(const HMCStringDictEntry& e) { return Field(e.CHI, e.CHILen); }
inline std::string Remark(const HMCStringDictEntry& e) { return Field(e.Remark00, e.Remark00Len); }
