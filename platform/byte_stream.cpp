/*
 * Reads and writes little-endian numbers, strings and raw bytes over a buffer. Each read checks
 * the remaining length through Need before it touches the data, and moves the cursor only
 * afterwards, so a read that throws StreamError leaves the position unchanged. Floats and doubles
 * travel as the bit patterns of ints and longs.
 */
#include "platform/byte_stream.h"

namespace plat {

void ByteReader::Need(size_t n) const {
    // Compares with what remains instead of adding n to the position, so a huge length cannot wrap
    // past the check.
    if (n > Remaining()) throw StreamError("read past the end of the data");
}

void ByteReader::Seek(size_t pos) {
    // The end itself is a valid position; reading a byte there throws.
    if (pos > data_.size()) throw StreamError("seek past the end of the data");
    pos_ = pos;
}

void ByteReader::Skip(size_t n) {
    Need(n);
    pos_ += n;
}

uint8_t ByteReader::ReadByte() {
    Need(1);
    return data_[pos_++];
}

int16_t ByteReader::ReadShort() {
    Need(2);
    const uint16_t v = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return int16_t(v);
}

int32_t ByteReader::ReadInt() {
    Need(4);
    uint32_t v = 0;
    // Starts from the highest byte, so bytes 01 02 00 00 give 0x0201, which is 513.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | data_[pos_ + size_t(i)];
    pos_ += 4;
    return int32_t(v);
}

int64_t ByteReader::ReadLong() {
    Need(8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | data_[pos_ + size_t(i)];
    pos_ += 8;
    return int64_t(v);
}

float ByteReader::ReadFloat() {
    const uint32_t bits = uint32_t(ReadInt());
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double ByteReader::ReadDouble() {
    const uint64_t bits = uint64_t(ReadLong());
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

std::string ByteReader::ReadString(size_t n) {
    Need(n);
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return s;
}

void ByteReader::ReadBytes(void* out, size_t n) {
    Need(n);
    if (n) std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
}

// The result views the reader's data without a copy, so it is valid only while that buffer lives
// unchanged.
std::span<const uint8_t> ByteReader::ReadSpan(size_t n) {
    Need(n);
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
}

void ByteWriter::WriteShort(int16_t v) {
    const uint16_t u = uint16_t(v);
    bytes_.push_back(uint8_t(u));
    bytes_.push_back(uint8_t(u >> 8));
}

void ByteWriter::WriteInt(int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(uint8_t(u >> (8 * i)));
}

void ByteWriter::WriteLong(int64_t v) {
    const uint64_t u = uint64_t(v);
    for (int i = 0; i < 8; ++i)
        bytes_.push_back(uint8_t(u >> (8 * i)));
}

void ByteWriter::WriteFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    WriteInt(int32_t(bits));
}

void ByteWriter::WriteDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    WriteLong(int64_t(bits));
}

void ByteWriter::WriteBytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
}

} // namespace plat
