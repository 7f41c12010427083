/*
 * Packs named byte blocks into a deflated zip in memory and can save it to disk as an effects
 * library. Names are checked before minizip starts, then the members are written one after another
 * in the order given, with one fixed date. WriteEffectsArchive puts the description in front of
 * the pictures and hands the list on, and WriteEffectsFile stores the result.
 */
#include "particles/effects_writer.h"

#include "particles/effects_library.h"
#include "particles/zip_memory.h"
#include "platform/files.h"

#include <memory>
#include <minizip/zip.h>
#include <set>
#include <stdexcept>

namespace {

// Same limit as the reader's, which refuses a longer member name.
constexpr size_t kMaxNameBytes = 255;

// Closes the archive when an exception leaves WriteZipArchive early; the normal path takes the
// handle out first.
struct ZipCloser {
    void operator()(zipFile f) const { zipClose(f, nullptr); }
};

} // namespace

std::vector<uint8_t> WriteZipArchive(const std::vector<tlArchiveMember>& members) {
    std::set<std::string> names;
    for (const auto& m : members) {
        if (m.name.empty() || m.name.size() > kMaxNameBytes || m.name.find('\0') != std::string::npos)
            throw std::invalid_argument("bad archive member name");
        if (!names.insert(m.name).second)
            throw std::invalid_argument("archive member named twice: " + m.name);
    }

    std::vector<uint8_t> out;
    tl_detail::ZipMemoryStream stream;
    stream.out = &out;
    zlib_filefunc64_def functions = tl_detail::ZipMemoryFunctions();
    std::unique_ptr<void, ZipCloser> zip(zipOpen2_64(&stream, APPEND_STATUS_CREATE, nullptr, &functions));
    if (!zip) throw std::runtime_error("cannot start the archive");

    // 1980-01-01 00:00, the first date zip can hold: the same bytes every time.
    zip_fileinfo info{};
    info.tmz_date.tm_year = 1980;
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    for (const auto& m : members) {
        if (zipOpenNewFileInZip64(zip.get(), m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_BEST_COMPRESSION, 0) != ZIP_OK)
            throw std::runtime_error("cannot add " + m.name);
        // An empty member is opened and closed with no write, which leaves an entry of size zero.
        if (!m.bytes.empty() &&
            zipWriteInFileInZip(zip.get(), m.bytes.data(), unsigned(m.bytes.size())) != ZIP_OK)
            throw std::runtime_error("cannot write " + m.name);
        if (zipCloseFileInZip(zip.get()) != ZIP_OK) throw std::runtime_error("cannot finish " + m.name);
    }
    // zipClose writes the central directory, so its result counts; release() keeps ZipCloser from
    // closing the handle again.
    if (zipClose(zip.release(), nullptr) != ZIP_OK) throw std::runtime_error("cannot finish the archive");
    return out;
}

std::vector<uint8_t> WriteEffectsArchive(const std::string& xml, const std::vector<tlArchiveMember>& shapes) {
    std::vector<tlArchiveMember> members;
    members.reserve(shapes.size() + 1);
    members.push_back({kEffectsXmlName, std::vector<uint8_t>(xml.begin(), xml.end())});
    members.insert(members.end(), shapes.begin(), shapes.end());
    return WriteZipArchive(members);
}

bool WriteEffectsFile(const std::string& path, const std::string& xml,
                      const std::vector<tlArchiveMember>& shapes) {
    return plat::WriteFileAtomic(path, WriteEffectsArchive(xml, shapes), 0644);
}
