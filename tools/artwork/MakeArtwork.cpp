// Draws the window's background picture and the application icon, deterministically, from shapes
// alone (no fonts, no outside images):
//   velmora-artwork OUTPUT_DIRECTORY
// writes background.png (1024 × 768, a dark band behind the preview lines) and icon-N.png for the
// usual icon sizes.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The preview lines cover y 579..670 of the client area; the band reaches a little beyond.
constexpr int kBandTop = 556;
constexpr int kBandBottom = 694;

const QColor kBeige(238, 222, 206);

// A small fixed pseudo-random sequence, so that every build draws the same stars.
class Sequence {
 public:
  explicit Sequence(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / double(1u << 24);
  }

 private:
  uint32_t state_;
};

// A ridge line: a sum of a few waves, so that the hills look drawn by hand but are the same each time.
QPainterPath Ridge(double baseY, double amplitude, double phase, double bottom) {
  QPainterPath path(QPointF(0, bottom));
  for (int x = 0; x <= kWidth; x += 4) {
    const double t = x / double(kWidth);
    const double y =
        baseY - amplitude * (0.55 * std::sin(t * 5.1 + phase) + 0.30 * std::sin(t * 11.7 + 2 * phase) +
                             0.15 * std::sin(t * 23.3 + 3 * phase));
    path.lineTo(x, y);
  }
  path.lineTo(kWidth, bottom);
  path.closeSubpath();
  return path;
}

QImage Background() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, kBandTop);
  sky.setColorAt(0.0, QColor(17, 21, 46));
  sky.setColorAt(0.55, QColor(58, 44, 84));
  sky.setColorAt(1.0, QColor(156, 92, 82));
  painter.fillRect(image.rect(), sky);

  Sequence random(20240611u);
  for (int i = 0; i < 140; ++i) {
    const QPointF at(random.Next() * kWidth, random.Next() * 300);
    const double radius = 0.6 + random.Next() * 1.3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 246, 226, 90 + int(random.Next() * 140)));
    painter.drawEllipse(at, radius, radius);
  }

  const QPointF moonCentre(300, 170);
  QRadialGradient glow(moonCentre, 150);
  glow.setColorAt(0.0, QColor(255, 236, 200, 120));
  glow.setColorAt(1.0, QColor(255, 236, 200, 0));
  painter.setBrush(glow);
  painter.drawEllipse(moonCentre, 150, 150);
  painter.setBrush(QColor(250, 236, 206));
  painter.drawEllipse(moonCentre, 54, 54);

  const struct {
    double baseY, amplitude, phase;
    QColor colour;
  } ridges[] = {
      {400, 60, 0.4, QColor(72, 52, 86)},
      {450, 48, 1.9, QColor(49, 36, 64)},
      {505, 36, 3.1, QColor(30, 24, 42)},
  };
  for (const auto& ridge : ridges) {
    painter.setBrush(ridge.colour);
    painter.drawPath(Ridge(ridge.baseY, ridge.amplitude, ridge.phase, kHeight));
  }

  // A quiet panel behind the two buttons on the right.
  painter.setBrush(QColor(12, 10, 20, 110));
  painter.setPen(QPen(QColor(kBeige.red(), kBeige.green(), kBeige.blue(), 70), 1));
  painter.drawRoundedRect(QRectF(846.5, 262.5, 166, 148), 10, 10);

  // The dark band behind the preview lines, with fine rules above and below.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(14, 11, 18));
  painter.drawRect(0, kBandTop, kWidth, kBandBottom - kBandTop);
  painter.setBrush(QColor(10, 8, 13));
  painter.drawRect(0, kBandBottom, kWidth, kHeight - kBandBottom);
  QLinearGradient rule(0, 0, kWidth, 0);
  rule.setColorAt(0.0, QColor(196, 160, 110, 0));
  rule.setColorAt(0.5, QColor(196, 160, 110, 220));
  rule.setColorAt(1.0, QColor(196, 160, 110, 0));
  painter.setBrush(rule);
  painter.drawRect(QRectF(0, kBandTop - 3, kWidth, 1.5));
  painter.drawRect(QRectF(0, kBandBottom + 2, kWidth, 1.5));
  return image;
}

// The icon: a glyph cell of 4-bit pixels on a dark tile, the character 字 drawn as our own pixel art.
constexpr const char* kGlyph[] = {
    ".....#.....",  //
    "###########",  //
    "#.........#",  //
    "#.........#",  //
    "..#######..",  //
    ".......#...",  //
    "......#....",  //
    "###########",  //
    ".....#.....",  //
    ".....#.....",  //
    "...###.....",  //
};
constexpr int kGlyphSize = 11;

QImage Icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double scale = size / 256.0;

  QLinearGradient tile(0, 0, 0, size);
  tile.setColorAt(0.0, QColor(70, 48, 96));
  tile.setColorAt(1.0, QColor(24, 18, 36));
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  const double margin = size <= 16 ? 0 : 8 * scale;
  painter.drawRoundedRect(QRectF(margin, margin, size - 2 * margin, size - 2 * margin), 44 * scale,
                          44 * scale);

  // The glyph on a grid of cells, each a little square with a gap, as a bitmap font stores it.
  const double area = size - 2 * (size <= 16 ? 2 : 40 * scale);
  const double cell = area / kGlyphSize;
  const double origin = (size - cell * kGlyphSize) / 2;
  const double gap = size >= 48 ? cell * 0.14 : 0;
  for (int row = 0; row < kGlyphSize; ++row) {
    for (int column = 0; column < kGlyphSize; ++column) {
      const bool ink = kGlyph[row][column] == '#';
      if (!ink && size < 48) continue;
      painter.setBrush(ink ? kBeige : QColor(255, 255, 255, 18));
      painter.drawRect(
          QRectF(origin + column * cell + gap / 2, origin + row * cell + gap / 2, cell - gap, cell - gap));
    }
  }
  return image;
}

bool Save(const QImage& image, const QString& path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "velmora-artwork: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora-artwork OUTPUT_DIRECTORY\n");
    return 2;
  }
  const QDir output(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(output.path())) {
    std::fprintf(stderr, "velmora-artwork: cannot create %s\n", argv[1]);
    return 1;
  }
  bool saved = Save(Background(), output.filePath("background.png"));
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    saved = Save(Icon(size), output.filePath(QString("icon-%1.png").arg(size))) && saved;
  }
  return saved ? 0 : 1;
}
