// The native RIFF file reading: a buffered reader over a file descriptor with
// chunk descent by id or form type, and the file search.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/native/control.h"
#include "platform/native/faults.h"
#include "platform/native/files.h"
#include "platform/native/sound_log.h"
#include "platform/platform.h"

namespace {

constexpr PlatformResult err_cannot_read = 259;     // MMIOERR_CANNOTREAD
constexpr PlatformResult err_chunk_not_found = 265;  // MMIOERR_CHUNKNOTFOUND
constexpr PlatformResult err_cannot_seek = 261;     // MMIOERR_CANNOTSEEK
constexpr PlatformResult err_invalid = 11;
constexpr size_t io_buffer_bytes = 65536;  // 8 times the Windows default: fewer reads

constexpr uint32_t riff_id = platform_fourcc('R', 'I', 'F', 'F');
constexpr uint32_t list_id = platform_fourcc('L', 'I', 'S', 'T');
// Files up to this size are read in whole when opened.
constexpr uint64_t populate_bytes = 64 << 20;
// A file no larger than the I/O buffer is read whole into a buffer of its
// size, in one read, rather than mapped: mapping and unmapping cost more than
// copying so few bytes. (Larger ones read into the heap would leave it
// holding their size once freed.)
constexpr uint64_t map_least_bytes = io_buffer_bytes + 1;

// "data" for messages; bytes outside printable ASCII as '?'.
std::string fourcc_text(uint32_t id) {
  std::string s = "\"";
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>(id >> (8 * i));
    s += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return s + "\"";
}

}  // namespace

// The I/O buffer is a window on the file: over its mapping when the file is
// mapped (the window reaches from the present position to the file's end, so
// that a loader finds a chunk's bytes all in it; a refill moves the window,
// copying nothing), else over a buffer of its own filled by reads, as large
// as a small file (so that it holds the whole of it) or the I/O buffer.
struct PlatformFileTag {
  int fd = -1;
  uint64_t size = 0;  // the file's real size, which bounds every chunk walk
  const uint8_t* map = nullptr;
  uint64_t map_size = 0;
  std::unique_ptr<uint8_t[]> own_block;
  uint8_t* own = nullptr;
  size_t own_bytes = 0;
  uint8_t* base = nullptr;     // the window's first byte
  uint64_t buffer_offset = 0;  // file offset of base[0]
  uint8_t* next = nullptr;
  uint8_t* end_read = nullptr;

  ~PlatformFileTag() {
    if (map != nullptr) munmap(const_cast<uint8_t*>(map), map_size);
  }

  uint64_t position() const { return buffer_offset + static_cast<uint64_t>(next - base); }

  // Refills the buffer from the present position; false on a read error.
  bool refill() {
    uint64_t at = position();
    // A read error switched on at an offset: bytes stop short of it, and a
    // refill there fails.
    const int64_t fault = native::faults().file_advance_fail_from;
    const uint64_t readable = fault >= 0 ? static_cast<uint64_t>(fault) : UINT64_MAX;
    if (at >= readable) return false;
    const uint64_t limit = readable - at;
    if (map != nullptr) {
      uint64_t n = at < map_size ? std::min(map_size - at, limit) : 0;
      base = const_cast<uint8_t*>(map) + std::min(at, map_size);
      buffer_offset = at;
      next = base;
      end_read = base + n;
      return true;
    }
    ssize_t n;
    do n = pread(fd, own, std::min<uint64_t>(own_bytes, limit), static_cast<off_t>(at));
    while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    base = own;
    buffer_offset = at;
    next = base;
    end_read = base + n;
    return true;
  }

  void seek(uint64_t at) {
    if (at >= buffer_offset && at <= buffer_offset + static_cast<uint64_t>(end_read - base)) {
      next = base + (at - buffer_offset);
      return;
    }
    buffer_offset = at;
    next = end_read = base;
  }

