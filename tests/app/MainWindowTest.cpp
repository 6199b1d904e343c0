// The window under Qt's offscreen platform: layout, picture and preview pixels, font choice, keys,
// closing, and the message boxes of the build.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "FontFileFixtures.h"
#include "TempDir.h"
#include "app/BuildSettings.h"
#include "app/MainDialogTemplate.h"
#include "app/SaveCommand.h"
#include "app/TablePreview.h"
#include "app/qt/AdjustmentDialog.h"
#include "app/qt/FaceChooser.h"
#include "app/GalleryView.h"
#include "app/qt/FaceGalleryDialog.h"
#include <QListWidget>
#include <QComboBox>
#include "app/qt/MainWindow.h"
#include "app/qt/QtMessageBox.h"
#include "app/qt/QtTranslations.h"
#include "dict/HMCStringDict.h"
#include "fontbuild/CarriedData.h"
#include "fontbuild/CodeMaps.h"
#include "fontbuild/FaceCheck.h"
#include "fontbuild/FontBuild.h"
#include "fontbuild/FontFileLayout.h"
#include "fontbuild/GlyphCell.h"
#include "platform/GlyphSources.h"
#include "platform/MessageBoxSink.h"
#include "platform/TextCodes.h"
#include "platform/Win32.h"

namespace {

using namespace main_dialog;

// A slot of a built file whose cell draws the character, by the carried maps; UINT32_MAX when none does.
uint32_t SlotDrawing(const std::string& file, uint32_t character) {
  const std::unique_ptr<const CodeMaps> maps = CodeMaps::Load(
      {reinterpret_cast<const uint8_t*>(file.data()), file.size()},
      std::string(CarriedData(kCodeMapResource)), std::string(CarriedData(kVariantMapResource)));
  for (uint32_t slot = 0; maps != nullptr && slot < fontfile::kCodeCount; ++slot) {
    if (maps->CharacterForSlot(slot) == character) return slot;
  }
  return UINT32_MAX;
}

// One application for all tests, gone before the program's static objects are.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[13] = "window_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};
::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// Runs `inspect` on the first visible top-level widget of type T once it shows, from inside whatever
// event loop is running then.
template <typename T>
void WhenShown(std::function<void(T*)> inspect) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, inspect] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<T*>(widget); found != nullptr && found->isVisible()) {
        poll->stop();
        poll->deleteLater();
        inspect(found);
        return;
      }
    }
  });
  poll->start(20);
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowServices services;
    services.chooseFont = [this](QWidget* owner, const BuildChoice& /*current*/) {
      chooserOwners.push_back(owner);
      return chooserAnswer;
    };
    // The build runs on the window's worker thread: it only counts and reports a stop.
    services.build = [this](const FontBuildRequest& /*request*/) {
      ++saves;
      FontBuildReport report;
      report.failures.push_back({FailureKind::kStopped});
      return report;
    };
    services.quit = [this](int exitCode) { quits.push_back(exitCode); };
    services.chooseFontFile = [this](QWidget*) { return fontFileAnswer; };
    services.adjust = [this](QWidget*, const Adjustments&, const std::string&, const BuildChoice& choice) {
      adjustedChoices.push_back(choice);
      return std::optional<Adjustments>();
    };
    services.chooseCollectionFace = [](QWidget*, const std::vector<std::string>&, int offered) {
      return std::optional<int>(offered);  // the face the window offers first
    };
    services.chooseGameFolder = [this](QWidget*, const std::string& start) {
      folderDialogStarts.push_back(start);
      return std::optional<std::string>();
    };
    // The game folder search waits until the test lets it answer, or the window stops it.
    services.searchGame = [this](const std::atomic<bool>* stop) {
      while (!searchMayEnd && !stop->load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return searchAnswer;
    };
    window = std::make_unique<MainWindow>(settings, state, std::move(services));
  }

  void ShowAndActivate() {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  QLabel* Line(int id) const { return window->PreviewLine(id); }

  std::atomic<bool> searchMayEnd{false};
  std::vector<std::string> folderDialogStarts;
  std::optional<std::string> fontFileAnswer;
  std::vector<BuildChoice> adjustedChoices;  // what the adjustment window was opened for
  GameSearchResult searchAnswer;

  BuildSettingsData settings{};
  WindowState state;
  std::optional<QFont> chooserAnswer;
  std::vector<QWidget*> chooserOwners;
  std::atomic<int> saves{0};
  std::vector<int> quits;
  std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, FixedSizeWindowAtItsPlaceWithTheTemplatesControls) {
  ShowAndActivate();
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(200, 10));
  EXPECT_EQ(window->size(), QSize(1023, 764));
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Velmora个性化字体工具  Brightmark"));

  EXPECT_EQ(window->Button(kChooseFontButton)->text(), QString::fromUtf8("选择字体"));
  EXPECT_EQ(window->Button(kSaveFontButton)->text(), QString::fromUtf8("保存字体"));
  EXPECT_EQ(window->Button(kChooseFontButton)->geometry(), QRect(869, 281, 122, 42));
  EXPECT_EQ(window->Button(kSaveFontButton)->geometry(), QRect(869, 349, 122, 42));
  EXPECT_EQ(Line(kPreviewLine1)->geometry(), QRect(278, 579, 620, 26));
  EXPECT_EQ(Line(kPreviewLine2)->geometry(), QRect(278, 611, 620, 26));
  EXPECT_EQ(Line(kPreviewLine3)->geometry(), QRect(278, 644, 620, 26));
  EXPECT_EQ(Line(kPreviewLine1)->text(), QString::fromUtf8("古今英雄现在穿越时空汇聚一堂。"));
  EXPECT_EQ(Line(kPreviewLine2)->text(), QString::fromUtf8("为夺取天下的新战争，"));
  EXPECT_EQ(Line(kPreviewLine3)->text(), QString::fromUtf8("已经拉开了帷幕……"));

  // Qt lists children lowest first: the template's first control must end on top.
  std::vector<QWidget*> stacking;
  for (QObject* child : window->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) stacking.push_back(widget);
  }
  ASSERT_GE(stacking.size(), 5u);
  EXPECT_EQ(std::vector<QWidget*>(stacking.begin(), stacking.begin() + 5),
            (std::vector<QWidget*>{Line(kPreviewLine2), Line(kPreviewLine3), window->Button(kSaveFontButton),
                                   Line(kPreviewLine1), window->Button(kChooseFontButton)}));
  // The panel's controls lie in the free places, clear of the template's and of each other.
  std::vector<QRect> taken;
  for (const ControlTemplate& control : kControls) {
    const PixelRect pixels = ToPixels(control.rect);
    taken.emplace_back(pixels.x, pixels.y, pixels.width, pixels.height);
  }
  for (const PanelControl& control : kPanelControls) {
    const QRect place(control.rect.x, control.rect.y, control.rect.width, control.rect.height);
    EXPECT_TRUE(QRect(0, 0, 1023, 764).contains(place)) << control.id;
    for (const QRect& other : taken) EXPECT_FALSE(place.intersects(other)) << control.id;
    taken.push_back(place);
  }
  EXPECT_EQ(window->Button(kFontFileButton)->text(), QString::fromUtf8("字体文件…"));
  EXPECT_EQ(window->Button(kGameFolderButton)->text(), QString::fromUtf8("游戏文件夹…"));
  EXPECT_EQ(window->Button(kRestoreButton)->text(), QString::fromUtf8("还原原版"));
  EXPECT_EQ(window->Button(kAdjustButton)->text(), QString::fromUtf8("调整…"));
  EXPECT_EQ(window->Button(kCancelSaveButton)->text(), QString::fromUtf8("取消"));
  EXPECT_FALSE(window->Button(kRestoreButton)->isEnabled()) << "no game folder, no original";
  EXPECT_FALSE(window->Button(kCancelSaveButton)->isEnabled()) << "nothing to cancel";
  EXPECT_TRUE(Line(kChoiceLine)->text().startsWith(QString::fromUtf8("字体：未选择")))
      << Line(kChoiceLine)->text().toStdString();

  std::vector<QWidget*> tabOrder;
  QWidget* next = window->Button(kChooseFontButton);
  for (int i = 0; i < 5; ++i, next = next->nextInFocusChain()) tabOrder.push_back(next);
  EXPECT_EQ(tabOrder, (std::vector<QWidget*>{window->Button(kChooseFontButton), Line(kPreviewLine1),
                                             window->Button(kSaveFontButton), Line(kPreviewLine3),
                                             Line(kPreviewLine2)}));
  EXPECT_EQ(QApplication::focusWidget(), window->Button(kChooseFontButton))
      << "the first tab stop has the focus";
}

