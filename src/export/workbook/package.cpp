/*
 * Keeps a zip package in memory and writes it out with changes. Opening reads the file's bytes,
 * lets libzip read from them and indexes the entries by lower-case name. A replacement is
 * compressed at once and waits in its entry, a removal only sets a flag, and reading looks at the
 * replacement before the archive. Writing walks the entries and gives libzip one source for each
 * part left, either the waiting deflate stream or the old archive's entry. libzip pulls the data
 * only in zip_close, so entries, archive and file bytes must stay unchanged until then.
 */
#include "export/workbook/package.h"

#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include "core/file_write.h"
#include "export/workbook/workbook_errors.h"

namespace bremlo::xlsx {
namespace {

// Folds ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 letters, must
// match exactly.
std::string lowered(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string withoutSlash(const std::string& name) {
    return !name.empty() && name[0] == '/' ? name.substr(1) : name;
}

QString q(const std::string& name) {
    return QString::fromStdString(name);
}

// Replaced parts are compressed fast: filling is the hot path, and the packages stay small anyway.
constexpr int kCompressionLevel = 1;
// A part compressed as it is written goes into blocks of this size, none of them copied again.
constexpr std::size_t kStreamBlockBytes = std::size_t(4) * 1024 * 1024;

// A replaced part's compressed bytes handed to libzip as data that is already compressed, so that
// libzip copies them as they are. The bytes stay the package's own.
struct DeflatedPart {
    // Borrowed from the package's entry, which must outlive the source: libzip reads the blocks
    // when the archive is closed, long after the source was made.
    const std::vector<std::string>* blocks = nullptr;  // the raw deflate stream
    zip_uint64_t compressedSize = 0;
    zip_uint64_t size = 0;
    zip_uint32_t crc = 0;
    std::time_t mtime = 0;
    std::size_t block = 0;  // where the next read starts
    std::size_t offset = 0;
    zip_error_t error;
};

// The callback through which libzip pulls one stored stream. Opening rewinds to the first block,
// so the stream can be read again from its start, and a read that returns 0 marks the end.
zip_int64_t deflatedPartSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* part = static_cast<DeflatedPart*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            part->block = 0;
            part->offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            auto* out = static_cast<char*>(data);
            zip_uint64_t n = 0;
            // One read may span blocks. With blocks of 5 and 3 bytes, a request for 6 takes 5 and
            // then 1, leaving block 1 at offset 1; the next gives 2 bytes and the one after it 0.
            // An empty block is stepped over, since its offset equals its size from the start.
            while (n < length && part->block < part->blocks->size()) {
                const std::string& block = (*part->blocks)[part->block];
                const std::size_t taken =
                    std::min<std::size_t>(static_cast<std::size_t>(length - n), block.size() - part->offset);
                std::memcpy(out + n, block.data() + part->offset, taken);
                n += taken;
                part->offset += taken;
                if (part->offset == block.size()) {
                    ++part->block;
                    part->offset = 0;
                }
            }
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->valid =
                ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
            // Sizes, CRC and method must describe the stream exactly: as the data is not
            // compressed again, libzip takes them over for the entry's headers.
            stat->size = part->size;
            stat->comp_size = part->compressedSize;
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->crc = part->crc;
            stat->mtime = part->mtime;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&part->error, data, length);
        // The last call for this source, and the place where the state released in deflatedSource
        // is deleted.
        case ZIP_SOURCE_FREE:
            zip_error_fini(&part->error);
            delete part;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&part->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

// The part's source for libzip, or null when it cannot be made. libzip owns the source from here.
zip_source_t* deflatedSource(zip_t* archive, const std::vector<std::string>& blocks, zip_uint64_t size,
                             zip_uint32_t crc) {
    // The unique_ptr owns the state until libzip has accepted it. After that only the free command
    // may delete it, hence the release on success; on failure the error is finished here and the
    // pointer deletes the rest.
    auto part = std::make_unique<DeflatedPart>();
    zip_error_init(&part->error);
    part->blocks = &blocks;
    for (const std::string& block : blocks) part->compressedSize += block.size();
    part->size = size;
    part->crc = crc;
    // A replaced part is dated when the package is written out, not when its content was handed
    // in.
    part->mtime = std::time(nullptr);
    zip_source_t* source = zip_source_function(archive, deflatedPartSource, part.get());
    if (source)
        part.release();
    else
        zip_error_fini(&part->error);
    return source;
}

// A package written straight into a file: libzip's writes go to the descriptor, which seeks. The
// errno of the first write that failed is kept for the message.
struct FileTarget {
    // Borrowed: closing it is left to the caller, and the close command does nothing.
    int fd = -1;
    int writeError = 0;
    zip_error_t error;
};

// The callback that lets libzip write its archive through a descriptor. Offsets are the
// descriptor's own, so the package counts from the start of the file. Rollback undoes nothing:
// bytes written before a failure stay where they are.
zip_int64_t fileTargetSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* target = static_cast<FileTarget*>(state);
    const auto failed = [target](int errorNumber) -> zip_int64_t {
        // Only the first failure is kept, as later calls while libzip gives up could hide the
        // cause. A zero errno becomes EIO, because Package::write takes a zero writeError to mean
        // that no write failed.
        if (target->writeError == 0) target->writeError = errorNumber != 0 ? errorNumber : EIO;
        zip_error_set(&target->error, ZIP_ER_WRITE, errorNumber);
        return -1;
    };
    switch (command) {
        case ZIP_SOURCE_STAT:  // no archive there yet: libzip makes a new one
            zip_error_set(&target->error, ZIP_ER_READ, ENOENT);
            return -1;
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_READ:
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_COMMIT_WRITE:  // the atomic save flushes and renames
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
        // The state lives on the stack of Package::write, so there is nothing to delete.
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_WRITE:
            if (!writeWhole(target->fd, static_cast<const char*>(data), static_cast<std::size_t>(length)))
                return failed(errno);
            return static_cast<zip_int64_t>(length);
        case ZIP_SOURCE_SEEK_WRITE: {
            const auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &target->error);
            if (!seek) return -1;
            if (::lseek(target->fd, static_cast<off_t>(seek->offset), seek->whence) < 0) return failed(errno);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t at = ::lseek(target->fd, 0, SEEK_CUR);
            return at < 0 ? failed(errno) : static_cast<zip_int64_t>(at);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&target->error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default:
            zip_error_set(&target->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

}  // namespace

// Compresses a whole part in one call into a single block. Even empty input gives a stream of some
// bytes, so a zero result is a failure, and a stored part has at least one block, which read
// relies on.
Package::Deflated Package::deflate(const std::string& bytes) const {
    const Compressor compressor(libdeflate_alloc_compressor(kCompressionLevel));
    if (!compressor)
        throw errors::saveFailed(path_, QCoreApplication::translate("Bremlo", "ikke nok minne."));
    Deflated part;
    part.size = bytes.size();
    part.crc = static_cast<unsigned>(libdeflate_crc32(0, bytes.data(), bytes.size()));
    // Left uninitialised: only the pages the stream fills are touched.
    const size_t bound = libdeflate_deflate_compress_bound(compressor.get(), bytes.size());
    const std::unique_ptr<char[]> out(new char[bound]);
    const size_t written =
        libdeflate_deflate_compress(compressor.get(), bytes.data(), bytes.size(), out.get(), bound);
    if (written == 0)
        throw errors::saveFailed(path_, QCoreApplication::translate("Bremlo", "ikke nok minne."));
    // Copies just the bytes written, so the buffer sized for the worst case goes away with this
    // call.
    part.blocks.emplace_back(out.get(), written);
    return part;
}

Package Package::open(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() || !info.isFile()) throw errors::fileMissing(path);
    // Checked before reading, since the whole file is loaded into memory.
    if (info.size() > kMaxFileBytes) throw errors::tooLarge(path, info.fileName(), info.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw errors::fileUnreadable(path, file.errorString());

    Package package;
    package.path_ = path;
    package.file_ = file.readAll();
    // readAll returns what it got even after an error, so a file cut short shows only here.
    if (file.error() != QFileDevice::NoError) throw errors::fileUnreadable(path, file.errorString());

    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which stays with file_. Those bytes must neither
    // change nor go away while the archive is open.
    zip_source_t* source = zip_source_buffer_create(
        package.file_.constData(), static_cast<zip_uint64_t>(package.file_.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw errors::notAPackage(path);
    }
    package.archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!package.archive_) {
        // libzip takes over the source only when opening succeeds; after a failure it is still
        // ours to free.
        zip_source_free(source);
        throw errors::notAPackage(path);
    }

    const zip_int64_t count = zip_get_num_entries(package.archive_, 0);
    // An empty file opens as an empty archive; it is no workbook either.
    if (count <= 0 || count > 100000) throw errors::notAPackage(path);
    package.entries_.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        // The raw bytes of the name are kept, without conversion to another encoding.
        const char* name = zip_get_name(package.archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name) throw errors::notAPackage(path);
        Entry entry;
        entry.name = name;
        entry.zipIndex = i;
        // Made before the entry is moved into the vector, which would leave its name unspecified.
        const std::string key = lowered(withoutSlash(entry.name));
        package.entries_.push_back(std::move(entry));
        package.byName_.emplace(key, package.entries_.size() - 1);  // a duplicate name keeps the first
    }
    return package;
}

// Moving the byte array hands over its heap buffer without relocating it, so the archive goes on
// reading from the same address. The source's pointer is cleared so that its destructor does not
// discard the archive too.
Package::Package(Package&& other) noexcept
    : path_(std::move(other.path_)),
      file_(std::move(other.file_)),
      archive_(other.archive_),
      entries_(std::move(other.entries_)),
      byName_(std::move(other.byName_)) {
    other.archive_ = nullptr;
}

Package& Package::operator=(Package&& other) noexcept {
    if (this != &other) {
        // Discarded before file_ is overwritten, because the old archive reads from the old bytes.
        if (archive_) zip_discard(archive_);
        path_ = std::move(other.path_);
        file_ = std::move(other.file_);
        archive_ = other.archive_;
        entries_ = std::move(other.entries_);
        byName_ = std::move(other.byName_);
        other.archive_ = nullptr;
    }
    return *this;
}

Package::~Package() {
    if (archive_) zip_discard(archive_);
}

// A removed part counts as missing here, though its entry and its name stay indexed. The pointer
// holds only until store appends an entry, which may move the vector's contents.
const Package::Entry* Package::find(const std::string& name) const {
    const auto it = byName_.find(lowered(withoutSlash(name)));
    if (it == byName_.end() || entries_[it->second].removed) return nullptr;
    return &entries_[it->second];
}

Package::Entry* Package::find(const std::string& name) {
    return const_cast<Entry*>(static_cast<const Package*>(this)->find(name));
}

bool Package::has(const std::string& name) const {
    return find(name) != nullptr;
}

std::string Package::read(const std::string& name) const {
    const Entry* entry = find(name);
    if (!entry) throw errors::partMissing(path_, q(withoutSlash(name)));
    if (entry->replacement) {
        const Deflated& part = *entry->replacement;
        std::string joined;
        // libdeflate wants the stream in one buffer, so several blocks are joined first; a single
        // block is used as it is, without a copy.
        if (part.blocks.size() > 1) {
            for (const std::string& block : part.blocks) joined += block;
        }
        const std::string& deflated = part.blocks.size() > 1 ? joined : part.blocks.front();
        // The buffer has the exact size recorded on compression. With no place given for the
        // actual size, libdeflate reports an error unless the stream fills it completely.
        std::string bytes(static_cast<size_t>(part.size), '\0');
        const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
            libdeflate_alloc_decompressor());
        if (!decompressor ||
            libdeflate_deflate_decompress(decompressor.get(), deflated.data(), deflated.size(), bytes.data(),
                                          bytes.size(), nullptr) != LIBDEFLATE_SUCCESS)
            throw errors::partUnreadable(path_, q(entry->name));
        return bytes;
    }