  // Up to `bytes` bytes; -1 on a read error.
  int64_t read(uint8_t* out, uint64_t bytes) {
    uint64_t done = 0;
    while (done < bytes) {
      if (next == end_read) {
        if (!refill()) return -1;
        if (next == end_read) break;
      }
      uint64_t n = std::min<uint64_t>(bytes - done, static_cast<uint64_t>(end_read - next));
      std::memcpy(out + done, next, n);
      next += n;
      done += n;
    }
    return static_cast<int64_t>(done);
  }
};

namespace native {

std::string& current_folder() {
  static std::string folder;
  return folder;
}

std::string resolve_path(const char* path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (!p.empty() && p[0] != '/' && !current_folder().empty()) p = current_folder() + "/" + p;
  return p;
}

}  // namespace native

void native_set_current_folder(const std::string& folder) { native::current_folder() = folder; }

PlatformFile platform_file_open(const char* path, uint32_t flags) {
  if (path == nullptr || flags != platform_open_read_allocbuf) return nullptr;
  native::load_opened();
  std::string p = native::resolve_path(path);
  // Without blocking: a FIFO named like a wave file would wait in open() for
  // a writer that never comes. Anything but a regular file (a FIFO, a device
  // such as /dev/zero that never ends, a folder) is refused.
  int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    native::load_failure(std::string("cannot open: ") + std::strerror(errno));
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    native::load_failure("not a regular file");
    close(fd);
    return nullptr;
  }
  auto* f = new PlatformFileTag;
  f->fd = fd;
  f->size = static_cast<uint64_t>(st.st_size);
  if (f->size >= map_least_bytes) {
    // A file of a voice's size is read in at once; a larger one page by page
    // as the walk reaches it, so a huge file costs only what is looked at.
    const int populate = f->size <= populate_bytes ? MAP_POPULATE : 0;
    void* m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE | populate,
                   fd, 0);
    if (m != MAP_FAILED) {
      f->map = static_cast<const uint8_t*>(m);
      f->map_size = f->size;
      f->base = f->next = f->end_read = static_cast<uint8_t*>(m);  // empty until read
    }
  }
  if (f->map == nullptr) {
    // new[] of bytes leaves them unwritten: the read fills what is used.
    f->own_bytes = f->size < map_least_bytes ? std::max<size_t>(f->size, 1) : io_buffer_bytes;
    f->own_block.reset(new (std::nothrow) uint8_t[f->own_bytes]);
    if (f->own_block == nullptr) {
      native::load_failure("no memory for the file's buffer");
      close(fd);
      delete f;
      return nullptr;
    }
    f->own = f->base = f->next = f->end_read = f->own_block.get();
  }
  ++native::resources().files;
  return f;
}

PlatformResult platform_file_descend(PlatformFile f, PlatformChunk* chunk,
                                     const PlatformChunk* parent, uint32_t search) {
  if (f == nullptr || chunk == nullptr) return err_invalid;
  // The walk ends at the parent's end or the file's, whichever comes first.
  uint64_t end = parent != nullptr ? uint64_t{parent->data_offset} + parent->size : UINT64_MAX;
  end = std::min({end, f->size, uint64_t{UINT32_MAX}});  // offsets are 32-bit
  for (;;) {
    uint64_t at = f->position();
    if (at + 8 > end) break;
    uint8_t head[12];
    if (f->read(head, 8) != 8) break;
    uint32_t id, size, form = 0;
    std::memcpy(&id, head, 4);
    std::memcpy(&size, head + 4, 4);
    // At the top of a file, a RIFF file is one from its first bytes on:
    // anything else there is not walked through.
    if (parent == nullptr && search == platform_find_riff && id != riff_id) break;
    bool has_form = id == riff_id || id == list_id;
    if (has_form && f->read(head + 8, 4) != 4) break;
    std::memcpy(&form, head + 8, 4);
    bool match = search == platform_find_riff   ? id == riff_id && form == chunk->form_type
                 : search == platform_find_chunk ? id == chunk->id
                                                 : true;
    // A chunk of data claiming more than the file holds is refused before
    // anyone sizes a block by it. (A form's claim is only a bound: its
    // chunks are walked within the file.)
    if (match && !has_form && uint64_t{size} > f->size - (at + 8)) {
      native::load_failure("the " + fourcc_text(id) + " chunk claims " + std::to_string(size) +
                           " bytes, the file holds " + std::to_string(f->size - (at + 8)) +
                           " after its header");
      return err_chunk_not_found;
    }
    if (match) {
      chunk->id = id;
      chunk->size = size;
      chunk->form_type = has_form ? form : 0;
      chunk->data_offset = static_cast<uint32_t>(at + 8);
      chunk->flags = 0;
      return platform_ok;
    }
    f->seek(at + 8 + size + (size & 1));
  }
  native::load_failure(search == platform_find_riff ? "not a RIFF WAVE file"
                                                    : "no chunk of the id sought");
  return err_chunk_not_found;
}