// A choice line longer than the panel loses the middle, never its start or the file's name at its end; the
// whole line shows on hover. A line that fits is shown as it is.
TEST_F(MainWindowTest, ALongChoiceLineLosesItsMiddleAndShowsWholeOnHover) {
  const std::string fallback = "Fallback " + std::string(300, 'x') + " End";
  MainWindowServices services;
  services.adjust = [&](QWidget*, const Adjustments&, const std::string&, const BuildChoice&) {
    Adjustments adjusted;
    adjusted.fallback = fallback;
    return std::optional<Adjustments>(adjusted);
  };
  WindowState ownState;
  MainWindow adjusted(settings, ownState, std::move(services));
  adjusted.Button(kAdjustButton)->click();
  ASSERT_EQ(ownState.choice.fallback, fallback);
  QLabel* line = adjusted.PreviewLine(kChoiceLine);
  const QString whole = QString::fromUtf8("字体：未选择（按“选择字体”或“字体文件…”）；补字字体：") +
                        QString::fromStdString(fallback);
  EXPECT_EQ(line->toolTip(), whole);
  EXPECT_NE(line->text(), whole);
  EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->width()) << line->text().toStdString();
  EXPECT_TRUE(line->text().startsWith(QString::fromUtf8("字体：未选择"))) << line->text().toStdString();
  EXPECT_TRUE(line->text().endsWith(QStringLiteral("xxx End"))) << line->text().toStdString();
  EXPECT_EQ(Line(kChoiceLine)->text(), Line(kChoiceLine)->toolTip()) << "a line that fits is shown as it is";
}