    // Only parts from the opened zip get here, so the index is not -1: a part added in memory has
    // a replacement until it is removed, and then find no longer returns it.
    const auto index = static_cast<zip_uint64_t>(entry->zipIndex);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw errors::partUnreadable(path_, q(entry->name));
    // The stated size is tested before the buffer for it is allocated.
    if (stat.size > static_cast<zip_uint64_t>(kMaxPartBytes))
        throw errors::tooLarge(path_, q(entry->name), static_cast<qint64>(stat.size));

    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (!file) throw errors::partUnreadable(path_, q(entry->name));
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), stat.size);
    char extra = 0;
    // One more read proves the stored size was true and lets libzip check the CRC at the end.
    const zip_int64_t more = got == static_cast<zip_int64_t>(stat.size) ? zip_fread(file, &extra, 1) : -1;
    zip_fclose(file);
    if (got != static_cast<zip_int64_t>(stat.size) || more != 0)
        throw errors::partUnreadable(path_, q(entry->name));
    return bytes;
}

void Package::replace(const std::string& name, std::string bytes) {
    // Compressed before anything is stored, so a failure leaves the part's earlier content in
    // place.
    Deflated deflated = deflate(bytes);
    bytes = std::string();
    store(name, std::move(deflated));
}

// Collects the pieces until they exceed `wholeUpTo`, then switches to a zlib stream for the rest.
// With a limit of 16 MiB and pieces of 6 MiB, the first two are held; the third makes 18 MiB,
// which are compressed together, and later pieces go straight to the stream. The part is stored
// only at the end, so an exception from `write` leaves its old content in place.
void Package::replace(const std::string& name, const std::function<void(const PartSink&)>& write,
                      std::size_t wholeUpTo) {
    std::string whole;
    Deflated part;
    z_stream stream{};
    bool streaming = false;
    // Ends the zlib stream on every way out, exceptions included, but only if it was begun. It
    // refers to the flag instead of copying it, as the flag is set later.
    struct StreamEnd {
        z_stream& stream;
        const bool& begun;
        ~StreamEnd() {
            if (begun) deflateEnd(&stream);
        }
    } end{stream, streaming};
    const auto fail = [this] {
        return errors::saveFailed(path_, QCoreApplication::translate("Bremlo", "ikke nok minne."));
    };
    // Compresses `bytes`, finishing the stream when `flush` is Z_FINISH.
    const auto compress = [&](std::string_view bytes, int flush) {
        // libdeflate_crc32 takes a null buffer for a fresh start: an empty piece changes nothing.
        if (!bytes.empty())
            part.crc = static_cast<unsigned>(libdeflate_crc32(part.crc, bytes.data(), bytes.size()));
        part.size += bytes.size();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = static_cast<uInt>(bytes.size());
        int status = Z_OK;
        // A full block may mean that zlib holds more output, so the loop goes on until a call
        // leaves room and all input is taken; finishing also needs Z_STREAM_END. A call that finds
        // nothing to do returns Z_BUF_ERROR, which is harmless, so only Z_STREAM_ERROR counts as
        // failure.
        do {
            // True on the first pass as well, since the stream starts zeroed. When the vector
            // grows, the strings are moved and keep their buffers, so next_out stays valid.
            if (stream.avail_out == 0) {
                part.blocks.emplace_back(kStreamBlockBytes, '\0');
                stream.next_out = reinterpret_cast<Bytef*>(part.blocks.back().data());
                stream.avail_out = static_cast<uInt>(kStreamBlockBytes);
            }
            // The leading colons pick zlib's function; the plain name would find the member
            // deflate.
            status = ::deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) throw fail();
        } while (stream.avail_out == 0 || stream.avail_in > 0 ||
                 (flush == Z_FINISH && status != Z_STREAM_END));
    };
    write([&](std::string_view piece) {
        if (streaming) {
            compress(piece, Z_NO_FLUSH);
            return;
        }
        whole.append(piece);
        if (whole.size() <= wholeUpTo) return;
        // Raw deflate at the fastest level, as the parts compressed whole.
        if (deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw fail();
        streaming = true;
        compress(whole, Z_NO_FLUSH);
        whole = std::string();
    });
    if (!streaming) {
        replace(name, std::move(whole));
        return;
    }
    compress({}, Z_FINISH);
    // Cuts off the unused tail, which would otherwise be written as part of the stream: with
    // 4194000 of the 4194304 bytes free, 304 remain.
    part.blocks.back().resize(kStreamBlockBytes - stream.avail_out);
    part.blocks.back().shrink_to_fit();
    store(name, std::move(part));
}

