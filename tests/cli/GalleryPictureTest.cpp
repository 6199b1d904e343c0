// --gallery's picture read back: each face's row holds the cells a build of that face writes.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "FontFileFixtures.h"
#include "TempDir.h"
#include "app/TablePreview.h"
#include "cli/GalleryPicture.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "platform/TextCodes.h"

namespace {

// Runs the font tool as a child process to draw gallery pictures, then compares them with results
// worked out inside the test. Pixels are checked by decoding the PNG, locating a face's row
// through the layout function on blank rows of the same size, and comparing each magnified pixel
// with the cell in a font file built from that face. Layout comes before pixel lookup, because row
// positions are taken from it and not searched for in the picture. Other tests check the size
// limits, the messages about omitted faces, and the exit code for refused arguments.
int RunTool(const std::string& arguments) {
  const std::string command = "env LC_ALL=C.UTF-8 " + std::string(VELMORA_FONTBUILD_PATH) + " " + arguments +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;
  // The cell level a pixel shows: beige over the band, read back from its red channel.
  int Level(uint32_t x, uint32_t y) const {
    // Three bytes per pixel, rows packed without padding. Widening y first keeps the product out
    // of 32 bits. The caller must stay inside the picture, as nothing here checks x or y.
    const int red = rgb[(size_t{y} * width + x) * 3];
    const int band = kGalleryBand.red, ink = kGalleryInk.red;
    // Undoes a linear blend from band (level 0) to ink (level 15); adding half the divisor rounds
    // to the nearest level. With a band of 0 and an ink of 150, a red of 14 gives (210 + 75) / 150
    // = 1, and a red of 15 gives 300 / 150 = 2.
    return ((red - band) * 15 + (ink - band) / 2) / (ink - band);
  }
};

// A file that cannot be opened as PNG records a failure and returns a 0 by 0 picture, so a caller
// must compare the height before it calls Level.
Picture Decode(const std::string& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << image.message;
    return picture;
  }
  // The format has to be set before the buffer is sized, because PNG_IMAGE_SIZE is computed from
  // it. The row stride of 0 passed below means tightly packed rows, which Level relies on.
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) ADD_FAILURE() << image.message;
  picture.width = image.width;
  picture.height = image.height;
  return picture;
}

// Builds in this process and returns the file's bytes, so a later build into the same directory
// does not change a result already held.
std::string BuiltFile(const std::string& face, const TableOptionsList& tables, const TempDir& dir) {
  FontBuildRequest request;
  request.faceName = Utf8ToGbk(face);
  request.directory = dir.path();
  request.tables = tables;
  request.output.text = [](const char*) {};
  EXPECT_TRUE(BuildFont(request).succeeded) << face;
  return ReadWholeFile(dir.file("F_FONTJ.vlm"));
}