int32_t platform_file_read(PlatformFile f, void* out, int32_t bytes) {
  if (f == nullptr || out == nullptr || bytes < 0) return -1;
  int64_t n = f->read(static_cast<uint8_t*>(out), static_cast<uint64_t>(bytes));
  if (n < 0) native::load_failure("read error");
  else if (n < bytes) native::load_failure("the file ends inside a chunk");
  return static_cast<int32_t>(n);
}

PlatformResult platform_file_ascend(PlatformFile f, PlatformChunk* chunk) {
  if (f == nullptr || chunk == nullptr) return err_invalid;
  uint64_t end = uint64_t{chunk->data_offset} + chunk->size;
  f->seek(end + (chunk->size & 1));
  return platform_ok;
}

PlatformResult platform_file_get_info(PlatformFile f, PlatformIoInfo* info) {
  if (f == nullptr || info == nullptr) return err_invalid;
  if (native::faults().file_get_info) return err_invalid;
  info->next = f->next;
  info->end_read = f->end_read;
  return platform_ok;
}

PlatformResult platform_file_advance(PlatformFile f, PlatformIoInfo* info, uint32_t flags) {
  if (f == nullptr || info == nullptr || flags != platform_advance_read) return err_invalid;
  if (info->next < f->base || info->next > f->end_read) return err_invalid;
  f->next = info->next;
  if (!f->refill()) {
    native::load_failure("read error while copying the samples");
    return err_cannot_read;
  }
  if (f->next == f->end_read) native::load_failure("the file ends before its data chunk does");
  info->next = f->next;
  info->end_read = f->end_read;
  return platform_ok;
}

PlatformResult platform_file_set_info(PlatformFile f, const PlatformIoInfo* info) {
  if (f == nullptr || info == nullptr) return err_invalid;
  if (native::faults().file_set_info) return err_invalid;
  if (info->next < f->base || info->next > f->end_read) return err_cannot_seek;
  f->next = info->next;
  return platform_ok;
}

PlatformResult platform_file_close(PlatformFile f) {
  if (f == nullptr) return err_invalid;
  close(f->fd);
  delete f;
  --native::resources().files;
  return platform_ok;
}

bool platform_find_first_file(const char* path) {
  if (path == nullptr) return false;
  std::string p = native::resolve_path(path);
  size_t slash = p.rfind('/');
  std::string folder = slash == std::string::npos ? "." : p.substr(0, slash);
  std::string pattern = slash == std::string::npos ? p : p.substr(slash + 1);
  bool found = false;
  if (pattern.find_first_of("*?[\\") == std::string::npos) {
    // A name without wildcards matches only itself: one look-up instead of
    // reading the folder. The entry is found whatever it is or points to, as
    // the folder's listing would find it; "." and ".." are not listed.
    struct stat st;
    found = !pattern.empty() && pattern != "." && pattern != ".." &&
            fstatat(AT_FDCWD, ((folder.empty() ? "" : folder) + "/" + pattern).c_str(), &st,
                    AT_SYMLINK_NOFOLLOW) == 0;
    native::load_begin(path, found);
    return found;
  }
  if (DIR* d = opendir(folder.empty() ? "/" : folder.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      if (fnmatch(pattern.c_str(), e->d_name, 0) == 0) {
        found = true;
        break;
      }
    }
    closedir(d);
  }
  native::load_begin(path, found);
  return found;
}