// An existing entry keeps its stored spelling and its place in the package whatever spelling
// `name` uses; a new part goes to the end.
void Package::store(const std::string& name, Deflated deflated) {
    if (Entry* entry = find(name)) {
        entry->replacement = std::move(deflated);
        return;
    }
    const std::string plain = withoutSlash(name);
    const std::string key = lowered(plain);
    const auto old = byName_.find(key);
    if (old != byName_.end()) {  // a part removed earlier and now written again
        Entry& entry = entries_[old->second];
        entry.removed = false;
        entry.replacement = std::move(deflated);
        return;
    }
    Entry entry;
    entry.name = plain;
    entry.replacement = std::move(deflated);
    entries_.push_back(std::move(entry));
    byName_.emplace(key, entries_.size() - 1);
}

// The entry is flagged and not erased, since byName_ holds positions in the vector that erasing
// would shift. A name that is not found is ignored.
void Package::remove(const std::string& name) {
    if (Entry* entry = find(name)) {
        entry->removed = true;
        entry->replacement.reset();
    }
}

// Tells whether parts were touched, not whether bytes differ: replacing a part with equal content
// counts, and so does adding one and removing it again.
bool Package::changed() const {
    for (const Entry& entry : entries_) {
        if (entry.removed || entry.replacement) return true;
    }
    return false;
}

