// Reading the sharing service's answers: member order and repeats, unknown elements, xsi:type
// choosing the class, arrays (null, empty, nil items, foreign elements between runs), references.

#include "tests/plugins/sharing/ShareWire.h"

#include <gtest/gtest.h>

namespace kvt::sharing::test {
namespace {

using namespace kvtshare;

// Puts the given XML behind Success in a GetProjects answer. An empty argument gives an answer
// without a list, and the declarations on the root let the argument use the ns1 and xsi prefixes.
std::string projectsAnswer(const std::string &projects)
{
    return "<ns1:GetProjectsResponse" + decls() + "><ns1:GetProjectsResult><ns1:Success>true</ns1:Success>"
        + projects + "</ns1:GetProjectsResult></ns1:GetProjectsResponse>";
}

TEST(ShareMessageRead, ResponsesTakeMembersInAnyOrderAndSkipWhatTheyDoNotKnow)
{
    struct Case {
        const char *name;
        std::string content;
        bool success;
        int countdown;
        const char *lockedBy;  // nullptr: absent
        bool hasError;
    };
    // The empty row fixes the defaults: false, 0 and null pointers. In the unknown-element row the
    // inner Countdown of 9 must not leak out, so the result is 3. "1" is a valid XML boolean, and
    // a nil element leaves its pointer null just as a missing one does.
    const Case cases[] = {
        {"empty", "", false, 0, nullptr, false},
        {"wire order", "<ns1:Success>true</ns1:Success><ns1:Countdown>5</ns1:Countdown>"
                       "<ns1:LockedBy>ann</ns1:LockedBy>", true, 5, "ann", false},
        {"reversed", "<ns1:LockedBy>bob</ns1:LockedBy><ns1:Countdown>6</ns1:Countdown>"
                     "<ns1:Success>1</ns1:Success>", true, 6, "bob", false},
        {"first of a repeat stands", "<ns1:Countdown>1</ns1:Countdown><ns1:Countdown>2</ns1:Countdown>",
         false, 1, nullptr, false},
        {"unknown element skipped whole", "<ns1:Other><ns1:Countdown>9</ns1:Countdown></ns1:Other>"
                                          "<ns1:Countdown>3</ns1:Countdown>", false, 3, nullptr, false},
        {"error record", "<ns1:Error><ns1:Code>ProjectIsLocked</ns1:Code><ns1:Message>m</ns1:Message></ns1:Error>",
         false, 0, nullptr, true},
        {"nil optional", "<ns1:LockedBy xsi:nil=\"true\"/><ns1:Error xsi:nil=\"true\"/>", false, 0, nullptr, false},
    };
    for (const Case &c : cases) {
        // A fresh context for each case, so that an error or id left by one cannot affect the
        // next.
        ShareWire wire;
        _ns1__LockProjectResponse response;
        // The members are dereferenced below, so a failed read has to end the test here.
        ASSERT_TRUE(wire.readElement("<ns1:LockProjectResponse" + decls() + "><ns1:LockProjectResult>" + c.content
                                         + "</ns1:LockProjectResult></ns1:LockProjectResponse>",
                                     response, "ns1:LockProjectResponse"))
            << c.name << " error " << wire.error();
        ASSERT_NE(response.LockProjectResult, nullptr) << c.name;
        const ns1__LockProjectResponse &result = *response.LockProjectResult;
        EXPECT_EQ(result.Success, c.success) << c.name;
        EXPECT_EQ(result.Countdown, c.countdown) << c.name;
        // Absence is checked as a null pointer and not as an empty string, because the two are
        // different results for optional texts.
        if (c.lockedBy) {
            ASSERT_NE(result.LockedBy, nullptr) << c.name;
            EXPECT_EQ(*result.LockedBy, c.lockedBy) << c.name;
        } else {
            EXPECT_EQ(result.LockedBy, nullptr) << c.name;
        }
        EXPECT_EQ(result.Error != nullptr, c.hasError) << c.name;
        if (c.hasError) {
            EXPECT_EQ(result.Error->Code, ns1__ErrorCode__ProjectIsLocked);
        }
    }
}

TEST(ShareMessageRead, EmptyResponsesNilResultsAndStrictOccurrence)
{
    // One context serves the whole test, and its strict flag is switched on and off on the way, so
    // the order of the blocks matters.
    ShareWire wire;
    _ns1__GetProjectResponse empty;
    ASSERT_TRUE(wire.readElement("<ns1:GetProjectResponse" + decls() + "/>", empty, "ns1:GetProjectResponse"));
    // A self-closed response and one with a nil result both succeed and leave the pointer null.
    // Code that uses the answer cannot tell them apart and must check for null.
    EXPECT_EQ(empty.GetProjectResult, nullptr);
    _ns1__GetProjectResponse nil;
    ASSERT_TRUE(wire.readElement("<ns1:GetProjectResponse" + decls()
                                     + "><ns1:GetProjectResult xsi:nil=\"true\"/></ns1:GetProjectResponse>",
                                 nil, "ns1:GetProjectResponse"));
    EXPECT_EQ(nil.GetProjectResult, nullptr);

    _ns1__PingResponse ping;
    ASSERT_TRUE(wire.readElement("<ns1:PingResponse" + decls() + "></ns1:PingResponse>", ping, "ns1:PingResponse"));
    // PingResult is a plain value, so its absence shows as false and not as a null pointer.
    EXPECT_FALSE(ping.PingResult);
    // The flag stays in the context and governs the reads below until it is cleared.
    soap_set_imode(wire.ctx(), SOAP_XML_STRICT);
    // Strict mode rejects an unknown element, be it in the service namespace as here or without a
    // namespace as in the next check. Lenient mode would skip it.
    EXPECT_FALSE(wire.readElement("<ns1:PingResponse" + decls() + "><ns1:Other/></ns1:PingResponse>", ping,
                                  "ns1:PingResponse"));
    EXPECT_FALSE(wire.readElement("<ns1:PingResponse" + decls() + "><x/></ns1:PingResponse>", ping,
                                  "ns1:PingResponse"));
    // Repeats the first strict input with a new object, which shows that the failure does not
    // depend on ping having been filled before.
    _ns1__PingResponse strictPing;
    EXPECT_FALSE(wire.readElement("<ns1:PingResponse" + decls() + "><ns1:Other/></ns1:PingResponse>", strictPing,
                                  "ns1:PingResponse"));
    ns1__CollaboratorMessage noRole;
    EXPECT_FALSE(wire.readElement("<ns1:C" + decls() + "><ns1:Email>e</ns1:Email></ns1:C>", noRole, "ns1:C"));
    // Email is optional but Role is required, so strict mode reports the missing Role as an
    // occurrence error.
    EXPECT_EQ(wire.error(), SOAP_OCCURS);

    // Lenient again: a collaborator without Role is the Owner.
    soap_clr_imode(wire.ctx(), SOAP_XML_STRICT);
    ns1__CollaboratorMessage owner;
    ASSERT_TRUE(wire.readElement("<ns1:C" + decls() + "><ns1:Email>e</ns1:Email></ns1:C>", owner, "ns1:C"));
    EXPECT_EQ(owner.Role, ns1__CollaboratorRole__Owner);

    // Another element than the expected response fails before any member is touched.
    _ns1__GetProjectResponse other;
    // The two names differ by a single "s", so a comparison by prefix or similarity would wrongly
    // accept this one.
    EXPECT_FALSE(wire.readElement("<ns1:GetProjectsResponse" + decls() + "/>", other, "ns1:GetProjectResponse"));
    EXPECT_EQ(wire.error(), SOAP_TAG_MISMATCH);
}

TEST(ShareMessageRead, XsiTypeChoosesTheDerivedClassOnlyWhereOneExists)
{
    ShareWire wire;
    _ns1__GetProjectsResponse response;
    // The four items are: a fitting derived type, no type, a known type that does not fit the
    // list, and an unknown type. The last three fall back to a plain ProjectBase instead of
    // failing, and BinaryData in the second is skipped because the base class has no such member.
    ASSERT_TRUE(wire.readElement(
        projectsAnswer("<ns1:Projects>"
                       "<ns1:ProjectBase xsi:type=\"ns1:ProjectMessage\"><ns1:ID>m</ns1:ID><ns1:Type>KVT</ns1:Type>"
                       "<ns1:BinaryData>AQID</ns1:BinaryData><ns1:ShareProject>true</ns1:ShareProject>"
                       "<ns1:Owner>o</ns1:Owner></ns1:ProjectBase>"
                       "<ns1:ProjectBase><ns1:ID>b</ns1:ID><ns1:BinaryData>AQID</ns1:BinaryData></ns1:ProjectBase>"
                       "<ns1:ProjectBase xsi:type=\"ns1:ContactMessage\"><ns1:ID>c</ns1:ID></ns1:ProjectBase>"
                       "<ns1:ProjectBase xsi:type=\"ns1:Nothing\"><ns1:ID>n</ns1:ID></ns1:ProjectBase>"
                       "</ns1:Projects>"),
        response, "ns1:GetProjectsResponse"))
        << wire.error();
    ASSERT_NE(response.GetProjectsResult, nullptr);
    ASSERT_NE(response.GetProjectsResult->Projects, nullptr);
    const auto &items = response.GetProjectsResult->Projects->ProjectBase;
    // No item may be dropped because of its type, and the size must be certain before indexing.
    ASSERT_EQ(items.size(), 4u);
    // The list holds base pointers, so the cast succeeds only if the reader really built the
    // derived object.
    auto *message = dynamic_cast<ns1__ProjectMessage *>(items[0]);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->ID, "m");
    EXPECT_EQ(message->Type, ns1__ProjectType__KVT);
    ASSERT_NE(message->BinaryData, nullptr);
    // "AQID" is four base64 characters without padding, which makes three bytes.
    EXPECT_EQ(message->BinaryData->__size, 3);
    EXPECT_TRUE(message->ShareProject);
    ASSERT_NE(message->Owner, nullptr);
    for (std::size_t i = 1; i < items.size(); ++i) {
        ASSERT_NE(items[i], nullptr);
        // soap_type is virtual and reports the class that was built, so this rules out any other
        // derived class as well as ProjectMessage.
        EXPECT_EQ(items[i]->soap_type(), SOAP_TYPE_kvtshare_ns1__ProjectBase) << i;
    }
    EXPECT_EQ(items[1]->ID, "b");

