/*
 * Lets minizip read and write an archive held in memory. Open hands the caller's ZipMemoryStream
 * pointer back as the stream handle, and the other callbacks cast it back and share its one
 * position for reading and writing. The caller owns the stream and must keep it alive until
 * minizip has closed the archive.
 */
#include "particles/zip_memory.h"

#include <algorithm>
#include <cstring>

namespace tl_detail {
namespace {

// Writes larger than this are refused; effects libraries are small.
constexpr uint64_t kMaxWriteSize = uint64_t(1) << 31;

uint64_t Size(const ZipMemoryStream& s) {
    return s.out ? s.out->size() : s.in.size();
}

voidpf ZCALLBACK Open(voidpf, const void* filename, int) {
    return const_cast<void*>(filename);
}

uLong ZCALLBACK Read(voidpf, voidpf stream, void* buf, uLong size) {
    auto& s = *static_cast<ZipMemoryStream*>(stream);
    const uint64_t total = Size(s);
    if (s.pos >= total) return 0;
    // With 10 bytes left, a request for 16 copies 10 and returns 10; the next read returns 0.
    const uint64_t n = std::min<uint64_t>(size, total - s.pos);
    const uint8_t* src = s.out ? s.out->data() : s.in.data();
    std::memcpy(buf, src + s.pos, size_t(n));
    s.pos += n;
    return uLong(n);
}

uLong ZCALLBACK Write(voidpf, voidpf stream, const void* buf, uLong size) {
    auto& s = *static_cast<ZipMemoryStream*>(stream);
    if (!s.out || s.pos + size > kMaxWriteSize) return 0;
    // Grows only when the write passes the end, so after a seek back it overwrites in place, as
    // minizip does to patch a local header.
    if (s.pos + size > s.out->size()) s.out->resize(size_t(s.pos + size));
    std::memcpy(s.out->data() + s.pos, buf, size);
    s.pos += size;
    return size;
}

ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) {
    return static_cast<ZipMemoryStream*>(stream)->pos;
}

long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto& s = *static_cast<ZipMemoryStream*>(stream);
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = s.pos;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = Size(s);
        break;
    default:
        return -1;
    }
    // Only positions inside the buffer (or its end) exist.
    if (offset > Size(s) || base > Size(s) - offset) return -1;
    // The sum cannot wrap, because the test above bounds base by the size minus offset.
    s.pos = base + offset;
    return 0;
}

// Nothing to release: written bytes are already in the caller's buffer.
int ZCALLBACK Close(voidpf, voidpf) {
    return 0;
}
int ZCALLBACK Error(voidpf, voidpf) {
    return 0;
}

} // namespace

zlib_filefunc64_def ZipMemoryFunctions() {
    zlib_filefunc64_def f{};
    f.zopen64_file = Open;
    f.zread_file = Read;
    f.zwrite_file = Write;
    f.ztell64_file = Tell;
    f.zseek64_file = Seek;
    f.zclose_file = Close;
    f.zerror_file = Error;
    f.opaque = nullptr;
    return f;
}

} // namespace tl_detail
