// Code tables read from any bits: the reading must end, a table that is accepted must decode
// only its own symbols, and the fast decoder's lookup must lead where the tree walk leads.
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz_support.h"
#include "package/bit_source.h"
#include "package/code_tree.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vl::fuzz::InstallHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    // The first byte chooses the table's symbol width: 6 or 8 bits, as the decoder uses them.
    const std::int32_t n = (data[0] & 1) != 0 ? 8 : 6;
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    std::memcpy(bytes.get(), data, size);
    vl::MemoryBitSource source(bytes.get() + 1, bytes.get() + size);
    vl::CodeTree tree(n);
    if (!tree.readTable(source)) {
        VL_FUZZ_CHECK(tree.failed == 1);
        VL_FUZZ_CHECK(tree.decodeSymbol(source) == -1);
        VL_FUZZ_CHECK(!tree.lookupReady());
        return 0;
    }
    VL_FUZZ_CHECK(source.bitPosition() <= static_cast<std::int64_t>(size - 1) * 8);
    if (tree.symbolCount == 0) {
        VL_FUZZ_CHECK(tree.decodeSymbol(source) == -1);
        return 0;
    }
    VL_FUZZ_CHECK(tree.lookupReady());
    for (std::uint32_t index = 0; index < (1u << vl::CodeTree::kLookupBits); ++index) {
        std::int32_t node = tree.root;
        std::int32_t depth = 0;
        while (tree.nodes.at(node).child0 != -1 && depth < vl::CodeTree::kLookupBits) {
            node = (index >> depth) & 1 ? tree.nodes.at(node).child1 : tree.nodes.at(node).child0;
            ++depth;
        }
        const std::uint32_t entry = tree.lookup.at(static_cast<std::int32_t>(index));
        VL_FUZZ_CHECK(vl::CodeTree::lookupIndex(entry) == static_cast<std::uint32_t>(node));
        VL_FUZZ_CHECK(vl::CodeTree::lookupLength(entry) == depth);
    }
    for (int i = 0; i < 4096; ++i) {
        const std::int32_t before = source.bitCounter;
        const int symbol = tree.decodeSymbol(source);
        if (symbol < 0) break;
        VL_FUZZ_CHECK(symbol < (1 << n));
        VL_FUZZ_CHECK(tree.nodes.at(symbol).depth >= 0);
        VL_FUZZ_CHECK(source.bitCounter - before ==
                      (tree.symbolCount == 1 ? 0 : tree.nodes.at(symbol).depth));
    }
    return 0;
}
