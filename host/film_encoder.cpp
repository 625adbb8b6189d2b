/*
 * Encodes a film by feeding raw frames and sound to an ffmpeg child process through pipes. The
 * constructor starts the child; frame() sends a picture, audio() only queues samples, and pump()
 * moves both, sending queued sound while a frame is written. audio_done() marks the end of the
 * sound, and finish() closes the pipes, waits for ffmpeg and reports its failure. An encoder
 * destroyed before finish() terminates the child instead. Errors are thrown as HostError.
 */
#include "host/film_encoder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "host/error.h"
#include "platform/native/control.h"

namespace {

std::string conversion_threads() {
  // hardware_concurrency may answer 0 when the number is unknown, and then 2 is used. The cap
  // makes 16 processors ask for 8 threads.
  unsigned n = std::thread::hardware_concurrency();
  return std::to_string(n == 0 ? 2 : std::min(n, 8u));
}

}  // namespace

// The order matters to ffmpeg: options apply to the input or output that follows them, so each
// input's format stands before its -i and the output file comes last. -nostdin keeps ffmpeg from
// reading commands from descriptor 0, which carries the video.
std::vector<std::string> ffmpeg_arguments(const FilmFormat& f, const std::string& out) {
  const std::string size = std::to_string(f.width) + "x" + std::to_string(f.height);
  const std::string fps = std::to_string(f.fps);
  std::vector<std::string> a = {"-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                "-thread_queue_size", "64", "-f", "rawvideo", "-pix_fmt", "bgra",
                                "-s", size, "-r", fps, "-i", "pipe:0"};
  // A GIF returns early with no sound input, which matches the constructor making no sound pipe
  // for it.
  if (f.gif) {
    // One palette for the whole film, made from its frames.
    a.insert(a.end(), {"-vf", "split[a][b];[a]palettegen=max_colors=128:stats_mode=diff[p];"
                              "[b][p]paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle",
                       "-loop", "0", "-f", "gif", out});
    return a;
  }
  if (f.audio)
    a.insert(a.end(), {"-thread_queue_size", "64", "-f", "s16le", "-ar",
                       std::to_string(native_mix_rate), "-ac", "2", "-i", "pipe:3"});
  // RGB has no reduced chroma, so this branch needs no even sides. The other one pads, for
  // example, 641 pixels to 642.
  if (f.lossless)
    a.insert(a.end(), {"-c:v", "libx264rgb", "-preset", "ultrafast", "-qp", "0"});
  else
    // Even sides for 4:2:0 chroma, the colour conversion on several threads,
    // and the fastest of x264's presets: the encoding is most of a film's time.
    a.insert(a.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2,scale=threads=" + conversion_threads() +
                                  ",format=yuv420p",
                       "-c:v", "libx264", "-preset", "ultrafast", "-crf", "21"});
  if (f.audio) a.insert(a.end(), {"-c:a", "aac", "-b:a", "128k"});
  a.insert(a.end(), {"-movflags", "+faststart", "-f", "mp4", out});
  return a;
}

std::string find_ffmpeg() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The test is <= so that a trailing colon still yields its last, empty entry. An empty entry
  // means the current folder: ":/usr/bin" tries ./ffmpeg first.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string d = dirs.substr(start, end - start);
    if (d.empty()) d = ".";
    std::string p = d + "/ffmpeg";
    if (access(p.c_str(), X_OK) == 0) return p;
    start = end + 1;
  }
  return "";
}

