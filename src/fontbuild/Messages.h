// The texts the font build shows or prints, as the GBK bytes the program holds.
#pragma once

namespace messages {

inline constexpr char kNoChange[] = "!!!no_change!!!";

// 致命错误：字型编号非法！\r\n
inline constexpr char kBadFontKind[] = "\xD6\xC2\xC3\xFC\xB4\xED\xCE\xF3\xA3\xBA\xD7\xD6\xD0\xCD\xB1\xE0\xBA\xC5\xB7\xC7\xB7\xA8\xA3\xA1\r\n";
// 致命错误：来源原版字体文件格式非法！\r\n
inline constexpr char kBadFontFile[] = "\xD6\xC2\xC3\xFC\xB4\xED\xCE\xF3\xA3\xBA\xC0\xB4\xD4\xB4\xD4\xAD\xB0\xE6\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE\xB8\xF1\xCA\xBD\xB7\xC7\xB7\xA8\xA3\xA1\r\n";
// 字体创建 失败！\r\n
inline constexpr char kFontCreationFailed[] = "\xD7\xD6\xCC\xE5\xB4\xB4\xBD\xA8 \xCA\xA7\xB0\xDC\xA3\xA1\r\n";
// 创建内存dc 失败！ (no line break)
inline constexpr char kMemoryDcFailed[] = "\xB4\xB4\xBD\xA8\xC4\xDA\xB4\xE6" "dc \xCA\xA7\xB0\xDC\xA3\xA1";
inline constexpr char kGlyphDrawn[] = ".";
inline constexpr char kPassDone[] = "\r\nok!!!\r\n\r\n";

// 请先选择字体！ / 提示
inline constexpr char kChooseFaceFirst[] = "\xC7\xEB\xCF\xC8\xD1\xA1\xD4\xF1\xD7\xD6\xCC\xE5\xA3\xA1";
inline constexpr char kNoticeCaption[] = "\xCC\xE1\xCA\xBE";
// 个性字体制作成功！\r\n新字体存放在工具的相同目录！ / 恭喜
inline constexpr char kBuildSucceeded[] = "\xB8\xF6\xD0\xD4\xD7\xD6\xCC\xE5\xD6\xC6\xD7\xF7\xB3\xC9\xB9\xA6\xA3\xA1\r\n\xD0\xC2\xD7\xD6\xCC\xE5\xB4\xE6\xB7\xC5\xD4\xDA\xB9\xA4\xBE\xDF\xB5\xC4\xCF\xE0\xCD\xAC\xC4\xBF\xC2\xBC\xA3\xA1";
inline constexpr char kCongratulationsCaption[] = "\xB9\xA7\xCF\xB2";
// 个性字体制作失败！\r\n / 制作失败
inline constexpr char kBuildFailed[] = "\xB8\xF6\xD0\xD4\xD7\xD6\xCC\xE5\xD6\xC6\xD7\xF7\xCA\xA7\xB0\xDC\xA3\xA1\r\n";
inline constexpr char kFailureCaption[] = "\xD6\xC6\xD7\xF7\xCA\xA7\xB0\xDC";
// 原来的 F_FONTJ.vlm 没有改动。
inline constexpr char kPreviousFontKept[] = "\xD4\xAD\xC0\xB4\xB5\xC4 F_FONTJ.vlm \xC3\xBB\xD3\xD0\xB8\xC4\xB6\xAF\xA1\xA3";

// The styles a face is drawn in, as the window's choice line and the command line's report name them.
// 常规
inline constexpr char kStyleRegular[] = "\xB3\xA3\xB9\xE6";
// 粗体
inline constexpr char kStyleBold[] = "\xB4\xD6\xCC\xE5";
// 斜体
inline constexpr char kStyleItalic[] = "\xD0\xB1\xCC\xE5";
// 粗斜体
inline constexpr char kStyleBoldItalic[] = "\xB4\xD6\xD0\xB1\xCC\xE5";

// What a face lacks and who supplies it, for the window's notice and the command line's report. Filled as
// UTF-8 (fontbuild/MessageFill.h); {supplier} is kOtherInstalledFaces or a quoted face name.
// 字体“{face}”缺少游戏所用的 {total} 个字中的 {count} 个，这些字将用{supplier}补上
inline constexpr char kFaceLacksCharacters[] = "\xD7\xD6\xCC\xE5\xA1\xB0{face}\xA1\xB1\xC8\xB1\xC9\xD9\xD3\xCE\xCF\xB7\xCB\xF9\xD3\xC3\xB5\xC4 {total} \xB8\xF6\xD7\xD6\xD6\xD0\xB5\xC4 {count} \xB8\xF6\xA3\xAC\xD5\xE2\xD0\xA9\xD7\xD6\xBD\xAB\xD3\xC3{supplier}\xB2\xB9\xC9\xCF";
// 其他已安装的字体
inline constexpr char kOtherInstalledFaces[] = "\xC6\xE4\xCB\xFB\xD2\xD1\xB0\xB2\xD7\xB0\xB5\xC4\xD7\xD6\xCC\xE5";

}  // namespace messages
