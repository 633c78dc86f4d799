#include "gvz/package/reader/DuplicateAttributeFilter.h"
#include "support/Expectations.h"
#include "support/Files.h"

namespace GVZToolkit {
namespace {

using namespace TestSupport;

/// Delivers one byte a read, so that every tag spans reads at every place.
class Trickle : public GVZBufferInputStream
{
public:
    using GVZBufferInputStream::GVZBufferInputStream;
    std::size_t read(void* buffer, std::size_t bytes) override
    {
        return GVZBufferInputStream::read(buffer, std::min<std::size_t>(bytes, 1));
    }
};

TEST(DuplicateAttributeFilter, BlanksExactlyTheRepetitions)
{
    // What lies between braces is a repetition.
    // The longest name that is held back to be tested, and one that is passed on untested.
    const std::string longName(GVZDuplicateAttributeFilter::kMaxTestedNameBytes, 'n');
    const std::string tooLongName = longName + 'n';
    const std::string cases[] = {
        R"(<a x="1" {x="2"}>text</a>)",
        R"(<a x="1" y="2" {x="two words > it's"}/><b x="3"/>)",
        "<a\tx='1'\r\n{x = '\"2\"'}\n{x=''} xx='3'/>",
        R"(<a x=" x='1' x='2' " y='<b z="1" z="2">'> x="1" x="2" </a>)",
        R"(<!-- <a x="1" x="2"> - -> ---><a x="1" {x="2"}/>)",
        R"(<a><![CDATA[ ]> <b x="1" x="2"> ]]]><b x="1" {x="2"}/></a>)",
        R"(<?p x="1" x="2" > <a x="1" x="2" ?><a x="1" {x="2"}/>)",
        R"(<!DOCTYPE a [<!-- ' --><!ENTITY e "><b x='1' x='2'>">]><a x="1" {x="2"}/>)",
        "<a " + longName + "='1' " + longName + "2='1' {" + longName + "='2'}/>",
        "<a " + tooLongName + "='1' " + tooLongName + "='2' x='1' {x='2'}/>",
        R"(<a x="1" x)",
        "",
    };
    for (const std::string& marked : cases) {
        std::string document;
        std::string expected;
        bool repeated = false;
        for (const char c : marked) {
            if (c == '{' || c == '}') {
                repeated = c == '{';
            } else {
                document += c;
                expected += repeated ? ' ' : c;
            }
        }

        GVZDuplicateAttributeFilter filter(document.data(), document.size());
        EXPECT_EQ(readAll(filter), expected);
        filter.chainInputStream(std::make_unique<Trickle>(document.data(), document.size()));
        EXPECT_EQ(readAll(filter, 1), expected);
    }
}

TEST(DuplicateAttributeFilter, HidesItsReadingAhead)
{
    const std::string document = R"(<a x="1" x="2"/>)";
    GVZDuplicateAttributeFilter filter;
    char start[6];

    filter.chainInputStream(streamOver(R"(<a x="broken off inside a value)"));
    filter.read(start, sizeof start);
    filter.chainInputStream(streamOver(document));
    filter.read(start, sizeof start);
    EXPECT_EQ(filter.available(), document.size() - sizeof start);
    EXPECT_EQ(filter.seek(SeekOrigin::kCurrent, -6), 6);
    EXPECT_EQ(readAll(filter), R"(<a x="1"      />)");
}

} // namespace
} // namespace GVZToolkit
