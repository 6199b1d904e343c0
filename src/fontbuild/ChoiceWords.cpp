/*
 * Puts a choice's style and each table's drawing options into short UTF-8 phrases. An option of 0
 * means unchanged and adds no words, so a table left as it is yields an empty string.
 * TableChangeWords opens each part with its own separator, so its result can be appended straight
 * to other text, while ChangedTablesWords builds a list in Chinese that stands alone.
 */
#include "fontbuild/ChoiceWords.h"

#include <cstdlib>

#include "fontbuild/FontFileLayout.h"

std::string StyleWords(bool bold, bool italic, Wording wording) {
  const bool chinese = wording == Wording::kChinese;
  if (bold && italic) return chinese ? "粗斜体" : "bold italic";
  if (bold) return chinese ? "粗体" : "bold";
  if (italic) return chinese ? "斜体" : "italic";
  return chinese ? "常规" : "regular";
}

std::string TableChangeWords(const TableOptions& table, Wording wording) {
  const bool chinese = wording == Wording::kChinese;
  std::string words;
  if (table.height != 0) {
    const std::string pixels = std::to_string(table.height);
    words += chinese ? "，按 " + pixels + " 像素画" : ", drawn at " + pixels + " px";
  }
  if (table.shift != 0) {
    // The sign is spoken as a direction, so the number itself goes without it: a shift of -2 reads
    // "2 px up".
    const std::string pixels = std::to_string(std::abs(table.shift));
    const bool down = table.shift > 0;
    words += chinese ? std::string(down ? "，下移 " : "，上移 ") + pixels + " 像素"
                     : ", " + pixels + (down ? " px down" : " px up");
  }
  if (table.contrast != 0) {
    // std::to_string writes a minus sign but no plus: 2 becomes "+2", -2 stays "-2".
    const std::string step = (table.contrast > 0 ? "+" : "") + std::to_string(table.contrast);
    words += chinese ? "，对比度 " + step : ", contrast " + step;
  }
  if (table.weight != 0) {
    const std::string step = std::to_string(table.weight);
    words += chinese ? "，加粗 " + step + "/4 像素" : ", " + step + "/4 px bolder";
  }
  return words;
}

std::string ChangedTablesWords(const TableOptionsList& tables) {
  std::string words;
  for (size_t i = 0; i < tables.size(); ++i) {
    const TableOptions& table = tables[i];
    if (table.height == 0 && table.shift == 0 && table.contrast == 0 && table.weight == 0) continue;
    if (!words.empty()) words += "，";
    // tables and kGlyphTables run in parallel: index i must mean the same table in both.
    words += std::to_string(fontfile::kGlyphTables[i].cellPixels) + " 像素表";
    if (table.height != 0) words += " " + std::to_string(table.height) + " 像素";
    if (table.shift != 0) {
      words += std::string(table.height != 0 ? "、" : " ") + (table.shift > 0 ? "下移 " : "上移 ") +
               std::to_string(std::abs(table.shift)) + " 像素";
    }
    // The first part after the table's name follows a blank, later ones "、", so each part must
    // know whether any came before it.
    const bool before = table.height != 0 || table.shift != 0;
    if (table.contrast != 0) {
      words += std::string(before ? "、" : " ") + "对比度 " + (table.contrast > 0 ? "+" : "") +
               std::to_string(table.contrast);
    }
    if (table.weight != 0) {
      words += std::string(before || table.contrast != 0 ? "、" : " ") + "加粗 " + std::to_string(table.weight) +
               "/4 像素";
    }
  }
  return words;
}
