// Laying out a full 255-byte text (every printable character, line breaks and
// bytes without a glyph among them) with a font of 95 glyphs, as FontSystem
// does for every text in every camera pass.
#include "kv/text/FontData.h"
#include "kv/text/TextLayout.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

KV::FontData MakeFont() {
    KV::FontData font;
    font.maxAdvanceWidth = 35;
    font.maxAdvanceHeight = 33;
    // Texture 0: the records own no GL object, so no context is needed.
    for (unsigned code = 33; code < 127; ++code)
        font.glyphs.emplace(static_cast<std::uint8_t>(code), KV::Glyph(0, {30, 40}, {2, 38}, {36 * 64 + 17, 0}));
    return font;
}

void BM_LayoutText(benchmark::State& state) {
    const KV::FontData font = MakeFont();
    std::string text;
    for (int i = 0; text.size() < 255; ++i)
        text += i % 40 == 39 ? '\n' : i % 50 == 49 ? '\xE9' : static_cast<char>(32 + i % 95);
    for (auto _ : state) {
        auto quads = KV::LayoutText(font, text, {-300, 40, 0}, {0, 0, 0.1f}, {0.5f, 0.5f, 1});
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LayoutText)->Unit(benchmark::kMicrosecond);

} // namespace
