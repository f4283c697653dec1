#include "package/crc32.h"

namespace vl {
namespace {

constexpr std::int32_t kTableSize = 256;

// Slices 0 to kSlices - 1 one after another, made with the table.
GrowArray<std::uint32_t>& SlicedTable() {
    static GrowArray<std::uint32_t> sliced;
    return sliced;
}

void MakeSlices(const GrowArray<std::int32_t>& table) {
    GrowArray<std::uint32_t>& sliced = SlicedTable();
    sliced.resize(Crc32::kSlices * kTableSize);
    if (sliced.count != Crc32::kSlices * kTableSize) return;  // folded byte by byte instead
    std::uint32_t* t = sliced.data;
    for (std::int32_t i = 0; i < kTableSize; ++i)
        t[i] = static_cast<std::uint32_t>(table.at(i));
    for (std::int32_t k = 1; k < Crc32::kSlices; ++k) {
        for (std::int32_t i = 0; i < kTableSize; ++i) {
            const std::uint32_t before = t[(k - 1) * kTableSize + i];
            // Entry i of slice k is entry i of slice 0 carried through k further zero bytes. Each
            // step needs the finished slice k - 1, so the slices are made in rising order.
            t[k * kTableSize + i] = (before << 8) ^ t[before >> 24];
        }
    }
}

std::uint32_t BigEndianWord(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// What the twelve bytes after a round's first four add to the state at its end.
std::uint32_t LaterBytes(const std::uint32_t* t, const std::uint8_t* p) {
    return t[11 * kTableSize + p[4]] ^ t[10 * kTableSize + p[5]] ^ t[9 * kTableSize + p[6]] ^
           t[8 * kTableSize + p[7]] ^ t[7 * kTableSize + p[8]] ^ t[6 * kTableSize + p[9]] ^
           t[5 * kTableSize + p[10]] ^ t[4 * kTableSize + p[11]] ^ t[3 * kTableSize + p[12]] ^
           t[2 * kTableSize + p[13]] ^ t[1 * kTableSize + p[14]] ^ t[p[15]];
}

}  // namespace

void Crc32::ensureTable() {
    GrowArray<std::int32_t>& table = Crc32Table();
    // An already filled base table is kept, and the slices are derived from it if there are none
    // yet.
    if (table.count == kTableSize) {
        if (SlicedTable().count == 0) MakeSlices(table);
        return;
    }
    table.resize(kTableSize);
    for (std::uint32_t i = 0; i < kTableSize; ++i) {
        // The index enters as the top byte, and each of the eight steps shifts one bit out,
        // folding in the polynomial when that bit was 1. For i = 1, seven shifts give 0x80000000
        // and the eighth leaves exactly kPolynomial.
        std::uint32_t a = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            a = (a & 0x80000000u) ? (a << 1) ^ kPolynomial : a << 1;
        table.at(static_cast<std::int32_t>(i)) = static_cast<std::int32_t>(a);
    }
    MakeSlices(table);
}

const std::uint32_t* Crc32::table() {
    GrowArray<std::int32_t>& table = Crc32Table();
    table.at(255);  // the table must have been built
    return reinterpret_cast<const std::uint32_t*>(table.data);
}

// Sixteen bytes a round. Only the first four meet the state; the other twelve are looked up
// apart from it, a round ahead, so that the state's own path through a round is the four
// lookups of one word and a few XORs.
std::uint32_t Crc32::updateRange(std::uint32_t state, const void* data, std::int32_t count) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    const GrowArray<std::uint32_t>& sliced = SlicedTable();
    if (sliced.count == kSlices * kTableSize && count >= 16) {
        const std::uint32_t* t = sliced.data;
        const std::uint8_t* const lastRound = p + (count & ~15) - 16;
        count &= 15;
        std::uint32_t later = LaterBytes(t, p);
        for (;;) {
            const std::uint32_t a = state ^ BigEndianWord(p);
            const std::uint32_t first =
                t[15 * kTableSize + (a >> 24)] ^ t[14 * kTableSize + ((a >> 16) & 0xFF)] ^
                t[13 * kTableSize + ((a >> 8) & 0xFF)] ^ t[12 * kTableSize + (a & 0xFF)];
            state = first ^ later;
            if (p == lastRound) break;
            p += 16;
            later = LaterBytes(t, p);
        }
        p += 16;
    }
    if (count <= 0) return state;
    const std::uint32_t* t = table();
    for (; count > 0; --count, ++p)
        state = update(t, state, *p);
    return state;
}

std::uint32_t Crc32::compute(const void* data, std::int32_t count) {
    if (count <= 0) return 0;
    ensureTable();
    return ~updateRange(kInitial, data, count);
}

}  // namespace vl