    // A response result named by a derived type is read as that response.
    _ns1__LogoutResponse logout;
    ASSERT_TRUE(wire.readElement("<ns1:LogoutResponse" + decls()
                                     + "><ns1:LogoutResult xsi:type=\"ns1:LoginResponse\"><ns1:Success>true</ns1:Success>"
                                       "<ns1:SessionID>s</ns1:SessionID></ns1:LogoutResult></ns1:LogoutResponse>",
                                 logout, "ns1:LogoutResponse"));
    // The member is declared with a more general response type. The cast shows that the object
    // behind the pointer is the named type, so its extra members are not lost.
    ASSERT_NE(dynamic_cast<ns1__LoginResponse *>(logout.LogoutResult), nullptr);
}

TEST(ShareMessageRead, ArraysCollectItemsAcrossForeignElementsAndKeepNilEntries)
{
    // Each case gives the XML inside the result and the list expected from it. Children of a nil
    // list are ignored, a ProjectBase nested in a foreign element is not collected, and a second
    // list element does not add to the first.
    struct Case {
        const char *name;
        std::string projects;
        // Separates a null list pointer (absent or nil) from a list that is present with no items.
        bool listPresent;
        std::vector<std::string> ids;  // "" stands for a null entry
        // When false, the read must fail and the other expectations are not looked at.
        bool succeeds;
    };
    // The href cases rely on a place being kept in the list: the second entry refers to an element
    // that comes after it, so "late" must be filled in at index 1 once that element is read. Spare
    // is an unknown name, so its xsi:type is what says which class to build. A reference whose id
    // does not turn up makes the read fail.
    const Case cases[] = {
        {"absent", "", false, {}, true},
        {"empty", "<ns1:Projects/>", true, {}, true},
        {"empty with end tag", "<ns1:Projects></ns1:Projects>", true, {}, true},
        {"nil list", "<ns1:Projects xsi:nil=\"true\"><ns1:ProjectBase><ns1:ID>x</ns1:ID></ns1:ProjectBase></ns1:Projects>",
         false, {}, true},
        {"nil item keeps positions",
         "<ns1:Projects><ns1:ProjectBase><ns1:ID>a</ns1:ID></ns1:ProjectBase><ns1:ProjectBase xsi:nil=\"true\"/>"
         "<ns1:ProjectBase><ns1:ID>b</ns1:ID></ns1:ProjectBase></ns1:Projects>",
         true, {"a", "", "b"}, true},
        {"foreign elements between runs",
         "<ns1:Projects><ns1:ProjectBase><ns1:ID>a</ns1:ID></ns1:ProjectBase><ns1:Other><ns1:ProjectBase/></ns1:Other>"
         "<ns1:ProjectBase><ns1:ID>b</ns1:ID></ns1:ProjectBase><x:y xmlns:x=\"urn:x\"/>"
         "<ns1:ProjectBase><ns1:ID>c</ns1:ID></ns1:ProjectBase></ns1:Projects>",
         true, {"a", "b", "c"}, true},
        {"second list element skipped",
         "<ns1:Projects><ns1:ProjectBase><ns1:ID>a</ns1:ID></ns1:ProjectBase></ns1:Projects>"
         "<ns1:Projects><ns1:ProjectBase><ns1:ID>z</ns1:ID></ns1:ProjectBase></ns1:Projects>",
         true, {"a"}, true},
        {"SOAP-ENV element between items fails",
         "<ns1:Projects xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><ns1:ProjectBase/>"
         "<SOAP-ENV:Body/><ns1:ProjectBase/></ns1:Projects>",
         true, {}, false},
        {"forward href placed at its position",
         "<ns1:Projects><ns1:ProjectBase><ns1:ID>a</ns1:ID></ns1:ProjectBase><ns1:ProjectBase href=\"#later\"/>"
         "</ns1:Projects><ns1:Spare id=\"later\" xsi:type=\"ns1:ProjectBase\"><ns1:ID>late</ns1:ID></ns1:Spare>",
         true, {"a", "late"}, true},
        {"href to a missing id fails",
         "<ns1:Projects><ns1:ProjectBase href=\"#nowhere\"/></ns1:Projects>", true, {}, false},
    };
    for (const Case &c : cases) {
        ShareWire wire;
        _ns1__GetProjectsResponse response;
        const bool ok = wire.readElement(projectsAnswer(c.projects), response, "ns1:GetProjectsResponse");
        EXPECT_EQ(ok, c.succeeds) << c.name << " error " << wire.error();
        // Either an expected failure, with nothing more to compare, or a mismatch already reported
        // above, after which the response may be half filled.
        if (!ok || !c.succeeds)
            continue;
        ASSERT_NE(response.GetProjectsResult, nullptr) << c.name;
        const ns1__ArrayOfProjectBase *list = response.GetProjectsResult->Projects;
        // After this assertion the pointer is null exactly when the case says so, and the null
        // cases end at the next check.
        ASSERT_EQ(list != nullptr, c.listPresent) << c.name;
        if (!list)
            continue;
        // The sizes must agree before the loop, which indexes both vectors with the same i.
        ASSERT_EQ(list->ProjectBase.size(), c.ids.size()) << c.name;
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            // An empty id means a null entry, so the table cannot describe a real project with an
            // empty ID.
            if (c.ids[i].empty()) {
                EXPECT_EQ(list->ProjectBase[i], nullptr) << c.name << " " << i;
            } else {
                ASSERT_NE(list->ProjectBase[i], nullptr) << c.name << " " << i;
                EXPECT_EQ(list->ProjectBase[i]->ID, c.ids[i]) << c.name << " " << i;
            }
        }
    }
}

