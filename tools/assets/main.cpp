// velmora-assetgen: writes the three data assets the programs embed (font file 130, code map 131,
// variant map 133) from code page tables, IPAGothic and OpenCC's character data.
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CodeTable.h"
#include "DictFile.h"
#include "FontAsset.h"
#include "VariantMap.h"

namespace {

// Printed to stderr whenever Parse returns false.
constexpr const char* kUsage =
    "usage: velmora-assetgen --out DIRECTORY --opencc DIRECTORY [--face FAMILY]\n"
    "  --opencc names the directory of OpenCC's JPShinjitaiCharacters.txt, JPVariantsRev.txt and\n"
    "  TSCharacters.txt (dumped with opencc_dict -f ocd2 -t text); --face defaults to IPAGothic.\n";

// Both directories start empty, which is how Parse notices that one was not given; face has a
// usable default.
struct Options {
  std::string out;
  std::string opencc;
  std::string face = "IPAGothic";
};

// Reads the arguments strictly in pairs of flag and value. An unknown flag or a missing value
// fails the whole parse, and a repeated flag takes its last value.
bool Parse(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (flag == "--out") {
      options->out = value;
    } else if (flag == "--opencc") {
      options->opencc = value;
    } else if (flag == "--face") {
      options->face = value;
    } else {
      return false;
    }
  }
  return !options->out.empty() && !options->opencc.empty();
}

// The file's bytes; empty when it cannot be read.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return in ? bytes : std::string();
}

// Writes through a temporary name, so that a failed run never leaves a file that looks finished. A file
// that already holds the same bytes is left untouched, so that what embeds it need not be linked again.
void Publish(const std::string& path, const std::function<void(const std::string&)>& write) {
  // The temporary file sits beside its target, so the rename stays within one directory and file
  // system.
  const std::string temporary = path + ".part";
  try {
    // The callback must write to the path it is given, not to the final one. Whatever it throws is
    // passed on after the partial file is removed.
    write(temporary);
  } catch (...) {
    std::remove(temporary.c_str());
    throw;
  }
  // A target that does not exist reads as empty and so differs from any result that has content.
  if (ReadAll(temporary) == ReadAll(path)) {
    std::remove(temporary.c_str());
    return;
  }
  // On POSIX systems rename replaces an existing target in one step, so a reader sees either the
  // old file or the new one.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot create " + path);
}

// Binary mode keeps the bytes as they are, and trunc discards what an earlier run left under the
// temporary name.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Exits with 2 for bad arguments, 1 when a step throws, and 0 once the three files are in place.
// The output directory must already exist, since nothing here creates it.
int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // A steady clock, so a change of the system time during the run does not distort the reported
  // duration.
  const auto started = std::chrono::steady_clock::now();
  try {
    using namespace assets;
    // Every input is read before anything is written.
    const FontFace face = FindFace(options.face);
    OpenCcData opencc;
    opencc.shinjitai = LoadOpenCcCharacters(options.opencc + "/JPShinjitaiCharacters.txt");
    opencc.japaneseVariants = LoadOpenCcCharacters(options.opencc + "/JPVariantsRev.txt");
    opencc.traditionalToSimple = LoadOpenCcCharacters(options.opencc + "/TSCharacters.txt");

    // The font file and the code map must come from the same table, or the map could name codes
    // that the font has no slot for.
    const std::vector<uint16_t> codeTable = BuildCodeTable();
    const FontAsset font = BuildFontAsset(codeTable, face);
    DictEntries codeMap;
    // The code becomes a two-byte key, lead byte first, while the value is already a byte string
    // and passes through as it is.
    for (const auto& [code, value] : BuildCodeMap(codeTable)) codeMap.emplace_back(CodeBytes(code), value);
    const VariantMap variants = BuildVariantMap(opencc);
    DictEntries variantMap;
    for (const auto& [position, value] : variants.entries)
      variantMap.emplace_back(CodeBytes(position), CodeBytes(value));

    // Publishing starts only after the three assets are built, so an error while building leaves
    // the directory untouched. The files are then replaced one by one, so a later failure leaves
    // the earlier ones updated.
    Publish(options.out + "/130-F_FONTJ.vlm", [&](const std::string& path) { WriteBytes(path, font.bytes); });
    // The fixed header time makes equal entries give equal bytes, without which Publish would find
    // a difference on each run.
    Publish(options.out + "/131-codemap.txt",
            [&](const std::string& path) { WriteDictionary(path, codeMap, kHeaderTime); });
    Publish(options.out + "/133-variantmap.txt",
            [&](const std::string& path) { WriteDictionary(path, variantMap, kHeaderTime); });

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "assets: font file %zu bytes (%s, %u code cells blank), code map %zu entries, variant map %zu "
        "entries "
        "(%zu changed, %zu left as they are on a cycle), %.2f s\n",
        font.bytes.size(), face.file.c_str(), font.blankCodeCells, codeMap.size(), variantMap.size(),
        variants.changed, variants.cyclesBroken, seconds);
  } catch (const std::exception& error) {
    // The message goes to stderr, apart from the summary on stdout.
    std::fprintf(stderr, "velmora-assetgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
