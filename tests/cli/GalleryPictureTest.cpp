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
    const int red = rgb[(size_t{y} * width + x) * 3];
    const int band = kGalleryBand.red, ink = kGalleryInk.red;
    return ((red - band) * 15 + (ink - band) / 2) / (ink - band);
  }
};

Picture Decode(const std::string& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << image.message;
    return picture;
  }
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) ADD_FAILURE() << image.message;
  picture.width = image.width;
  picture.height = image.height;
  return picture;
}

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
    for (size_t i = 0; i <= faces.size(); ++i) layoutOf.rows.push_back({"", &plain});
    const GalleryPictureLayout layout = LayOutGalleryPicture(layoutOf);
    ASSERT_EQ(picture.height, layout.height);

    const auto rowShows = [&](size_t row, const std::string& file) {
      const GalleryPictureLine& line = layout.rows[row].front();
      const uint32_t scale = static_cast<uint32_t>(layoutOf.magnification);
      const std::string gbk = Utf8ToGbk(sample);
      for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t code = static_cast<uint8_t>(gbk[2 * i]) * 256u + static_cast<uint8_t>(gbk[2 * i + 1]);
        const auto* cell = reinterpret_cast<const uint8_t*>(file.data()) +
                           fontfile::CodeCellOffset(table, *CodeMaps::Carried()->SlotShowing(code));
        for (uint32_t y = 0; y < table.cellPixels; ++y)
          for (uint32_t x = 0; x < table.cellPixels; ++x) {
            const int shown = picture.Level(line.left + (i * table.cellPixels + x) * scale, line.top + y * scale);
            if (shown != ReadCellPixel(cell, table, x, y)) {
              ADD_FAILURE() << "row " << row << ", character " << i << ", pixel " << x << "," << y;
              return;
            }
          }
      }
    };
    rowShows(0, std::string(CarriedData(kFontFileResource)));
    for (const std::string face : {"WenQuanYi Micro Hei", "AR PL UMing CN"}) {
      SCOPED_TRACE(face);
      const size_t row = std::find(faces.begin(), faces.end(), face) - faces.begin() + 1;
      ASSERT_LE(row, faces.size());
      rowShows(row, BuiltFile(face, run.tables, dir));
    }
  }
}

TEST(GalleryPicture, WrongUsageIsRefusedBeforeAnythingIsDrawn) {
  TempDir dir;
  const std::string png = dir.file("g.png");
  for (const char* arguments : {"--table 32", "--face \"AR PL UMing CN\"", "--dir .", "--preview x.png"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(RunTool("--gallery " + png + " " + arguments), 2);
    EXPECT_FALSE(std::filesystem::exists(png));
  }
}

}  // namespace
