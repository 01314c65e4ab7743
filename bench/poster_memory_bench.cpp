// Memory a list of posters holds once decoded: sixteen pictures at the size limit
// (4096 x 4096, a busy PNG of a few megabytes each) decoded as the web client does
// and all kept, as the cross-promotion list keeps them. Printed are the bytes of
// pixels kept and the growth of the resident set over the run (Linux /proc), in MB;
// the aim is 64 MB or less for the sixteen. Nothing is checked.
#include "platform/web/PictureDecoder.h"
#include "platform/web/WebClientConfig.h"

#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPosters = 16;

/// A picture at the size limit whose pixels vary, so that it encodes to a few megabytes.
std::string busyPng(int side, int seed) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * side * 4);
  unsigned state = 2463534242u + static_cast<unsigned>(seed);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    pixels[i] = static_cast<unsigned char>(i % 4 == 3 ? 255 : (i / 4 % side) / 16 + (state % 61 == 0 ? 9 : 0));
  }
  std::string png;
  stbi_write_png_to_func(
      [](void* into, void* data, int size) { static_cast<std::string*>(into)->append(static_cast<char*>(data), size); },
      &png, side, side, 4, pixels.data(), side * 4);
  return png;
}

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096.0 / (1024.0 * 1024.0);
}

void BM_SixteenPostersAtTheSizeLimit(benchmark::State& state) {
  std::vector<std::string> encoded;
  for (int i = 0; i < kPosters; ++i) encoded.push_back(busyPng(vm::kMaxPictureSide, i));
  for (auto _ : state) {
    const double before = residentMegabytes();
    std::vector<vm::Texture> kept;
    std::size_t bytes = 0;
    for (const std::string& png : encoded) {
      auto decoded = vm::decodePicture(png, "poster");
      if (auto* picture = std::get_if<vm::Texture>(&decoded)) {
        bytes += picture->pixels->size();
        kept.push_back(std::move(*picture));
      }
    }
    state.counters["kept_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["rss_growth_MB"] = residentMegabytes() - before;
    state.counters["posters"] = static_cast<double>(kept.size());
    state.counters["encoded_MB"] = static_cast<double>(encoded.front().size()) / (1024.0 * 1024.0);
    benchmark::DoNotOptimize(kept);
  }
}
BENCHMARK(BM_SixteenPostersAtTheSizeLimit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
