// Helpers of the package tests: streams written bit by bit, packages laid out byte by byte, and
// a sink that records what reaches it. They know the formats on their own, so that they check
// the reader and the writer rather than repeat them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "package/bit_sink.h"
#include "package/crc32.h"
#include "package/package_layout.h"

namespace vl::testing {

// Stream bits in the order the decoder takes them; byte k holds bits 8k to 8k + 7, the first of
// them in bit 0.
class StreamBuilder {
  public:
    // A field: bit 0 of the value first.
    StreamBuilder& field(std::uint64_t value, int n) {
        for (int i = 0; i < n; ++i)
            bits_.push_back(static_cast<int>((value >> i) & 1));
        return *this;
    }
    // A codeword: its top bit first.
    StreamBuilder& code(std::uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i)
            bits_.push_back(static_cast<int>((value >> i) & 1));
        return *this;
    }
    StreamBuilder& bit(int b) {
        bits_.push_back(b);
        return *this;
    }
    std::size_t count() const { return bits_.size(); }
    // The bits with the last byte padded by zero bits, then the extra bytes.
    std::vector<std::uint8_t> bytes(std::size_t extraZeroBytes = 0) const {
        std::vector<std::uint8_t> out((bits_.size() + 7) / 8 + extraZeroBytes, 0);
        for (std::size_t i = 0; i < bits_.size(); ++i)
            if (bits_[i]) out[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
        return out;
    }

  private:
    std::vector<int> bits_;
};

// Keeps every byte handed on, and writes "b<hex>" into an event list shared with the progress
// calls, so that a test sees what arrived in which order.
class RecordingSink final : public PackedBitSink {
  public:
    explicit RecordingSink(std::vector<std::string>* events = nullptr) : events_(events) {}
    void flushByte() override {
        if (bitsHeld == 0) return;
        bytes.push_back(static_cast<std::uint8_t>(byteBuilt));
        if (events_ != nullptr) events_->push_back("b" + std::to_string(byteBuilt));
        byteBuilt = 0;
        bitsHeld = 0;
    }
    std::vector<std::uint8_t> bytes;

  private:
    std::vector<std::string>* events_;
};

struct TestFileEntry {
    std::uint32_t size;
    std::uint32_t checksum;
    std::uint64_t time;
    std::string name;
};

inline void PutLe32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A package laid out field by field, with its total length and checksum filled in.
inline std::string PackageBytes(const std::vector<std::string>& folders,
                                const std::vector<TestFileEntry>& files,
                                const std::string& stream = std::string()) {
    std::string out(8, '\0');  // total length, package checksum: filled in below
    PutLe32(out, static_cast<std::uint32_t>(folders.size()));
    PutLe32(out, static_cast<std::uint32_t>(files.size()));
    for (const std::string& folder : folders) {
        PutLe32(out, static_cast<std::uint32_t>(folder.size()));
        out += folder;
    }
    for (const TestFileEntry& f : files) {
        PutLe32(out, f.size);
        PutLe32(out, f.checksum);
        PutLe32(out, static_cast<std::uint32_t>(f.time));
        PutLe32(out, static_cast<std::uint32_t>(f.time >> 32));
        PutLe32(out, static_cast<std::uint32_t>(f.name.size()));
        out += f.name;
    }
    out += stream;
    std::string length;
    PutLe32(length, static_cast<std::uint32_t>(out.size()));
    out.replace(0, 4, length);
    std::string checksum;
    PutLe32(checksum, Crc32::compute(out.data() + 8, static_cast<std::int32_t>(out.size()) - 8));
    out.replace(4, 4, checksum);
    return out;
}

}  // namespace vl::testing
