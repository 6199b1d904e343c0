/*
 * Keeps the command line's user-visible texts in English and Chinese and turns a message id into
 * finished text. Lookup goes by position: the id's numeric value is the index into the table, and
 * compile-time checks hold the table to the enum's length and order. A call to Text reads the
 * current wording, passes it to TextIn, which fetches the row through WordingsOf, picks one
 * language and has FillMessage put the arguments in. The current wording is the one piece of
 * changeable state here; it is shared by the whole program, so it has to be set before the first
 * text that should follow it.
 */
#include "cli/CliMessages.h"

#include <iterator>

#include "fontbuild/Messages.h"
#include "platform/TextCodes.h"

namespace {

// The language Text uses until SetCliWording changes it, so a message made before that call comes
// out in English. The unnamed namespace keeps the variable private to this source file: other code
// can reach it only through SetCliWording and CliWording. It is a plain variable with no lock, so
// a change must not run while another thread may be reading it, which includes any thread that
// calls Text.
Wording g_wording = Wording::kEnglish;

// Each message: its English words, then its Chinese ones.
// clang-format off
constexpr MessageWordings kWordings[] = {
    // ---- Usage and help ----
    {Message::kTryHelp,
     "Try 'velmora-fontbuild --help'.",
     "用“velmora-fontbuild --help”查看用法。"},
    {Message::kUsageHead,
     "Usage: velmora-fontbuild --face NAME [options]\n"
     "       velmora-fontbuild --font-file FILE [--face-index N] [options]\n"
     "       velmora-fontbuild --face NAME --install GAMEDIR [options]\n"
     "       velmora-fontbuild --restore GAMEDIR [--force]\n"
     "       velmora-fontbuild --status GAMEDIR\n"
     "       velmora-fontbuild --find-game\n"
     "       velmora-fontbuild --list-faces\n"
     "       velmora-fontbuild --inspect FILE --preview PNG [--sample TEXT]\n"
     "       velmora-fontbuild --gallery PNG [--sample TEXT] [--table 20|24|64]\n"
     "Redraws the game font file F_FONTJ.vlm in the face NAME at 20, 24 and 64 pixels.\n"
     "\n",
     "用法：velmora-fontbuild --face NAME [选项]\n"
     "      velmora-fontbuild --font-file FILE [--face-index N] [选项]\n"
     "      velmora-fontbuild --face NAME --install GAMEDIR [选项]\n"
     "      velmora-fontbuild --restore GAMEDIR [--force]\n"
     "      velmora-fontbuild --status GAMEDIR\n"
     "      velmora-fontbuild --find-game\n"
     "      velmora-fontbuild --list-faces\n"
     "      velmora-fontbuild --inspect FILE --preview PNG [--sample TEXT]\n"
     "      velmora-fontbuild --gallery PNG [--sample TEXT] [--table 20|24|64]\n"
     "用字体 NAME 按 20、24、64 像素重画游戏字体文件 F_FONTJ.vlm 中的汉字。\n"
     "\n"},
    {Message::kUsageTail,
     "\n"
     "The build is all or nothing: F_FONTJ.vlm is replaced only by a complete build.\n"
     "Exit codes: 0 built, 1 the build failed, 2 wrong usage, 128+N stopped by signal N.\n",
     "\n"
     "制作要么完整完成，要么什么也不改：只有完整的制作才会替换 F_FONTJ.vlm。\n"
     "退出码：0 制作成功，1 制作失败，2 用法有误，128+N 被信号 N 中止。\n"},
    // ---- What each option does, for the help (a line break goes on in the help's column) ----
    {Message::kHelpFace,
     "installed font family to draw with (required; see --list-faces)",
     "用来绘制的已安装字体（必需；见 --list-faces）"},
    {Message::kHelpFontFile,
     "draw with the face in this font file (.ttf, .otf, .ttc, .otc) without\n"
     "installing it; instead of --face",
     "用这个字体文件（.ttf、.otf、.ttc、.otc）中的字体绘制，不必安装；\n"
     "代替 --face"},
    {Message::kHelpFaceIndex,
     "which face of a collection (.ttc, .otc) to use, counted from 0\n"
     "(default: 0, the first face; the reports count faces from 1)",
     "用字体集（.ttc、.otc）中的哪个字体，从 0 数起\n"
     "（默认：0，即第一个字体；报告里的字体从 1 数起）"},
    {Message::kHelpDir,
     "where F_FONTJ.vlm and the working files go, made when missing\n"
     "(default: the current directory)",
     "F_FONTJ.vlm 和工作文件存放的文件夹，不存在时会创建\n"
     "（默认：当前文件夹）"},
    {Message::kHelpBase,
     "start from this copy of the game's font file instead of the one carried\n"
     "by the program; the copy is only read",
     "以这份游戏字体文件为底，代替程序自带的那份；\n"
     "这个文件只会被读取"},
    {Message::kHelpInstall,
     "build straight into the game's folder: its F_FONTJ.vlm is kept once as\n"
     "F_FONTJ.vlm.orig, and every install starts from that original (instead\n"
     "of --dir); the record F_FONTJ.vlm.velmora beside them names what was\n"
     "installed. After a game update the new F_FONTJ.vlm becomes the original\n"
     "(the earlier one is kept as F_FONTJ.vlm.orig.previous)",
     "直接做进游戏文件夹：其中的 F_FONTJ.vlm 第一次保留为 F_FONTJ.vlm.orig，\n"
     "以后每次都从这个原版开始（代替 --dir）；旁边的记录 F_FONTJ.vlm.velmora\n"
     "记下装入了什么。游戏更新后，新的 F_FONTJ.vlm 成为原版（以前的原版保留为\n"
     "F_FONTJ.vlm.orig.previous）"},
    {Message::kHelpRestore,
     "put F_FONTJ.vlm.orig back in place of the game's F_FONTJ.vlm, then exit;\n"
     "after a game update only with --force",
     "用 F_FONTJ.vlm.orig 换回游戏的 F_FONTJ.vlm，然后退出；\n"
     "游戏更新后要加 --force"},
    {Message::kHelpForce,
     "with --restore: put the original back even over a game update",
     "与 --restore 一起用：即使游戏更新过，也换回保留的原版"},
    {Message::kHelpStatus,
     "say what the game's folder holds (the original, the tool's font, changed by\n"
     "a game update, ...), then exit: 0 when told, 1 when the folder cannot be read",
     "说明游戏文件夹的状态（原版、本工具的字体、游戏更新后被改动……），\n"
     "然后退出：说明了为 0，文件夹无法读取为 1"},
    {Message::kHelpPreview,
     "after the build, write a picture of redrawn glyphs at all three sizes, the\n"
     "base's above the built ones",
     "制作完成后，画一张三种大小的重画字形的图片，\n"
     "原来的字形在上，新的在下"},
    {Message::kHelpGallery,
     "draw the sample in every installed Chinese face (and in the faces of --font-file)\n"
     "into one picture, each face as the build would draw it, beside the game's\n"
     "current font (--base, else the carried one); nothing is built",
     "把样字用每个已安装的中文字体（以及 --font-file 的字体）画进一张图片，\n"
     "每个字体都和制作时画的一样，旁边是游戏现在的字体（--base，否则是内置的）；\n"
     "不制作字体"},
    {Message::kHelpSample,
     "add to the preview a line of TEXT set in the built 20, 24 and 64 px cells\n"
     "(at most 200 characters); with --gallery, the text drawn in every face\n"
     "(default: the window's three preview lines)",
     "在预览图中加一行 TEXT，用新做的 20、24、64 像素字形排出\n"
     "（最多 200 个字）；与 --gallery 一起用时，是每个字体画出的样字\n"
     "（默认：窗口的三行预览文字）"},
    {Message::kHelpTable,
     "with --gallery: the glyph table the gallery draws, by its cell size\n"
     "(default 24); --size and --shift of that table apply",
     "与 --gallery 一起用：一览图画哪个字形表，按格子大小\n"
     "（默认 24）；该表的 --size 和 --shift 照样起作用"},
    {Message::kHelpInspect,
     "with --preview: draw the picture of this game font file; nothing is built",
     "与 --preview 一起用：画出这个游戏字体文件的图片；不制作字体"},
    {Message::kHelpListFaces,
     "list the installed faces that hold Chinese characters the game uses (Japanese, Korean\n"
     "and Traditional Chinese faces among them), then exit",
     "列出有游戏所用汉字的已安装字体（日文、韩文、繁体中文的字体也在内），然后退出"},
    {Message::kHelpFindGame,
     "list the game's folders found in the Steam libraries (on Windows also in\n"
     "Program Files), one a line, then exit; exit code 1 when none is found",
     "列出在 Steam 库中（Windows 上还有 Program Files）找到的游戏文件夹，\n"
     "每行一个，然后退出；一个也没找到时退出码为 1"},
    {Message::kHelpSize,
     "pixel height to draw table T (20, 24 or 64) at: 1 to twice the cell\n"
     "(default: the cell size), e.g. --size 20=22,64=60",
     "字形表 T（20、24 或 64）绘制时的像素高度：1 到格子的两倍\n"
     "（默认：格子大小），例如 --size 20=22,64=60"},
    {Message::kHelpShift,
     "move table T's glyphs down (negative: up) by whole pixels, within\n"
     "the cell size, e.g. --shift 20=-1,64=2",
     "把字形表 T 的字下移若干整像素（负数为上移），不超过\n"
     "格子大小，例如 --shift 20=-1,64=2"},
    {Message::kHelpContrast,
     "contrast of table T's drawn glyphs, -3 to +3 (default 0: as drawn); above 0\n"
     "faint edges go and thin strokes darken, below 0 every grey softens,\n"
     "e.g. --contrast 20=2,24=1",
     "字形表 T 画好的字的对比度，-3 到 +3（默认 0：照画出的样子）；大于 0 时\n"
     "去掉淡边、细笔画变深，小于 0 时各级灰度都变柔和，\n"
     "例如 --contrast 20=2,24=1"},
    {Message::kHelpWeight,
     "thicken table T's strokes by N quarter pixels, 0 to 3 (default 0: as\n"
     "drawn), e.g. --weight 20=2",
     "把字形表 T 的笔画加粗 N 个四分之一像素，0 到 3（默认 0：照画出的\n"
     "样子），例如 --weight 20=2"},
    {Message::kHelpQuiet,
     "print errors only",
     "只显示错误"},
    {Message::kHelpBold,
     "draw in bold: the face's own bold face, else emboldened glyphs",
     "画成粗体：用字体自带的粗体，没有时把字形加粗"},
    {Message::kHelpItalic,
     "draw in italic: the face's own italic face, else slanted glyphs",
     "画成斜体：用字体自带的斜体，没有时把字形倾斜"},
    {Message::kHelpFallback,
     "the face that supplies what --face lacks (default: the installed Chinese\n"
     "faces, those of the face's own kind first)",
     "补字字体：--face 缺少的字由它补上（默认：已安装的中文字体，\n"
     "与 --face 同类的优先）"},
    {Message::kHelpFallbackMatch,
     "on (default): draw the fallback faces at the height and offset that match\n"
     "the face's ink on reference characters both have, per table (--verbose\n"
     "gives them as --size and --shift); off: at the face's own size rules",
     "on（默认）：每个字形表里，补字字体按与 --face 在两者都有的参考字上\n"
     "墨迹相符的高度和位移画（--verbose 以 --size 和 --shift 给出）；\n"
     "off：按补字字体自己的字号规则画"},
    {Message::kHelpVerbose,
     "also list the characters --face lacks, and the height and offset each\n"
     "fallback face was matched at",
     "同时列出 --face 缺少的字，以及每个补字字体匹配的高度和位移"},
    {Message::kHelpHelp,
     "show this text",
     "显示这段说明"},
    {Message::kHelpVersion,
     "show the version",
     "显示版本"},
    // ---- Wrong usage ----
    {Message::kUnknownOption,
     "unknown option '{option}'",
     "未知的选项“{option}”"},
    {Message::kNeedsValue,
     "{option} needs a value",
     "{option} 需要一个值"},
    {Message::kEmptyValue,
     "{option} needs a value, not an empty one",
     "{option} 需要一个值，不能为空"},
    {Message::kGivenTwice,
     "{option} is given twice",
     "{option} 给了两次"},
    {Message::kExcludeEachOther,
     "{option} and {other} exclude each other",
     "{option} 和 {other} 不能一起用"},
    {Message::kRestoreAlone,
     "--restore takes no other option than --force and --quiet",
     "--restore 除了 --force 和 --quiet 不能和其他选项一起用"},
    {Message::kStatusAlone,
     "--status takes no other option",
     "--status 不能和其他选项一起用"},
    {Message::kInspectAlone,
     "--inspect builds nothing: it takes only --preview, --sample and --quiet",
     "--inspect 不制作字体：只能和 --preview、--sample、--quiet 一起用"},
    {Message::kGalleryBuildsNothing,
     "--gallery builds nothing: it takes no --face, --dir, --install, --preview or --inspect",
     "--gallery 不制作字体：不能和 --face、--dir、--install、--preview、--inspect 一起用"},
    {Message::kNeedsOption,
     "{option} needs {needed}",
     "{option} 需要和 {needed} 一起用"},
    {Message::kOr,
     " or ",
     " 或 "},
    {Message::kFaceRequired,
     "--face NAME (or --font-file FILE) is required",
     "必须给出 --face NAME（或 --font-file FILE）"},
    {Message::kBadFaceIndex,
     "--face-index takes a face number from 0 on, not '{value}'",
     "--face-index 要的是从 0 起的字体编号，不是“{value}”"},
    {Message::kSampleTooLong,
     "--sample takes at most {limit} characters, not {count}",
     "--sample 最多 {limit} 个字，这里有 {count} 个"},
    {Message::kBadTableItem,
     "{option} takes TABLE=PIXELS items separated by commas, not '{item}'",
     "{option} 要的是用逗号隔开的“表=像素”项，不是“{item}”"},
    {Message::kNoSuchTable,
     "{option}: there is no {cell} px table (20, 24, 64)",
     "{option}：没有 {cell} 像素的字形表（只有 20、24、64）"},
    {Message::kTableValueOutside,
     "{option} {cell}={value} is outside {lowest}..{highest}",
     "{option} {cell}={value} 超出了 {lowest}..{highest}"},
    {Message::kTableTwice,
     "{option} names the {cell} px table twice",
     "{option} 两次给出 {cell} 像素的字形表"},
    {Message::kBadGalleryTable,
     "--table takes 20, 24 or 64, not {value}",
     "--table 只能是 20、24 或 64，不能是 {value}"},
    {Message::kBadFallbackMatch,
     "--fallback-match takes on or off, not '{value}'",
     "--fallback-match 要的是 on 或 off，不是“{value}”"},
    {Message::kBadFaceName,
     "the face name must be 2 to 255 bytes in GBK, with characters GBK can write",
     "字体名必须是 GBK 能写出的字，写成 GBK 是 2 到 255 个字节"},
    {Message::kBadFallbackName,
     "the --fallback face name must be 2 to 255 bytes in GBK, with characters GBK can write",
     "--fallback 的字体名必须是 GBK 能写出的字，写成 GBK 是 2 到 255 个字节"},
    {Message::kNoCurrentDirectory,
     "the current directory cannot be found",
     "找不到当前文件夹"},
    {Message::kInstallNotFolder,
     "--install {path} is not a folder",
     "--install {path} 不是文件夹"},
    {Message::kRestoreNotFolder,
     "--restore {path} is not a folder",
     "--restore {path} 不是文件夹"},
    {Message::kCannotMakeDirectory,
     "'{path}' is not a directory and cannot be made one: {reason}",
     "“{path}”不是文件夹，也无法创建：{reason}"},
    {Message::kPreviewIsFontFile,
     "--preview must not name the font file the build writes",
     "--preview 不能是制作要写的字体文件"},
    {Message::kPreviewIsOriginal,
     "--preview must not name the kept original",
     "--preview 不能是保留的原版"},
    {Message::kPreviewIsBase,
     "--preview must not name the --base file, which is only read",
     "--preview 不能是 --base 的文件，那个文件只会被读取"},
    {Message::kPreviewIsInspectFile,
     "--preview must not name the --inspect file, which is only read",
     "--preview 不能是 --inspect 的文件，那个文件只会被读取"},
    {Message::kPreviewNotRegular,
     "--preview {path} is not a regular file",
     "--preview {path} 不是普通文件"},
    {Message::kListFacesHint,
     "; --list-faces shows the faces that have them",
     "；用 --list-faces 可以看到有这些字的字体"},
    // ---- The build's report ----
    {Message::kReportFace,
     "Face: {face}",
     "字体：{face}"},
    {Message::kReportFaceOfFile,
     ", face {number} of {file}",
     "，{file} 中的第 {number} 个字体"},
    {Message::kReportDrawnWith,
     " (drawn with {face})",
     "（绘制用 {face}）"},
    {Message::kInstalledFaceWon,
     "Note: an installed face named {face} drew instead of the file's own; uninstall it to use the file",
     "注意：画字用的是已安装的同名字体 {face}，不是文件中的字体；要用文件中的字体，请先卸载它"},
    {Message::kVerticalFace,
     "Note: {face} is a face turned for vertical text; the font is drawn with {upright} upright",
     "注意：{face} 是竖排用的字体；字体用 {upright} 正着画"},
    {Message::kReportStyle,
     "Style: {style}",
     "字形：{style}"},
    {Message::kFaceLacks,
     "{face} lacks {count} of the {total} characters the game uses; they are drawn with {supplier}",
     messages::kFaceLacksCharacters},
    {Message::kOtherFaces,
     "other faces",
     messages::kOtherInstalledFaces},
    {Message::kSupplierFace,
     "{face}",
     "“{face}”"},
    {Message::kVerboseListsThem,
     " (--verbose lists them)",
     "（--verbose 会列出这些字）"},
    {Message::kListFollows,
     ":",
     "："},
    {Message::kReportTable,
     "Table {kind} ({pixels} px{adjustment}): {count} glyphs drawn",
     "字形表 {kind}（{pixels} 像素{adjustment}）：画了 {count} 个格子"},
    {Message::kFromFallback,
     ", {count} from fallback faces ({faces})",
     "，其中 {count} 个由补字字体画（{faces}）"},
    {Message::kFaceCount,
     "{face} {count}",
     "{face} {count} 个"},
    {Message::kSupplierFaceCount,
     "{face} ({count} cells)",
     "“{face}”（{count} 个格子）"},
    {Message::kFallbackMatched,
     "Fallback {face} matched: --size {sizes} --shift {shifts}",
     "补字字体 {face} 的匹配：--size {sizes} --shift {shifts}"},
    {Message::kListSeparator,
     ", ",
     "、"},
    {Message::kNoFaceHas,
     "No installed face has {count} characters; their cells keep the original glyphs:{characters}",
     "已安装的字体都没有这 {count} 个字，它们保持原来的字形：{characters}"},
    {Message::kOriginalKept,
     "Original kept: {path} (--restore puts it back)",
     "原版保留在：{path}（用 --restore 还原）"},
    {Message::kStartedFrom,
     "Started from: {path}",
     "制作的底本：{path}"},
    {Message::kTime,
     "Time: {seconds} s",
     "用时：{seconds} 秒"},
    {Message::kFontFile,
     "Font file: {path}",
     "字体文件：{path}"},
    {Message::kPreview,
     "Preview: {path}",
     "预览图：{path}"},
    {Message::kPreviewTableLabel,
     "{face}, {style}, {pixels} px{adjustment}: before, after",
     "{face}，{style}，{pixels} 像素{adjustment}：制作前、制作后"},
    {Message::kInspectTableLabel,
     "{file}, {pixels} px",
     "{file}，{pixels} 像素"},
    {Message::kGallery,
     "Gallery: {path}",
     "字体一览：{path}"},
    {Message::kGalleryCurrentFont,
     "The game's current font",
     "游戏现在的字体"},
    {Message::kGalleryLacks,
     "{name}: lacks {count} of the game's characters",
     "{name}：缺游戏用字 {count} 个"},
    {Message::kGalleryLegend,
     "Underlined: drawn by another face; red box: no face has it; grey box: the game has no cell for it",
     "下划线：由其他字体补上；红框：没有字体有这个字；灰框：游戏里没有这个字的格子"},
    {Message::kGalleryFacesLeftOut,
     "{count} faces of {file} left out: it holds {faces} faces, and a gallery shows the first {shown} of a file",
     "{file} 中有 {count} 个字体没有列出：它共有 {faces} 个字体，一览只列出一个文件的前 {shown} 个"},
    {Message::kGalleryRowsLeftOut,
     "{count} faces left out of the picture: it holds {shown} rows of this sample at most",
     "有 {count} 个字体没有画进图里：这个样本的图最多能放 {shown} 行"},
    {Message::kRestored,
     "Restored: {path} from {original}",
     "已还原：{path}（来自 {original}）"},
    {Message::kAlreadyOriginal,
     "Nothing to restore: {path} is already the game's original",
     "不用还原：{path} 已经是游戏的原版"},
    {Message::kRestoreForceHint,
     "--restore --force puts back the older original {original} anyway",
     "一定要换回以前的原版 {original}，请用 --restore --force"},
    {Message::kOriginalRenewed,
     "The game's font file changed since the install (most likely a game update): it is now the original {path}; the earlier one is kept as {previous}",
     "游戏字体文件在装入后变了（多半是游戏更新）：它现在是原版 {path}；以前的原版保留为 {previous}"},
    {Message::kRecordNotWritten,
     "Note: the font is installed, but its record was not written: {reason}",
     "注意：字体已装入，但记录没能写下：{reason}"},
    {Message::kStatusOriginal,
     "{path}: the game's original font file",
     "{path}：游戏的原版字体"},
    {Message::kStatusInstalled,
     "{path}: the tool's font is installed ({choice}); the original is kept in {original}",
     "{path}：已装入本工具的字体（{choice}）；原版保留在 {original}"},
    {Message::kStatusInstalledUnrecorded,
     "{path}: a font made by this tool is in place (the choice that made it is not recorded); the original is kept in {original} (--restore puts it back)",
     "{path}：放着本工具制作的字体（没有记下是用什么选择制作的）；原版保留在 {original}（用 --restore 放回）"},
    {Message::kStatusChanged,
     "{path}: changed since the tool installed its font (most likely a game update). --install takes the current file as the new original and builds again; --restore --force puts back the older original",
     "{path}：在本工具装入字体后被改动过（多半是游戏更新了）。--install 会把现在的文件作为新的原版并重新制作；--restore --force 会换回以前的原版"},
    {Message::kStatusChangedRefused,
     "The current file cannot become the original: {reason}",
     "现在的文件不能作为原版：{reason}"},
    {Message::kStatusGameFileMissing,
     "{path}: missing; the original is kept in {original} (--restore puts it back)",
     "{path}：不见了；原版保留在 {original}（用 --restore 放回）"},
    {Message::kStatusNotUsable,
     "{folder}: not usable: {reason}",
     "{folder}：无法使用：{reason}"},
    {Message::kStatusNote,
     "Note: {reason}",
     "注意：{reason}"},
    {Message::kChoiceTable,
     "{pixels} px table{adjustment}",
     "{pixels} 像素表{adjustment}"},
    {Message::kChoiceFallback,
     "fallback {face}",
     "补字字体 {face}"},
    {Message::kProgressTable,
     "table {kind} ({pixels} px) ",
     "字形表 {kind}（{pixels} 像素）"},
    {Message::kSampleMissing,
     "No cell holds these characters of the sample:{characters}",
     "字体文件里没有样例中的这些字：{characters}"},
    // ---- Failures besides the build's own (fontbuild/BuildFailure.h words those) ----
    {Message::kStdoutFailed,
     "could not write to standard output",
     "无法写入标准输出"},
    {Message::kCannotRead,
     "cannot read {path}: {reason}",
     "无法读取 {path}：{reason}"},
    {Message::kCannotWrite,
     "cannot write {path}: {reason}",
     "无法写入 {path}：{reason}"},
    {Message::kLeftAsItWas,
     "{path} was left as it was",
     "{path} 没有改动"},
    {Message::kPreviewFailed,
     "the font was built, but the preview failed: {reason}",
     "字体已做好，但预览图没能写出：{reason}"},
    {Message::kNoChineseFace,
     "no installed face holds the Chinese characters the game uses",
     "没有安装含有游戏所用汉字的字体"},
    {Message::kSheetFileTooShort,
     "the font file is too short for a preview",
     "字体文件太短，画不出预览图"},
    {Message::kSheetNothingToShow,
     "there is nothing to show",
     "没有可画的内容"},
    {Message::kSheetSlotOutside,
     "slot {slot} is outside the code table",
     "第 {slot} 格超出了编码表"},
    // ---- The game folder search ----
    {Message::kNoGameFound,
     "no folder holding the game's F_FONTJ.vlm was found in the Steam libraries; the game is in its own "
     "folder under {common} of a Steam library (Steam: Library, the game, Manage, Browse local files)",
     "在 Steam 库中没有找到存有游戏 F_FONTJ.vlm 的文件夹；游戏在某个 Steam 库的 {common} 下"
     "它自己的文件夹里（Steam：库 → 这个游戏 → 管理 → 浏览本地文件）"},
    {Message::kGameSearchCutShort,
     "the search stopped early, after looking at {entries} files and folders: any folders listed are only those "
     "found before it stopped, and the game's folder may be one it never reached",
     "查找在看过 {entries} 个文件和文件夹后提前停止了，没有查完：列出的只是停止前找到的文件夹，"
     "游戏文件夹可能在它没有查到的地方"},
    // Windows: Program Files is searched as well.
    {Message::kNoGameFoundWindows,
     "no folder holding the game's F_FONTJ.vlm was found in the Steam libraries or Program Files; the game is "
     "in its own folder under {common} of a Steam library, or in Program Files (Steam: Library, the game, "
     "Manage, Browse local files)",
     "在 Steam 库和 Program Files 中没有找到存有游戏 F_FONTJ.vlm 的文件夹；游戏在某个 Steam 库的 {common} 下"
     "它自己的文件夹里，或者 Program Files 里（Steam：库 → 这个游戏 → 管理 → 浏览本地文件）"},
};
// clang-format on
static_assert(std::size(kWordings) == static_cast<size_t>(Message::kCount));

// Compares each row's own id with the row's position. The size check above cannot do this job: it
// catches a missing or an extra row, but two swapped rows leave the count right and would make
// WordingsOf return the wrong text without any error. It is constexpr so that the static_assert
// below can run it during compilation; the check costs nothing when the program runs, and a
// misplaced row stops the build.
constexpr bool InEnumOrder() {
  // The bound is the number of rows, which the size check has already tied to Message::kCount.
  // Together they mean that walking the rows also walks the ids from 0 to kCount - 1, with no id
  // left unchecked. The first row, kTryHelp, must therefore have the value 0, and the last one,
  // kNoGameFoundWindows, the value kCount - 1.
  for (size_t i = 0; i < std::size(kWordings); ++i) {
    // The cast turns the position into an id, so two Message values are compared. Suppose the rows
    // of kUsageHead and kUsageTail, at positions 1 and 2, were swapped: at i = 1 the row would
    // carry the id with value 2, the comparison would fail and the result would be false. A row
    // pasted twice in place of another is caught the same way, since one id cannot equal two
    // positions. The first mismatch ends the loop, so the result does not tell which row is wrong.
    if (kWordings[i].message != static_cast<Message>(i)) return false;
  }
  // Reached only when no row was out of place. From here on the id stored in a row is not needed
  // to find it: the position alone identifies the message, and WordingsOf relies on exactly that.
  return true;
}
// Guards the direct indexing in WordingsOf. To add a message, put its enumerator and its row at
// the same place in their lists, with the enumerator before kCount. An enumerator without a row
// fails the size check; a row put elsewhere in the table passes that check and fails here. Moving
// rows around for readability needs the same move in the enum.
static_assert(InEnumOrder(), "kWordings lists the messages in the order of the enum");

}  // namespace