TEST_F(MainWindowTest, PreviewStartsInSongTiThinAt24PixelsInBeige) {
  for (const int id : kPreviewLines) {
    const QFont font = Line(id)->font();
    EXPECT_EQ(font.family(), QString::fromUtf8("宋体")) << id;
    EXPECT_EQ(font.pixelSize(), 24) << id;
    EXPECT_EQ(font.weight(), QFont::Thin) << id;
    EXPECT_FALSE(font.italic()) << id;
    EXPECT_TRUE(font.styleStrategy() & QFont::PreferAntialias) << id;
    EXPECT_EQ(Line(id)->palette().color(QPalette::WindowText), QColor(238, 222, 206)) << id;
    EXPECT_FALSE(Line(id)->autoFillBackground()) << id;
  }
}

TEST_F(MainWindowTest, PreviewLinesShowBeigeOverTheDarkBand) {
  ShowAndActivate();
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(1023, 764));
  const auto isBeige = [](QRgb pixel) {
    return std::abs(qRed(pixel) - 238) <= 24 && std::abs(qGreen(pixel) - 222) <= 24 &&
           std::abs(qBlue(pixel) - 206) <= 24;
  };
  const auto isDark = [](QRgb pixel) { return qGray(pixel) < 40; };
  for (const int id : kPreviewLines) {
    const QRect line = Line(id)->geometry();
    int beige = 0;
    int dark = 0;
    for (int y = line.top(); y <= line.bottom(); ++y) {
      for (int x = line.left(); x <= line.right(); ++x) {
        beige += isBeige(shot.pixel(x, y));
        dark += isDark(shot.pixel(x, y));
      }
    }
    EXPECT_GT(beige, 60) << "line " << id << ": text drawn in beige";
    EXPECT_GT(dark, line.width() * line.height() / 2)
        << "line " << id << ": no background of its own over the band";
  }
  // The band itself, beside the lines, is dark; the sky above it is not.
  EXPECT_TRUE(isDark(shot.pixel(100, 600)));
  EXPECT_TRUE(isDark(shot.pixel(960, 660)));
  EXPECT_FALSE(isDark(shot.pixel(500, 420)));
}

// The preview shows the build's own 24-pixel cells of the preview's characters, blended in beige over
// the picture by level.
TEST_F(MainWindowTest, PreviewPixelsAreTheBuildsOwn24PixelCells) {
  ShowAndActivate();
  QFont chosen(QString::fromUtf8("WenQuanYi Micro Hei"));
  chosen.setWeight(QFont::Bold);
  chooserAnswer = chosen;
  QTest::mouseClick(window->Button(kChooseFontButton), Qt::LeftButton);
  ASSERT_EQ(settings.Weight, QFont::Bold);

  TempDir dir;
  WindowState besideTheProgram;
  besideTheProgram.choice = state.choice;
  besideTheProgram.programDirectory = dir.path();
  FontBuildRequest request = SaveRequest(besideTheProgram);
  request.output.text = [](const char*) {};
  ASSERT_TRUE(BuildFont(request).succeeded);
  const std::string file = ReadWholeFile(dir.file("F_FONTJ.vlm"));
  const fontfile::GlyphTable& table = fontfile::kGlyphTables[1];
  const QImage picture = window->grab().toImage();
  const std::string text = Utf8ToGbk(Line(kPreviewLine2)->text().toStdString());
  const PreviewLineImage* glyphs = window->PreviewGlyphs(kPreviewLine2);
  ASSERT_NE(glyphs, nullptr);
  ASSERT_EQ(glyphs->width, text.size() / 2 * table.cellPixels);
  size_t compared = 0;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const uint32_t code = static_cast<uint8_t>(text[i]) * 256u + static_cast<uint8_t>(text[i + 1]);
    const uint32_t slot = SlotDrawing(file, code);
    if (slot == UINT32_MAX) continue;
    const uint8_t* cell = reinterpret_cast<const uint8_t*>(file.data()) + fontfile::CodeCellOffset(table, slot);
    for (uint32_t y = 0; y < table.cellPixels; ++y) {
      for (uint32_t x = 0; x < table.cellPixels; ++x) {
        const uint32_t px = static_cast<uint32_t>(i / 2) * table.cellPixels + x;
        ASSERT_EQ(glyphs->levels[y * glyphs->width + px], ReadCellPixel(cell, table, x, y)) << i << " " << x << "," << y;
      }
    }
    ++compared;
  }
  EXPECT_GE(compared, 5u);

  // On the screen: level v of 15 blends the beige over the picture with weight v/15.
  const QRect line = Line(kPreviewLine2)->geometry();
  const QImage background = QPixmap(":/velmora/background.png").toImage();
  ASSERT_FALSE(background.isNull());
  for (uint32_t y = 0; y < glyphs->height; ++y) {
    for (uint32_t x = 0; x < glyphs->width && static_cast<int>(x) < line.width(); ++x) {
      const int level = glyphs->levels[y * glyphs->width + x];
      const QColor shown = picture.pixelColor(line.x() + static_cast<int>(x), line.y() + static_cast<int>(y));
      const QColor under = background.pixelColor(line.x() + static_cast<int>(x), line.y() + static_cast<int>(y));
      const double a = level / 15.0;
      EXPECT_NEAR(shown.red(), 238 * a + under.red() * (1 - a), 3) << x << "," << y;
      EXPECT_NEAR(shown.blue(), 206 * a + under.blue() * (1 - a), 3) << x << "," << y;
    }
  }
}

