/*
 * Tests what an exception records about its origin, how much of its message it keeps, which
 * exceptions count as I/O failures, and how a failed allocation is reported. The place of a throw
 * is checked as a function name with a file path that has no extension, for plain methods,
 * constructors, templates, lambdas and helpers local to one file.
 */
#include "gvzcore/Memory.h"
#include "gvzcore/Vector.h"
#include "gvzcore/xml/XMLElement.h"
#include "support/Expectations.h"

using namespace GVZCore;
using namespace TestSupport;
using testing::MatchesRegex;

namespace ExceptionTests {
namespace {

[[noreturn]] void failInAHelperOfOneFile()
{
    throw GVZIOException(u"here");
}

} // namespace
} // namespace ExceptionTests

namespace {

template <class Action>
std::string placeOfThrow(Action action)
{
    try {
        action();
    } catch (const GVZException& failure) {
        return std::string(failure.function()) + " in " + GVZString(failure.file()).toUTF8();
    }
    return "nothing";
}

TEST(Exception, NamesTheThrowingMethodItsFileAndItsLine)
{
    EXPECT_EQ(placeOfThrow([] { GVZString(u"a").substring(1); }),
              "GVZCore::GVZString::substring in src/gvzcore/ansi/String");
    EXPECT_EQ(placeOfThrow([] { GVZXMLNamespaceBase(u"", u"x"); }),
              "GVZCore::GVZXMLNamespaceBase::GVZXMLNamespaceBase in src/gvzcore/xml/XMLElement");
    // Matched by pattern, as compilers spell template arguments differently.
    EXPECT_THAT(placeOfThrow([] { GVZOrderedVector<int*>()[0]; }),
                MatchesRegex(R"(GVZCore::GVZVector<.*>::operator\[\] in src/gvzcore/Vector)"));
    // From inside a lambda.
    EXPECT_EQ(placeOfThrow([] { GVZString::EncodeXML(u"\xD83Dz", 4, nullptr, 0); }),
              "GVZCore::GVZString::EncodeXML in src/gvzcore/ansi/StringCodecs");
    // The exception and __LINE__ must stay on one source line, or the numbers differ.
    EXPECT_EQ(GVZIOException(u"here").line(), unsigned{__LINE__});
    // The namespace that every file has of its own is left out.
    EXPECT_THAT(placeOfThrow(ExceptionTests::failInAHelperOfOneFile),
                testing::StartsWith("ExceptionTests::failInAHelperOfOneFile in "));
}

TEST(Exception, KeepsAtMost511CharactersOfItsMessage)
{
    // Lengths 511 and 512 lie on either side of the limit.
    for (const std::size_t length : {0, 511, 512, 5000}) {
        const GVZIOException failure(std::u16string(length, u'x').c_str());
        EXPECT_EQ(viewOf(GVZIOException(failure).message()).size(), std::min<std::size_t>(length, 511));
    }
    EXPECT_EQ(viewOf(GVZIOException(nullptr, "f", u"file", 7).message()).size(), 0U);
}

// A handler for I/O failures therefore does not catch a wrong password.
static_assert(std::is_base_of_v<GVZIOException, GVZZlibDataException> &&
              std::is_base_of_v<GVZIOException, GVZXMLDuplicateAttributeException> &&
              !std::is_base_of_v<GVZIOException, GVZInvalidPasswordException>);

TEST(Exception, AFailedAllocationIsReportedWithItsMessage)
{
    struct Greedy
    {
        // Throws what operator new would, without using up memory.
        Greedy() { throw std::bad_alloc(); }
    };
    EXPECT_EQ(thrownBy([] { allocate<Greedy>(u"Failed to allocate thing"); }),
              "GVZMemoryException: Failed to allocate thing");
}

} // namespace
