#include "package/crc32.h"

namespace vl {

void Crc32::ensureTable() {
    GrowArray<std::int32_t>& table = Crc32Table();
    if (table.count == 256) return;
    table.resize(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t a = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            a = (a & 0x80000000u) ? (a << 1) ^ kPolynomial : a << 1;
        table.at(static_cast<std::int32_t>(i)) = static_cast<std::int32_t>(a);
    }
}

std::uint32_t Crc32::update(std::uint32_t state, std::uint8_t byte) {
    const std::uint32_t index = (state >> 24) ^ byte;
    return (state << 8) ^
           static_cast<std::uint32_t>(Crc32Table().at(static_cast<std::int32_t>(index)));
}

const std::uint32_t* Crc32::table() {
    GrowArray<std::int32_t>& table = Crc32Table();
    table.at(255);  // the table must have been built
    return reinterpret_cast<const std::uint32_t*>(table.data);
}

std::uint32_t Crc32::compute(const void* data, std::int32_t count) {
    if (count <= 0) return 0;
    ensureTable();
    const std::uint32_t* t = table();
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint32_t state = kInitial;
    for (std::int32_t i = 0; i < count; ++i)
        state = (state << 8) ^ t[(state >> 24) ^ p[i]];
    return ~state;
}

}  // namespace vl