// How many of a preview line's characters (GBK, double-byte) differ from a built file's 24-pixel cells; a
// character the file has no slot for is not counted. *compared: the characters compared.
size_t CellsUnlikeTheBuild(const PreviewLineImage& line, const std::string& text, const std::string& file,
                           size_t* compared) {
  const fontfile::GlyphTable& table = fontfile::kGlyphTables[1];
  size_t unlike = 0;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const uint32_t code = static_cast<uint8_t>(text[i]) * 256u + static_cast<uint8_t>(text[i + 1]);
    const uint32_t slot = SlotDrawing(file, code);
    if (slot == UINT32_MAX) continue;
    ++*compared;
    const uint8_t* cell = reinterpret_cast<const uint8_t*>(file.data()) + fontfile::CodeCellOffset(table, slot);
    bool same = true;
    for (uint32_t y = 0; y < table.cellPixels; ++y) {
      for (uint32_t x = 0; x < table.cellPixels; ++x) {
        const uint32_t px = static_cast<uint32_t>(i / 2) * table.cellPixels + x;
        same = same && line.levels[y * line.width + px] == ReadCellPixel(cell, table, x, y);
      }
    }
    if (!same) ++unlike;
  }
  return unlike;
}

// A face of a collection, chosen by 字体文件…, is what the three lines then show: the build's cells of that
// face, not the lines before any choice.
TEST_F(MainWindowTest, ACollectionsChosenFaceIsWhatThePreviewShows) {
  TempDir dir;
  // Not the face the lines start in (宋体 may stand for Noto Sans CJK SC here).
  const std::string collection = dir.file("思源宋体 集合.ttc");
  std::filesystem::copy_file("/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", collection);
  fontFileAnswer = collection;
  ShowAndActivate();
  std::vector<std::vector<uint8_t>> before;
  for (const int id : kPreviewLines) before.push_back(window->PreviewGlyphs(id)->levels);
  QTest::mouseClick(window->Button(kFontFileButton), Qt::LeftButton);
  ASSERT_EQ(state.choice.faceIndex, 2);
  ASSERT_EQ(state.choice.fontFile, collection);

  WindowState besideTheProgram;
  besideTheProgram.choice = state.choice;
  besideTheProgram.programDirectory = dir.path();
  FontBuildRequest request = SaveRequest(besideTheProgram);
  request.output.text = [](const char*) {};
  ASSERT_TRUE(BuildFont(request).succeeded);
  const std::string file = ReadWholeFile(dir.file("F_FONTJ.vlm"));
  for (size_t i = 0; i < std::size(kPreviewLines); ++i) {
    const int id = kPreviewLines[i];
    const PreviewLineImage* glyphs = window->PreviewGlyphs(id);
    ASSERT_NE(glyphs, nullptr);
    EXPECT_NE(glyphs->levels, before[i]) << id << ": still the lines before any choice";
    size_t compared = 0;
    EXPECT_EQ(CellsUnlikeTheBuild(*glyphs, Utf8ToGbk(Line(id)->text().toStdString()), file, &compared), 0u) << id;
    EXPECT_GE(compared, 7u) << id;
  }
  // The adjustment window's after rows: the same face's cells.
  QTest::mouseClick(window->Button(kAdjustButton), Qt::LeftButton);
  ASSERT_EQ(adjustedChoices.size(), 1u);
  const std::vector<uint8_t> image(file.begin(), file.end());
  const std::string text = Utf8ToGbk(DefaultSampleText());
  const PreviewLineImage after =
      DrawTableLine(SlotFinder(image), text, 1, PreviewFaceFor(adjustedChoices[0], ""), TableAdjustment{});
  size_t compared = 0;
  EXPECT_EQ(CellsUnlikeTheBuild(after, text, file, &compared), 0u);
  EXPECT_GE(compared, 20u);
}

// The adjustment window says what its marks mean, and only when there are some.
TEST_F(MainWindowTest, TheAdjustmentWindowSaysWhatItsMarksMean) {
  BuildChoice choice;
  choice.face = "WenQuanYi Micro Hei";
  Adjustments value;
  value.sample = "聚古 Hi";
  AdjustmentDialog dialog(value, BeforeFontFile(""), choice, window.get());
  EXPECT_EQ(dialog.MarksLine()->text(), QString::fromUtf8("虚线框：游戏里没有这个字（聚），游戏中这里什么也不显示"));
  ASSERT_EQ(dialog.Rows(1).size(), 2u);
  EXPECT_EQ(dialog.Rows(1)[1].marks.size(), 1u);
  dialog.SampleField()->setText(QStringLiteral("Hi"));
  EXPECT_TRUE(dialog.MarksLine()->text().isEmpty());
  EXPECT_TRUE(dialog.MarksLine()->isHidden());

  // A shift that moves a table's glyphs out of their cells is said before the save would refuse it.
  Adjustments blanked;
  blanked.sample = "古今";
  blanked.tables[0].shift = 20;
  AdjustmentDialog shifted(blanked, BeforeFontFile(""), choice, window.get());
  EXPECT_EQ(shifted.MarksLine()->text(),
            QString::fromUtf8("20 像素表：调整后样本的 2 个字有 2 个没有笔画，这样保存会被拒绝"));
}

