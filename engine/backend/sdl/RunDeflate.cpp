#include "engine/backend/sdl/RunDeflate.h"

#include <zlib.h>

#include <cstring>

namespace Engine {

namespace {
// Deflate's fixed codes, bit-reversed as the stream sends them.
struct FixedCodes {
    struct Entry {
        std::uint32_t bits, length;
    };
    Entry literal[256];
    Entry end;
    // A run of n (3..258) as its length code, extra bits and distance 1.
    Entry run[259];

    static std::uint32_t Reverse(std::uint32_t v, std::uint32_t length) {
        std::uint32_t r = 0;
        for (std::uint32_t i = 0; i < length; ++i, v >>= 1) r = (r << 1) | (v & 1);
        return r;
    }
    static Entry Symbol(int s) {
        if (s < 144) return {Reverse(0x30 + s, 8), 8};
        if (s < 256) return {Reverse(0x190 + s - 144, 9), 9};
        if (s < 280) return {Reverse(s - 256, 7), 7};
        return {Reverse(0xC0 + s - 280, 8), 8};
    }
    FixedCodes() {
        for (int s = 0; s < 256; ++s) literal[s] = Symbol(s);
        end = Symbol(256);
        static const int kBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (int n = 3; n <= 258; ++n) {
            int i = 28;
            while (kBase[i] > n) --i;
            const Entry code = Symbol(257 + i);
            // Distance 1 is the 5-bit code 0: nothing to add but its length.
            run[n] = {code.bits | (static_cast<std::uint32_t>(n - kBase[i]) << code.length),
                      code.length + static_cast<std::uint32_t>(kExtra[i]) + 5};
        }
    }
};

const FixedCodes& Codes() {
    static const FixedCodes codes;
    return codes;
}
}  // namespace

RunDeflater::RunDeflater() {
    Reserve(2);
    _out[0] = 0x78;  // deflate, 32 KB window
    _out[1] = 0x01;  // fastest; the header's check bits
    _used = 2;
    Put(3, 3);  // the last block, fixed codes
}

void RunDeflater::Reserve(std::size_t bytes) {
    // Put stores 8 bytes at a time, 4 of them ahead of what it keeps.
    if (_out.size() < _used + bytes + 8) _out.resize(_used + bytes + 8);
}

inline void RunDeflater::Put(std::uint32_t bits, std::uint32_t length) {
    _bits |= static_cast<std::uint64_t>(bits) << _bitCount;
    _bitCount += length;
    if (_bitCount >= 32) {
        std::memcpy(_out.data() + _used, &_bits, 8);  // little-endian: lowest bits first
        _used += 4;
        _bits >>= 32;
        _bitCount -= 32;
    }
}

void RunDeflater::Add(const unsigned char* data, std::size_t size) {
    const FixedCodes& codes = Codes();
    const auto put = [this](const FixedCodes::Entry& e) { Put(e.bits, e.length); };
    // At worst every byte is a 9-bit literal.
    Reserve(size + size / 8 + 8);
    _adler = static_cast<std::uint32_t>(adler32(_adler, data, static_cast<uInt>(size)));
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = data[i];
        put(codes.literal[c]);
        std::size_t j = i + 1;
        const std::uint64_t same = 0x0101010101010101ull * c;
        while (j + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + j, 8);
            if (word != same) break;
            j += 8;
        }
        while (j < size && data[j] == c) ++j;
        std::size_t run = j - i - 1;  // repeats of the literal just sent
        // Lengths are 3 to 258: a long run in pieces that never leave 1 or 2
        // behind when a piece could take them.
        while (run >= 258 + 3 || run == 258) {
            put(codes.run[258]);
            run -= 258;
        }
        if (run > 258) {
            put(codes.run[run - 3]);
            run = 3;
        }
        if (run >= 3) {
            put(codes.run[run]);
            run = 0;
        }
        for (; run > 0; --run) put(codes.literal[c]);
        i = j;
    }
}

void RunDeflater::Finish() {
    Reserve(16);
    Put(Codes().end.bits, Codes().end.length);
    for (; _bitCount > 0; _bitCount = _bitCount > 8 ? _bitCount - 8 : 0) {
        _out[_used++] = static_cast<unsigned char>(_bits);
        _bits >>= 8;
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        _out[_used++] = static_cast<unsigned char>(_adler >> shift);
}

}  // namespace Engine
