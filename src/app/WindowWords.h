// Every word the window shows, in both views (Qt and Win32) and in the routing's boxes and lines: one
// catalog of UTF-8 texts, Chinese as the window speaks. A text with {name} placeholders is filled by
// WindowText. The texts the build's thin forms share with the window (captions, the result of a save)
// are the build's own (fontbuild/Messages.h), named here once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>

#include "fontbuild/MessageFill.h"
#include "fontbuild/Messages.h"

// A word's value is its index in kWindowWords, so a new word goes into both lists at the same
// place. The one-byte type has room for 255 words besides kCount.
enum class WindowWord : uint8_t {
  // ---- The main window ----
  kCaption,
  // Other texts quote the button captions: kNoFaceChosen names this one and kFontFileButton. A
  // caption changed here leaves those sentences pointing at a button that no longer exists.
  kChooseFont,
  // Quoted in kFolderChanged and kRestoreOverUpdateAgain, which tell the player to press it after
  // a game update.
  kSaveFont,
  // The three preview lines stand in for the sample when the player has left it empty, as
  // kSampleHint tells them.
  kPreviewText1,
  kPreviewText2,
  kPreviewText3,
  kFaceGalleryButton,
  kFontFileButton,
  kGameFolderButton,
  // Quoted in kFolderGameFileMissing and kResultOriginalKept as the way to put the original back.
  kRestoreButton,
  kAdjustButton,
  // Reads the same as kCancel but is an entry of its own, so either can be reworded alone.
  kCancelSaveButton,
  // ---- The choice line ----
  kChoiceLine,
  kNoFaceChosen,
  kFaceNotInstalled,
  // Starts with a comma, as kFromFontFile does: both continue a line that already names something,
  // and neither reads as a sentence by itself.
  kFontFileUnusable,
  kFromFontFile,
  // Starts with a blank, to stand behind a file's path; {number} tells which face of the file is
  // meant.
  kFaceNumber,
  kLackingInChoiceLine,
  // This and kFallbackFace bring their own leading semicolon, so a line without adjustments or
  // fallback face shows no stray punctuation.
  kAdjusted,
  kFallbackFace,
  // ---- The folder line ----
  kNoGameFolder,
  kGameFolder,
  // From here to kFolderGameFileMissing the texts are remarks in full-width brackets, worded to
  // follow a folder's name as in kGameFolder.
  kFolderGone,
  kFolderUnreadable,
  kFolderNotUsable,
  // Tells the player before a save that the original will be kept first; kFolderOriginalKept is
  // for the folder where the copy is there already.
  kFolderOriginalNotKept,
  kFolderOriginalKept,
  kFolderInstalled,
  // The same state as kFolderInstalled, with {choice} naming what was installed; the plain text
  // serves where there is nothing to name.
  kFolderInstalledWith,
  // The text says only that an update is the probable cause: a changed file does not prove who
  // changed it.
  kFolderChanged,
  kFolderGameFileMissing,
  kSearchingGame,
  kSettingsNotWritten,
  // Gives just the reason and the fall back to defaults. kSettingsUnreadable also promises, with
  // {name}, that the old file is put aside before the next change is written.
  kSettingsNotRead,
  kSettingsValuesIgnored,
  kSettingsUnreadable,
  kSettingsKeptAside,
  kSettingsKeysUnknown,
  // Joins items within one list, such as names; kClauseSeparator divides whole statements.
  kListSeparator,
  kClauseSeparator,
  // ---- Boxes ----
  kNoticeCaption,
  kCongratulationsCaption,
  kFailureCaption,
  kErrorCaption,
  // Like the other entries set from messages::, this takes its text from fontbuild/Messages.h;
  // rewording it there changes the build's thin forms too.
  kChooseFaceFirst,
  kFaceNameUnusable,
  kFaceNotFound,
  // Needs two names: {face} is the one asked for, {replacement} the one the system supplies in its
  // place.
  kFaceReplaced,
  kFaceWithoutChinese,
  kFaceLacksCharacters,
  kOtherInstalledFaces,
  kQuotedFace,
  kSentenceEnd,
  kCannotUse,
  kPathTooLong,
  // The file's size in bytes is written out in the text, not filled in, so a change of the
  // expected size has to be made here by hand.
  kCannotBeBase,
  kBaseTaken,
  // Opens with a line break, so it can be added below kBaseTaken when a game folder is chosen as
  // well.
  kBaseBesideGameFolder,
  kStopUsingGameFolder,
  kFolderCannotServe,
  kChangedFileRefused,
  // Together with kCurrentChoice this is a noun phrase, made to fit {choice} in kOfferUpdate:
  // "make it again with ...".
  kRecordedChoice,
  // This and the next two are optional parts of a recorded choice. Each carries its own leading
  // blank or comma, so a missing part leaves no gap.
  kRecordedStyle,
  kRecordedTables,
  kRecordedFallback,
  kCurrentChoice,
  kOfferUpdate,
  kAlreadyOriginal,
  kNothingToRestore,
  kRestoreQuestion,
  // Asked in place of kRestoreQuestion when the file changed after the install, since restoring
  // then discards the update's font.
  kRestoreOverUpdate,
  // The second question before an update is lost; it names the answer "no" and the save button as
  // the way to keep it.
  kRestoreOverUpdateAgain,
  // Ends in a line break, ready for a further line such as what became of the file.
  kRestoreFailed,
  kRestored,
  kCancelled,
  kNoGameFound,
  // Fits {elsewhere} in kNoGameFound, which stands just before a full stop; hence the leading
  // comma and no closing mark.
  kOrProgramFiles,
  kFoundGameFolder,
  kBuildFailed,
  kPreviousFontKept,
  kOriginalStillKept,
  kBuildSucceeded,
  kInstalledIntoGame,
  // From here to kOpenFolderQuestion the texts begin with line breaks: they are added one after
  // another below the sentence that reports the result.
  kResultFile,
  kResultOriginalKept,
  // {path} is the earlier original, not the new one; in kResultOriginalKept the same placeholder
  // names the original just kept.
  kResultOriginalRenewed,
  kResultRecordNotWritten,
  kOpenFolderQuestion,
  kPictureMissing,
  kNoMainWindow,
  // ---- The choosers ----
  kOk,
  kCancel,
  kChooseFontFile,
  kFontFiles,
  kAllFiles,
  kCollectionQuestion,
  kCollectionItem,
  // Has no {face}, for an item whose name is of no use; the number still lets the player count
  // along in the file.
  kCollectionItemUnusable,
  kFaceLanguage,
  kChooseGameFolder,
  kChooseGameFolderShort,
  kFoundFoldersQuestion,
  kFindFace,
  kBold,
  kItalic,
  kStyleLabel,
  kInstalledFacesLabel,
  kSampleAsInGame,
  kNoChineseFaceInstalled,
  // ---- The adjustment window ----
  kAdjustTitle,
  kSizeColumn,
  kShiftColumn,
  kContrastColumn,
  kWeightColumn,
  kFallbackMatchSwitch,
  // {pixels} is the table's cell size; the adjustment window labels its three rows with it.
  kTableRow,
  kFallbackLabel,
  kDefaultOrder,
  // Set directly behind a family name in the adjustment window's fallback list, so it brings its
  // own brackets.
  kNotInstalled,
  kSampleLabel,
  kSampleHint,
  kRestoreDefaults,
  // Describes the dashed frame that DrawMarks paints, as kMarkedFromFallback describes its
  // underline. A change to either drawing has to be made in these words too.
  kMarkedNotInGame,
  kMarkedFromFallback,
  // "Before above, after below" is the order in which the preview paints its rows; {zoom} is a
  // whole magnification.
  kTablePreviewCaption,
  // Not a word: it must stay last, because its value is the number of words that
  // WindowWordsInOrder compares with the table.
  kCount
};

