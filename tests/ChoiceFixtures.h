// A player's choice with every key of the settings file set away from its default, in values that test
// the file's quoting: separators, quotes, backslashes, a trailing blank, Chinese text.
#pragma once

#include "fontbuild/BuildChoice.h"

inline BuildChoice ChoiceWithEveryKeySet() {
  BuildChoice choice;
  choice.face = "文泉驿微米黑";
  choice.bold = true;
  choice.italic = true;
  choice.fontFile = "C:\\Users\\玩家\\Downloads\\My, Font=1.ttc";
  choice.faceIndex = 2;
  choice.fallback = "AR PL KaitiM GB";
  choice.fallbackMatch = false;
  choice.base = "/home/p/F_FONTJ.vlm;not a comment";
  choice.gameFolder = "D:\\Games\\游戏 \"1\"\\";
  choice.tables[0] = {22, 1, 2, 0};
  choice.tables[1] = {0, 0, 0, 3};
  choice.tables[2] = {60, -3, -1, 1};
  choice.sample = "Hi! 古今英雄 = 體, \\n";
  return choice;
}
