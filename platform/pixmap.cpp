/*
 * Turns PNG and JPEG bytes into 8-bit RGBA pixmaps and back. Decoding runs from the signature test
 * in DecodeImage through one codec and then the colour mask, so images from files and from memory
 * get the same transparency. The mask is state shared by the whole file and read at decode time:
 * it has to be set before a load, and pixmaps decoded earlier keep their alpha. Codec failures
 * come back as return values; those of libjpeg get there by longjmp.
 */
#include "platform/pixmap.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include "platform/files.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <memory>

namespace plat {
namespace {

// A negative red means no mask is set; ApplyMaskColor tests only this component to decide.
int g_maskR = -1, g_maskG = -1, g_maskB = -1;

// Largest width or height accepted by the decoders. At 16384 x 16384 a pixmap takes 1 GiB, so the
// limit is tested before the pixel buffer is allocated.
constexpr int kMaxSide = 16384;

std::optional<Pixmap> DecodePng(std::span<const uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Asking for RGBA makes libpng convert grey, palette and 16-bit images, so the output always
    // fits the four bytes per pixel that Pixmap allocates.
    image.format = PNG_FORMAT_RGBA;
    Pixmap out(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

// mgr must stay the first member: libjpeg hands back only a pointer to it, and JpegErrorExit casts
// that to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default ends the process. Jumping back
// to the setjmp in the caller turns the error into a false result.
void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void JpegSilent(j_common_ptr, int) {}

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool DecodeJpegInto(std::span<const uint8_t> bytes, Pixmap* out) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilent;
    // Reached a second time, with a nonzero value, when a libjpeg call below fails. The pixmap may
    // be partly filled by then, so the caller has to discard it on false.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width == 0 || cinfo.output_height == 0 || cinfo.output_width > kMaxSide ||
        cinfo.output_height > kMaxSide || cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out->width = int(cinfo.output_width);
    out->height = int(cinfo.output_height);
    // JPEG has no alpha, so every byte starts at 255 and the loop below overwrites only red, green
    // and blue, leaving the pixels opaque.
    out->rgba.assign(size_t(out->width) * size_t(out->height) * 4, 255);
    std::vector<uint8_t> row(size_t(out->width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = int(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, rows, 1);
        uint8_t* dst = out->At(0, y);
        for (int x = 0; x < out->width; ++x) {
            dst[x * 4 + 0] = row[size_t(x) * 3 + 0];
            dst[x * 4 + 1] = row[size_t(x) * 3 + 1];
            dst[x * 4 + 2] = row[size_t(x) * 3 + 2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

std::optional<Pixmap> DecodeImage(std::span<const uint8_t> bytes) {
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::optional<Pixmap> out;
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSig, 8) == 0) {
        out = DecodePng(bytes);
    } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        Pixmap p;
        if (DecodeJpegInto(bytes, &p)) out = std::move(p);
    }
    if (out) ApplyMaskColor(*out);
    return out;
}

std::optional<Pixmap> LoadPixmapFile(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return DecodeImage(*bytes);
}

std::vector<uint8_t> EncodePng(const Pixmap& pixmap) {
    if (pixmap.Empty()) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(pixmap.width);
    image.height = png_uint_32(pixmap.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only computes the size needed; the second call does the writing. A
    // row stride of 0 means tightly packed rows, as Pixmap stores them.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixmap.rgba.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixmap.rgba.data(), 0, nullptr)) return {};
    // The second call sets size to the bytes really written, so the vector is cut to that.
    out.resize(size);
    return out;
}

bool SavePng(const Pixmap& pixmap, const std::string& path) {
    const auto bytes = EncodePng(pixmap);
    return !bytes.empty() && WriteFileAtomic(path, bytes, 0644);
}

namespace {
bool EncodeJpegInto(const Pixmap& pixmap, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = JDIMENSION(pixmap.width);
    cinfo.image_height = JDIMENSION(pixmap.height);
    cinfo.input_components = 4;
    // A libjpeg-turbo colour space that reads RGBA rows directly and ignores the fourth byte, so
    // transparency is lost in the saved file.
    cinfo.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&cinfo);
    // Quality is clamped to 1..100: 0 becomes 1 and 150 becomes 100.
    jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(pixmap.At(0, int(cinfo.next_scanline)))};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}
} // namespace

bool SaveJpeg(const Pixmap& pixmap, const std::string& path, int quality) {
    if (pixmap.Empty()) return false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = EncodeJpegInto(pixmap, quality, &buffer, &size);
    // jpeg_mem_dest allocates the buffer with malloc, so it is released with free. The owner is
    // set up before ok is tested, so a failed encode releases it too.
    std::unique_ptr<unsigned char, decltype(&std::free)> owner(buffer, &std::free);
    return ok && WriteFileAtomic(path, buffer, size, 0644);
}

void SetMaskColor(int r, int g, int b) {
    g_maskR = r;
    g_maskG = g;
    g_maskB = b;
}

// Only exact matches turn transparent. With a mask of 255, 0, 255 the pixel 255, 0, 255 gets alpha
// 0, while 254, 0, 255 keeps its own. The colour bytes are left as they are.
void ApplyMaskColor(Pixmap& pixmap) {
    if (g_maskR < 0) return;
    for (size_t i = 0; i + 3 < pixmap.rgba.size(); i += 4) {
        uint8_t* p = &pixmap.rgba[i];
        if (p[0] == g_maskR && p[1] == g_maskG && p[2] == g_maskB) p[3] = 0;
    }
}

} // namespace plat