// Carries its own word besides the text only so that the order can be checked; the text is a
// constant that nobody frees.
struct WindowWordEntry {
  WindowWord word;
  const char* text;  // UTF-8
};

// In WindowWord's order (checked below), so that a word is found by its number.
inline constexpr WindowWordEntry kWindowWords[] = {
    {WindowWord::kCaption, "Velmora个性化字体工具  Brightmark"},  // two blanks before the last word
    {WindowWord::kChooseFont, "选择字体"},
    {WindowWord::kSaveFont, "保存字体"},
    {WindowWord::kPreviewText1, "古今英雄现在穿越时空汇聚一堂。"},
    {WindowWord::kPreviewText2, "为夺取天下的新战争，"},
    {WindowWord::kPreviewText3, "已经拉开了帷幕……"},
    {WindowWord::kFaceGalleryButton, "字体一览…"},
    {WindowWord::kFontFileButton, "字体文件…"},
    {WindowWord::kGameFolderButton, "游戏文件夹…"},
    {WindowWord::kRestoreButton, "还原原版"},
    {WindowWord::kAdjustButton, "调整…"},
    {WindowWord::kCancelSaveButton, "取消"},

    {WindowWord::kChoiceLine, "字体："},
    {WindowWord::kNoFaceChosen, "未选择（按“选择字体”或“字体文件…”）"},
    {WindowWord::kFaceNotInstalled, "{face}（未安装，请另选）"},
    {WindowWord::kFontFileUnusable, "，字体文件 {path} 已无法使用"},
    {WindowWord::kFromFontFile, "，来自 {path}"},
    {WindowWord::kFaceNumber, " 第 {number} 个字体"},
    {WindowWord::kLackingInChoiceLine, "（缺 {count} 个字，由补字字体补上）"},
    {WindowWord::kAdjusted, "；调整：{tables}"},
    {WindowWord::kFallbackFace, "；补字字体：{face}"},

    {WindowWord::kNoGameFolder, "未选择游戏文件夹：保存到 {folder}"},
    {WindowWord::kGameFolder, "游戏文件夹：{folder}"},
    {WindowWord::kFolderGone, "（已不存在或不是文件夹，请重新选择）"},
    {WindowWord::kFolderUnreadable, "（无法读取：{reason}）"},
    {WindowWord::kFolderNotUsable, "（无法使用：{reason}）"},
    {WindowWord::kFolderOriginalNotKept, "（游戏的原版字体；保存时先把原版保留为 F_FONTJ.vlm.orig）"},
    {WindowWord::kFolderOriginalKept, "（游戏的原版字体；原版也保留为 F_FONTJ.vlm.orig）"},
    {WindowWord::kFolderInstalled, "（已装入本工具的字体，原版保留为 F_FONTJ.vlm.orig）"},
    {WindowWord::kFolderInstalledWith, "（已装入本工具的字体：{choice}，原版保留为 F_FONTJ.vlm.orig）"},
    {WindowWord::kFolderChanged,
     "（F_FONTJ.vlm 在装入后被改动过，多半是游戏更新了：按“保存字体”可以游戏更新后重新装入）"},
    {WindowWord::kFolderGameFileMissing, "（F_FONTJ.vlm 不见了，原版保留为 F_FONTJ.vlm.orig：按“还原原版”放回）"},
    {WindowWord::kSearchingGame, "正在查找游戏文件夹……"},
    {WindowWord::kSettingsNotWritten, "选择未能记下（{reason}）"},
    {WindowWord::kSettingsNotRead, "设置文件没有读取（{reason}），用了默认值"},
    {WindowWord::kSettingsValuesIgnored, "设置文件里 {keys} 的值无效，用了默认值"},
    {WindowWord::kSettingsUnreadable,
     "设置文件没有读取（{reason}），用了默认值；下次改动选择时，原文件先另存为 {name}"},
    {WindowWord::kSettingsKeptAside, "读不了的设置文件已另存为 {path}"},
    {WindowWord::kSettingsKeysUnknown, "设置文件里的 {keys} 本工具不认识，没有使用"},
    {WindowWord::kListSeparator, "、"},
    {WindowWord::kClauseSeparator, "；"},

    {WindowWord::kNoticeCaption, messages::kNoticeCaption},
    {WindowWord::kCongratulationsCaption, messages::kCongratulationsCaption},
    {WindowWord::kFailureCaption, messages::kFailureCaption},
    {WindowWord::kErrorCaption, "错误"},
    {WindowWord::kChooseFaceFirst, messages::kChooseFaceFirst},
    {WindowWord::kFaceNameUnusable, "无法使用所选字体的名称，请选择其他字体。"},
    {WindowWord::kFaceNotFound, "找不到字体“{face}”，请选择其他字体。"},
    {WindowWord::kFaceReplaced,
     "系统每次都用另一个字体（{replacement}）代替字体“{face}”，无法用它制作字体。请选择其他字体。"},
    {WindowWord::kFaceWithoutChinese, "字体“{face}”没有游戏所用的汉字，无法用它制作字体。请选择一个中文字体。"},
    {WindowWord::kFaceLacksCharacters, messages::kFaceLacksCharacters},
    {WindowWord::kOtherInstalledFaces, messages::kOtherInstalledFaces},
    {WindowWord::kQuotedFace, "“{face}”"},
    {WindowWord::kSentenceEnd, "。"},
    {WindowWord::kCannotUse, "无法使用 {path}：{reason}。"},
    {WindowWord::kPathTooLong, "无法使用 {path}：路径太长。"},
    {WindowWord::kCannotBeBase, "无法以 {path} 为底：{reason}。\r\n游戏的字体文件 F_FONTJ.vlm 正好是 20113468 字节。"},
    {WindowWord::kBaseTaken,
     "以后保存时，以游戏字体文件 {path} 为底：本工具不重画的字保持它原来的样子。\r\n这个文件只会被读取，不会被改动。"},
    {WindowWord::kBaseBesideGameFolder, "\r\n（选了游戏文件夹时，保存总是从那里保留的原版开始。）"},
    {WindowWord::kStopUsingGameFolder,
     "不再使用游戏文件夹 {folder} 吗？\r\n选“是”，保存字体就保存到 {saveFolder}；"
     "游戏文件夹里的文件保持原样（要还原原版时，再选择这个文件夹）。"},
    {WindowWord::kFolderCannotServe,
     "这个文件夹无法使用：{reason}。\r\n保存字体会失败；请选择游戏的文件夹（F_FONTJ.vlm 所在的文件夹）。"},
    {WindowWord::kChangedFileRefused, "{file} 在本工具装入字体后被改动过，但现在的文件不能作为原版：{reason}。"},
    {WindowWord::kRecordedChoice, "上次装入时的选择（{choice}）"},
    {WindowWord::kRecordedStyle, " {style}"},
    {WindowWord::kRecordedTables, "，{tables}"},
    {WindowWord::kRecordedFallback, "，补字字体 {face}"},
    {WindowWord::kCurrentChoice, "现在选的字体"},
    {WindowWord::kOfferUpdate,
     "{file} 在本工具装入字体后被改动过（多半是游戏更新了）。\r\n\r\n"
     "游戏更新后重新装入：把现在的 F_FONTJ.vlm 作为新的原版（以前的原版保留为 F_FONTJ.vlm.orig.previous），"
     "再用{choice}重新制作。\r\n\r\n要游戏更新后重新装入吗？"},
    {WindowWord::kAlreadyOriginal, "游戏文件夹里已经是游戏的原版字体，不用还原。"},
    {WindowWord::kNothingToRestore, "游戏文件夹里没有可以还原的原版（F_FONTJ.vlm.orig）。"},
    {WindowWord::kRestoreQuestion,
     "把 {file} 还原为游戏的原版吗？\r\n本工具做的字体将被原版替换；原版 F_FONTJ.vlm.orig 保留。"},
    {WindowWord::kRestoreOverUpdate,
     "游戏文件夹里的 {file} 在本工具装入字体后被改动过（多半是游戏更新了）。\r\n"
     "还原会用以前保留的原版 F_FONTJ.vlm.orig 替换它，游戏更新带来的字体就没有了。\r\n仍要还原吗？"},
    {WindowWord::kRestoreOverUpdateAgain,
     "确定要用以前的原版替换游戏更新后的 {file} 吗？\r\n（要保留更新，请选“否”，再按“保存字体”游戏更新后重新装入。）"},
    {WindowWord::kRestoreFailed, "无法还原原版：{reason}\r\n"},
    {WindowWord::kRestored, "已还原游戏的原版字体：{file}。"},
    {WindowWord::kCancelled, "已取消。\r\n{file} 没有改动。"},
    // Short lines: a message box is as wide as its longest line.
    {WindowWord::kNoGameFound,
     "没有找到游戏文件夹（放着 F_FONTJ.vlm 的文件夹）。\r\n游戏通常在 Steam 库的 {common} 下它自己的文件夹里"
     "{elsewhere}。\r\n在 Steam 的“库”里右键点这个游戏，选“管理”→“浏览本地文件”，\r\n就会打开这个文件夹。"
     "请在接下来的窗口里选择它。"},
    {WindowWord::kOrProgramFiles, "，或者 Program Files 里"},
    {WindowWord::kFoundGameFolder, "找到游戏文件夹：{folder}\r\n用这个吗？"},
    {WindowWord::kBuildFailed, messages::kBuildFailed},
    {WindowWord::kPreviousFontKept, messages::kPreviousFontKept},
    {WindowWord::kOriginalStillKept, "\r\n游戏的原版仍保留在 {path}。"},
    {WindowWord::kBuildSucceeded, messages::kBuildSucceeded},
    {WindowWord::kInstalledIntoGame, "个性字体制作成功！\r\n新字体已装入游戏文件夹。"},
    {WindowWord::kResultFile, "\r\n\r\n文件：{path}"},
    {WindowWord::kResultOriginalKept, "\r\n游戏的原版保留为：{path}\r\n（按“还原原版”可以把它放回。）"},
    {WindowWord::kResultOriginalRenewed, "\r\n游戏更新后的 F_FONTJ.vlm 成了新的原版；以前的原版保留为：{path}"},
    {WindowWord::kResultRecordNotWritten, "\r\n注意：记录没能写下：{reason}"},
    {WindowWord::kOpenFolderQuestion, "\r\n\r\n要打开这个文件夹吗？"},
    {WindowWord::kPictureMissing, "程序文件已损坏：无法载入背景图片。"},
    {WindowWord::kNoMainWindow, "无法创建主窗口。"},

    {WindowWord::kOk, "确定"},
    {WindowWord::kCancel, "取消"},
    {WindowWord::kChooseFontFile, "选择字体文件"},
    {WindowWord::kFontFiles, "字体文件"},
    {WindowWord::kAllFiles, "所有文件"},
    {WindowWord::kCollectionQuestion, "这个文件里有 {count} 个字体，用哪一个？"},
    {WindowWord::kCollectionItem, "第 {number} 个：{face}"},
    {WindowWord::kCollectionItemUnusable, "第 {number} 个：不能用"},
    {WindowWord::kFaceLanguage, "（{language}）"},
    {WindowWord::kChooseGameFolder, "选择游戏文件夹（F_FONTJ.vlm 所在的文件夹）"},
    {WindowWord::kChooseGameFolderShort, "选择游戏文件夹"},
    {WindowWord::kFoundFoldersQuestion, "找到 {count} 个游戏文件夹，用哪一个？"},
    {WindowWord::kFindFace, "输入字体名称查找"},
    {WindowWord::kBold, "粗体"},
    {WindowWord::kItalic, "斜体"},
    {WindowWord::kStyleLabel, "字形："},
    {WindowWord::kInstalledFacesLabel, "字体（已安装的中文字体）："},
    {WindowWord::kSampleAsInGame, "示例（游戏中的样子）："},
    {WindowWord::kNoChineseFaceInstalled, "没有找到已安装的中文字体。请先安装一个中文字体。"},

    {WindowWord::kAdjustTitle, "调整"},
    {WindowWord::kSizeColumn, "大小（像素）"},
    {WindowWord::kShiftColumn, "下移（像素，负数上移）"},
    {WindowWord::kContrastColumn, "对比度（-3 到 +3）"},
    {WindowWord::kWeightColumn, "加粗（0 到 3，每级四分之一像素）"},
    {WindowWord::kFallbackMatchSwitch, "补字字体按所选字体的字高和位置对齐"},
    {WindowWord::kTableRow, "{pixels} 像素表"},
    {WindowWord::kFallbackLabel, "补字字体"},
    {WindowWord::kDefaultOrder, "（默认顺序）"},
    {WindowWord::kNotInstalled, "（未安装）"},
    {WindowWord::kSampleLabel, "示例文字"},
    {WindowWord::kSampleHint, "（空着时用窗口的三行预览文字；最多 {count} 个字）"},
    {WindowWord::kRestoreDefaults, "恢复默认"},
    {WindowWord::kMarkedNotInGame, "虚线框：游戏里没有这个字（{characters}），游戏中这里什么也不显示"},
    {WindowWord::kMarkedFromFallback, "下划线：所选字体没有这个字，由补字字体画（{faces}）"},
    {WindowWord::kTablePreviewCaption, "{pixels} 像素 ×{zoom}：上为原来，下为调整后"},
};

