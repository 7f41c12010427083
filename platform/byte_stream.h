#pragma once
// Little-endian byte cursors. The reader knows how many bytes remain, so a
// length or count read from a file can be checked before it is used.
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// Raised when a read runs past the end of the data.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    size_t Size() const { return data_.size(); }
    size_t Pos() const { return pos_; }
    size_t Remaining() const { return data_.size() - pos_; }
    bool Eof() const { return pos_ >= data_.size(); }
    void Seek(size_t pos);
    void Skip(size_t n);

    uint8_t ReadByte();
    int16_t ReadShort();
    int32_t ReadInt();
    int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    // Exactly n bytes as 8-bit characters.
    std::string ReadString(size_t n);
    void ReadBytes(void* out, size_t n);
    std::span<const uint8_t> ReadSpan(size_t n);

private:
    void Need(size_t n) const;
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

class ByteWriter {
public:
    void WriteByte(uint8_t v) { bytes_.push_back(v); }
    void WriteShort(int16_t v);
    void WriteInt(int32_t v);
    void WriteLong(int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    // The characters as bytes, no terminator.
    void WriteString(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    void WriteBytes(const void* p, size_t n);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace plat