TEST_F(MainWindowTest, ConfirmedChoiceSetsTheFaceAndItsStyleAt24Pixels) {
  ShowAndActivate();
  QFont chosen(QString::fromUtf8("文泉驿微米黑"));
  chosen.setPointSize(72);
  chosen.setWeight(QFont::Bold);
  chosen.setItalic(true);
  chosen.setUnderline(true);
  chooserAnswer = chosen;
  QTest::mouseClick(window->Button(kChooseFontButton), Qt::LeftButton);

  EXPECT_EQ(chooserOwners, std::vector<QWidget*>{window.get()}) << "the chooser is owned by the window";
  EXPECT_EQ(std::string(settings.FaceName), Utf8ToGbk("文泉驿微米黑"));
  for (const int id : kPreviewLines) {
    const QFont font = Line(id)->font();
    EXPECT_EQ(font.family(), QString::fromUtf8("文泉驿微米黑")) << id;
    EXPECT_EQ(font.pixelSize(), 24) << id;
    EXPECT_EQ(font.weight(), QFont::Bold) << id << ": bold goes into the build, so the preview shows it";
    EXPECT_TRUE(font.italic()) << id;
    EXPECT_FALSE(font.underline()) << id << ": no glyph table holds an underline";
    EXPECT_FALSE(font.strikeOut()) << id;
    EXPECT_TRUE(font.styleStrategy() & QFont::PreferAntialias) << id;
    EXPECT_EQ(Line(id)->palette().color(QPalette::WindowText), QColor(238, 222, 206)) << id;
  }

  chooserAnswer.reset();
  QTest::mouseClick(window->Button(kChooseFontButton), Qt::LeftButton);
  EXPECT_EQ(chooserOwners.size(), 2u);
  EXPECT_EQ(std::string(settings.FaceName), Utf8ToGbk("文泉驿微米黑")) << "cancel changes nothing";
  EXPECT_EQ(Line(kPreviewLine1)->font().family(), QString::fromUtf8("文泉驿微米黑"));
  EXPECT_EQ(saves, 0);
}

TEST_F(MainWindowTest, FaceNameDropsQtsFoundrySuffix) {
  EXPECT_EQ(FaceNameOf(QFont(QStringLiteral("Noto Sans CJK SC [GOOG]"))), QStringLiteral("Noto Sans CJK SC"));
  EXPECT_EQ(FaceNameOf(QFont(QString::fromUtf8("文泉驿微米黑"))), QString::fromUtf8("文泉驿微米黑"));
}

TEST_F(MainWindowTest, KeysHaveNoDialogMeaningAndCloseQuitsWithZero) {
  ShowAndActivate();
  QPushButton* choose = window->Button(kChooseFontButton);
  ASSERT_EQ(QApplication::focusWidget(), choose);
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab}) {
    QTest::keyClick(choose, key);
    EXPECT_TRUE(window->isVisible()) << key;
    EXPECT_EQ(QApplication::focusWidget(), choose) << key << ": the focus stays";
  }
  EXPECT_TRUE(chooserOwners.empty()) << "Enter pressed no button";
  EXPECT_TRUE(quits.empty()) << "Esc closed nothing";

  state.choice.face = "IPAGothic";
  EXPECT_FALSE(window->Progress()->isVisible()) << "no save, no progress bar";
  QTest::mouseClick(window->Button(kSaveFontButton), Qt::LeftButton);
  EXPECT_FALSE(window->Button(kSaveFontButton)->isEnabled()) << "one save at a time";
  EXPECT_TRUE(window->Progress()->isVisible());
  for (int i = 0; i < 15; ++i) QTest::mouseClick(window->Button(kSaveFontButton), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->Saving(); }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->Button(kSaveFontButton)->isEnabled(); }, 10000));
  EXPECT_EQ(saves, 1) << "clicks during the save are dropped, not queued";
  EXPECT_FALSE(window->Progress()->isVisible()) << "the bar goes with the save";
  EXPECT_TRUE(quits.empty());

  window->close();
  EXPECT_EQ(quits, std::vector<int>{0});
}

// The chooser lists exactly the faces a build accepts, under their Chinese names where they have one.
TEST(FaceChooserTest, ListsTheFacesTheBuildAccepts) {
  const std::vector<ChooserFace> faces = ChooserFaces();
  std::vector<std::string> families;
  for (const ChooserFace& face : faces) families.push_back(face.family);
  EXPECT_EQ(families, ChineseFaces());
  EXPECT_EQ(std::count(families.begin(), families.end(), "DejaVu Sans"), 0) << "no Chinese characters";
  const auto shown = [&](const std::string& family) {
    for (const ChooserFace& face : faces) {
      if (face.family == family) return face.shown;
    }
    return std::string("(not listed)");
  };
  EXPECT_EQ(shown("WenQuanYi Micro Hei"), "文泉驿微米黑（WenQuanYi Micro Hei）") << "the simplified name";
  EXPECT_EQ(shown("AR PL KaitiM GB"), "文鼎ＰＬ简中楷（AR PL KaitiM GB）");
  EXPECT_EQ(shown("AR PL UMing CN"), "AR PL UMing CN") << "no Chinese name";
}

