// Building sharing messages by hand: constructors give every member a defined value, copies share
// what pointers reach, and objects made by the context are destroyed with it.

#include "tests/plugins/sharing/ShareWire.h"

#include <gtest/gtest.h>

namespace kvt::sharing::test {
namespace {

using namespace kvtshare;

TEST(ShareConstruction, ConstructorsLeaveNoMemberUnset)
{
    const ns1__GetProjectRequest request;
    EXPECT_TRUE(request.ProjectID.empty());
    EXPECT_FALSE(request.LockProject);
    EXPECT_FALSE(request.IncludeReports);
    EXPECT_EQ(request.soap, nullptr);

    const ns1__ProjectMessage project;
    EXPECT_EQ(project.Name, nullptr);
    EXPECT_EQ(project.BinaryData, nullptr);
    EXPECT_EQ(project.ETag, nullptr);
    EXPECT_EQ(project.Owner, nullptr);
    EXPECT_EQ(project.Reports, nullptr);
    EXPECT_EQ(project.Collaborators, nullptr);
    EXPECT_TRUE(project.ID.empty());
    EXPECT_EQ(project.Type, ns1__ProjectType__All);
    EXPECT_EQ(project.DateCreated, 0);
    EXPECT_FALSE(project.ShareProject);
    EXPECT_EQ(project.soap, nullptr);

    const ns1__GetProjectResponse response;
    EXPECT_FALSE(response.Success);
    EXPECT_EQ(response.Error, nullptr);
    EXPECT_EQ(response.Countdown, 0);
    EXPECT_EQ(response.UserProjectRole, ns1__CollaboratorRole__Owner);

    const kvtshare::xsd__base64Binary data;
    EXPECT_EQ(data.__ptr, nullptr);
    EXPECT_EQ(data.__size, 0);
    EXPECT_EQ(data.id, nullptr);

    const _ns1__PingResponse ping;
    EXPECT_FALSE(ping.PingResult);
    const _ns1__Login login;
    EXPECT_EQ(login.loginRequest, nullptr);

    // A request built with the constructor alone writes defined values.
    ShareWire wire;
    EXPECT_EQ(wire.writeElement(request, "ns1:request"),
              "<ns1:ProjectID/><ns1:LockProject>false</ns1:LockProject>"
              "<ns1:IncludeReports>false</ns1:IncludeReports>");
}

TEST(ShareConstruction, CopiesShareTheObjectsTheirPointersReach)
{
    ns1__ContactMessage first, second;
    auto source = std::make_unique<ns1__ArrayOfContactMessage>();
    source->ContactMessage = {&first, &second};
    ns1__ArrayOfContactMessage copy;
    copy = *source;
    source.reset();  // frees only the source's own list storage
    ASSERT_EQ(copy.ContactMessage.size(), 2u);
    EXPECT_EQ(copy.ContactMessage[0], &first);
    EXPECT_EQ(copy.ContactMessage[1], &second);
}

TEST(ShareConstruction, ContextMadeObjectsAreTypedAndFreedWithTheContext)
{
    ShareWire wire;
    ns1__ServiceError *errors = soap_new_ns1__ServiceError(wire.ctx(), 3);
    ASSERT_NE(errors, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(errors[i].soap, wire.ctx());
        EXPECT_EQ(errors[i].soap_type(), SOAP_TYPE_kvtshare_ns1__ServiceError);
    }
    ns1__ProjectBase *made = soap_new_ns1__ProjectMessage(wire.ctx());
    EXPECT_EQ(made->soap_type(), SOAP_TYPE_kvtshare_ns1__ProjectMessage);
    // The wire's destructor frees both through the context (checked by the sanitizer builds).
}

}  // namespace
}  // namespace kvt::sharing::test
