// The simple types of the sharing messages: enumeration and boolean texts (lenient and strict),
// dates in every accepted form, and base64 data.

#include "tests/plugins/sharing/ShareWire.h"

#include <gtest/gtest.h>

namespace kvt::sharing::test {
namespace {

using namespace kvtshare;

TEST(ShareValueTypes, EnumerationAndBooleanTextsBothWays)
{
    ShareWire wire;
    struct soap *ctx = wire.ctx();
    EXPECT_STREQ(soap_ns1__ErrorCode2s(ctx, ns1__ErrorCode__ProjectDoesNotExists), "ProjectDoesNotExists");
    // 13 has no name, so it is written as digits, yet the table below shows that the same text is
    // refused on reading.
    EXPECT_STREQ(soap_ns1__ErrorCode2s(ctx, static_cast<ns1__ErrorCode>(13)), "13");
    EXPECT_STREQ(soap_ns1__ProjectType2s(ctx, ns1__ProjectType__KVT), "KVT");
    EXPECT_STREQ(soap_ns1__CollaboratorRole2s(ctx, ns1__CollaboratorRole__Undefined), "Undefined");
    EXPECT_STREQ(soap_bool2s(ctx, true), "true");

    // expected serves as both the verdict and the value: 12 means the read succeeds and yields 12,
    // while -1 means only the result code is checked.
    struct Case {
        const char *text;
        bool strict;
        int expected;  // -1: fails with SOAP_TYPE
    };
    // Digits outside the enumeration fail in either mode: an unknown code is no code.
    const Case errorCodes[] = {{"NoError", false, 0},        {"ProjectIsLocked", false, 12}, {"13", false, -1},
                               {"13", true, -1},             {"12", true, 12},               {"noerror", false, -1},
                               {"VersionsMismatch", true, 6}, {"x1", false, -1}};
    for (const Case &c : errorCodes) {
        soap_set_imode(ctx, c.strict ? SOAP_XML_STRICT : 0);
        // Setting the mode only adds flags, so passing 0 does not switch strict off; a lenient row
        // after a strict one needs this clear.
        if (!c.strict)
            soap_clr_imode(ctx, SOAP_XML_STRICT);
        // The context keeps its error after a failing row, so each row starts from a clean state.
        ctx->error = SOAP_OK;
        ns1__ErrorCode code = ns1__ErrorCode__NoError;
        const int result = soap_s2ns1__ErrorCode(ctx, c.text, &code);
        if (c.expected < 0) {
            EXPECT_EQ(result, SOAP_TYPE) << c.text;
        } else {
            EXPECT_EQ(result, SOAP_OK) << c.text;
            EXPECT_EQ(static_cast<int>(code), c.expected) << c.text;
        }
    }
    // The roles loop sets no mode of its own and relies on strict being off here. Its rows show
    // that names are case-sensitive, as "owner" fails, and that digits work, as "2" gives 2.
    soap_clr_imode(ctx, SOAP_XML_STRICT);
    const Case roles[] = {{"owner", false, -1}, {"2", false, 2}, {"Editor", false, 1}};
    for (const Case &c : roles) {
        ctx->error = SOAP_OK;
        ns1__CollaboratorRole role = ns1__CollaboratorRole__Owner;
        const int result = soap_s2ns1__CollaboratorRole(ctx, c.text, &role);
        EXPECT_EQ(result, c.expected < 0 ? SOAP_TYPE : SOAP_OK) << c.text;
        if (c.expected >= 0) {
            EXPECT_EQ(static_cast<int>(role), c.expected) << c.text;
        }
    }
    // The digits 1 and 0 are accepted beside the lower-case words, "0" even in strict mode; other
    // spellings such as "TRUE" fail.
    const Case booleans[] = {{"true", false, 1}, {"false", false, 0}, {"1", false, 1}, {"0", true, 0},
                             {"yes", false, -1}, {"TRUE", false, -1}};
    for (const Case &c : booleans) {
        soap_set_imode(ctx, c.strict ? SOAP_XML_STRICT : 0);
        ctx->error = SOAP_OK;
        bool value = false;
        const int result = soap_s2bool(ctx, c.text, &value);
        EXPECT_EQ(result, c.expected < 0 ? SOAP_TYPE : SOAP_OK) << c.text;
        if (c.expected >= 0) {
            EXPECT_EQ(value, c.expected == 1) << c.text;
        }
        // Cleared after each row, so the next lenient row can simply add nothing.
        soap_clr_imode(ctx, SOAP_XML_STRICT);
    }
}

TEST(ShareValueTypes, NilEnumerationsFailInEveryMode)
{
    // An error record whose code is nil has no code: the read fails rather than report NoError.
    ShareWire wire;
    // Lenient has to come first: the wire is shared by both passes and nothing clears the strict
    // flag once it is set.
    for (const bool strict : {false, true}) {
        if (strict)
            soap_set_imode(wire.ctx(), SOAP_XML_STRICT);
        ns1__ServiceError error;
        EXPECT_FALSE(wire.readElement("<ns1:E" + decls() + "><ns1:Code xsi:nil=\"true\"/></ns1:E>", error, "ns1:E"));
        // Both modes refuse the nil code but report it differently: SOAP_EMPTY when lenient,
        // SOAP_NULL when strict.
        EXPECT_EQ(wire.error(), strict ? SOAP_NULL : SOAP_EMPTY) << strict;
    }
}

TEST(ShareValueTypes, DatesReadInEveryFormAndWriteInUtc)
{
    ShareWire wire;
    struct soap *ctx = wire.ctx();
    const time_t instant = 1267448700;  // 2010-03-01T13:05:00Z
    // All seven texts name the same instant: 14:05 at +01:00 and 08:05 at -05:00 are both 13:05
    // UTC. The fraction is dropped, since the result holds whole seconds.
    const char *forms[] = {"2010-03-01T13:05:00Z",     "2010-03-01T14:05:00+01:00", "2010-03-01T08:05:00-05:00",
                           "2010-03-01T13:05:00.1234567Z", "2010-03-01T14:05:00+0100", "20100301T13:05:00Z",
                           "20100301T130500Z"};
    for (const char *form : forms) {
        // Reset for each form, so a value left by the previous one cannot satisfy the check.
        time_t value = 0;
        EXPECT_EQ(soap_s2dateTime(ctx, form, &value), SOAP_OK) << form;
        EXPECT_EQ(value, instant) << form;
    }
    EXPECT_STREQ(soap_dateTime2s(ctx, instant), "2010-03-01T13:05:00Z");
    // Without a zone the text is local time; the year 1 (the other platform's smallest date)
    // reads as the start of 1970 there.
    struct tm local = {};
    // tm counts years from 1900 and months from 0, so 110 and 2 mean March 2010.
    local.tm_year = 110;
    local.tm_mon = 2;
    local.tm_mday = 1;
    local.tm_hour = 13;
    local.tm_min = 5;
    // A negative value lets mktime work out whether summer time applies on that date.
    local.tm_isdst = -1;
    time_t value = 0;
    EXPECT_EQ(soap_s2dateTime(ctx, "2010-03-01T13:05:00", &value), SOAP_OK);
    // The expected value comes from mktime so that the test holds in any time zone. On a machine
    // at UTC+1 it is 1267445100, one hour before instant.
    EXPECT_EQ(value, mktime(&local));
    struct tm epoch = {};
    epoch.tm_year = 70;
    epoch.tm_mday = 1;
    epoch.tm_isdst = -1;
    EXPECT_EQ(soap_s2dateTime(ctx, "0001-01-01T00:00:00", &value), SOAP_OK);
    // This is local midnight, not necessarily 0: one hour east of UTC it is -3600. The month stays
    // 0, which is January.
    EXPECT_EQ(value, mktime(&epoch));
    time_t bad = 0;
    EXPECT_NE(soap_s2dateTime(ctx, "yesterday", &bad), SOAP_OK);
}

TEST(ShareValueTypes, Base64WithoutLineBreaksAndWhitespaceSkipped)
{
    ShareWire wire;
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The lengths cover each padding case: three bytes give four characters with no padding, four
    // bytes end in two equals signs, five in one. The last row passes its length of 3 because its
    // leading zero byte would otherwise end the string.
    const Case cases[] = {{"", ""}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="}, {"abcde", "YWJjZGU="},
                          {std::string("\0\xff\x10", 3), "AP8Q"}};
    for (const Case &c : cases) {
        ns1__GetProjectHistoryDataResponse response;
        xsd__base64Binary data;
        // data only borrows the bytes, and response only points to data, so both must live until
        // writeElement returns.
        data.__ptr = reinterpret_cast<unsigned char *>(const_cast<char *>(c.bytes.data()));
        data.__size = static_cast<int>(c.bytes.size());
        response.ProjectData = &data;
        const std::string written = wire.writeElement(response, "ns1:R");
        // For the empty row this expects an opening and closing tag with nothing between, so empty
        // data is still written as an element.
        EXPECT_NE(written.find("<ns1:ProjectData>" + c.text + "</ns1:ProjectData>"), std::string::npos) << written;
    }
    // A long value goes out as one line.
    std::string big(100000, 'x');
    xsd__base64Binary data;
    data.__ptr = reinterpret_cast<unsigned char *>(big.data());
    data.__size = static_cast<int>(big.size());
    ns1__GetProjectHistoryDataResponse response;
    response.ProjectData = &data;
    // 100000 bytes become 133336 characters. The two searches cover the whole output, tags
    // included, so a blank before an attribute would fail as well.
    const std::string written = wire.writeElement(response, "ns1:R");
    EXPECT_EQ(written.find('\n'), std::string::npos);
    EXPECT_EQ(written.find(' '), std::string::npos);

    // Line breaks and blanks inside the text are skipped; an xsi:type is not checked.
    for (const std::string &text : {std::string("YWJj\nZA=="), std::string(" YW\r\nJjZA= ="),
                                   std::string("<ns1:ProjectData xsi:type=\"xsd:base64\">YWJjZA==")}) {
        // A text starting with "<" brings its own opening tag and only needs the closing one; the
        // others are wrapped in both.
        const std::string element = text.rfind("<", 0) == 0 ? text + "</ns1:ProjectData>"
                                                            : "<ns1:ProjectData>" + text + "</ns1:ProjectData>";
        ns1__GetProjectHistoryDataResponse back;
        // Stops the test on a failed read, because the lines below follow the pointer.
        ASSERT_TRUE(wire.readElement("<ns1:R" + decls() + ">" + element + "</ns1:R>", back, "ns1:R")) << text;
        ASSERT_NE(back.ProjectData, nullptr);
        // The size is passed explicitly, as decoded data is counted bytes and not a terminated
        // string. The second text shows that even the padding may be split by a blank.
        EXPECT_EQ(std::string(reinterpret_cast<char *>(back.ProjectData->__ptr), back.ProjectData->__size), "abcd")
            << text;
    }
}

}  // namespace
}  // namespace kvt::sharing::test