FilmEncoder::FilmEncoder(const FilmFormat& format, const std::string& out) : format_(format) {
  std::string ffmpeg = find_ffmpeg();
  if (ffmpeg.empty())
    throw HostError("ffmpeg is not on PATH: a film is encoded by Debian's ffmpeg command "
                    "(apt-get install ffmpeg)");
  // A write to an ffmpeg that stopped answers EPIPE instead of ending us.
  signal(SIGPIPE, SIG_IGN);
  // Descriptors of -1 stand for no sound pipe, and every later step tests for that.
  int video[2], audio[2] = {-1, -1};
  if (pipe(video) != 0) throw HostError(std::string("cannot make a pipe: ") + std::strerror(errno));
  if (format.audio && !format.gif && pipe(audio) != 0) {
    close(video[0]);
    close(video[1]);
    throw HostError(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  // The argument list is built before fork, so the child allocates nothing between fork and exec.
  // argv points into args and ffmpeg, which must stay unchanged until execv.
  std::vector<std::string> args = ffmpeg_arguments(format, out);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(ffmpeg.c_str()));
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw HostError(std::string("cannot start ffmpeg: ") + std::strerror(errno));
  if (pid_ == 0) {
    // The read ends become descriptors 0 and 3 (the video first: its read end
    // may itself be 3); the pipes' other descriptors close.
    if (dup2(video[0], 0) != 0) _exit(126);
    if (audio[0] >= 0 && dup2(audio[0], 3) != 3) _exit(126);
    // Descriptors 0 and 3 stay open for ffmpeg. If the video pipe is 3 and 4 and the sound pipe 5
    // and 6, then 3 has by now become the sound's read end and is kept, while 4, 5 and 6 close. A
    // write end left open in the child would keep ffmpeg from seeing the end of its input.
    for (int fd : {video[0], video[1], audio[0], audio[1]})
      if (fd > 0 && !(fd == 3 && audio[0] >= 0)) close(fd);
    execv(ffmpeg.c_str(), argv.data());
    // Reached only when execv fails; finish() recognises 127 as ffmpeg not having started.
    _exit(127);
  }
  // The parent gives up the read ends, so that once ffmpeg exits a write fails instead of filling
  // a pipe nobody reads.
  close(video[0]);
  if (audio[0] >= 0) close(audio[0]);
  video_fd_ = video[1];
  audio_fd_ = audio[1];
  // A frame is megabytes: a larger pipe takes it in fewer turns of the two
  // processes (the system's limit for an unprivileged user may refuse it).
  fcntl(video_fd_, F_SETPIPE_SZ, 1 << 20);
  for (int fd : {video_fd_, audio_fd_}) {
    if (fd < 0) continue;
    // Close-on-exec keeps a program started later from inheriting a write end, which would hold
    // ffmpeg's input open after we close ours. Non-blocking writes let pump() serve both pipes:
    // blocking on one could stall for good while ffmpeg waits for the other.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
}

// After finish() both descriptors and pid_ are -1 and nothing is left to do. Otherwise the film is
// abandoned: the child is told to end and then reaped, so no zombie remains.
FilmEncoder::~FilmEncoder() {
  if (video_fd_ >= 0) close(video_fd_);
  if (audio_fd_ >= 0) close(audio_fd_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

// Waits until a pipe has room, writes what fits and repeats. Called with a frame, it returns once
// the frame is out, and sound still queued waits for the next call. Called with no video, it
// returns when the queue is empty.
void FilmEncoder::pump(const uint8_t* video, size_t video_bytes) {
  size_t sent = 0;
  for (;;) {
    const bool audio_left = audio_fd_ >= 0 && audio_sent_ < pending_audio_.size();
    if (sent >= video_bytes && !audio_left) return;
    // Video is written whole before the call returns; audio as far as it goes
    // meanwhile, and whole when there is no video.
    if (sent >= video_bytes && video_bytes > 0) return;
    pollfd p[2];
    int n = 0;
    int vi = -1, ai = -1;
    if (sent < video_bytes) {
      p[n] = {video_fd_, POLLOUT, 0};
      vi = n++;
    }
    if (audio_left) {
      p[n] = {audio_fd_, POLLOUT, 0};
      ai = n++;
    }
    if (poll(p, static_cast<nfds_t>(n), -1) < 0) {
      if (errno == EINTR) continue;
      throw HostError(std::string("waiting for ffmpeg: ") + std::strerror(errno));
    }
    auto failed = [](short revents) { return (revents & (POLLERR | POLLHUP)) != 0; };
    // A sound pipe that reports an error together with POLLOUT goes on to the write below, which
    // fails and throws the message about the sound.
    if ((vi >= 0 && failed(p[vi].revents)) || (ai >= 0 && failed(p[ai].revents) &&
                                               !(p[ai].revents & POLLOUT)))
      throw HostError("ffmpeg stopped reading the film (its message above says why)");
    if (vi >= 0 && (p[vi].revents & POLLOUT)) {
      ssize_t w = write(video_fd_, video + sent, video_bytes - sent);
      // A write may take only part of the data, so sent advances by what was accepted. EAGAIN and
      // EINTR just lead to another turn of the loop.
      if (w > 0) sent += static_cast<size_t>(w);
      else if (w < 0 && errno != EAGAIN && errno != EINTR)
        throw HostError("ffmpeg stopped reading the film (its message above says why)");
    }
    if (ai >= 0 && (p[ai].revents & POLLOUT)) {
      ssize_t w = write(audio_fd_, pending_audio_.data() + audio_sent_,
                        pending_audio_.size() - audio_sent_);
      if (w > 0) audio_sent_ += static_cast<size_t>(w);
      else if (w < 0 && errno != EAGAIN && errno != EINTR)
        throw HostError("ffmpeg stopped reading the film's sound (its message above says why)");
      if (audio_sent_ == pending_audio_.size()) {
        pending_audio_.clear();
        audio_sent_ = 0;
        // The pipe closes only once the last queued byte is out, which tells ffmpeg that the sound
        // has ended.
        if (audio_done_) {
          close(audio_fd_);
          audio_fd_ = -1;
        }
      }
    }
  }
}

void FilmEncoder::frame(const uint8_t* pixels, int stride) {
  const size_t row = static_cast<size_t>(format_.width) * 4;
  // Rows without padding go out directly. Otherwise they are packed first, as ffmpeg expects
  // pixels only: at width 640 a row is 2560 bytes, and a stride of 2816 would add 256 stray bytes
  // to each.
  if (static_cast<size_t>(stride) == row) {
    pump(pixels, row * static_cast<size_t>(format_.height));
    return;
  }
  row_buffer_.resize(row * static_cast<size_t>(format_.height));
  for (int y = 0; y < format_.height; ++y)
    std::memcpy(row_buffer_.data() + row * static_cast<size_t>(y),
                pixels + static_cast<size_t>(stride) * static_cast<size_t>(y), row);
  pump(row_buffer_.data(), row_buffer_.size());
}

void FilmEncoder::audio(const int16_t* frames, size_t count) {
  // Samples are dropped when the film has no sound pipe or it is already closed.
  if (audio_fd_ < 0) return;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(frames);
  // A frame is two 16-bit channels, so 100 frames add 400 bytes. They are copied, so the caller
  // may reuse its buffer at once.
  pending_audio_.insert(pending_audio_.end(), b, b + count * 4);
}

void FilmEncoder::audio_done() {
  audio_done_ = true;
  // With samples still queued the pipe stays open, and pump() closes it after the last one.
  if (audio_fd_ >= 0 && pending_audio_.empty()) {
    close(audio_fd_);
    audio_fd_ = -1;
  }
}

void FilmEncoder::finish() {
  // The video ends first, so ffmpeg does not wait for more frames while the remaining sound is
  // sent. Call this once, after the last frame.
  close(video_fd_);
  video_fd_ = -1;
  if (audio_fd_ >= 0) {
    pump(nullptr, 0);
    if (audio_fd_ >= 0) close(audio_fd_);
    audio_fd_ = -1;
  }
  int status = 0;
  pid_t p = pid_;
  // Cleared before the wait, so the destructor does not signal or wait for a process already
  // reaped. If the pump above throws, pid_ is still set and the destructor ends the child.
  pid_ = -1;
  while (waitpid(p, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    throw HostError("ffmpeg could not be started");
  // A child ended by a signal is reported as the shell does it, 128 plus the signal: SIGTERM, 15,
  // gives 143.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw HostError("ffmpeg failed (exit status " +
                    std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) +
                    "); its message above says why");
}
