/*
 * Packs numbers, flags and texts into a growing byte array and unpacks them again. The stream
 * carries no names or types, so the reads must mirror the writes call for call. The number reads
 * are built on byte(), which clears ok_ when the input runs out, so a caller can read a whole
 * record and test ok() once at the end.
 */
#include "ByteCodec.h"

#include <bit>
#include <cstring>

namespace lesson {

// 300 goes out as 0xAC 0x02: the low seven bits with the top bit set for "more follows", then the
// rest.
void ByteWriter::unsignedNumber(std::uint64_t v) {
    while (v >= 0x80) {
        byte(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    byte(static_cast<std::uint8_t>(v));
}

void ByteWriter::signedNumber(std::int64_t v) {
    // Shifted as unsigned, which is defined for negative values too; -3 becomes 5.
    const auto u = static_cast<std::uint64_t>(v);
    unsignedNumber((u << 1) ^ (v < 0 ? ~std::uint64_t{0} : 0));
}

void ByteWriter::float32(float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        byte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ByteWriter::float64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        byte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ByteWriter::text(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    unsignedNumber(static_cast<std::uint64_t>(utf8.size()));
    bytes_.append(utf8);
}

std::uint8_t ByteReader::byte() {
    if (!ok_ || at_ >= bytes_.size()) {
        ok_ = false;
        return 0;
    }
    return static_cast<std::uint8_t>(bytes_[at_++]);
}

std::uint64_t ByteReader::unsignedNumber() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t b = byte();
        if (!ok_) return 0;
        // The tenth group holds the top bit alone.
        if (shift == 63 && b > 1) break;
        v |= std::uint64_t{b & 0x7Fu} << shift;
        if (!(b & 0x80)) return v;
    }
    ok_ = false;
    return 0;
}

std::int64_t ByteReader::signedNumber() {
    const std::uint64_t u = unsignedNumber();
    // The second operand is all ones for an odd number and zero for an even one: 5 gives 2,
    // flipped to -3.
    return static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
}

int ByteReader::intIn(std::int64_t low, std::int64_t high) {
    const std::int64_t v = signedNumber();
    // The range has to lie within int, since the value is narrowed after this check.
    if (!ok_ || v < low || v > high) {
        ok_ = false;
        return 0;
    }
    return static_cast<int>(v);
}

bool ByteReader::flag() {
    const std::uint8_t b = byte();
    if (b > 1) ok_ = false;
    return ok_ && b == 1;
}

float ByteReader::float32() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= std::uint32_t{byte()} << (8 * i);
    return ok_ ? std::bit_cast<float>(bits) : 0.0f;
}

double ByteReader::float64() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t{byte()} << (8 * i);
    return ok_ ? std::bit_cast<double>(bits) : 0.0;
}

QString ByteReader::text() {
    const std::uint64_t n = unsignedNumber();
    // Compared before the cast to a signed size, so a huge length cannot turn negative and pass.
    if (!ok_ || n > left()) {
        ok_ = false;
        return {};
    }
    const auto size = static_cast<qsizetype>(n);
    QString s = QString::fromUtf8(bytes_.constData() + at_, size);
    at_ += size;
    return s;
}

std::size_t ByteReader::count(std::size_t minBytes) {
    const std::uint64_t n = unsignedNumber();
    // Dividing avoids the overflow that n * minBytes could have: 10 bytes left at 4 an item allow
    // 2.
    if (!ok_ || (minBytes > 0 && n > left() / minBytes) || (minBytes == 0 && n > left())) {
        ok_ = false;
        return 0;
    }
    return static_cast<std::size_t>(n);
}

} // namespace lesson