TEST(GalleryPicture, EachFacesRowHoldsTheCellsItsBuildWrites) {
  const std::vector<std::string> faces = ChineseFaces();
  const std::string sample = "永和九年";
  // The arguments and the options must describe the same build: "--size 20=22 --shift 20=1" is
  // TableOptions{22, 1} in the first place, and "--size 64=40" is the third. The table field is
  // the index of the table drawn, so "--table 20" goes with 0.
  const struct {
    const char* arguments;
    int table;
    TableOptionsList tables;
  } runs[] = {
      {"", 1, {}},
      {"--table 20 --size 20=22 --shift 20=1 --size 64=40", 0, {TableOptions{22, 1}, TableOptions{}, TableOptions{40, 0}}},
  };
  TempDir dir;
  for (const auto& run : runs) {
    SCOPED_TRACE(run.arguments);
    const std::string png = dir.file("gallery.png");
    ASSERT_EQ(RunTool("--gallery " + png + " --sample " + sample + " " + run.arguments), 0);
    const Picture picture = Decode(png);

    // Where the rows lie: every row has the same cells, so a picture of plain rows lays out alike.
    const fontfile::GlyphTable& table = fontfile::kGlyphTables[run.table];
    GalleryRow plain;
    plain.image = {4 * table.cellPixels, table.cellPixels, {}};
    for (uint32_t i = 0; i < 4; ++i) plain.cells.push_back({0, i * table.cellPixels, true, GalleryMark::kOwn});
    GalleryPicture layoutOf;
    layoutOf.magnification = PreviewMagnification(run.table);
    // One row more than there are faces: row 0 is the carried font file and face i is row i + 1.
    // The rows point to plain, which must outlive the layout call.
    for (size_t i = 0; i <= faces.size(); ++i) layoutOf.rows.push_back({"", &plain});
    const GalleryPictureLayout layout = LayOutGalleryPicture(layoutOf);
    // Fatal, because the row positions used below hold for the picture only if both have the same
    // height.
    ASSERT_EQ(picture.height, layout.height);

    const auto rowShows = [&](size_t row, const std::string& file) {
      const GalleryPictureLine& line = layout.rows[row].front();
      const uint32_t scale = static_cast<uint32_t>(layoutOf.magnification);
      const std::string gbk = Utf8ToGbk(sample);
      for (uint32_t i = 0; i < 4; ++i) {
        // GBK stores the high byte first. The casts matter where char is signed: bytes A1 A1 must
        // give 161 * 256 + 161 = 0xA1A1, not a sum of negative numbers.
        const uint32_t code = static_cast<uint8_t>(gbk[2 * i]) * 256u + static_cast<uint8_t>(gbk[2 * i + 1]);
        const auto* cell = reinterpret_cast<const uint8_t*>(file.data()) +
                           fontfile::CodeCellOffset(table, *CodeMaps::Carried()->SlotShowing(code));
        for (uint32_t y = 0; y < table.cellPixels; ++y)
          for (uint32_t x = 0; x < table.cellPixels; ++x) {
            // A font pixel covers a square of scale by scale picture pixels, and its top left one
            // is read. In a 24-pixel table at scale 3, x = 5 of character 2 lies (2 * 24 + 5) * 3
            // = 159 pixels right of the line's left edge.
            const int shown = picture.Level(line.left + (i * table.cellPixels + x) * scale, line.top + y * scale);
            if (shown != ReadCellPixel(cell, table, x, y)) {
              ADD_FAILURE() << "row " << row << ", character " << i << ", pixel " << x << "," << y;
              // Leaves only this lambda, so a bad row reports one pixel and the remaining rows are
              // still compared.
              return;
            }
          }
      }
    };
    // The carried file's row is compared with the unchanged resource in both runs: size and shift
    // options must not affect it.
    rowShows(0, std::string(CarriedData(kFontFileResource)));
    for (const std::string face : {"WenQuanYi Micro Hei", "AR PL UMing CN"}) {
      SCOPED_TRACE(face);
      // A face that is not installed gives faces.size() + 1, which the assertion below stops
      // before it can index past the last row.
      const size_t row = std::find(faces.begin(), faces.end(), face) - faces.begin() + 1;
      ASSERT_LE(row, faces.size());
      rowShows(row, BuiltFile(face, run.tables, dir));
    }
  }
}

