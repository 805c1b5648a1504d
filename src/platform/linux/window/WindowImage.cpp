#include "platform/linux/window/WindowImage.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "platform/linux/window/XConnection.h"

namespace fw {

struct WindowImage::Buffer {
  explicit Buffer(::Display* display) : display(display) {}
  ~Buffer() {
    if (!image) return;
    if (shm.shmaddr) {
      XShmDetach(display, &shm);
      shmdt(shm.shmaddr);
    }
    // The memory is ours (or shared), not Xlib's to free.
    image->data = nullptr;
    image->obdata = nullptr;
    XDestroyImage(image);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  bool Shared() const { return shm.shmaddr != nullptr; }

  ::Display* display;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  std::vector<Pixel> memory;  // the image's, when not shared
  std::vector<Pixel> drawn;   // ours, when the screen's pixels are not
  // The request that put the shared memory last: drawing waits until the server has done it.
  // Each shared put asks for a completion event, whose arrival says so without a round trip.
  unsigned long lastPut = 0;
};

struct WindowImage::Look {
  TRect rect;                 // where in the image
  unsigned long pixmap = 0;   // the server's copy, of the rect's size
  std::vector<Pixel> pixels;  // ours, drawn, row after row
  std::uint64_t used = 0;     // the put that showed it last
};

namespace {

// A caption or a count; a whole window is far more.
constexpr std::size_t kSmallPutPixels = 16 * 1024;
// Two looks of each of the few parts that change on their own (a heading, a caption, a count):
// 512 KiB of ours at the very most, and as much of the server's.
constexpr std::size_t kLooksKept = 8;
constexpr std::size_t kLooksOfAPart = 2;

// Copies from a pixmap, whole by nature, need no word back on what could not be copied.
_XGC* CopyingGc(::Display* display, unsigned long window) {
  XGCValues values{};
  values.graphics_exposures = False;
  return XCreateGC(display, window, GCGraphicsExposures, &values);
}

}  // namespace

// Memory the server reads the image from directly, or null where it will not attach it: a
// remote server, or one in another IPC namespace (a sandbox, a container).
std::unique_ptr<WindowImage::Buffer> WindowImage::SharedBuffer(XConnection& x, int width,
                                                               int height) {
  ::Display* display = x.Display();
  auto buffer = std::make_unique<Buffer>(display);
  XShmSegmentInfo& shm = buffer->shm;
  XImage* image =
      XShmCreateImage(display, x.Visual(), x.Depth(), ZPixmap, nullptr, &shm, width, height);
  if (!image) return nullptr;
  buffer->image = image;
  const int id =
      shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (id < 0) return nullptr;
  void* memory = shmat(id, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return nullptr;
  }
  shm.shmid = id;
  shm.shmaddr = image->data = static_cast<char*>(memory);
  shm.readOnly = False;
  // The server attaching the segment is what counts: a remote one may attach another of that id.
  const bool refused = x.Errors().Tolerate([&] { XShmAttach(display, &shm); });
  shmid_ds status{};
  const bool attached = !refused && shmctl(id, IPC_STAT, &status) == 0 && status.shm_nattch >= 2;
  if (!attached) x.Errors().Tolerate([&] { XShmDetach(display, &shm); });
  // The segment goes once both sides let go of it, however the program ends.
  shmctl(id, IPC_RMID, nullptr);
  if (attached) return buffer;
  shmdt(memory);
  shm.shmaddr = nullptr;
  return nullptr;
}

std::unique_ptr<WindowImage::Buffer> WindowImage::LocalBuffer(XConnection& x, int width,
                                                              int height) {
  auto buffer = std::make_unique<Buffer>(x.Display());
  buffer->image =
      XCreateImage(x.Display(), x.Visual(), x.Depth(), ZPixmap, 0, nullptr, width, height, 32, 0);
  if (!buffer->image)
    throw std::runtime_error("Cannot make a " + std::to_string(width) + "x" +
                             std::to_string(height) + " window image");
  const std::size_t bytes = static_cast<std::size_t>(buffer->image->bytes_per_line) * height;
  buffer->memory.resize((bytes + sizeof(Pixel) - 1) / sizeof(Pixel));
  buffer->image->data = reinterpret_cast<char*>(buffer->memory.data());
  // Our pixels are in this machine's byte order; Xlib swaps them for a server of the other.
  buffer->image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return buffer;
}

WindowImage::WindowImage(XConnection& connection, unsigned long window)
    : connection_(connection), window_(window), gc_(CopyingGc(connection.Display(), window)) {}

WindowImage::~WindowImage() {
  ForgetLooks();
  buffer_.reset();
  XFreeGC(connection_.Display(), gc_);
}

Canvas WindowImage::Pixels(int width, int height, PixelScale scale) {
  if (!buffer_ || buffer_->image->width != width || buffer_->image->height != height) {
    ForgetLooks();
    buffer_.reset();
    if (connection_.SharedMemory()) {
      buffer_ = SharedBuffer(connection_, width, height);
      if (!buffer_) connection_.SharedMemoryFailed();
    }
    if (!buffer_) buffer_ = LocalBuffer(connection_, width, height);
    if (!connection_.Format().Native())
      buffer_->drawn.resize(static_cast<std::size_t>(width) * height);
  }
  if (!connection_.Format().Native())
    return Canvas(buffer_->drawn.data(), width, height, width, scale);
  // Drawing now would show in a put the server has not done yet.
  AwaitPut();
  XImage* image = buffer_->image;
  return Canvas(reinterpret_cast<Pixel*>(image->data), width, height, image->bytes_per_line / 4,
                scale);
}

void WindowImage::AwaitPut() {
  ::Display* display = connection_.Display();
  if (buffer_->lastPut && LastKnownRequestProcessed(display) < buffer_->lastPut)
    XSync(display, False);
  buffer_->lastPut = 0;
}

void WindowImage::Put(const std::vector<TRect>& rects) {
  if (!buffer_) return;
  XImage* image = buffer_->image;
  const TRect bounds{0, 0, image->width, image->height};
  const PixelFormat& format = connection_.Format();
  if (!format.Native()) AwaitPut();
  for (const TRect& rect : rects) {
    const TRect r = rect.Intersect(bounds);
    if (r.Empty()) continue;
    // A small part goes over the connection, and is kept: that costs less than having the
    // server say when it is done reading the shared memory, which drawing there next would
    // have to wait for.
    const std::size_t pixels = std::size_t(r.Width()) * std::size_t(r.Height());
    if (pixels <= kSmallPutPixels) {
      PutKept(r);
      continue;
    }
    ToServerFormat(r);
    if (buffer_->Shared()) {
      buffer_->lastPut = NextRequest(connection_.Display());
      XShmPutImage(connection_.Display(), window_, gc_, image, r.left, r.top, r.left, r.top,
                   r.Width(), r.Height(), True);
    } else {
      XPutImage(connection_.Display(), window_, gc_, image, r.left, r.top, r.left, r.top, r.Width(),
                r.Height());
      pixelsSent_ += pixels;
    }
  }
  XFlush(connection_.Display());
}

const Pixel* WindowImage::DrawnRow(const TRect& r, int y) const {
  const XImage* image = buffer_->image;
  const std::ptrdiff_t line = r.top + y;
  if (!connection_.Format().Native()) return buffer_->drawn.data() + line * image->width + r.left;
  return reinterpret_cast<const Pixel*>(image->data) + line * (image->bytes_per_line / 4) + r.left;
}

void WindowImage::ToServerFormat(const TRect& r) {
  const PixelFormat& format = connection_.Format();
  if (format.Native()) return;
  XImage* image = buffer_->image;
  format.Convert(buffer_->drawn.data(), image->width, reinterpret_cast<unsigned char*>(image->data),
                 image->bytes_per_line, r);
}

bool WindowImage::Shows(const Look& look) const {
  const std::size_t width = static_cast<std::size_t>(look.rect.Width());
  for (int y = 0; y < look.rect.Height(); ++y) {
    const Pixel* row = DrawnRow(look.rect, y);
    if (!std::equal(row, row + width, look.pixels.begin() + static_cast<std::ptrdiff_t>(y * width)))
      return false;
  }
  return true;
}

void WindowImage::PutKept(const TRect& r) {
  ::Display* display = connection_.Display();
  const auto width = static_cast<unsigned>(r.Width());
  const auto height = static_cast<unsigned>(r.Height());
  ++puts_;
  for (Look& look : looks_) {
    if (look.rect != r || !Shows(look)) continue;
    look.used = puts_;
    XCopyArea(display, look.pixmap, window_, gc_, 0, 0, width, height, r.left, r.top);
    return;
  }
  Look& look = LookToReplace(r);
  if (look.pixmap && (look.rect.Width() != r.Width() || look.rect.Height() != r.Height())) {
    XFreePixmap(display, look.pixmap);
    look.pixmap = 0;
  }
  // On the root, not the window: another client may destroy the window, which must only make
  // what is done to the window fail (harmless), never what is done to the pixmap.
  if (!look.pixmap)
    look.pixmap = XCreatePixmap(display, connection_.Root(), width, height, connection_.Depth());
  look.rect = r;
  look.used = puts_;
  look.pixels.resize(std::size_t{width} * height);
  for (int y = 0; y < r.Height(); ++y) {
    const Pixel* row = DrawnRow(r, y);
    std::copy(row, row + width, look.pixels.begin() + static_cast<std::ptrdiff_t>(y * width));
  }
  ToServerFormat(r);
  XPutImage(display, look.pixmap, gc_, buffer_->image, r.left, r.top, 0, 0, width, height);
  XCopyArea(display, look.pixmap, window_, gc_, 0, 0, width, height, r.left, r.top);
  pixelsSent_ += look.pixels.size();
}

// A part's new look takes the place of its oldest once it has had two; a new part, that of the
// look put longest ago once all are taken.
WindowImage::Look& WindowImage::LookToReplace(const TRect& r) {
  Look* oldestOfPart = nullptr;
  Look* oldest = nullptr;
  std::size_t ofPart = 0;
  for (Look& look : looks_) {
    if (look.rect == r) {
      ++ofPart;
      if (!oldestOfPart || look.used < oldestOfPart->used) oldestOfPart = &look;
    }
    if (!oldest || look.used < oldest->used) oldest = &look;
  }
  if (ofPart >= kLooksOfAPart) return *oldestOfPart;
  if (looks_.size() < kLooksKept) return looks_.emplace_back();
  return *oldest;
}

void WindowImage::ForgetLooks() {
  for (const Look& look : looks_) XFreePixmap(connection_.Display(), look.pixmap);
  looks_.clear();
}

void WindowImage::Fill(const TRect& rect, Pixel pixel) {
  if (rect.Empty()) return;
  XSetForeground(connection_.Display(), gc_, connection_.Format().Pack(pixel));
  XFillRectangle(connection_.Display(), window_, gc_, rect.left, rect.top,
                 static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()));
}

}  // namespace fw
