// How long the game takes to read what it reads at every start, the whole
// symbol library, and the largest inputs it accepts: a symbol with a 512 KB
// path, and a page of 8 MB (the HTTP client's cap) for the web view.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/library.h"
#include "platform/page.h"

namespace {

std::string path_symbol(size_t bytes) {
  std::string d = "M 0 0 L";
  for (int i = 0; d.size() < bytes; ++i) d += " " + std::to_string(i % 800) + "." + std::to_string(i % 10) + ",-12.5";
  return "<symbols><symbol class=\"p\"><path d=\"" + d + "\" stroke=\"#000000\"/></symbol></symbols>";
}

void BM_SymbolWithLongPath(benchmark::State& state) {
  std::string xml = path_symbol(512u << 10);
  for (auto _ : state) {
    platform::Library lib;
    benchmark::DoNotOptimize(lib.load_text(xml, "bench.xml"));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(BM_SymbolWithLongPath)->Unit(benchmark::kMillisecond);

// The game's own symbol folder, as the game loads it at start (the library's
// end is not timed). Wall time: the files are read on several threads.
void BM_LoadAssetsSymbols(benchmark::State& state) {
  int loaded = 0;
  for (auto _ : state) {
    auto lib = std::make_unique<platform::Library>();
    loaded = lib->load_dir(FAIRY_SOURCE_DIR "/assets/symbols");
    state.PauseTiming();
    lib.reset();
    state.ResumeTiming();
  }
  state.counters["symbols"] = double(loaded);
}
BENCHMARK(BM_LoadAssetsSymbols)->Unit(benchmark::kMillisecond)->UseRealTime();

// Half score rows, half scripts and styles: the two things a page is made of here.
std::string big_page(size_t bytes) {
  std::string h =
      "<html><head><title>Skor</title></head><body><h1>Skor</h1><table>"
      "<tr><th>S</th><th>Ad</th><th>Skor</th><th>Tarih</th></tr>";
  for (int i = 0; h.size() < bytes; ++i) {
    h += "<tr><td>" + std::to_string(i) + "</td><td>oyuncu&amp;" + std::to_string(i) + "</td><td>" +
         std::to_string(i * 10) + "</td><td>27.12.2026</td></tr>";
    h += "<script>var a = '<td>' + " + std::to_string(i) + ";</script><style>td{color:red}</style>";
  }
  return h + "</table></body></html>";
}

void BM_Page8MB(benchmark::State& state) {
  std::string html = big_page(8u << 20);
  size_t rows = 0;
  for (auto _ : state) rows = platform::read_page(html).blocks.back().table.rows.size();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_Page8MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
