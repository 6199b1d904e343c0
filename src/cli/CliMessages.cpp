#include "cli/CliMessages.h"

#include <iterator>

#include "fontbuild/Messages.h"
#include "platform/TextCodes.h"

namespace {

Wording g_wording = Wording::kEnglish;

// Each message: its English words, then its Chinese ones (decoded in the comment above them).
// clang-format off
constexpr MessageWordings kWordings[] = {
    // ---- Usage and help ----
    {Message::kTryHelp,
     "Try 'velmora-fontbuild --help'.",
     // 用“velmora-fontbuild --help”查看用法。
     "\xD3\xC3\xA1\xB0velmora-fontbuild --help\xA1\xB1\xB2\xE9\xBF\xB4\xD3\xC3\xB7\xA8\xA1\xA3"},
    {Message::kUsageHead,
     "Usage: velmora-fontbuild --face NAME [options]\n"
     "       velmora-fontbuild --font-file FILE [--face-index N] [options]\n"
     "       velmora-fontbuild --restore GAMEDIR\n"
     "       velmora-fontbuild --inspect FILE --preview PNG [--sample TEXT]\n"
     "Redraws the game font file F_FONTJ.vlm in the face NAME at 20, 24 and 64 pixels.\n"
     "\n",
     // 用法：velmora-fontbuild --face NAME [选项]
     //       velmora-fontbuild --font-file FILE [--face-index N] [选项]
     //       velmora-fontbuild --restore GAMEDIR
     //       velmora-fontbuild --inspect FILE --preview PNG [--sample TEXT]
     // 用字体 NAME 按 20、24、64 像素重画游戏字体文件 F_FONTJ.vlm 中的汉字。
     "\xD3\xC3\xB7\xA8\xA3\xBAvelmora-fontbuild --face NAME [\xD1\xA1\xCF\xEE]\n"
     "      velmora-fontbuild --font-file FILE [--face-index N] [\xD1\xA1\xCF\xEE]\n"
     "      velmora-fontbuild --restore GAMEDIR\n"
     "      velmora-fontbuild --inspect FILE --preview PNG [--sample TEXT]\n"
     "\xD3\xC3\xD7\xD6\xCC\xE5 NAME \xB0\xB4 20\xA1\xA2" "24\xA1\xA2" "64 \xCF\xF1\xCB\xD8\xD6\xD8\xBB\xAD\xD3\xCE\xCF\xB7\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE F_FONTJ.vlm \xD6\xD0\xB5\xC4\xBA\xBA\xD7\xD6\xA1\xA3\n"
     "\n"},
    {Message::kUsageTail,
     "\n"
     "The build is all or nothing: F_FONTJ.vlm is replaced only by a complete build.\n"
     "Exit codes: 0 built, 1 the build failed, 2 wrong usage, 128+N stopped by signal N.\n",
     //
     // 制作要么完整完成，要么什么也不改：只有完整的制作才会替换 F_FONTJ.vlm。
     // 退出码：0 制作成功，1 制作失败，2 用法有误，128+N 被信号 N 中止。
     "\n"
     "\xD6\xC6\xD7\xF7\xD2\xAA\xC3\xB4\xCD\xEA\xD5\xFB\xCD\xEA\xB3\xC9\xA3\xAC\xD2\xAA\xC3\xB4\xCA\xB2\xC3\xB4\xD2\xB2\xB2\xBB\xB8\xC4\xA3\xBA\xD6\xBB\xD3\xD0\xCD\xEA\xD5\xFB\xB5\xC4\xD6\xC6\xD7\xF7\xB2\xC5\xBB\xE1\xCC\xE6\xBB\xBB F_FONTJ.vlm\xA1\xA3\n"
     "\xCD\xCB\xB3\xF6\xC2\xEB\xA3\xBA" "0 \xD6\xC6\xD7\xF7\xB3\xC9\xB9\xA6\xA3\xAC" "1 \xD6\xC6\xD7\xF7\xCA\xA7\xB0\xDC\xA3\xAC" "2 \xD3\xC3\xB7\xA8\xD3\xD0\xCE\xF3\xA3\xAC" "128+N \xB1\xBB\xD0\xC5\xBA\xC5 N \xD6\xD0\xD6\xB9\xA1\xA3\n"},
    // ---- What each option does, for the help (a line break goes on in the help's column) ----
    {Message::kHelpFace,
     "installed font family to draw with (required; see --list-faces)",
     // 用来绘制的已安装字体（必需；见 --list-faces）
     "\xD3\xC3\xC0\xB4\xBB\xE6\xD6\xC6\xB5\xC4\xD2\xD1\xB0\xB2\xD7\xB0\xD7\xD6\xCC\xE5\xA3\xA8\xB1\xD8\xD0\xE8\xA3\xBB\xBC\xFB --list-faces\xA3\xA9"},
    {Message::kHelpFontFile,
     "draw with the face in this font file (.ttf, .otf, .ttc, .otc) without\n"
     "installing it; instead of --face",
     // 用这个字体文件（.ttf、.otf、.ttc、.otc）中的字体绘制，不必安装；
     // 代替 --face
     "\xD3\xC3\xD5\xE2\xB8\xF6\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE\xA3\xA8.ttf\xA1\xA2.otf\xA1\xA2.ttc\xA1\xA2.otc\xA3\xA9\xD6\xD0\xB5\xC4\xD7\xD6\xCC\xE5\xBB\xE6\xD6\xC6\xA3\xAC\xB2\xBB\xB1\xD8\xB0\xB2\xD7\xB0\xA3\xBB\n"
     "\xB4\xFA\xCC\xE6 --face"},
    {Message::kHelpFaceIndex,
     "which face of a collection (.ttc, .otc) to use (default: 0)",
     // 用字体集（.ttc、.otc）中的第几个字体（默认：0）
     "\xD3\xC3\xD7\xD6\xCC\xE5\xBC\xAF\xA3\xA8.ttc\xA1\xA2.otc\xA3\xA9\xD6\xD0\xB5\xC4\xB5\xDA\xBC\xB8\xB8\xF6\xD7\xD6\xCC\xE5\xA3\xA8\xC4\xAC\xC8\xCF\xA3\xBA" "0\xA3\xA9"},
    {Message::kHelpDir,
     "where F_FONTJ.vlm and the working files go, made when missing\n"
     "(default: the current directory)",
     // F_FONTJ.vlm 和工作文件存放的文件夹，不存在时会创建
     // （默认：当前文件夹）
     "F_FONTJ.vlm \xBA\xCD\xB9\xA4\xD7\xF7\xCE\xC4\xBC\xFE\xB4\xE6\xB7\xC5\xB5\xC4\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xAC\xB2\xBB\xB4\xE6\xD4\xDA\xCA\xB1\xBB\xE1\xB4\xB4\xBD\xA8\n"
     "\xA3\xA8\xC4\xAC\xC8\xCF\xA3\xBA\xB5\xB1\xC7\xB0\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xA9"},
    {Message::kHelpBase,
     "start from this copy of the game's font file instead of the one carried\n"
     "by the program; the copy is only read",
     // 以这份游戏字体文件为底，代替程序自带的那份；
     // 这个文件只会被读取
     "\xD2\xD4\xD5\xE2\xB7\xDD\xD3\xCE\xCF\xB7\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE\xCE\xAA\xB5\xD7\xA3\xAC\xB4\xFA\xCC\xE6\xB3\xCC\xD0\xF2\xD7\xD4\xB4\xF8\xB5\xC4\xC4\xC7\xB7\xDD\xA3\xBB\n"
     "\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xD6\xBB\xBB\xE1\xB1\xBB\xB6\xC1\xC8\xA1"},
    {Message::kHelpInstall,
     "build straight into the game's folder: its F_FONTJ.vlm is kept once as\n"
     "F_FONTJ.vlm.orig, and every install starts from that original (instead of --dir)",
     // 直接做进游戏文件夹：其中的 F_FONTJ.vlm 第一次保留为 F_FONTJ.vlm.orig，
     // 以后每次都从这个原版开始（代替 --dir）
     "\xD6\xB1\xBD\xD3\xD7\xF6\xBD\xF8\xD3\xCE\xCF\xB7\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xBA\xC6\xE4\xD6\xD0\xB5\xC4 F_FONTJ.vlm \xB5\xDA\xD2\xBB\xB4\xCE\xB1\xA3\xC1\xF4\xCE\xAA F_FONTJ.vlm.orig\xA3\xAC\n"
     "\xD2\xD4\xBA\xF3\xC3\xBF\xB4\xCE\xB6\xBC\xB4\xD3\xD5\xE2\xB8\xF6\xD4\xAD\xB0\xE6\xBF\xAA\xCA\xBC\xA3\xA8\xB4\xFA\xCC\xE6 --dir\xA3\xA9"},
    {Message::kHelpRestore,
     "put F_FONTJ.vlm.orig back in place of the game's F_FONTJ.vlm, then exit",
     // 用 F_FONTJ.vlm.orig 换回游戏的 F_FONTJ.vlm，然后退出
     "\xD3\xC3 F_FONTJ.vlm.orig \xBB\xBB\xBB\xD8\xD3\xCE\xCF\xB7\xB5\xC4 F_FONTJ.vlm\xA3\xAC\xC8\xBB\xBA\xF3\xCD\xCB\xB3\xF6"},
    {Message::kHelpPreview,
     "after the build, write a picture of redrawn glyphs at all three sizes, the\n"
     "base's above the built ones",
     // 制作完成后，画一张三种大小的重画字形的图片，
     // 原来的字形在上，新的在下
     "\xD6\xC6\xD7\xF7\xCD\xEA\xB3\xC9\xBA\xF3\xA3\xAC\xBB\xAD\xD2\xBB\xD5\xC5\xC8\xFD\xD6\xD6\xB4\xF3\xD0\xA1\xB5\xC4\xD6\xD8\xBB\xAD\xD7\xD6\xD0\xCE\xB5\xC4\xCD\xBC\xC6\xAC\xA3\xAC\n"
     "\xD4\xAD\xC0\xB4\xB5\xC4\xD7\xD6\xD0\xCE\xD4\xDA\xC9\xCF\xA3\xAC\xD0\xC2\xB5\xC4\xD4\xDA\xCF\xC2"},
    {Message::kHelpSample,
     "add to the preview a line of TEXT set in the built 20, 24 and 64 px cells\n"
     "(at most 200 characters)",
     // 在预览图中加一行 TEXT，用新做的 20、24、64 像素字形排出
     // （最多 200 个字）
     "\xD4\xDA\xD4\xA4\xC0\xC0\xCD\xBC\xD6\xD0\xBC\xD3\xD2\xBB\xD0\xD0 TEXT\xA3\xAC\xD3\xC3\xD0\xC2\xD7\xF6\xB5\xC4 20\xA1\xA2" "24\xA1\xA2" "64 \xCF\xF1\xCB\xD8\xD7\xD6\xD0\xCE\xC5\xC5\xB3\xF6\n"
     "\xA3\xA8\xD7\xEE\xB6\xE0 200 \xB8\xF6\xD7\xD6\xA3\xA9"},
    {Message::kHelpInspect,
     "with --preview: draw the picture of this game font file; nothing is built",
     // 与 --preview 一起用：画出这个游戏字体文件的图片；不制作字体
     "\xD3\xEB --preview \xD2\xBB\xC6\xF0\xD3\xC3\xA3\xBA\xBB\xAD\xB3\xF6\xD5\xE2\xB8\xF6\xD3\xCE\xCF\xB7\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE\xB5\xC4\xCD\xBC\xC6\xAC\xA3\xBB\xB2\xBB\xD6\xC6\xD7\xF7\xD7\xD6\xCC\xE5"},
    {Message::kHelpListFaces,
     "list the installed faces that cover Simplified Chinese, then exit",
     // 列出已安装的简体中文字体，然后退出
     "\xC1\xD0\xB3\xF6\xD2\xD1\xB0\xB2\xD7\xB0\xB5\xC4\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\xD7\xD6\xCC\xE5\xA3\xAC\xC8\xBB\xBA\xF3\xCD\xCB\xB3\xF6"},
    {Message::kHelpFindGame,
     "list the game's folders found in the Steam libraries (on Windows also in\n"
     "Program Files), one a line, then exit; exit code 1 when none is found",
     nullptr,
     "列出在 Steam 库中（Windows 上还有 Program Files）找到的游戏文件夹，\n"
     "每行一个，然后退出；一个也没找到时退出码为 1"},
    {Message::kHelpSize,
     "pixel height to draw table T (20, 24 or 64) at: 1 to twice the cell\n"
     "(default: the cell size), e.g. --size 20=22,64=60",
     // 字形表 T（20、24 或 64）绘制时的像素高度：1 到格子的两倍
     // （默认：格子大小），例如 --size 20=22,64=60
     "\xD7\xD6\xD0\xCE\xB1\xED T\xA3\xA8" "20\xA1\xA2" "24 \xBB\xF2 64\xA3\xA9\xBB\xE6\xD6\xC6\xCA\xB1\xB5\xC4\xCF\xF1\xCB\xD8\xB8\xDF\xB6\xC8\xA3\xBA" "1 \xB5\xBD\xB8\xF1\xD7\xD3\xB5\xC4\xC1\xBD\xB1\xB6\n"
     "\xA3\xA8\xC4\xAC\xC8\xCF\xA3\xBA\xB8\xF1\xD7\xD3\xB4\xF3\xD0\xA1\xA3\xA9\xA3\xAC\xC0\xFD\xC8\xE7 --size 20=22,64=60"},
    {Message::kHelpShift,
     "move table T's glyphs down (negative: up) by whole pixels, within\n"
     "the cell size, e.g. --shift 20=-1,64=2",
     // 把字形表 T 的字下移若干整像素（负数为上移），不超过
     // 格子大小，例如 --shift 20=-1,64=2
     "\xB0\xD1\xD7\xD6\xD0\xCE\xB1\xED T \xB5\xC4\xD7\xD6\xCF\xC2\xD2\xC6\xC8\xF4\xB8\xC9\xD5\xFB\xCF\xF1\xCB\xD8\xA3\xA8\xB8\xBA\xCA\xFD\xCE\xAA\xC9\xCF\xD2\xC6\xA3\xA9\xA3\xAC\xB2\xBB\xB3\xAC\xB9\xFD\n"
     "\xB8\xF1\xD7\xD3\xB4\xF3\xD0\xA1\xA3\xAC\xC0\xFD\xC8\xE7 --shift 20=-1,64=2"},
    {Message::kHelpQuiet,
     "print errors only",
     // 只显示错误
     "\xD6\xBB\xCF\xD4\xCA\xBE\xB4\xED\xCE\xF3"},
    {Message::kHelpBold,
     "draw in bold: the face's own bold face, else emboldened glyphs",
     // 画成粗体：用字体自带的粗体，没有时把字形加粗
     "\xBB\xAD\xB3\xC9\xB4\xD6\xCC\xE5\xA3\xBA\xD3\xC3\xD7\xD6\xCC\xE5\xD7\xD4\xB4\xF8\xB5\xC4\xB4\xD6\xCC\xE5\xA3\xAC\xC3\xBB\xD3\xD0\xCA\xB1\xB0\xD1\xD7\xD6\xD0\xCE\xBC\xD3\xB4\xD6"},
    {Message::kHelpItalic,
     "draw in italic: the face's own italic face, else slanted glyphs",
     // 画成斜体：用字体自带的斜体，没有时把字形倾斜
     "\xBB\xAD\xB3\xC9\xD0\xB1\xCC\xE5\xA3\xBA\xD3\xC3\xD7\xD6\xCC\xE5\xD7\xD4\xB4\xF8\xB5\xC4\xD0\xB1\xCC\xE5\xA3\xAC\xC3\xBB\xD3\xD0\xCA\xB1\xB0\xD1\xD7\xD6\xD0\xCE\xC7\xE3\xD0\xB1"},
    {Message::kHelpFallback,
     "the face that supplies what --face lacks (default: the system's\n"
     "best Chinese face)",
     // 补字字体：--face 缺少的字由它补上（默认：系统中
     // 最合适的中文字体）
     "\xB2\xB9\xD7\xD6\xD7\xD6\xCC\xE5\xA3\xBA--face \xC8\xB1\xC9\xD9\xB5\xC4\xD7\xD6\xD3\xC9\xCB\xFC\xB2\xB9\xC9\xCF\xA3\xA8\xC4\xAC\xC8\xCF\xA3\xBA\xCF\xB5\xCD\xB3\xD6\xD0\n"
     "\xD7\xEE\xBA\xCF\xCA\xCA\xB5\xC4\xD6\xD0\xCE\xC4\xD7\xD6\xCC\xE5\xA3\xA9"},
    {Message::kHelpVerbose,
     "also list the characters --face lacks",
     // 同时列出 --face 缺少的字
     "\xCD\xAC\xCA\xB1\xC1\xD0\xB3\xF6 --face \xC8\xB1\xC9\xD9\xB5\xC4\xD7\xD6"},
    {Message::kHelpHelp,
     "show this text",
     // 显示这段说明
     "\xCF\xD4\xCA\xBE\xD5\xE2\xB6\xCE\xCB\xB5\xC3\xF7"},
    {Message::kHelpVersion,
     "show the version",
     // 显示版本
     "\xCF\xD4\xCA\xBE\xB0\xE6\xB1\xBE"},
    // ---- Wrong usage ----
    {Message::kUnknownOption,
     "unknown option '{option}'",
     // 未知的选项“{option}”
     "\xCE\xB4\xD6\xAA\xB5\xC4\xD1\xA1\xCF\xEE\xA1\xB0{option}\xA1\xB1"},
    {Message::kNeedsValue,
     "{option} needs a value",
     // {option} 需要一个值
     "{option} \xD0\xE8\xD2\xAA\xD2\xBB\xB8\xF6\xD6\xB5"},
    {Message::kEmptyValue,
     "{option} needs a value, not an empty one",
     // {option} 需要一个值，不能为空
     "{option} \xD0\xE8\xD2\xAA\xD2\xBB\xB8\xF6\xD6\xB5\xA3\xAC\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5"},
    {Message::kGivenTwice,
     "{option} is given twice",
     // {option} 给了两次
     "{option} \xB8\xF8\xC1\xCB\xC1\xBD\xB4\xCE"},
    {Message::kExcludeEachOther,
     "{option} and {other} exclude each other",
     // {option} 和 {other} 不能一起用
     "{option} \xBA\xCD {other} \xB2\xBB\xC4\xDC\xD2\xBB\xC6\xF0\xD3\xC3"},
    {Message::kRestoreAlone,
     "--restore takes no other option than --quiet",
     // --restore 除了 --quiet 不能和其他选项一起用
     "--restore \xB3\xFD\xC1\xCB --quiet \xB2\xBB\xC4\xDC\xBA\xCD\xC6\xE4\xCB\xFB\xD1\xA1\xCF\xEE\xD2\xBB\xC6\xF0\xD3\xC3"},
    {Message::kInspectAlone,
     "--inspect builds nothing: it takes only --preview, --sample and --quiet",
     // --inspect 不制作字体：只能和 --preview、--sample、--quiet 一起用
     "--inspect \xB2\xBB\xD6\xC6\xD7\xF7\xD7\xD6\xCC\xE5\xA3\xBA\xD6\xBB\xC4\xDC\xBA\xCD --preview\xA1\xA2--sample\xA1\xA2--quiet \xD2\xBB\xC6\xF0\xD3\xC3"},
    {Message::kNeedsOption,
     "{option} needs {needed}",
     // {option} 需要和 {needed} 一起用
     "{option} \xD0\xE8\xD2\xAA\xBA\xCD {needed} \xD2\xBB\xC6\xF0\xD3\xC3"},
    {Message::kFaceRequired,
     "--face NAME (or --font-file FILE) is required",
     // 必须给出 --face NAME（或 --font-file FILE）
     "\xB1\xD8\xD0\xEB\xB8\xF8\xB3\xF6 --face NAME\xA3\xA8\xBB\xF2 --font-file FILE\xA3\xA9"},
    {Message::kBadFaceIndex,
     "--face-index takes a face number from 0 on, not '{value}'",
     // --face-index 要的是从 0 起的字体编号，不是“{value}”
     "--face-index \xD2\xAA\xB5\xC4\xCA\xC7\xB4\xD3 0 \xC6\xF0\xB5\xC4\xD7\xD6\xCC\xE5\xB1\xE0\xBA\xC5\xA3\xAC\xB2\xBB\xCA\xC7\xA1\xB0{value}\xA1\xB1"},
    {Message::kSampleTooLong,
     "--sample takes at most {limit} characters, not {count}",
     // --sample 最多 {limit} 个字，这里有 {count} 个
     "--sample \xD7\xEE\xB6\xE0 {limit} \xB8\xF6\xD7\xD6\xA3\xAC\xD5\xE2\xC0\xEF\xD3\xD0 {count} \xB8\xF6"},
    {Message::kBadTableItem,
     "{option} takes TABLE=PIXELS items separated by commas, not '{item}'",
     // {option} 要的是用逗号隔开的“表=像素”项，不是“{item}”
     "{option} \xD2\xAA\xB5\xC4\xCA\xC7\xD3\xC3\xB6\xBA\xBA\xC5\xB8\xF4\xBF\xAA\xB5\xC4\xA1\xB0\xB1\xED=\xCF\xF1\xCB\xD8\xA1\xB1\xCF\xEE\xA3\xAC\xB2\xBB\xCA\xC7\xA1\xB0{item}\xA1\xB1"},
    {Message::kNoSuchTable,
     "{option}: there is no {cell} px table (20, 24, 64)",
     // {option}：没有 {cell} 像素的字形表（只有 20、24、64）
     "{option}\xA3\xBA\xC3\xBB\xD3\xD0 {cell} \xCF\xF1\xCB\xD8\xB5\xC4\xD7\xD6\xD0\xCE\xB1\xED\xA3\xA8\xD6\xBB\xD3\xD0 20\xA1\xA2" "24\xA1\xA2" "64\xA3\xA9"},
    {Message::kTableValueOutside,
     "{option} {cell}={value} is outside {lowest}..{highest}",
     // {option} {cell}={value} 超出了 {lowest}..{highest}
     "{option} {cell}={value} \xB3\xAC\xB3\xF6\xC1\xCB {lowest}..{highest}"},
    {Message::kTableTwice,
     "{option} names the {cell} px table twice",
     // {option} 两次给出 {cell} 像素的字形表
     "{option} \xC1\xBD\xB4\xCE\xB8\xF8\xB3\xF6 {cell} \xCF\xF1\xCB\xD8\xB5\xC4\xD7\xD6\xD0\xCE\xB1\xED"},
    {Message::kBadFaceName,
     "the face name must be 2 to 255 bytes in GBK, with characters GBK can write",
     // 字体名必须是 GBK 能写出的字，写成 GBK 是 2 到 255 个字节
     "\xD7\xD6\xCC\xE5\xC3\xFB\xB1\xD8\xD0\xEB\xCA\xC7 GBK \xC4\xDC\xD0\xB4\xB3\xF6\xB5\xC4\xD7\xD6\xA3\xAC\xD0\xB4\xB3\xC9 GBK \xCA\xC7 2 \xB5\xBD 255 \xB8\xF6\xD7\xD6\xBD\xDA"},
    {Message::kBadFallbackName,
     "the --fallback face name must be 2 to 255 bytes in GBK, with characters GBK can write",
     // --fallback 的字体名必须是 GBK 能写出的字，写成 GBK 是 2 到 255 个字节
     "--fallback \xB5\xC4\xD7\xD6\xCC\xE5\xC3\xFB\xB1\xD8\xD0\xEB\xCA\xC7 GBK \xC4\xDC\xD0\xB4\xB3\xF6\xB5\xC4\xD7\xD6\xA3\xAC\xD0\xB4\xB3\xC9 GBK \xCA\xC7 2 \xB5\xBD 255 \xB8\xF6\xD7\xD6\xBD\xDA"},
    {Message::kNoCurrentDirectory,
     "the current directory cannot be found",
     // 找不到当前文件夹
     "\xD5\xD2\xB2\xBB\xB5\xBD\xB5\xB1\xC7\xB0\xCE\xC4\xBC\xFE\xBC\xD0"},
    {Message::kInstallNotFolder,
     "--install {path} is not a folder",
     // --install {path} 不是文件夹
     "--install {path} \xB2\xBB\xCA\xC7\xCE\xC4\xBC\xFE\xBC\xD0"},
    {Message::kRestoreNotFolder,
     "--restore {path} is not a folder",
     // --restore {path} 不是文件夹
     "--restore {path} \xB2\xBB\xCA\xC7\xCE\xC4\xBC\xFE\xBC\xD0"},
    {Message::kCannotMakeDirectory,
     "'{path}' is not a directory and cannot be made one: {reason}",
     // “{path}”不是文件夹，也无法创建：{reason}
     "\xA1\xB0{path}\xA1\xB1\xB2\xBB\xCA\xC7\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xAC\xD2\xB2\xCE\xDE\xB7\xA8\xB4\xB4\xBD\xA8\xA3\xBA{reason}"},
    {Message::kPreviewIsFontFile,
     "--preview must not name the font file the build writes",
     // --preview 不能是制作要写的字体文件
     "--preview \xB2\xBB\xC4\xDC\xCA\xC7\xD6\xC6\xD7\xF7\xD2\xAA\xD0\xB4\xB5\xC4\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE"},
    {Message::kPreviewIsOriginal,
     "--preview must not name the kept original",
     // --preview 不能是保留的原版
     "--preview \xB2\xBB\xC4\xDC\xCA\xC7\xB1\xA3\xC1\xF4\xB5\xC4\xD4\xAD\xB0\xE6"},
    {Message::kPreviewIsBase,
     "--preview must not name the --base file, which is only read",
     // --preview 不能是 --base 的文件，那个文件只会被读取
     "--preview \xB2\xBB\xC4\xDC\xCA\xC7 --base \xB5\xC4\xCE\xC4\xBC\xFE\xA3\xAC\xC4\xC7\xB8\xF6\xCE\xC4\xBC\xFE\xD6\xBB\xBB\xE1\xB1\xBB\xB6\xC1\xC8\xA1"},
    {Message::kPreviewIsInspectFile,
     "--preview must not name the --inspect file, which is only read",
     // --preview 不能是 --inspect 的文件，那个文件只会被读取
     "--preview \xB2\xBB\xC4\xDC\xCA\xC7 --inspect \xB5\xC4\xCE\xC4\xBC\xFE\xA3\xAC\xC4\xC7\xB8\xF6\xCE\xC4\xBC\xFE\xD6\xBB\xBB\xE1\xB1\xBB\xB6\xC1\xC8\xA1"},
    {Message::kPreviewNotRegular,
     "--preview {path} is not a regular file",
     // --preview {path} 不是普通文件
     "--preview {path} \xB2\xBB\xCA\xC7\xC6\xD5\xCD\xA8\xCE\xC4\xBC\xFE"},
    {Message::kListFacesHint,
     "; --list-faces shows the faces that have them",
     // ；用 --list-faces 可以看到有这些字的字体
     "\xA3\xBB\xD3\xC3 --list-faces \xBF\xC9\xD2\xD4\xBF\xB4\xB5\xBD\xD3\xD0\xD5\xE2\xD0\xA9\xD7\xD6\xB5\xC4\xD7\xD6\xCC\xE5"},
    // ---- The build's report ----
    {Message::kReportFace,
     "Face: {face}",
     // 字体：{face}
     "\xD7\xD6\xCC\xE5\xA3\xBA{face}"},
    {Message::kReportFaceOfFile,
     ", face {index} of {file}",
     // ，{file} 中的第 {index} 个字体
     "\xA3\xAC{file} \xD6\xD0\xB5\xC4\xB5\xDA {index} \xB8\xF6\xD7\xD6\xCC\xE5"},
    {Message::kReportDrawnWith,
     " (drawn with {face})",
     // （绘制用 {face}）
     "\xA3\xA8\xBB\xE6\xD6\xC6\xD3\xC3 {face}\xA3\xA9"},
    {Message::kInstalledFaceWon,
     "Note: an installed face named {face} drew instead of the file's own; uninstall it to use the file",
     // 注意：画字用的是已安装的同名字体 {face}，不是文件中的字体；要用文件中的字体，请先卸载它
     "\xD7\xA2\xD2\xE2\xA3\xBA\xBB\xAD\xD7\xD6\xD3\xC3\xB5\xC4\xCA\xC7\xD2\xD1\xB0\xB2\xD7\xB0\xB5\xC4\xCD\xAC\xC3\xFB\xD7\xD6\xCC\xE5 {face}\xA3\xAC\xB2\xBB\xCA\xC7\xCE\xC4\xBC\xFE\xD6\xD0\xB5\xC4\xD7\xD6\xCC\xE5\xA3\xBB\xD2\xAA\xD3\xC3\xCE\xC4\xBC\xFE\xD6\xD0\xB5\xC4\xD7\xD6\xCC\xE5\xA3\xAC\xC7\xEB\xCF\xC8\xD0\xB6\xD4\xD8\xCB\xFC"},
    {Message::kVerticalFace,
     "Note: {face} is a face turned for vertical text; the font is drawn with {upright} upright",
     // 注意：{face} 是竖排用的字体；字体用 {upright} 正着画
     "\xD7\xA2\xD2\xE2\xA3\xBA{face} \xCA\xC7\xCA\xFA\xC5\xC5\xD3\xC3\xB5\xC4\xD7\xD6\xCC\xE5\xA3\xBB\xD7\xD6\xCC\xE5\xD3\xC3 {upright} \xD5\xFD\xD7\xC5\xBB\xAD"},
    {Message::kReportStyle,
     "Style: {style}",
     // 字形：{style}
     "\xD7\xD6\xD0\xCE\xA3\xBA{style}"},
    {Message::kStyleRegular,
     "regular",
     messages::kStyleRegular},
    {Message::kStyleBold,
     "bold",
     messages::kStyleBold},
    {Message::kStyleItalic,
     "italic",
     messages::kStyleItalic},
    {Message::kStyleBoldItalic,
     "bold italic",
     messages::kStyleBoldItalic},
    {Message::kFaceLacks,
     "{face} lacks {count} of the {total} characters the game uses; they are drawn with {supplier}",
     messages::kFaceLacksCharacters},
    {Message::kOtherFaces,
     "other faces",
     messages::kOtherInstalledFaces},
    {Message::kSupplierFace,
     "{face}",
     // “{face}”
     "\xA1\xB0{face}\xA1\xB1"},
    {Message::kVerboseListsThem,
     " (--verbose lists them)",
     // （--verbose 会列出这些字）
     "\xA3\xA8--verbose \xBB\xE1\xC1\xD0\xB3\xF6\xD5\xE2\xD0\xA9\xD7\xD6\xA3\xA9"},
    {Message::kListFollows,
     ":",
     // ：
     "\xA3\xBA"},
    {Message::kReportTable,
     "Table {kind} ({pixels} px{adjustment}): {count} glyphs drawn",
     // 字形表 {kind}（{pixels} 像素{adjustment}）：画了 {count} 个字
     "\xD7\xD6\xD0\xCE\xB1\xED {kind}\xA3\xA8{pixels} \xCF\xF1\xCB\xD8{adjustment}\xA3\xA9\xA3\xBA\xBB\xAD\xC1\xCB {count} \xB8\xF6\xD7\xD6"},
    {Message::kDrawnAtSize,
     ", drawn at {pixels} px",
     // ，按 {pixels} 像素画
     "\xA3\xAC\xB0\xB4 {pixels} \xCF\xF1\xCB\xD8\xBB\xAD"},
    {Message::kShiftedDown,
     ", {pixels} px down",
     // ，下移 {pixels} 像素
     "\xA3\xAC\xCF\xC2\xD2\xC6 {pixels} \xCF\xF1\xCB\xD8"},
    {Message::kShiftedUp,
     ", {pixels} px up",
     // ，上移 {pixels} 像素
     "\xA3\xAC\xC9\xCF\xD2\xC6 {pixels} \xCF\xF1\xCB\xD8"},
    {Message::kFromFallback,
     ", {count} from fallback faces ({faces})",
     // ，其中 {count} 个由补字字体画（{faces}）
     "\xA3\xAC\xC6\xE4\xD6\xD0 {count} \xB8\xF6\xD3\xC9\xB2\xB9\xD7\xD6\xD7\xD6\xCC\xE5\xBB\xAD\xA3\xA8{faces}\xA3\xA9"},
    {Message::kFaceCount,
     "{face} {count}",
     // {face} {count} 个
     "{face} {count} \xB8\xF6"},
    {Message::kListSeparator,
     ", ",
     // 、
     "\xA1\xA2"},
    {Message::kNoFaceHas,
     "No installed face has {count} characters; their cells keep the original glyphs:{characters}",
     // 已安装的字体都没有这 {count} 个字，它们保持原来的字形：{characters}
     "\xD2\xD1\xB0\xB2\xD7\xB0\xB5\xC4\xD7\xD6\xCC\xE5\xB6\xBC\xC3\xBB\xD3\xD0\xD5\xE2 {count} \xB8\xF6\xD7\xD6\xA3\xAC\xCB\xFC\xC3\xC7\xB1\xA3\xB3\xD6\xD4\xAD\xC0\xB4\xB5\xC4\xD7\xD6\xD0\xCE\xA3\xBA{characters}"},
    {Message::kOriginalKept,
     "Original kept: {path} (--restore puts it back)",
     // 原版保留在：{path}（用 --restore 还原）
     "\xD4\xAD\xB0\xE6\xB1\xA3\xC1\xF4\xD4\xDA\xA3\xBA{path}\xA3\xA8\xD3\xC3 --restore \xBB\xB9\xD4\xAD\xA3\xA9"},
    {Message::kStartedFrom,
     "Started from: {path}",
     // 制作的底本：{path}
     "\xD6\xC6\xD7\xF7\xB5\xC4\xB5\xD7\xB1\xBE\xA3\xBA{path}"},
    {Message::kTime,
     "Time: {seconds} s",
     // 用时：{seconds} 秒
     "\xD3\xC3\xCA\xB1\xA3\xBA{seconds} \xC3\xEB"},
    {Message::kFontFile,
     "Font file: {path}",
     // 字体文件：{path}
     "\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE\xA3\xBA{path}"},
    {Message::kPreview,
     "Preview: {path}",
     // 预览图：{path}
     "\xD4\xA4\xC0\xC0\xCD\xBC\xA3\xBA{path}"},
    {Message::kRestored,
     "Restored: {path} from {original}",
     // 已还原：{path}（来自 {original}）
     "\xD2\xD1\xBB\xB9\xD4\xAD\xA3\xBA{path}\xA3\xA8\xC0\xB4\xD7\xD4 {original}\xA3\xA9"},
    {Message::kProgressTable,
     "table {kind} ({pixels} px) ",
     // 字形表 {kind}（{pixels} 像素）
     "\xD7\xD6\xD0\xCE\xB1\xED {kind}\xA3\xA8{pixels} \xCF\xF1\xCB\xD8\xA3\xA9"},
    {Message::kSampleMissing,
     "No cell holds these characters of the sample:{characters}",
     // 字体文件里没有样例中的这些字：{characters}
     "\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE\xC0\xEF\xC3\xBB\xD3\xD0\xD1\xF9\xC0\xFD\xD6\xD0\xB5\xC4\xD5\xE2\xD0\xA9\xD7\xD6\xA3\xBA{characters}"},
    // ---- Failures besides the build's own (fontbuild/BuildFailure.h words those) ----
    {Message::kStdoutFailed,
     "could not write to standard output",
     // 无法写入标准输出
     "\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xB1\xEA\xD7\xBC\xCA\xE4\xB3\xF6"},
    {Message::kCannotRead,
     "cannot read {path}: {reason}",
     // 无法读取 {path}：{reason}
     "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1 {path}\xA3\xBA{reason}"},
    {Message::kCannotWrite,
     "cannot write {path}: {reason}",
     // 无法写入 {path}：{reason}
     "\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB {path}\xA3\xBA{reason}"},
    {Message::kLeftAsItWas,
     "{path} was left as it was",
     // {path} 没有改动
     "{path} \xC3\xBB\xD3\xD0\xB8\xC4\xB6\xAF"},
    {Message::kPreviewFailed,
     "the font was built, but the preview failed: {reason}",
     // 字体已做好，但预览图没能写出：{reason}
     "\xD7\xD6\xCC\xE5\xD2\xD1\xD7\xF6\xBA\xC3\xA3\xAC\xB5\xAB\xD4\xA4\xC0\xC0\xCD\xBC\xC3\xBB\xC4\xDC\xD0\xB4\xB3\xF6\xA3\xBA{reason}"},
    {Message::kNoChineseFace,
     "no installed face holds the Chinese characters the game uses",
     // 没有安装含有游戏所用汉字的字体
     "\xC3\xBB\xD3\xD0\xB0\xB2\xD7\xB0\xBA\xAC\xD3\xD0\xD3\xCE\xCF\xB7\xCB\xF9\xD3\xC3\xBA\xBA\xD7\xD6\xB5\xC4\xD7\xD6\xCC\xE5"},
    {Message::kSheetFileTooShort,
     "the font file is too short for a preview",
     // 字体文件太短，画不出预览图
     "\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE\xCC\xAB\xB6\xCC\xA3\xAC\xBB\xAD\xB2\xBB\xB3\xF6\xD4\xA4\xC0\xC0\xCD\xBC"},
    {Message::kSheetNothingToShow,
     "there is nothing to show",
     // 没有可画的内容
     "\xC3\xBB\xD3\xD0\xBF\xC9\xBB\xAD\xB5\xC4\xC4\xDA\xC8\xDD"},
    {Message::kSheetSlotOutside,
     "slot {slot} is outside the code table",
     // 第 {slot} 格超出了编码表
     "\xB5\xDA {slot} \xB8\xF1\xB3\xAC\xB3\xF6\xC1\xCB\xB1\xE0\xC2\xEB\xB1\xED"},
    // ---- The game folder search ----
    {Message::kNoGameFound,
     "no folder holding the game's F_FONTJ.vlm was found in the Steam libraries; the game is in its own "
     "folder under steamapps/common of a Steam library (Steam: Library, the game, Manage, Browse local files)",
     nullptr,
     "在 Steam 库中没有找到存有游戏 F_FONTJ.vlm 的文件夹；游戏在某个 Steam 库的 steamapps/common 下"
     "它自己的文件夹里（Steam：库 → 这个游戏 → 管理 → 浏览本地文件）"},
};
// clang-format on
static_assert(std::size(kWordings) == static_cast<size_t>(Message::kCount));

constexpr bool InEnumOrder() {
  for (size_t i = 0; i < std::size(kWordings); ++i) {
    if (kWordings[i].message != static_cast<Message>(i)) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "kWordings lists the messages in the order of the enum");

}  // namespace

const MessageWordings& WordingsOf(Message message) { return kWordings[static_cast<size_t>(message)]; }

std::string ChineseWordsOf(const MessageWordings& words) {
  return words.chineseText != nullptr ? words.chineseText : GbkToUtf8(words.chinese);
}

void SetCliWording(Wording wording) { g_wording = wording; }

Wording CliWording() { return g_wording; }

std::string Text(Message message, std::initializer_list<MessageArgument> arguments) {
  return TextIn(g_wording, message, arguments);
}

std::string TextIn(Wording wording, Message message, std::initializer_list<MessageArgument> arguments) {
  const MessageWordings& words = WordingsOf(message);
  if (wording == Wording::kChinese) return FillMessage(ChineseWordsOf(words), arguments);
  return FillMessage(words.english, arguments);
}