constexpr bool WindowWordsInOrder() {
  // The loop alone would not notice entries missing at the end: those present would still match,
  // and Words would then read past the table.
  if (std::size(kWindowWords) != static_cast<size_t>(WindowWord::kCount)) return false;
  for (size_t i = 0; i < std::size(kWindowWords); ++i) {
    // kSaveFont has the value 2, so it must be the third entry. Two swapped entries or one listed
    // twice fail here.
    if (static_cast<size_t>(kWindowWords[i].word) != i) return false;
  }
  return true;
}
// Stops the build when the lists differ; otherwise the words after the slip would show each
// other's texts.
static_assert(WindowWordsInOrder(), "kWindowWords: one entry per WindowWord, in its order");

// A word as written (placeholders unfilled), UTF-8.
constexpr const char* Words(WindowWord word) {
  // Indexes without a search or a range check, relying on the assertion above. kCount has no entry
  // and must not be passed.
  return kWindowWords[static_cast<size_t>(word)].text;
}

// A word with its placeholders filled, UTF-8.
std::string WindowText(WindowWord word, std::initializer_list<MessageArgument> arguments = {});

// Every character the window's words show, each once, in the catalog's order, placeholders and line breaks
// left out, the ten digits added (counts and sizes fill the placeholders): what the window's font must hold.
std::u32string WindowCharacters();
