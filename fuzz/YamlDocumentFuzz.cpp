// The YAML document layer alone: any bytes parse or are refused, and every value is walkable.
#include "fuzz/FuzzSupport.h"

#include "engine/data/YamlDocument.h"

namespace {

std::size_t walk(const engine::YamlNode& node, int depth) {
    std::size_t n = node.view().size() + static_cast<std::size_t>(node.mark().line);
    // A node at depth 201 is still read but its children are not, which bounds the recursion.
    if (depth > 200) return n;
    for (const auto& item : node) {
        if (node.isMap()) n += walk(item.first, depth + 1) + walk(item.second, depth + 1) + node[item.first.view()].size();
        else n += walk(item, depth + 1);
    }
    // The lookup by index also runs on maps, scalars and empty sequences, so a miss has to be
    // harmless.
    return n + node[0].size() + node.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LoadContext ctx("Fuzz.yaml");
    const engine::YamlDocument doc = engine::YamlDocument::parse(fuzz::text(data, size), ctx);
    if (doc.ok() != ctx.ok()) __builtin_trap();
    // The root is walked after a refused parse too. The volatile sink keeps the reads from being
    // optimised away.
    volatile std::size_t sink = walk(doc.root(), 0);
    (void)sink;
    return 0;
}