// The program's output and exit code, run under a limit of about 3 GB of address space (not under
// AddressSanitizer, which reserves far more for itself).
struct LimitedRun {
  // Stays -1 when the pipe cannot be opened or the command does not exit normally.
  int exitCode = -1;
  std::string output;
};
LimitedRun RunToolInThreeGigabytes(const std::string& arguments) {
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;
#else
  // ulimit -v counts in kilobytes. The && keeps the tool from running without the limit if it
  // cannot be set.
  const std::string limit = "ulimit -v 3000000 && ";
#endif
  // The whole command sits in single quotes, so the arguments must not contain one. The outer 2>&1
  // brings error messages into the captured output.
  const std::string command =
      "bash -c '" + limit + "exec env LC_ALL=C.UTF-8 " + VELMORA_FONTBUILD_PATH + " " + arguments + "' 2>&1";
  LimitedRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  // Called after the output is read to its end; a child blocked on a full pipe would otherwise
  // never finish.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A collection claiming thousands of faces in a few megabytes (all one face) gives a picture of the first
// faces only, within the picture's bounds, and says how many it left out: the file's faces past the cap,
// and, with a long sample, the faces past the rows the picture holds.
TEST(GalleryPicture, ACollectionOfThousandsOfFacesGivesABoundedPictureThatSaysWhatItLeftOut) {
  TempDir dir;
  const std::vector<uint8_t> face = fontfixture::WithFamilyName(
      fontfixture::Bytes(ReadWholeFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")), 0,
      u"Velmora Gallery Faces");
  const size_t installed = ChineseFaces().size();
  std::string longSample;
  for (int i = 0; i < 50; ++i) longSample += "永和九年";
  const struct {
    uint32_t faces;
    std::string sample;
  } runs[] = {{1000, "永和九年"}, {3000, longSample}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.faces);
    const std::string file = dir.file(std::to_string(run.faces) + ".ttc");
    WriteWholeFile(file, fontfixture::Text(fontfixture::HonestCollection(face, 0, run.faces)));
    const std::string png = dir.file("gallery.png");
    const LimitedRun tool =
        RunToolInThreeGigabytes("--gallery " + png + " --font-file " + file + " --sample " + run.sample);
    ASSERT_EQ(tool.exitCode, 0) << tool.output;
    // For 1000 faces the count left out is 936. The 64 in the text is written out, so it has to
    // change together with kMaxGalleryFacesOfFile.
    const std::string faceLine = std::to_string(run.faces - kMaxGalleryFacesOfFile) + " faces of " + file +
                                 " left out: it holds " + std::to_string(run.faces) +
                                 " faces, and a gallery shows the first 64 of a file\n";
    EXPECT_NE(tool.output.find(faceLine), std::string::npos) << tool.output;

    // Every row as high, so the picture is the layout of as many plain rows as fit.
    const std::string sampleGbk = Utf8ToGbk(run.sample);
    // Each sample character takes two GBK bytes: the short sample has 8 / 2 = 4 cells, the long
    // one 400 / 2 = 200.
    const uint32_t cells = static_cast<uint32_t>(sampleGbk.size() / 2);
    GalleryRow plain;
    plain.image = {cells * 24, 24, {}, {}};
    for (uint32_t i = 0; i < cells; ++i) plain.cells.push_back({0, i * 24, true, GalleryMark::kOwn});
    GalleryPicture layoutOf;
    layoutOf.magnification = PreviewMagnification(1);
    // Stands in for the tool's longer messages; only the height is compared, and a footnote takes
    // part in it.
    layoutOf.footnoteGbk = "left out";
    const size_t fit = GalleryPictureRowsThatFit(sampleGbk, 1, layoutOf.magnification);
    // The carried file's row, the installed faces and the capped faces of the collection. With 10
    // installed that is 75; if 30 rows fit, the second message must report 45, apart from the
    // faces already cut by the cap.
    const size_t wanted = 1 + installed + kMaxGalleryFacesOfFile;
    for (size_t i = 0; i < std::min(wanted, fit); ++i) layoutOf.rows.push_back({"", &plain});
    if (wanted > fit) {
      const std::string rowsLine = std::to_string(wanted - fit) +
                                   " faces left out of the picture: it holds " + std::to_string(fit) +
                                   " rows of this sample at most\n";
      EXPECT_NE(tool.output.find(rowsLine), std::string::npos) << tool.output;
    }
    const Picture picture = Decode(png);
    EXPECT_LE(picture.width, kGalleryPictureMaxWidth);
    EXPECT_LE(picture.height, kGalleryPictureMaxHeight);
    EXPECT_EQ(picture.height, LayOutGalleryPicture(layoutOf).height);
  }
}

// However many rows and however long their labels, the layout stays within the picture's bounds: the rows
// that fit are laid out, and the labels are cut at its edge.
TEST(GalleryPicture, TheLayoutStaysWithinItsBounds) {
  GalleryRow plain;
  plain.image = {4 * 24, 24, {}, {}};
  for (uint32_t i = 0; i < 4; ++i) plain.cells.push_back({0, i * 24, true, GalleryMark::kOwn});
  GalleryPicture picture;
  picture.magnification = 3;
  picture.footnoteGbk = std::string(100000, 'x');
  for (int i = 0; i < 5000; ++i) picture.rows.push_back({std::string(10000, 'y'), &plain});
  const GalleryPictureLayout layout = LayOutGalleryPicture(picture);
  EXPECT_EQ(layout.width, kGalleryPictureMaxWidth);
  EXPECT_LE(layout.height, kGalleryPictureMaxHeight);
  // The two functions must agree on the row count, since the collection test predicts the tool's
  // message from GalleryPictureRowsThatFit.
  EXPECT_EQ(layout.rows.size(), GalleryPictureRowsThatFit(Utf8ToGbk("永和九年"), 1, 3));
  EXPECT_LE(layout.footnoteTop + 20, layout.height) << "the footnote below the last row";
}

TEST(GalleryPicture, WrongUsageIsRefusedBeforeAnythingIsDrawn) {
  TempDir dir;
  const std::string png = dir.file("g.png");
  // The escaped quotes reach the shell, which passes the face name on as one argument.
  for (const char* arguments : {"--table 32", "--face \"AR PL UMing CN\"", "--dir .", "--preview x.png"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(RunTool("--gallery " + png + " " + arguments), 2);
    // All cases share one path, so a file left behind by one would fail the following ones too.
    EXPECT_FALSE(std::filesystem::exists(png));
  }
}

}  // namespace
