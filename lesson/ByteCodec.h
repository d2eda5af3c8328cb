#pragma once
// Bytes as the lesson file packs its records: unsigned numbers in 7-bit groups, low group first
// (LEB128), signed ones zigzagged first (0, -1, 1, -2 … as 0, 1, 2, 3 …) so that small values of
// either sign take one byte; floating point numbers as their IEEE bits, little-endian; texts as
// their UTF-8 length and bytes.
//
// The reader never reads past its end and never trusts a length: a count or a length larger than
// the bytes left could hold fails the read, and once failed every later read gives zero.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace lesson {

class ByteWriter {
public:
    void unsignedNumber(std::uint64_t v);
    void signedNumber(std::int64_t v);
    void byte(std::uint8_t v) { bytes_.append(static_cast<char>(v)); }
    void float32(float v);
    void float64(double v);
    void text(const QString& s);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

class ByteReader {
public:
    explicit ByteReader(const QByteArray& bytes) : bytes_(bytes) {}
    std::uint64_t unsignedNumber();
    std::int64_t signedNumber();
    // A signed number that must lie in [low, high]; otherwise the read fails.
    int intIn(std::int64_t low, std::int64_t high);
    std::uint8_t byte();
    bool flag(); // a byte that must be 0 or 1
    float float32();
    double float64();
    QString text();
    // A count of items each at least minBytes long: at most what the bytes left can hold.
    std::size_t count(std::size_t minBytes);

    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == bytes_.size(); }
    std::size_t left() const { return static_cast<std::size_t>(bytes_.size() - at_); }
    void fail() { ok_ = false; }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

} // namespace lesson
