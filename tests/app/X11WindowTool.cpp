// Two things the window test needs of an X server that xdotool does not do:
//   x11_window_tool close WINDOW        asks the window to close, as a window manager's close box does
//                                       (a WM_DELETE_WINDOW message)
//   x11_window_tool grab WINDOW FILE [X Y WIDTH HEIGHT]
//                                       saves the window's contents, or a part of them, as a PNG
//   x11_window_tool painted WINDOW      exit code 0 once the window shows more than one colour (its
//                                       first paint is done), 1 while it is one flat colour
//   x11_window_tool cursor              prints the cursor the server shows now (size, hot spot and a
//                                       checksum of its image), to tell a busy cursor from the arrow
// Each is one request and its reply: the scripts poll with deadlines of their own.
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QImage>
#include <QRect>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

int Close(xcb_connection_t* connection, xcb_window_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Atom(connection, "WM_PROTOCOLS");
  message.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  // Checked, so that the server has taken the message before we disconnect.
  Reply<xcb_generic_error_t> error(
      xcb_request_check(connection, xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                           reinterpret_cast<const char*>(&message))),
      &std::free);
  if (error) {
    std::fprintf(stderr, "x11_window_tool: cannot send to window 0x%x (X error %d)\n", window,
                 error->error_code);
    return 1;
  }
  return 0;
}

// The window's pixels; a null image (and a message) when they cannot be read.
QImage WindowPixels(xcb_connection_t* connection, xcb_window_t window) {
  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
  if (!geometry) {
    std::fprintf(stderr, "x11_window_tool: no window 0x%x\n", window);
    return {};
  }
  Reply<xcb_get_image_reply_t> image(
      xcb_get_image_reply(connection,
                          xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width,
                                        geometry->height, ~0u),
                          nullptr),
      &std::free);
  if (!image || geometry->depth < 24 ||
      xcb_get_image_data_length(image.get()) < int(geometry->width) * geometry->height * 4) {
    std::fprintf(stderr, "x11_window_tool: cannot read the window's pixels\n");
    return {};
  }
  // 24-bit depth comes as 32 bits a pixel, blue first: Qt's RGB32 on a little-endian machine.
  return QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height, geometry->width * 4,
                QImage::Format_RGB32)
      .copy();
}

int Grab(xcb_connection_t* connection, xcb_window_t window, const char* file, const QRect& part) {
  const QImage pixels = WindowPixels(connection, window);
  if (pixels.isNull()) return 1;
  const QImage saved = part.isNull() ? pixels : pixels.copy(part);
  if (!saved.save(QString::fromLocal8Bit(file), "PNG")) {
    std::fprintf(stderr, "x11_window_tool: cannot write %s\n", file);
    return 1;
  }
  return 0;
}

int Painted(xcb_connection_t* connection, xcb_window_t window) {
  const QImage pixels = WindowPixels(connection, window);
  if (pixels.isNull()) return 1;
  const QRgb first = pixels.pixel(0, 0);
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      if (line[x] != first) return 0;
    }
  }
  return 1;
}

int Cursor(xcb_connection_t* connection) {
  Reply<xcb_xfixes_query_version_reply_t> version(
      xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 4, 0), nullptr),
      &std::free);
  Reply<xcb_xfixes_get_cursor_image_reply_t> image(
      version ? xcb_xfixes_get_cursor_image_reply(connection, xcb_xfixes_get_cursor_image(connection), nullptr)
              : nullptr,
      &std::free);
  if (!image) {
    std::fprintf(stderr, "x11_window_tool: cannot read the cursor (XFIXES)\n");
    return 1;
  }
  const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(image.get());
  const int count = xcb_xfixes_get_cursor_image_cursor_image_length(image.get());
  uint64_t checksum = 14695981039346656037u;  // FNV-1a over the pixels
  for (int i = 0; i < count; ++i) checksum = (checksum ^ pixels[i]) * 1099511628211u;
  std::printf("%ux%u+%u+%u %016llx\n", image->width, image->height, image->xhot, image->yhot,
              static_cast<unsigned long long>(checksum));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (!((command == "close" && argc == 3) || (command == "painted" && argc == 3) ||
        (command == "grab" && (argc == 4 || argc == 8)) || (command == "cursor" && argc == 2))) {
    std::fprintf(stderr,
                 "usage: x11_window_tool close WINDOW | grab WINDOW FILE [X Y WIDTH HEIGHT] | painted WINDOW | "
                 "cursor\n");
    return 2;
  }
  const auto window = argc > 2 ? static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)) : xcb_window_t{0};
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "x11_window_tool: cannot connect to the X server\n");
    xcb_disconnect(connection);
    return 1;
  }
  QRect part;
  if (argc == 8) part = QRect(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]));
  const int result = command == "close"     ? Close(connection, window)
                     : command == "painted" ? Painted(connection, window)
                     : command == "cursor"  ? Cursor(connection)
                                            : Grab(connection, window, argv[3], part);
  xcb_disconnect(connection);
  return result;
}