// Opened from the window on the current choice; the sample line is the build's cells for what is ticked;
// only bold and italic are offered; confirmed, the choice comes back as a font, cancelled, nothing.
TEST_F(MainWindowTest, ChooserOpensOnTheChoiceAndDrawsItsSampleAsTheBuild) {
  ShowAndActivate();
  // Before any choice: on the face the preview draws in, its sample the preview's own first line.
  BuildChoice current;
  bool firstSeen = false;
  WhenShown<QDialog>([&](QDialog* dialog) {
    auto* chooser = dynamic_cast<FaceChooser*>(dialog);
    ASSERT_NE(chooser, nullptr);
    firstSeen = true;
    EXPECT_EQ(chooser->SampleGlyphs().levels, window->PreviewGlyphs(kPreviewLine1)->levels)
        << "opened on " << chooser->Choice().family;
    chooser->reject();
  });
  EXPECT_FALSE(ChooseFontWithDialog(window.get(), current).has_value());
  EXPECT_TRUE(firstSeen);

  current.face = "文泉驿微米黑";
  current.bold = true;
  const std::string face = "WenQuanYi Micro Hei";
  for (const bool confirm : {false, true}) {
    bool inspected = false;
    WhenShown<QDialog>([&](QDialog* dialog) {
      auto* chooser = dynamic_cast<FaceChooser*>(dialog);
      ASSERT_NE(chooser, nullptr);
      inspected = true;
      EXPECT_EQ(chooser->parentWidget(), window.get());
      EXPECT_TRUE(chooser->isModal());
      EXPECT_EQ(chooser->windowTitle(), QString::fromUtf8("选择字体"));
      EXPECT_EQ(chooser->Choice().family, face) << "opened on the current choice, by its Chinese name";
      EXPECT_TRUE(chooser->BoldBox()->isChecked());
      EXPECT_FALSE(chooser->ItalicBox()->isChecked());
      EXPECT_EQ(chooser->findChildren<QCheckBox*>().size(), 2) << "bold and italic, no effects";
      EXPECT_EQ(chooser->Buttons()->button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("确定"));
      EXPECT_EQ(chooser->Buttons()->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));

      // Typing any part of a name, Chinese or not, picks the first face it fits.
      EXPECT_EQ(chooser->focusWidget(), chooser->FindField()) << "typing goes to the find field";
      chooser->FindField()->setText(QString::fromUtf8("简中楷"));  // as an input method enters it
      EXPECT_EQ(chooser->Choice().family, "AR PL KaitiM GB");
      chooser->FindField()->clear();
      QTest::keyClicks(chooser->FindField(), QStringLiteral("micro HEI"));
      EXPECT_EQ(chooser->Choice().family, face);

      const std::vector<uint8_t> bold = chooser->SampleGlyphs().levels;
      EXPECT_EQ(bold, RenderPreviewLine(Utf8ToGbk(kPreviewText1), face, FaceStyle{0, true, false, {}}).levels);
      chooser->ItalicBox()->setChecked(true);
      EXPECT_EQ(chooser->SampleGlyphs().levels, RenderPreviewLine(Utf8ToGbk(kPreviewText1), face, FaceStyle{0, true, true, {}}).levels);
      EXPECT_NE(chooser->SampleGlyphs().levels, bold);
      confirm ? chooser->Buttons()->button(QDialogButtonBox::Ok)->click()
              : chooser->Buttons()->button(QDialogButtonBox::Cancel)->click();
    });
    const std::optional<QFont> font = ChooseFontWithDialog(window.get(), current);
    EXPECT_TRUE(inspected);
    ASSERT_EQ(font.has_value(), confirm);
    if (confirm) {
      EXPECT_EQ(FaceNameOf(*font).toStdString(), face);
      EXPECT_TRUE(IsBoldWeight(font->weight()));
      EXPECT_TRUE(font->italic());
    }
  }
}

// Pixels of a list line (at `top` in the viewport's picture) unlike the row's cells wrapped into lines at
// the list's width, magnified, in the beige over the band; the frames of marked cells are left out.
int CellsUnlike(const QImage& shown, int top, const GalleryRow& row, int table, uint32_t cellsPerLine) {
  const int scale = GalleryMagnification(table);
  const std::vector<GalleryMarkPlace> marks = GalleryMarkPlaces(row, table, cellsPerLine);
  int unlike = 0;
  for (const GalleryLinePlace& line : GalleryLinePlaces(row, table, cellsPerLine)) {
    for (uint32_t y = 0; y < row.image.height; ++y)
      for (uint32_t x = line.piece.fromX; x < line.piece.toX; ++x) {
        const GalleryColour expected = GalleryPixel(row.image.levels[size_t{y} * row.image.width + x]);
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) {
            const int px = line.left + static_cast<int>(x - line.piece.fromX) * scale + dx;
            const int py = line.top + static_cast<int>(y) * scale + dy;
            const bool onFrame = std::any_of(marks.begin(), marks.end(), [&](const GalleryMarkPlace& mark) {
              return mark.mark != GalleryMark::kFallback && px >= mark.left && px < mark.left + mark.width &&
                     py >= mark.top && py < mark.top + mark.height &&
                     (px == mark.left || px == mark.left + mark.width - 1 || py == mark.top ||
                      py == mark.top + mark.height - 1);
            });
            if (!onFrame && shown.pixelColor(px, top + py) != QColor(expected.red, expected.green, expected.blue))
              ++unlike;
          }
      }
  }
  return unlike;
}

