#pragma once
// RunDeflater: a zlib stream made fast for filtered screen rows. One deflate
// block with the fixed codes whose only matches repeat the byte before
// (runs): several times faster than zlib's fastest level on a screenshot, at
// about twice its size. Bytes are added in pieces; the output is taken as
// it grows.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class RunDeflater {
public:
    RunDeflater();

    void Add(const unsigned char* data, std::size_t size);
    // Ends the stream (end of block, checksum); nothing may be added after.
    void Finish();

    // The whole bytes written so far and not yet taken.
    const unsigned char* Data() const { return _out.data(); }
    std::size_t Size() const { return _used; }
    void Take() { _used = 0; }

private:
    void Put(std::uint32_t bits, std::uint32_t length);
    void Reserve(std::size_t bytes);

    std::vector<unsigned char> _out;
    std::size_t _used = 0;
    std::uint64_t _bits = 0;  // not yet whole bytes, lowest first
    unsigned _bitCount = 0;
    std::uint32_t _adler = 1;
};

}  // namespace Engine
