// Reading and writing the dm-log-writes format: a super block in the first sector, then each
// request as a sector of header followed by its data, rounded up to whole sectors.
#include "write_log.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace power_cut {

namespace {

static_assert(std::endian::native == std::endian::little, "the log's fields are little-endian");

constexpr std::uint64_t Magic = 0x6a736677736872;
constexpr std::uint64_t Version = 1;
constexpr std::uint64_t FlushFlag = 1 << 0;
constexpr std::uint64_t DiscardFlag = 1 << 2;

struct Super {
    std::uint64_t magic;
    std::uint64_t version;
    std::uint64_t entries;
    std::uint32_t sectorSize;
} __attribute__((packed));

struct Entry {
    std::uint64_t sector;
    std::uint64_t sectors;
    std::uint64_t flags;
    std::uint64_t dataLength;
};

// Reads `size` bytes at `at`; the log file is as large as the space reserved for it, so only
// what the entries name is read.
std::string bytesAt(std::ifstream& in, std::uint64_t at, std::uint64_t size, const std::string& path) {
    std::string bytes(size, '\0');
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        throw std::runtime_error("The write log \"" + path + "\" ends early");
    return bytes;
}

template <class Field>
Field fieldAt(std::ifstream& in, std::uint64_t at, const std::string& path) {
    Field field;
    std::memcpy(&field, bytesAt(in, at, sizeof field, path).data(), sizeof field);
    return field;
}

std::size_t roundUp(std::size_t bytes, std::size_t sector) { return (bytes + sector - 1) / sector * sector; }

}  // namespace

WriteLog readWriteLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open the write log \"" + path + "\"");

    const auto super = fieldAt<Super>(in, 0, path);
    if (super.magic != Magic || super.version != Version || super.sectorSize < sizeof(Entry) ||
        !std::has_single_bit(super.sectorSize))
        throw std::runtime_error("\"" + path + "\" is not a write log");

    WriteLog log{.sectorSize = super.sectorSize, .requests = {}};
    std::uint64_t at = super.sectorSize;
    for (std::uint64_t index = 0; index < super.entries; ++index) {
        const auto entry = fieldAt<Entry>(in, at, path);
        at += super.sectorSize;
        LoggedRequest request{.kind = LoggedRequest::Kind::Write,
                              .offset = entry.sector * super.sectorSize,
                              .bytes = std::string(entry.sectors * super.sectorSize, '\0')};
        if (entry.flags & FlushFlag) {
            request.kind = LoggedRequest::Kind::Flush;
        } else if (entry.flags & DiscardFlag) {
            // Nothing follows a discard: after a power cut its sectors may read as zeroes.
            request.kind = LoggedRequest::Kind::Discard;
        } else {
            // A write of zeroes is logged as its zeroes, so every write's data follows it.
            request.bytes = bytesAt(in, at, request.bytes.size(), path);
            at += roundUp(request.bytes.size(), super.sectorSize);
        }
        log.requests.push_back(std::move(request));
    }
    return log;
}

void writeWriteLog(const std::string& path, const WriteLog& log) {
    std::string file(log.sectorSize, '\0');
    const Super super{Magic, Version, log.requests.size(), log.sectorSize};
    std::memcpy(file.data(), &super, sizeof super);
    for (const auto& request : log.requests) {
        const std::uint64_t flags = request.kind == LoggedRequest::Kind::Flush     ? FlushFlag
                                    : request.kind == LoggedRequest::Kind::Discard ? DiscardFlag
                                                                                   : 0;
        const Entry entry{request.offset / log.sectorSize, request.bytes.size() / log.sectorSize, flags, 0};
        std::string header(log.sectorSize, '\0');
        std::memcpy(header.data(), &entry, sizeof entry);
        file += header;
        if (request.kind == LoggedRequest::Kind::Write) {
            file += request.bytes;
            file.resize(roundUp(file.size(), log.sectorSize), '\0');
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out.flush()) throw std::runtime_error("Cannot write the write log \"" + path + "\"");
}

}  // namespace power_cut