void Package::addParts(zip_t* out) const {
    for (const Entry& entry : entries_) {
        if (entry.removed) continue;
        zip_source_t* source =
            entry.replacement
                ? deflatedSource(out, entry.replacement->blocks, entry.replacement->size,
                                 entry.replacement->crc)
                : zip_source_zip(out, archive_, static_cast<zip_uint64_t>(entry.zipIndex), 0, 0, -1);
        if (!source)
            throw errors::saveFailed(
                path_,
                QCoreApplication::translate("Bremlo", "delen %1 kan ikke kopieres.").arg(q(entry.name)));
        const zip_int64_t index = zip_file_add(out, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            // libzip takes over the source only when the part is added, so a refused one is freed
            // here.
            zip_source_free(source);
            throw errors::saveFailed(
                path_,
                QCoreApplication::translate("Bremlo", "delen %1 kan ikke legges til.").arg(q(entry.name)));
        }
    }
}

QByteArray Package::write() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        zip_error_fini(&error);
        throw errors::saveFailed(path_, QCoreApplication::translate("Bremlo", "ikke nok minne."));
    }
    // The extra reference keeps the buffer alive past zip_close, which gives up the archive's own;
    // the finished package is then read back from it.
    zip_source_keep(target);
    zip_t* out = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    // Discards the archive before giving up our reference to the target. A failed zip_close leaves
    // the archive open, so that path passes it in as well.
    auto fail = [&](zip_t* archive, const QString& reason) {
        if (archive) zip_discard(archive);
        zip_source_free(target);
        return errors::saveFailed(path_, reason);
    };
    if (!out) throw fail(nullptr, QCoreApplication::translate("Bremlo", "pakken kan ikke lages."));
    try {
        addParts(out);
    } catch (...) {
        zip_discard(out);
        zip_source_free(target);
        throw;
    }
    if (zip_close(out) != 0)
        throw fail(out, QCoreApplication::translate("Bremlo", "pakken kan ikke skrives ferdig."));

    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(target, &stat) != 0 || zip_source_open(target) != 0) {
        zip_source_free(target);
        throw errors::saveFailed(path_,
                                 QCoreApplication::translate("Bremlo", "pakken kan ikke leses tilbake."));
    }
    bytes.resize(static_cast<qsizetype>(stat.size));
    const zip_int64_t got = zip_source_read(target, bytes.data(), stat.size);
    zip_source_close(target);
    zip_source_free(target);
    if (got != static_cast<zip_int64_t>(stat.size))
        throw errors::saveFailed(path_,
                                 QCoreApplication::translate("Bremlo", "pakken kan ikke leses tilbake."));
    return bytes;
}