// Finds the row by using the id as an index, with no search and no range check. The two
// static_asserts make this right for each id below kCount; kCount itself is a count and not a
// message, and passing it would read one past the end of the table. The returned reference points
// into a constant table that lives as long as the program, so a caller may keep it. Both languages
// are in the row, and the current wording plays no part.
const MessageWordings& WordingsOf(Message message) { return kWordings[static_cast<size_t>(message)]; }


// Takes effect from the next call to Text. Strings that were already made keep the language they
// were made in, because Text returns finished text and not something looked up again later. For
// instance, a kTryHelp text fetched before a switch to Wording::kChinese stays English, while the
// same call after it gives the Chinese words. TextIn and WordingsOf are not affected, as they do
// not read this setting.
void SetCliWording(Wording wording) { g_wording = wording; }

// Gives the wording as it is at this moment, as a copy: a later SetCliWording does not change a
// value the caller has stored. Passing that stored value to TextIn keeps a group of texts in one
// language even if the setting changes between them, which separate calls to Text would not do.
Wording CliWording() { return g_wording; }

// Makes a message in the current language. The arguments fill the named places in braces, such as
// {path} or {count}, and one argument list serves both languages, because the places carry names
// and not positions. In kGalleryFacesLeftOut, for example, the English words begin with {count}
// and name {file} after it, while the Chinese ones begin with {file}. When a place is renamed or
// added, both wordings and the callers' argument lists have to change together.
std::string Text(Message message, std::initializer_list<MessageArgument> arguments) {
  // The setting is read anew on each call, and the rest is left to TextIn, so there is one path
  // for choosing and filling the words. Handing the list on is cheap and sound: an
  // initializer_list is only a view of its elements, and a list written in braces at the call
  // lasts until the caller's full expression ends, which is after this returns.
  return TextIn(g_wording, message, arguments);
}

