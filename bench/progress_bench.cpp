#include <filesystem>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "game/progress/SaveFile.h"
#include "game/progress/SaveFormat.h"

namespace party {
namespace {

DatiSalvataggio typicalSave() {
  DatiSalvataggio r;
  r.Soldi = 1250;
  r.Gemme = 45;
  r.SkinSbloccate.assign(kShopSkins, false);
  for (int i = 0; i < kShopSkins; i += 3) r.SkinSbloccate[static_cast<std::size_t>(i)] = true;
  r.SkinSel = 4;
  r.VolMusica = 7.0f;
  r.VolEffetti = 8.0f;
  r.Grafica = 3.0f;
  r.Ping = 1.0f;
  r.Fps = 1.0f;
  return r;
}

// A folder of its own under the system's temporary folder, removed at the end.
struct BenchDir {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("party-bench-save-" + std::to_string(std::random_device{}()));
  BenchDir() { std::filesystem::create_directories(path); }
  ~BenchDir() { std::filesystem::remove_all(path); }
};

// One save as the game makes it: encode, write beside, flush to disk, rename, flush the folder.
void save_write_us(benchmark::State& state) {
  BenchDir dir;
  const DatiSalvataggio r = typicalSave();
  for (auto _ : state)
    if (!writeSaveFile(dir.path / "salvataggio", r)) state.SkipWithError("the save failed");
}
BENCHMARK(save_write_us)->Name("save.write_us")->Unit(benchmark::kMicrosecond);

void save_read_us(benchmark::State& state) {
  BenchDir dir;
  if (!writeSaveFile(dir.path / "salvataggio", typicalSave())) state.SkipWithError("the save failed");
  for (auto _ : state) benchmark::DoNotOptimize(readSaveFile(dir.path / "salvataggio"));
}
BENCHMARK(save_read_us)->Name("save.read_us")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace party
