#pragma once

#include <array>
#include <cstddef>
#include <source_location>
#include <string_view>

namespace GVZCore {

/// The root of every failure in the toolkits. Thrown by value, caught by reference.
///
///     throw GVZIOException(u"Buffer full");
///
/// records the throwing method, file and line by itself. A helper that throws on behalf of its caller takes a
/// `std::source_location` and passes it on. An exception holds all its text itself, so making or copying one cannot
/// fail, and it stays readable after the library that threw it is unloaded.
class GVZException
{
public:
    static constexpr std::size_t kMaxMessageChars = 511;

    /// Longer messages are cut to kMaxMessageChars; null is the empty message.
    explicit GVZException(const char16_t* message,
                          const std::source_location& where = std::source_location::current()) noexcept;
    explicit GVZException(std::u16string_view message,
                          const std::source_location& where = std::source_location::current()) noexcept;
    /// For a failure that is reported under another name than that of the throwing method.
    GVZException(const char16_t* message, const char* function, const char16_t* file, unsigned line) noexcept;

    virtual ~GVZException();

    /// The name of the exception's class, without its namespace.
    virtual const char16_t* type() const noexcept = 0;

    const char16_t* message() const noexcept { return m_message.data(); }
    /// "Namespace::Class::method".
    const char* function() const noexcept { return m_function.data(); }
    /// The source file's stem, such as "src/gvzcore/ansi/String".
    const char16_t* file() const noexcept { return m_file.data(); }
    unsigned line() const noexcept { return m_line; }

protected:
    GVZException(const GVZException&) = default;
    GVZException& operator=(const GVZException&) = default;

private:
    std::array<char16_t, kMaxMessageChars + 1> m_message{};
    std::array<char, 192> m_function{};
    std::array<char16_t, 96> m_file{};
    unsigned m_line;
};

#define GVZ_DECLARE_EXCEPTION(Name, Base)                                                                              \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        const char16_t* type() const noexcept override                                                                 \
        {                                                                                                              \
            return u"" #Name;                                                                                          \
        }                                                                                                              \
    }

GVZ_DECLARE_EXCEPTION(GVZMemoryException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZTypeMismatchException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZUnexpectedException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZNotImplementedException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZOverflowException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZDoesNotExistException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZIllegalStateException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZInvalidArgumentException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZNullPointerException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZStringException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZIOException, GVZException);
GVZ_DECLARE_EXCEPTION(GVZZlibDataException, GVZIOException);
GVZ_DECLARE_EXCEPTION(GVZXMLDuplicateAttributeException, GVZIOException);
/// Not an input failure on purpose: whoever handles those must not swallow a wrong password.
GVZ_DECLARE_EXCEPTION(GVZInvalidPasswordException, GVZException);

#undef GVZ_DECLARE_EXCEPTION

/// Runs `action` and drops whatever it throws. For destructors, which have nobody to report to.
template <class Action>
void ignoringFailure(Action&& action) noexcept
{
    try {
        action();
    } catch (...) { // NOLINT(bugprone-empty-catch): dropping it is the point
    }
}

} // namespace GVZCore