TEST(ShareMessageRead, ReportBaseListsTakeOnlyTheirOwnItemElement)
{
    ShareWire wire;
    _ns1__SubmitReportsResponse response;
    // The resource IDs number the three elements, so the survivors can be recognised. The first is
    // named after the derived type and is foreign to this list; the third has the right element
    // name and selects the derived type by xsi:type. Items 2 and 3 remain.
    ASSERT_TRUE(wire.readElement(
        "<ns1:SubmitReportsResponse" + decls()
            + "><ns1:SubmitReportsResult><ns1:ProjectETag>e</ns1:ProjectETag><ns1:Reports>"
              "<ns1:ReportMessage><ns1:ResourceID>1</ns1:ResourceID></ns1:ReportMessage>"
              "<ns1:ReportBaseMessage><ns1:ResourceID>2</ns1:ResourceID></ns1:ReportBaseMessage>"
              "<ns1:ReportBaseMessage xsi:type=\"ns1:ReportMessage\"><ns1:ResourceID>3</ns1:ResourceID>"
              "<ns1:BinaryData>AA==</ns1:BinaryData></ns1:ReportBaseMessage>"
              "</ns1:Reports></ns1:SubmitReportsResult></ns1:SubmitReportsResponse>",
        response, "ns1:SubmitReportsResponse"))
        << wire.error();
    ASSERT_NE(response.SubmitReportsResult, nullptr);
    ASSERT_NE(response.SubmitReportsResult->Reports, nullptr);
    const auto &items = response.SubmitReportsResult->Reports->ReportBaseMessage;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->ResourceID, 2);
    auto *withBytes = dynamic_cast<ns1__ReportMessage *>(items[1]);
    ASSERT_NE(withBytes, nullptr);
    EXPECT_EQ(withBytes->ResourceID, 3);
    ASSERT_NE(withBytes->BinaryData, nullptr);
    // "AA==" has two padding characters, so it decodes to a single byte.
    EXPECT_EQ(withBytes->BinaryData->__size, 1);
}

