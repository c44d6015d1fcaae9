// What the sharing messages put on the wire: element names, member order, which objects carry an
// xsi:type, arrays with null and empty entries, and texts outside Latin-1.

#include "tests/plugins/sharing/ShareWire.h"

#include <gtest/gtest.h>

namespace kvt::sharing::test {
namespace {

using namespace kvtshare;

TEST(ShareMessageWrite, RequestElementsHoldTheirChildUnderItsOwnName)
{
    ShareWire wire;
    ns1__LoginRequest login;
    // Username is optional and held by pointer, so the string must stay alive until the message is
    // written. ApplicationID is a plain string member.
    std::string user = "ann";
    login.Username = &user;
    login.ApplicationID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    _ns1__Login loginElement;
    loginElement.loginRequest = &login;
    std::string root;
    // writeElement returns what stands between the root's tags, and fills the optional last
    // argument with the root's start tag.
    EXPECT_EQ(wire.writeElement(loginElement, "ns1:Login", &root),
              "<ns1:loginRequest><ns1:Username>ann</ns1:Username>"
              "<ns1:ApplicationID>0f8fad5b-d9cb-469f-a165-70867728950e</ns1:ApplicationID></ns1:loginRequest>");
    // The root declares the namespace table in its order; no element carries an id or href.
    const std::string expectedDecls = " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                                      " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
                                      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                                      " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                                      " xmlns:ns2=\""
        + ns2Uri() + "\" xmlns:ns1=\"" + ns1Uri() + "\">";
    // Comparing the whole start tag means an extra attribute on the root, such as an id, would
    // also fail.
    EXPECT_EQ(root, "<ns1:Login" + expectedDecls);

    // Requests without a child, and a child pointer left null, give the bare element.
    struct Bare {
        std::string written;
        const char *tag;
    };
    _ns1__Ping ping;
    _ns1__IsValidAuthenticationSession valid;
    _ns1__Logout logout;
    _ns1__GetProject noChild;
    // The result leaves out the root element, so an empty string means that the root had no
    // content. The tag serves just to name the failing entry.
    for (const Bare &bare : {Bare{wire.writeElement(ping, "ns1:Ping"), "Ping"},
                             Bare{wire.writeElement(valid, "ns1:IsValidAuthenticationSession"), "Valid"},
                             Bare{wire.writeElement(logout, "ns1:Logout"), "Logout"},
                             Bare{wire.writeElement(noChild, "ns1:GetProject"), "GetProject"}})
        EXPECT_EQ(bare.written, "") << bare.tag;
    ns1__GetContactsRequest contacts;
    _ns1__GetContacts getContacts;
    getContacts.request = &contacts;
    // A request object without any member set still writes its element. Only a null pointer, as in
    // GetProject above, leaves it out.
    EXPECT_EQ(wire.writeElement(getContacts, "ns1:GetContacts"), "<ns1:request></ns1:request>");
}

TEST(ShareMessageWrite, ValueMembersAlwaysGoOutAndOptionalOnesOnlyWhenSet)
{
    ShareWire wire;
    ns1__GetProjectRequest request;
    request.ProjectID = "p-1";
    request.LockProject = true;
    // IncludeReports was not set and still goes out as false, because plain members have no absent
    // state.
    EXPECT_EQ(wire.writeElement(request, "ns1:request"),
              "<ns1:ProjectID>p-1</ns1:ProjectID><ns1:LockProject>true</ns1:LockProject>"
              "<ns1:IncludeReports>false</ns1:IncludeReports>");

    ns1__ReportETagRequest etag;
    etag.ProjectID = "p";
    etag.ResourceID = -7;
    EXPECT_EQ(wire.writeElement(etag, "ns1:request"),
              "<ns1:ProjectID>p</ns1:ProjectID><ns1:ResourceID>-7</ns1:ResourceID>");

    // The history entry writes DateUpdated before DateCreated; dates go out in UTC.
    ns1__ProjectHistoryMessage history;
    history.ID = "h";
    // Zero is written as the epoch and does not count as "not set".
    history.DateCreated = 0;
    // 14,669 days of 86,400 seconds, plus 47,100 seconds for 13:05.
    history.DateUpdated = 1267448700;  // 2010-03-01T13:05:00Z
    EXPECT_EQ(wire.writeElement(history, "ns1:ProjectHistoryMessage"),
              "<ns1:ID>h</ns1:ID><ns1:DateUpdated>2010-03-01T13:05:00Z</ns1:DateUpdated>"
              "<ns1:DateCreated>1970-01-01T00:00:00Z</ns1:DateCreated>");
}

TEST(ShareMessageWrite, DerivedMessagesAlwaysNameTheirTypeAndOthersNever)
{
    ShareWire wire;
    ns1__ProjectMessage project;
    project.ID = "p";
    project.Type = ns1__ProjectType__KVT;
    ns1__InsertProjectRequest insert;
    insert.Project = &project;
    insert.UnlockProject = true;
    const std::string written = wire.writeElement(insert, "ns1:request");
    // The exact text also shows what is missing: unset pointers such as Owner and BinaryData write
    // nothing, while the dates and flags appear with their defaults.
    EXPECT_EQ(written,
              "<ns1:Project xsi:type=\"ns1:ProjectMessage\"><ns1:ID>p</ns1:ID><ns1:Type>KVT</ns1:Type>"
              "<ns1:DateCreated>1970-01-01T00:00:00Z</ns1:DateCreated>"
              "<ns1:DateUpdated>1970-01-01T00:00:00Z</ns1:DateUpdated>"
              "<ns1:ShareProject>false</ns1:ShareProject><ns1:CreateEvents>false</ns1:CreateEvents>"
              "</ns1:Project><ns1:UnlockProject>true</ns1:UnlockProject>");

    // A plain ProjectBase carries no xsi:type; a ProjectMessage in the same list does.
    ns1__ProjectBase base;
    base.ID = "b";
    ns1__ArrayOfProjectBase projects;
    // The null between the two objects must not disturb the writer. The checks below look at the
    // start of the first item and search for the second, so they do not fix what the null itself
    // produces.
    projects.ProjectBase = {&base, nullptr, &project};
    const std::string list = wire.writeElement(projects, "ns1:Projects");
    // Position 0 matters: the item must open the list, and its tag must close right after the
    // name, which leaves no room for an xsi:type.
    EXPECT_EQ(list.find("<ns1:ProjectBase><ns1:ID>b</ns1:ID>"), 0u) << list;
    EXPECT_NE(list.find("<ns1:ProjectBase xsi:type=\"ns1:ProjectMessage\"><ns1:ID>p</ns1:ID>"),
              std::string::npos)
        << list;

    // Every report of a report list names its type; a collaborator does not.
    ns1__ReportMessage report;
    report.ResourceID = 4;
    ns1__ArrayOfReportMessage reports;
    reports.ReportMessage = {&report};
    // The type is named even though the list is declared for ReportMessage itself. What counts is
    // that the class derives from another message, not that it differs from the declared item
    // type.
    EXPECT_EQ(wire.writeElement(reports, "ns1:Reports"),
              "<ns1:ReportMessage xsi:type=\"ns1:ReportMessage\"><ns1:ResourceID>4</ns1:ResourceID>"
              "</ns1:ReportMessage>");
    ns1__CollaboratorMessage collaborator;
    collaborator.Role = ns1__CollaboratorRole__Viewer;
    ns1__ArrayOfCollaboratorMessage collaborators;
    collaborators.CollaboratorMessage = {&collaborator};
    EXPECT_EQ(wire.writeElement(collaborators, "ns1:Collaborators"),
              "<ns1:CollaboratorMessage><ns1:Role>Viewer</ns1:Role></ns1:CollaboratorMessage>");

    // A response written by itself names its own type too.
    _ns1__UnlockProjectResponse unlockElement;
    ns1__UnlockProjectResponse unlock;
    unlock.Success = true;
    unlockElement.UnlockProjectResult = &unlock;
    // The result's element name differs from its type name, so this also shows that xsi:type
    // carries the type's name and not the element's.
    EXPECT_EQ(wire.writeElement(unlockElement, "ns1:UnlockProjectResponse"),
              "<ns1:UnlockProjectResult xsi:type=\"ns1:UnlockProjectResponse\">"
              "<ns1:Success>true</ns1:Success></ns1:UnlockProjectResult>");
}

TEST(ShareMessageWrite, ArraysWriteNothingForNullAndTheBareElementWhenEmpty)
{
    ShareWire wire;
    ns1__DeleteCollaboratorsRequest request;
    request.ProjectID = "p";
    EXPECT_EQ(wire.writeElement(request, "ns1:request"), "<ns1:ProjectID>p</ns1:ProjectID>");
    ns1__ArrayOfCollaboratorMessage removed;
    // The request points to this list, so the changes to removed below show up in the next write
    // without touching the request again.
    request.RemovedCollaborators = &removed;
    EXPECT_EQ(wire.writeElement(request, "ns1:request"),
              "<ns1:ProjectID>p</ns1:ProjectID><ns1:RemovedCollaborators></ns1:RemovedCollaborators>");
    removed.CollaboratorMessage = {nullptr, nullptr};
    // Null entries leave no trace, so positions are not kept on writing, in contrast to nil items,
    // which keep their place on reading.
    EXPECT_EQ(wire.writeElement(request, "ns1:request"),
              "<ns1:ProjectID>p</ns1:ProjectID><ns1:RemovedCollaborators></ns1:RemovedCollaborators>");
    // One object referenced twice goes out twice in full (tree mode: no id, no href).
    ns1__CollaboratorMessage once;
    std::string mail = "a@b";
    once.Email = &mail;
    // The same address twice is what would lead gSOAP to write an id and an href if it wrote the
    // messages as a graph.
    removed.CollaboratorMessage = {&once, &once};
    const std::string twice = wire.writeElement(request, "ns1:request");
    EXPECT_EQ(twice.find("id="), std::string::npos) << twice;
    EXPECT_EQ(twice.find("href="), std::string::npos) << twice;
    // The end of the first item must be followed directly by the start of the second with its
    // Email, which proves that both are complete. Role appears as Owner, its default.
    EXPECT_NE(twice.find("<ns1:Email>a@b</ns1:Email><ns1:Role>Owner</ns1:Role></ns1:CollaboratorMessage>"
                         "<ns1:CollaboratorMessage><ns1:Email>a@b</ns1:Email>"),
              std::string::npos)
        << twice;
}

TEST(ShareMessageWrite, TextsTravelAsUtf8AndRoundTripByteExact)
{
    ShareWire wire;
    // The samples cover a character within Latin-1, one outside it, a four-byte one, markup with
    // white space, and the empty text. The carriage return is the delicate one: XML line-end rules
    // turn a raw CR LF into LF, so a byte-exact result depends on how it is escaped.
    for (const std::string &text : {std::string("caf\xC3\xA9"), std::string("\xD0\x96"),
                                   std::string("\xF0\x9F\x98\x80"), std::string("a<b&c>\"d\"\t\r\n"),
                                   std::string()}) {
        ns1__ContactMessage contact;
        // Name takes a pointer to a modifiable string, while text is const, so a copy is needed
        // that lives through the write.
        std::string name = text;
        contact.Name = &name;
        const std::string written = wire.writeElement(contact, "ns1:ContactMessage");
        ns1__ContactMessage back;
        // writeElement returned the content without its root, so the element and its namespace
        // declarations are put around it again before reading.
        ASSERT_TRUE(wire.readElement("<ns1:ContactMessage" + decls() + ">" + written + "</ns1:ContactMessage>",
                                     back, "ns1:ContactMessage"))
            << wire.error();
        // For the empty text this is the real check: it must come back as an empty string and not
        // as an absent member.
        ASSERT_NE(back.Name, nullptr);
        EXPECT_EQ(*back.Name, text) << written;
    }
    // Non-ASCII goes out as UTF-8 bytes, not as character references of a Latin-1 byte.
    ns1__ContactMessage contact;
    std::string name = "\xD0\x96";
    contact.Name = &name;
    // The round trip above cannot show this, since a character reference would read back as the
    // same text. The written bytes have to be compared directly.
    EXPECT_EQ(wire.writeElement(contact, "ns1:ContactMessage"), "<ns1:Name>\xD0\x96</ns1:Name>");
}

}  // namespace
}  // namespace kvt::sharing::test
