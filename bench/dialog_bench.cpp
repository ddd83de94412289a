// Cost of paging dialog text for the dialog window's label: a 2,000-character Russian text and
// a 1,000-character Japanese text (no spaces: broken between characters).
#include <benchmark/benchmark.h>

#include "engine/ui/rich_text_label.h"
#include "game/entities/dialog_system/text_with_portrait.h"
#include "game/entities/gui/text_pager/text_pager.h"

namespace {

std::string repeat_to(const std::string& piece, size_t characters) {
    std::string out;
    size_t count = 0;
    while (count < characters) {
        for (size_t i = 0; i < piece.size() && count < characters; ++i) {
            out.push_back(piece[i]);
            if ((static_cast<unsigned char>(piece[i]) & 0xC0) != 0x80) ++count;
        }
    }
    // Whole characters only: drop a cut-off tail.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0xC0) out.pop_back();
    return out;
}

void page(benchmark::State& state, const std::string& text) {
    game::DialogSystemTextWithPortrait window;
    size_t pages = 0;
    for (auto _ : state) {
        const auto result = game::TextPager::split(text, window.text_label);
        pages = result.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
}

void BM_PageRussian2000(benchmark::State& state) {
    page(state, repeat_to("Дядя Брам просил передать, что мастерская на окраине откроется завтра утром. ", 2000));
}
BENCHMARK(BM_PageRussian2000)->Unit(benchmark::kMicrosecond);

void BM_PageJapanese1000(benchmark::State& state) {
    page(state, repeat_to("ブラムおじさんからの伝言です。郊外の工房は明日の朝に開きます。", 1000));
}
BENCHMARK(BM_PageJapanese1000)->Unit(benchmark::kMicrosecond);

}  // namespace