bool Package::write(int fd) const {
    if (::lseek(fd, 0, SEEK_CUR) < 0) {  // a device or a pipe takes the bytes as they come
        const QByteArray bytes = write();
        return writeWhole(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    FileTarget file;
    file.fd = fd;
    zip_error_init(&file.error);
    // Declared after `file`, so it finishes the error just before `file` goes away and also when
    // an exception leaves the function.
    struct ErrorEnd {
        zip_error_t& error;
        ~ErrorEnd() { zip_error_fini(&error); }
    } end{file.error};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_function_create(fileTargetSource, &file, &error);
    zip_t* out = target ? zip_open_from_source(target, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!out) {
        if (target) zip_source_free(target);
        throw errors::saveFailed(path_, QCoreApplication::translate("Bremlo", "pakken kan ikke lages."));
    }
    try {
        addParts(out);
    } catch (...) {
        zip_discard(out);  // frees the target as well
        throw;
    }
    const bool closed = zip_close(out) == 0;
    if (!closed) zip_discard(out);
    // Looked at before `closed`, so a full disk is reported through errno and not as a general
    // failure to finish. errno is set last because discarding the archive may change it.
    if (file.writeError != 0) {
        errno = file.writeError;
        return false;
    }
    if (!closed)
        throw errors::saveFailed(path_,
                                 QCoreApplication::translate("Bremlo", "pakken kan ikke skrives ferdig."));
    return true;
}

void Package::writeTo(const QString& path) const {
    try {
        // The qualified name is needed: the function of the same name in this namespace takes
        // bytes, not a writer. A WriteError is reported with the target path, not the path the
        // package was opened from.
        bremlo::writeFileAtomically(path, [this](int fd) { return write(fd); });
    } catch (const WriteError& e) {
        throw errors::saveFailed(path, e.reason());
    }
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    try {
        // Without the qualifier this would call itself.
        bremlo::writeFileAtomically(path, bytes);
    } catch (const WriteError& e) {
        throw errors::saveFailed(path, e.reason());
    }
}

}  // namespace bremlo::xlsx
