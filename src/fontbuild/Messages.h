// The texts the font build shows or prints, as UTF-8; whoever shows them converts at the output (the
// pass's own lines reach standard output as GBK bytes, PrintPassText).
#pragma once

namespace messages {

inline constexpr char kNoChange[] = "!!!no_change!!!";

// The pass's own lines.
inline constexpr char kBadFontKind[] = "致命错误：字型编号非法！\r\n";
inline constexpr char kBadFontFile[] = "致命错误：来源原版字体文件格式非法！\r\n";
inline constexpr char kFontCreationFailed[] = "字体创建 失败！\r\n";
inline constexpr char kMemoryDcFailed[] = "创建内存dc 失败！";
inline constexpr char kGlyphDrawn[] = ".";
inline constexpr char kPassDone[] = "\r\nok!!!\r\n\r\n";

// The window's boxes: texts and captions.
inline constexpr char kChooseFaceFirst[] = "请先选择字体！";
inline constexpr char kNoticeCaption[] = "提示";
inline constexpr char kBuildSucceeded[] = "个性字体制作成功！\r\n新字体存放在工具的相同目录！";
inline constexpr char kCongratulationsCaption[] = "恭喜";
inline constexpr char kBuildFailed[] = "个性字体制作失败！\r\n";
inline constexpr char kFailureCaption[] = "制作失败";
inline constexpr char kPreviousFontKept[] = "原来的 F_FONTJ.vlm 没有改动。";

// What a face lacks and who supplies it, for the window's notice and the command line's report (filled by
// fontbuild/MessageFill.h); {supplier} is kOtherInstalledFaces or a quoted face name.
inline constexpr char kFaceLacksCharacters[] =
    "字体“{face}”缺少游戏所用的 {total} 个字中的 {count} 个，这些字将用{supplier}补上";
inline constexpr char kOtherInstalledFaces[] = "其他已安装的字体";

}  // namespace messages
