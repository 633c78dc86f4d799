/*
 * Turns the paged content of a property into a flat run of bytes and back. save() appends field
 * after field to a RecordWriter and gives the bytes to the store; load() fetches them and takes
 * the fields off the front through a RecordReader, which throws when fewer bytes are left than a
 * field needs. Nothing in a record marks where a field begins, so both must go through the fields
 * in the same order and with the same widths, and a change to one needs its counterpart in the
 * other.
 */
#include "gvz/package/PropertyContent.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

namespace GVZToolkit {

namespace {

// Fields are copied as they lie in memory.
static_assert(std::endian::native == std::endian::little && sizeof(void*) == sizeof(std::uint64_t));
// Rules out padding, so that the five handles can be written and read as one field, in the order
// of their declaration.
static_assert(sizeof(GVZProperty::tPropertyContent::Texts) == 5 * sizeof(std::uint64_t));

class RecordWriter
{
public:
    RecordWriter() { m_bytes.reserve(kUsualSize); }

    template <class Field>
    void field(const Field& value)
    {
        append(std::as_bytes(std::span(&value, 1)));
    }
    void count(std::uint64_t value) { field(value); }
    void text(const GVZString& value)
    {
        // The count is in bytes, not code units: "ab" is written as the number 4 and four bytes,
        // 12 bytes in all.
        const auto units = std::as_bytes(std::span(value.view()));
        count(units.size());
        append(units);
    }

    const std::vector<char>& bytes() const noexcept { return m_bytes; }

private:
    // Made up of 40 bytes for the five texts, 8 for the primary owner, 8 for the number of owners,
    // 8 for the one owner and 8 for the number of prefixes.
    static constexpr std::size_t kUsualSize = 72; // one owner and no extra attributes

    void append(std::span<const std::byte> data)
    {
        const auto* first = reinterpret_cast<const char*>(data.data());
        m_bytes.insert(m_bytes.end(), first, first + data.size());
    }

    std::vector<char> m_bytes;
};

class RecordReader
{
public:
    /// Damage is reported in the caller's name.
    explicit RecordReader(std::span<const char> bytes,
                          const std::source_location& where = std::source_location::current()) noexcept
        : m_rest(bytes), m_where(where)
    {}

    template <class Field>
    Field field()
    {
        // Copied out first, because a field may lie at any address: after a text of three code
        // units, which takes 6 bytes, the next one is no longer aligned.
        std::array<char, sizeof(Field)> bytes{}; // NOLINT(bugprone-sizeof-expression): some fields are pointers
        std::ranges::copy(take(bytes.size()), bytes.begin());
        return std::bit_cast<Field>(bytes);
    }
    std::uint64_t count() { return field<std::uint64_t>(); }
    GVZString text()
    {
        const std::span<const char> bytes = take(count());
        std::u16string units(bytes.size() / sizeof(char16_t), u'\0');
        std::memcpy(units.data(), bytes.data(), units.size() * sizeof(char16_t));
        return units;
    }

private:
    std::span<const char> take(std::uint64_t size)
    {
        // subspan() and first() do not check their bounds. As text() comes through here before it
        // allocates, a damaged length is also caught before a string of that size is made.
        if (size > m_rest.size())
            throw GVZUnexpectedException(u"The Adapter returned invalid data, data source may be damaged", m_where);
        // Hands out the front and keeps the rest: of 72 bytes, take(40) returns the first 40 and
        // leaves 32.
        return std::exchange(m_rest, m_rest.subspan(size)).first(size);
    }

    std::span<const char> m_rest;
    std::source_location m_where;
};

void writeOwners(RecordWriter& record, GVZOwner* primary, const std::vector<GVZOwner*>& further)
{
    record.count(further.size() + (primary ? 1 : 0));
    for (GVZOwner* owner : further) {
        // Merges the primary owner into its place by address: with 20 as primary and {10, 30} as
        // further owners, the record gets 3, 10, 20, 30. std::less orders unrelated pointers,
        // which the plain operator does not promise.
        if (primary && std::less()(primary, owner))
            record.field(std::exchange(primary, nullptr));
        record.field(owner);
    }
    // Still set if no further owner has a higher address, or if there are none.
    if (primary)
        record.field(primary);
}

} // namespace

// The handles of a new content point here, so its texts can be read without a test for null.
const GVZString GVZProperty::tPropertyContent::kNoText;

void GVZProperty::tPropertyArchive::load(GVZInputAdapter& store, std::int32_t key, tPropertyContent& content)
{
    std::vector<char> bytes;
    store.load(key, bytes);
    RecordReader record(bytes);

    content.texts = record.field<tPropertyContent::Texts>();
    content.owner = record.field<GVZOwner*>();
    for (auto owners = record.count(); owners > 0; --owners) {
        // The record names the primary owner in the list as well, but furtherOwners must not. The
        // others keep their order, which is that of address.
        if (auto* owner = record.field<GVZOwner*>(); owner != content.owner)
            content.furtherOwners.push_back(owner);
    }
    for (auto prefixes = record.count(); prefixes > 0; --prefixes) {
        auto& attributes = content.attributes[record.text()];
        for (auto pairs = record.count(); pairs > 0; --pairs) {
            // Read in a statement of its own, because the arguments of one call may be evaluated
            // in any order, and name and value could change places.
            GVZString name = record.text();
            attributes.emplace_back(std::move(name), record.text());
        }
    }
}

std::int32_t GVZProperty::tPropertyArchive::save(GVZOutputAdapter& store, const tPropertyContent& content,
                                                 std::int32_t key)
{
    RecordWriter record;
    record.field(content.texts);
    record.field(content.owner);
    writeOwners(record, content.owner, content.furtherOwners);
    record.count(content.attributes.size());
    for (const auto& [prefix, attributes] : content.attributes) {
        record.text(prefix);
        record.count(attributes.size());
        for (const auto& [name, value] : attributes) {
            record.text(name);
            record.text(value);
        }
    }
    return store.save(record.bytes(), key);
}

} // namespace GVZToolkit