// The gallery draws its rows off the window's thread, each wrapped at the list's width into the same
// lines (the three preview lines: two at 24 px), every line of the list as high, laid out anew when the
// window is resized; it keeps the current font first when sorted and filtered, and chooses the face
// under the cursor with the arrow keys and Enter, in the list or still in the filter box.
TEST(FaceGalleryDialogTest, RowsArriveWrappedAndTheArrowKeysAndEnterChoose) {
  GalleryOpening opening;
  FaceGalleryDialog dialog(opening, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* list = dialog.findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), static_cast<int>(ChineseFaces().size()) + 1);
  EXPECT_EQ(list->item(0)->data(Qt::UserRole).toULongLong(), 0u) << "the current font first";

  const GalleryRequest request = GalleryRequestFor(opening, 1, false, false);
  const GalleryListShape shape = GalleryListShapeFor(request.sampleGbk, 1, list->viewport()->width());
  EXPECT_EQ(shape.lines, 2u) << list->viewport()->width() << " px wide";
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), shape.rowHeight);
  EXPECT_EQ(list->visualItemRect(list->item(1)).height(), shape.rowHeight) << "every line as high";
  const GalleryRow current = CurrentFontRow(request);
  const auto unlike = [&](const GalleryListShape& now) {
    const QImage shown = list->viewport()->grab().toImage();
    return CellsUnlike(shown, list->visualItemRect(list->item(0)).top(), current, 1, now.cellsPerLine);
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return unlike(shape) == 0; }, 10000))
      << unlike(shape) << " pixels of the first row unlike its cells, wrapped";

  // Narrower: more lines, every line of the list taller, the cells wrapped anew.
  dialog.resize(520, dialog.height());
  const auto narrowShape = [&] { return GalleryListShapeFor(request.sampleGbk, 1, list->viewport()->width()); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return list->visualItemRect(list->item(0)).height() == narrowShape().rowHeight; },
                              5000));
  EXPECT_GT(narrowShape().lines, shape.lines);
  EXPECT_EQ(list->visualItemRect(list->item(1)).top(), list->visualItemRect(list->item(0)).bottom() + 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return unlike(narrowShape()) == 0; }, 5000)) << unlike(narrowShape());

  auto* find = dialog.findChild<QLineEdit*>();
  find->setFocus();
  QTest::keyClicks(find, "uming");
  ASSERT_GE(list->count(), 2);
  EXPECT_EQ(list->item(0)->data(Qt::UserRole).toULongLong(), 0u);
  list->setCurrentRow(0);
  // The walking keys walk the list from the filter box, which keeps the focus.
  QTest::keyClick(find, Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 1);
  QTest::keyClick(find, Qt::Key_Up);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_FALSE(dialog.Chosen()) << "the game's font is no face";
  QTest::keyClick(find, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible()) << "Enter on the current font chooses nothing";
  QTest::keyClick(find, Qt::Key_PageDown);
  EXPECT_GT(list->currentRow(), 0);
  QTest::keyClick(find, Qt::Key_PageUp);
  EXPECT_EQ(list->currentRow(), 0);
  QTest::keyClick(find, Qt::Key_Down);
  EXPECT_EQ(find->text(), "uming") << "the keys went to the list, not into the text";
  const std::optional<GalleryChoice> chosen = dialog.Chosen();
  ASSERT_TRUE(chosen);
  EXPECT_NE(chosen->family.find("UMing"), std::string::npos) << chosen->family;
  QTest::keyClick(find, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  if (const char* shot = std::getenv("VELMORA_GALLERY_SCREENSHOT")) {
    find->clear();
    dialog.resize(900, 640);
    dialog.show();
    QTest::qWait(1500);
    dialog.grab().save(shot);
  }
}

// A collection of more faces than a gallery shows lists the first of them, and a line below the list says
// how many it left out.
TEST(FaceGalleryDialogTest, AFilesFacesLeftOutAreSaidBelowTheList) {
  TempDir dir;
  const std::vector<uint8_t> font =
      fontfixture::Bytes(ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  WriteWholeFile(dir.file("many.ttc"), fontfixture::Text(fontfixture::HonestCollection(font, 0, 100)));
  GalleryOpening opening;
  opening.choice.fontFile = dir.file("many.ttc");
  FaceGalleryDialog dialog(opening, nullptr);
  auto* list = dialog.findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), static_cast<int>(ChineseFaces().size() + kMaxGalleryFacesOfFile) + 1);
  const QString line = QString::fromStdString(
      GalleryFacesLeftOutLine(GalleryFaces(opening.choice.fontFile), opening.choice.fontFile));
  EXPECT_TRUE(line.contains("其余 36 个没有列出")) << line.toStdString();
  const auto labels = dialog.findChildren<QLabel*>();
  EXPECT_TRUE(
      std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) { return label->text() == line; }));
}