TEST(ShareMessageRead, StringMembersEmptyNilAndMistyped)
{
    ShareWire wire;
    ns1__ContactMessage empty;
    // An empty element gives a pointer to an empty string and a nil element gives a null pointer,
    // so a sender can tell "empty" from "not set".
    ASSERT_TRUE(wire.readElement("<ns1:C" + decls() + "><ns1:Email/><ns1:Name xsi:nil=\"true\"/></ns1:C>", empty,
                                 "ns1:C"));
    ASSERT_NE(empty.Email, nullptr);
    EXPECT_EQ(*empty.Email, "");
    EXPECT_EQ(empty.Name, nullptr);
    // A GUID that is no GUID is taken as it stands.
    ns1__GetProjectRequest odd;
    ASSERT_TRUE(wire.readElement("<ns1:R" + decls() + "><ns1:ProjectID>not a guid</ns1:ProjectID></ns1:R>", odd,
                                 "ns1:R"));
    EXPECT_EQ(odd.ProjectID, "not a guid");
}

TEST(ShareMessageRead, AnswersInDotNetStyleAreRead)
{
    // Default namespaces instead of prefixes, the "soap" envelope prefix, xsi:type with another
    // prefix bound to the service namespace.
    ShareWire wire;
    _ns1__GetContactsResponse response;
    // The default namespace on GetContactsResponse also covers its children. They match the
    // expected ns1 names because names are compared by namespace and local part, not by prefix.
    const std::string answer =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
        "<soap:Body><GetContactsResponse xmlns=\""
        + ns1Uri()
        + "\"><GetContactsResult><Success>true</Success><Contacts>"
          "<ContactMessage><Email>a@b</Email><Name>\xC3\x89mile \xD0\x96 \xF0\x9F\x98\x80</Name></ContactMessage>"
          "</Contacts></GetContactsResult></GetContactsResponse></soap:Body></soap:Envelope>";
    // readEnvelope returns the error code itself, unlike readElement, which returns true on
    // success.
    ASSERT_EQ(wire.readEnvelope(answer, response, "ns1:GetContactsResponse"), SOAP_OK) << wire.error();
    ASSERT_NE(response.GetContactsResult, nullptr);
    EXPECT_TRUE(response.GetContactsResult->Success);
    ASSERT_NE(response.GetContactsResult->Contacts, nullptr);
    ASSERT_EQ(response.GetContactsResult->Contacts->ContactMessage.size(), 1u);
    const ns1__ContactMessage *contact = response.GetContactsResult->Contacts->ContactMessage[0];
    ASSERT_NE(contact->Name, nullptr);
    // The text must stay UTF-8 without conversion: two bytes, two bytes and four bytes for the
    // non-ASCII characters. A hex escape takes in all hex digits that follow it; "\x89" ends here
    // because "m" is not one.
    EXPECT_EQ(*contact->Name, "\xC3\x89mile \xD0\x96 \xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace kvt::sharing::test
