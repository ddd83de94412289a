// Costs of the save file and of translation lookups.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_folder.h"
#include "engine/io/section_file.h"
#include "engine/io/translation_server.h"

namespace {

using engine::SectionFile;

// A save of typical size: a few sections, a player record, a few hundred pickup flags.
void fill(SectionFile& file) {
    engine::Record player{"PlayerData", {}};
    for (int i = 0; i < 14; ++i) player.fields.set("field_" + std::to_string(i), i * 1.5);
    file.set_value("PLAYER", "player_data", player);
    for (int i = 0; i < 300; ++i) file.set_value("PICKABLES", "pickup_" + std::to_string(i), true);
    file.set_value("SETTINGS", "resolution", engine::Vec2i(1024, 896));
}


// Loading derives the key from the pass phrase with the default iteration count.
void BM_SectionFileLoad(benchmark::State& state) {
    const BenchFolder folder("mekkanaut-bench-save");
    const std::string path = folder.path() + "/save.dat";
    {
        SectionFile file;
        fill(file);
        file.save_encrypted_pass(path, "bench pass phrase");
    }
    for (auto _ : state) {
        SectionFile file;
        benchmark::DoNotOptimize(file.load_encrypted_pass(path, "bench pass phrase"));
    }
}
BENCHMARK(BM_SectionFileLoad)->Unit(benchmark::kMillisecond);

// Saving again after a load reuses the derived key: encryption plus the durable write.
void BM_SectionFileSaveAgain(benchmark::State& state) {
    const BenchFolder folder("mekkanaut-bench-save");
    const std::string path = folder.path() + "/save.dat";
    SectionFile file;
    fill(file);
    file.save_encrypted_pass(path, "bench pass phrase");
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.save_encrypted_pass(path, "bench pass phrase"));
    }
}
BENCHMARK(BM_SectionFileSaveAgain)->Unit(benchmark::kMillisecond);

void BM_Translate(benchmark::State& state) {
    engine::TranslationServer server;
    std::string csv = "keys,en,ru\n";
    for (int i = 0; i < 2000; ++i) csv += "KEY_" + std::to_string(i) + ",text,текст\n";
    server.load_csv_text(csv, "bench.csv");
    server.set_locale("ru");
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(server.translate(i++ % 2 ? "KEY_1234" : "MISSING_KEY"));
    }
}
BENCHMARK(BM_Translate);

}  // namespace
