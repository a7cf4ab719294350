/*
 * Packs named entries into one byte block and unpacks them again, refusing input whose parts
 * disagree. Serialize builds the payload first, because the header in front of it carries the
 * payload's size and hash. Open passes a single Reader through the header check, the table and the
 * data, so these steps must run in file order; the hash is compared before the table is parsed.
 * Failures while reading come back as an empty optional plus an error text, not as exceptions
 * thrown here.
 */
#include "engine/net/ContentBundle.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::array<std::uint8_t, 8> MAGIC = {'I', 'S', 'L', 'E', 'B', 'N', 'D', 'L'};
constexpr std::size_t HASH_SIZE = 32;
// 8 + 4 + 4 + 8 + 32 = 56 bytes; must match what Serialize writes and CheckHeader reads.
constexpr std::size_t HEADER_SIZE = MAGIC.size() + 4 + 4 + 8 + HASH_SIZE;
// Smallest table row: name length, a one-byte name, kind and data size.
constexpr std::size_t MIN_ROW_SIZE = 4 + 1 + 1 + 8;

using Hash = std::array<std::uint8_t, HASH_SIZE>;

Hash Sha256(std::span<const std::uint8_t> bytes) {
    Hash hash{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), hash.data(), &length, EVP_sha256(), nullptr);
    return hash;
}

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
    // Shifting instead of copying memory puts the lowest byte first on any host: a 32-bit 513
    // becomes 1, 2, 0, 0. The width written follows from T, hence the explicit casts at the calls.
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads little-endian values from a span, remembering whether it ever ran past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    template <typename T>
    T Get() {
        // A short read yields 0, which may also be a valid value, so callers must ask ok() before
        // trusting the result.
        T value = 0;
        if (!Has(sizeof(T))) return value;
        for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(_bytes[_at + i]) << (8 * i));
        _at += sizeof(T);
        return value;
    }

    // Returns a view into the caller's bytes, not a copy, so it must not outlive them. Empty on a
    // short read.
    std::span<const std::uint8_t> Take(std::size_t count) {
        if (!Has(count)) return {};
        auto part = _bytes.subspan(_at, count);
        _at += count;
        return part;
    }

    [[nodiscard]] bool ok() const { return _ok; }
    [[nodiscard]] std::size_t remaining() const { return _bytes.size() - _at; }

private:
    bool Has(std::size_t count) {
        // Failure sticks: after one short read even a smaller one fails, so a single ok() check
        // covers a run of reads. The position doesn't move on failure and so never passes the end,
        // which keeps remaining() from wrapping below zero.
        if (_ok && count <= remaining()) return true;
        _ok = false;
        return false;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
    bool _ok = true;
};

// Mirrors the values of EntryKind; a new kind must be let in here too, or Open refuses bundles
// that use it.
bool IsKnownKind(std::uint8_t kind) { return kind >= 1 && kind <= 3; }

struct Row {
    std::string name;
    std::uint8_t kind;
    std::uint64_t size;
};

// Reads the entry table; the data sizes must add up to exactly what follows it.
std::optional<std::vector<Row>> ReadTable(Reader& reader, std::uint32_t count, std::string& error) {
    std::vector<Row> rows;
    // CheckHeader has already bounded count by the payload size, so a bogus count can't ask for a
    // huge allocation.
    rows.reserve(count);
    std::uint64_t dataSize = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto nameLength = reader.Get<std::uint32_t>();
        if (!reader.ok() || nameLength == 0 || nameLength > ContentBundle::MAX_NAME_LENGTH) {
            error = "Content bundle entry " + std::to_string(i) + " has an invalid name length";
            return std::nullopt;
        }
        auto name = reader.Take(nameLength);
        const auto kind = reader.Get<std::uint8_t>();
        const auto size = reader.Get<std::uint64_t>();
        if (!reader.ok()) {
            error = "Content bundle table is truncated at entry " + std::to_string(i);
            return std::nullopt;
        }
        if (!IsKnownKind(kind)) {
            error = "Content bundle entry " + std::to_string(i) + " has unknown kind " + std::to_string(kind);
            return std::nullopt;
        }
        // Testing size alone first keeps the sum from wrapping around 64 bits. With 100 bytes
        // remaining and 60 already claimed, a size of 50 gives 110 and is refused. The remainder
        // still includes later rows here, so this is an upper bound; the exact test follows the
        // loop.
        if (size > reader.remaining() || dataSize + size > reader.remaining()) {
            error = "Content bundle entry " + std::to_string(i) + " runs past the end of the data";
            return std::nullopt;
        }
        dataSize += size;
        rows.push_back({std::string(name.begin(), name.end()), kind, size});
    }
    // The reader now stands at the first data byte. Entries of 3 and 5 bytes need exactly 8
    // remaining.
    if (dataSize != reader.remaining()) {
        error = "Content bundle data size does not match its table";
        return std::nullopt;
    }
    return rows;
}

