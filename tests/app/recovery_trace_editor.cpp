// The editor as zrt770-editor runs it, for the kill test, plus a trace of
// what it shows: every time the waveform changes, a line "T MS HASH" (wall
// clock milliseconds, a hash of the samples and the length) goes straight
// to the file named by ZRT_TRACE_FILE, and "C X Y W H ID" gives the zoom
// canvas's place on the screen and the frame's window. `--check-records DIR` instead reads every
// record in DIR and fails on any that is not whole; `--hash FILE` prints
// the hash of a native file's waveform.
#include <fcntl.h>
#include <unistd.h>

#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/document_window.h"
#include "editor/zoom_window.h"
#include "files/native_file.h"
#include "recovery/recovery_record.h"
#include "shell/editor_main.h"
#include "shell/frame_window.h"

namespace {

std::uint64_t waveform_hash(const zrt::Document& doc) {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&](const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  const int length = std::max(doc.length(), 0);
  mix(&length, sizeof length);
  mix(doc.samples.data(), sizeof(zrt::SampleCode) * static_cast<std::size_t>(length));
  return h;
}

int check_records(const char* folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".record") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const auto content = zrt::decode_recovery_record(bytes, error);
    if (!content) {
      std::printf("%s: %s\n", entry.path().c_str(), error.c_str());
      return 1;
    }
    std::printf("record %s %llu\n", entry.path().filename().c_str(),
                static_cast<unsigned long long>(waveform_hash(content->doc)));
    ++count;
  }
  std::printf("%d records\n", count);
  return 0;
}

int hash_native_file(const char* path) {
  auto doc = std::make_unique<zrt::Document>();
  doc->saved = true;
  doc->last_index = -1;
  if (!zrt::read_native_file(path, *doc)) return 1;
  std::printf("%llu\n", static_cast<unsigned long long>(waveform_hash(*doc)));
  return 0;
}

void start_trace(zrt::AppState& state, zrt::app::FrameWindow& frame, int fd) {
  auto* timer = new QTimer(&frame);
  timer->setInterval(5);
  auto last = std::make_shared<std::string>();
  auto last_canvas = std::make_shared<std::string>();
  QObject::connect(timer, &QTimer::timeout, [&state, &frame, fd, last, last_canvas] {
    using namespace std::chrono;
    const long long now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    char line[96];
    if (auto* doc = frame.document_window()) {
      QWidget* canvas = doc->zoom_window()->canvas();
      const QPoint at = canvas->mapToGlobal(QPoint(0, 0));
      std::snprintf(line, sizeof line, "C %d %d %d %d %llu\n", at.x(), at.y(), canvas->width(), canvas->height(),
                    static_cast<unsigned long long>(frame.winId()));
      if (*last_canvas != line && ::write(fd, line, std::strlen(line)) > 0) *last_canvas = line;
    }
    const std::string shown = state.document_open ? std::to_string(waveform_hash(state.doc)) : "none";
    if (shown == *last) return;
    std::snprintf(line, sizeof line, "T %lld %s\n", now, shown.c_str());
    if (::write(fd, line, std::strlen(line)) > 0) *last = shown;
  });
  timer->start();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check-records") == 0) return check_records(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--hash") == 0) return hash_native_file(argv[2]);
  const char* trace = std::getenv("ZRT_TRACE_FILE");
  const int fd = trace ? ::open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
  return zrt::app::run_editor(argc, argv, [fd](zrt::AppState& state, zrt::app::FrameWindow& frame) {
    if (fd >= 0) start_trace(state, frame, fd);
  });
}