// Every box belongs to the window and blocks it: nothing can be pressed behind a notice.
TEST_F(MainWindowTest, MessageBoxesAreModalToTheWindow) {
  ShowAndActivate();
  struct Case {
    const char* caption;
    const char* text;
    UINT type;
    QString title;
    QString body;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press;
    int result;
  };
  const std::vector<Case> cases = {
      {"提示", "请先选择字体！", MB_OK, QString::fromUtf8("提示"), QString::fromUtf8("请先选择字体！"),
       QMessageBox::NoIcon, QMessageBox::Ok, IDOK},
      {"恭喜", "个性字体制作成功！\r\n新", MB_YESNO | MB_ICONINFORMATION, QString::fromUtf8("恭喜"),
       QString::fromUtf8("个性字体制作成功！\n新"), QMessageBox::Information, QMessageBox::Yes, IDYES},
      // A path outside GBK reaches the box whole.
      {"提示", "/tmp/wö/Björn 😀 게임", MB_OK, QString::fromUtf8("提示"), QString::fromUtf8("/tmp/wö/Björn 😀 게임"),
       QMessageBox::NoIcon, QMessageBox::Ok, IDOK},
      {"Sure?", "restore", MB_YESNO | MB_ICONQUESTION, QStringLiteral("Sure?"), QStringLiteral("restore"),
       QMessageBox::Question, QMessageBox::No, IDNO},
      {"Failed", "disk full", MB_OK | MB_ICONERROR, QStringLiteral("Failed"), QStringLiteral("disk full"),
       QMessageBox::Critical, QMessageBox::Ok, IDOK},
  };
  for (const Case& c : cases) {
    bool inspected = false;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      inspected = true;
      EXPECT_EQ(box->parentWidget(), window.get());
      EXPECT_NE(box->windowModality(), Qt::NonModal);
      EXPECT_EQ(box->windowTitle(), c.title);
      EXPECT_EQ(box->text(), c.body);
      EXPECT_EQ(box->icon(), c.icon);
      EXPECT_EQ(QApplication::activeModalWidget(), box) << "the window is blocked behind it";
      ASSERT_NE(box->button(c.press), nullptr);
      box->button(c.press)->click();
    });
    EXPECT_EQ(ShowQtMessageBox(c.text, c.caption, c.type), c.result);
    EXPECT_TRUE(inspected) << c.title.toStdString();
  }
}

// The search runs off the window's thread: the window answers meanwhile; its one find is offered in a box.
TEST_F(MainWindowTest, GameFolderSearchRunsAsideAndOffersWhatItFound) {
  ShowAndActivate();
  TempDir dir;
  WriteWholeFile(dir.file("F_FONTJ.vlm"), std::string("\x98\x1E\0\0", 4));
  std::filesystem::resize_file(dir.file("F_FONTJ.vlm"), fontfile::kFileSize);
  searchAnswer = {{dir.path()}, {}};
  window->Button(kGameFolderButton)->click();
  EXPECT_TRUE(window->Searching());
  EXPECT_FALSE(window->Button(kGameFolderButton)->isEnabled());
  EXPECT_EQ(window->PreviewLine(kFolderLine)->text(), QString::fromUtf8("正在查找游戏文件夹……"));
  QTest::qWait(50);  // the window's own loop runs while the search does
  EXPECT_TRUE(window->Searching());

  bool offered = false;
  const MessageBoxSink previous = SetMessageBoxSink(&ShowQtMessageBox);
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    offered = true;
    EXPECT_EQ(box->text(), QString::fromUtf8("找到游戏文件夹：%1\n用这个吗？").arg(QString::fromStdString(dir.path())));
    box->button(QMessageBox::Yes)->click();
  });
  searchMayEnd = true;
  EXPECT_TRUE(QTest::qWaitFor([&] { return state.choice.gameFolder == dir.path(); }, 5000));
  SetMessageBoxSink(previous);
  EXPECT_TRUE(offered);
  EXPECT_TRUE(folderDialogStarts.empty()) << "the folder taken, no dialog";
  EXPECT_TRUE(window->Button(kGameFolderButton)->isEnabled());
}

// Closing the window while the search runs stops it: no hang, no late box.
TEST_F(MainWindowTest, ClosingStopsARunningSearch) {
  ShowAndActivate();
  window->Button(kGameFolderButton)->click();
  ASSERT_TRUE(window->Searching());
  window.reset();
  EXPECT_FALSE(searchMayEnd.load());
}

// Qt's standard texts in Chinese whatever the locale (the tests run in C): the program's own boxes and
// any standard buttons read 确定 and 取消.
TEST_F(MainWindowTest, QtsOwnTextsAreChinese) {
  QTranslator* translator = InstallQtChineseTranslations(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr) << "qtbase_zh_CN not found: qt6-translations-l10n installed?";
  QMessageBox standard(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("b"),
                       QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(standard.button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
  EXPECT_EQ(standard.button(QMessageBox::Cancel)->text(), QString::fromUtf8("取消"));

  QString shownOk;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    shownOk = box->button(QMessageBox::Ok)->text();
    box->button(QMessageBox::Ok)->click();
  });
  ShowQtMessageBox("\xCC\xE1\xCA\xBE", "\xC7\xEB\xCF\xC8\xD1\xA1\xD4\xF1\xD7\xD6\xCC\xE5\xA3\xA1", MB_OK);
  EXPECT_EQ(shownOk, QString::fromUtf8("确定"));
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