bool CheckHeader(Reader& reader, std::size_t fileSize, std::uint32_t& count, Hash& hash, std::string& error) {
    auto magic = reader.Take(MAGIC.size());
    // ok() has to be tested first: a failed Take gives an empty span, and comparing an empty range
    // would count as a match.
    if (!reader.ok() || !std::equal(magic.begin(), magic.end(), MAGIC.begin())) {
        error = fileSize < MAGIC.size() ? "Content bundle is truncated: the header is incomplete"
                                        : "Not a content bundle: bad magic";
        return false;
    }
    const auto version = reader.Get<std::uint32_t>();
    count = reader.Get<std::uint32_t>();
    const auto payloadSize = reader.Get<std::uint64_t>();
    auto hashBytes = reader.Take(HASH_SIZE);
    if (!reader.ok()) {
        error = "Content bundle is truncated: the header is incomplete";
        return false;
    }
    if (version != ContentBundle::VERSION) {
        error = "Content bundle version " + std::to_string(version) + " is not supported (expected " +
                std::to_string(ContentBundle::VERSION) + ")";
        return false;
    }
    // The size must match exactly. After the 56-byte header a 100-byte file has 44 left; a stated
    // 50 reports 106 expected, 100 found, and a stated 40 reports 4 trailing bytes.
    if (payloadSize != reader.remaining()) {
        error = payloadSize > reader.remaining()
                    ? "Content bundle is truncated: expected " + std::to_string(HEADER_SIZE + payloadSize) +
                          " bytes, found " + std::to_string(fileSize)
                    : "Content bundle has " + std::to_string(reader.remaining() - payloadSize) + " unexpected trailing bytes";
        return false;
    }
    // A row takes at least 14 bytes, so a 100-byte payload allows at most 7 entries. An empty
    // bundle passes with 0 and 0.
    if (count > payloadSize / MIN_ROW_SIZE) {
        error = "Content bundle entry count " + std::to_string(count) + " does not fit its size";
        return false;
    }
    std::copy(hashBytes.begin(), hashBytes.end(), hash.begin());
    return true;
}
}  // namespace

bool ContentBundle::Add(std::string name, EntryKind kind, std::vector<std::uint8_t> data) {
    // Applies the same name rules as Open, so whatever Add accepts can be read back.
    if (name.empty() || name.size() > MAX_NAME_LENGTH || Find(name) != nullptr) {
        Log::Error("ContentBundle: cannot add entry [" + name + "]: the name is empty, too long or already used");
        return false;
    }
    _entries.push_back({std::move(name), kind, std::move(data)});
    return true;
}

bool ContentBundle::AddText(std::string name, EntryKind kind, std::string_view text) {
    return Add(std::move(name), kind, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Linear search. The pointer refers into the entry list, so a later Add may invalidate it.
const ContentBundle::Entry* ContentBundle::Find(std::string_view name) const {
    for (const auto& entry : _entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

std::optional<std::string> ContentBundle::FindText(std::string_view name) const {
    const Entry* entry = Find(name);
    // A missing entry gives nothing, while an entry without data gives an empty string.
    if (entry == nullptr) return std::nullopt;
    return std::string(entry->data.begin(), entry->data.end());
}

std::vector<std::uint8_t> ContentBundle::Serialize() const {
    std::vector<std::uint8_t> payload;
    for (const auto& entry : _entries) {
        Put(payload, static_cast<std::uint32_t>(entry.name.size()));
        payload.insert(payload.end(), entry.name.begin(), entry.name.end());
        Put(payload, static_cast<std::uint8_t>(entry.kind));
        Put(payload, static_cast<std::uint64_t>(entry.data.size()));
    }
    // The table stores no offsets, so the data must follow in the same order as the rows.
    for (const auto& entry : _entries) payload.insert(payload.end(), entry.data.begin(), entry.data.end());

    std::vector<std::uint8_t> out(MAGIC.begin(), MAGIC.end());
    out.reserve(HEADER_SIZE + payload.size());
    Put(out, VERSION);
    Put(out, static_cast<std::uint32_t>(_entries.size()));
    Put(out, static_cast<std::uint64_t>(payload.size()));
    const Hash hash = Sha256(payload);
    out.insert(out.end(), hash.begin(), hash.end());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

bool ContentBundle::WriteFile(const std::filesystem::path& path, std::string& error) const {
    const auto bytes = Serialize();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a late write failure still shows in the check below, as
    // does a failed open.
    file.close();
    if (!file) {
        error = "Could not write content bundle [" + path.string() + "]";
        return false;
    }
    return true;
}

std::optional<ContentBundle> ContentBundle::Open(std::span<const std::uint8_t> bytes, std::string& error) {
    error.clear();
    Reader reader(bytes);
    std::uint32_t count = 0;
    Hash expected{};
    if (!CheckHeader(reader, bytes.size(), count, expected, error)) return std::nullopt;
    // CheckHeader has proved that at least HEADER_SIZE bytes exist, which subspan requires.
    if (Sha256(bytes.subspan(HEADER_SIZE)) != expected) {
        error = "Content bundle hash mismatch: the content is damaged or was changed";
        return std::nullopt;
    }
    auto rows = ReadTable(reader, count, error);
    if (!rows) return std::nullopt;
    // The views point into the rows' names, so this check must finish before the loop below moves
    // those names out.
    std::unordered_set<std::string_view> names;
    for (const auto& row : *rows) {
        if (!names.insert(row.name).second) {
            error = "Content bundle has two entries named [" + row.name + "]";
            return std::nullopt;
        }
    }
    ContentBundle bundle;
    bundle._entries.reserve(rows->size());
    for (auto& row : *rows) {
        // ReadTable matched the sizes to the remaining bytes, so this can't run short. The bytes
        // are copied, which leaves the bundle independent of the input.
        auto data = reader.Take(row.size);
        bundle._entries.push_back(
            {std::move(row.name), static_cast<EntryKind>(row.kind), std::vector<std::uint8_t>(data.begin(), data.end())});
    }
    return bundle;
}

std::optional<ContentBundle> ContentBundle::OpenFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "Could not open content bundle [" + path.string() + "]";
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto bundle = Open(bytes, error);
    if (!bundle) error = error + " [" + path.string() + "]";
    return bundle;
}

}  // namespace engine