// The same as Text, but in a language the caller names, whatever the current setting is; it
// neither reads nor changes that setting. Some messages are fragments to be joined into a longer
// line, and these carry their own spaces and punctuation for each language: kListSeparator is a
// comma and a space in English but the single mark “、” in Chinese. Code that joins them should
// take the pieces in one wording and add no separators of its own.
std::string TextIn(Wording wording, Message message, std::initializer_list<MessageArgument> arguments) {
  // A reference is enough, since the row is never changed and outlives the call; both languages
  // come with it and the choice is made below. For kFaceLacks and kOtherFaces the Chinese words
  // are constants from the messages namespace, so an edit to those constants also changes what is
  // returned here, while their English words stand in the table itself.
  const MessageWordings& words = WordingsOf(message);
  // Chinese is the one wording tested for by name. The same arguments go to FillMessage in either
  // branch, so the two languages differ only in the pattern they start from: with a path of a.png,
  // kPreview gives “预览图：a.png” here and "Preview: a.png" below.
  if (wording == Wording::kChinese) return FillMessage(words.chinese, arguments);
  // English is also the fallback: a Wording value other than kChinese ends up here. A third
  // language would therefore compile and quietly print English until it had its own field in
  // MessageWordings, its own words in each row and its own branch above.
  return FillMessage(words.english, arguments);
}
