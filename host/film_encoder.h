// Debian's ffmpeg command as the film's encoder: raw BGRA frames on its
// standard input, 16-bit stereo PCM on a second pipe (its descriptor 3), both
// written without blocking one on the other.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct FilmFormat {
  int width = 0, height = 0;
  int fps = 30;
  bool audio = true;       // MP4 with AAC audio; false for a silent film
  bool gif = false;        // a GIF (silent)
  bool lossless = false;   // MP4: lossless RGB H.264 (the tests compare frames)
};

// The ffmpeg command line for a film (without the program name).
std::vector<std::string> ffmpeg_arguments(const FilmFormat& f, const std::string& out);

// The ffmpeg program on PATH, or empty.
std::string find_ffmpeg();

class FilmEncoder {
 public:
  // Starts ffmpeg. Throws HostError when it cannot be run.
  FilmEncoder(const FilmFormat& format, const std::string& out);
  ~FilmEncoder();
  FilmEncoder(const FilmEncoder&) = delete;
  FilmEncoder& operator=(const FilmEncoder&) = delete;

  // One frame of width*height BGRA pixels, rows `stride` bytes apart.
  // Throws HostError when ffmpeg has stopped.
  void frame(const uint8_t* pixels, int stride);
  // Interleaved stereo samples; kept until the pipe takes them.
  void audio(const int16_t* frames, size_t count);
  // No more sound comes: its pipe closes once ffmpeg has taken the rest, so
  // that ffmpeg, reading ahead on it, meets its end instead of waiting.
  void audio_done();
  // Closes the pipes and waits for ffmpeg; throws HostError when it failed.
  void finish();

 private:
  void pump(const uint8_t* video, size_t video_bytes);
  FilmFormat format_;
  pid_t pid_ = -1;
  int video_fd_ = -1, audio_fd_ = -1;
  std::vector<uint8_t> pending_audio_;
  size_t audio_sent_ = 0;  // of pending_audio_
  bool audio_done_ = false;
  std::vector<uint8_t> row_buffer_;
};
