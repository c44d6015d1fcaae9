#pragma once

// ServiceSoap: the sharing service's proxy. It owns one gSOAP context set up for the service
// (namespace table, UTF-8 texts, answer bounds, connect and receive time-outs) and offers each of
// the service's operations as a method that posts one request to `endpoint` and reads the answer.
// A method returns the context's error code: SOAP_OK (0), SOAP_TCP_ERROR when no connection could
// be made, a fault's code, an HTTP status, or the code of the step that failed.
//
// https endpoints verify the server's certificate against the trusted store (the deployment's
// certificate file, or the system's) and its host name; plain http is used only when the endpoint
// says http.
//
// Data read into a response lives in the context until its owner releases it (soap_destroy,
// soap_end) or the proxy is destroyed. The proxy takes no lock: calls on one proxy must not overlap.

#include "kvtshareH.h"

#include "plugins/sharing/ServiceDeployment.h"

#include <string>

namespace kvt::sharing {

class ServiceSoap {
public:
    explicit ServiceSoap(const ServiceDeployment &deployment);
    virtual ~ServiceSoap();
    ServiceSoap(const ServiceSoap &) = delete;
    ServiceSoap &operator=(const ServiceSoap &) = delete;

    // A null response sends the request and reads no answer.
    virtual int __ns1__Ping(kvtshare::_ns1__Ping *request, kvtshare::_ns1__PingResponse *response);
    virtual int __ns1__IsValidAuthenticationSession(kvtshare::_ns1__IsValidAuthenticationSession *request,
                                                    kvtshare::_ns1__IsValidAuthenticationSessionResponse *response);
    virtual int __ns1__Login(kvtshare::_ns1__Login *request, kvtshare::_ns1__LoginResponse *response);
    virtual int __ns1__Logout(kvtshare::_ns1__Logout *request, kvtshare::_ns1__LogoutResponse *response);
    virtual int __ns1__InsertProject(kvtshare::_ns1__InsertProject *request,
                                     kvtshare::_ns1__InsertProjectResponse *response);
    virtual int __ns1__UpdateProject(kvtshare::_ns1__UpdateProject *request,
                                     kvtshare::_ns1__UpdateProjectResponse *response);
    virtual int __ns1__DeleteProject(kvtshare::_ns1__DeleteProject *request,
                                     kvtshare::_ns1__DeleteProjectResponse *response);
    virtual int __ns1__DeleteCollaborators(kvtshare::_ns1__DeleteCollaborators *request,
                                           kvtshare::_ns1__DeleteCollaboratorsResponse *response);
    virtual int __ns1__GetProject(kvtshare::_ns1__GetProject *request, kvtshare::_ns1__GetProjectResponse *response);
    virtual int __ns1__GetProjectHistory(kvtshare::_ns1__GetProjectHistory *request,
                                         kvtshare::_ns1__GetProjectHistoryResponse *response);
    virtual int __ns1__GetProjectHistoryData(kvtshare::_ns1__GetProjectHistoryData *request,
                                             kvtshare::_ns1__GetProjectHistoryDataResponse *response);
    virtual int __ns1__GetProjects(kvtshare::_ns1__GetProjects *request, kvtshare::_ns1__GetProjectsResponse *response);
    virtual int __ns1__GetReports(kvtshare::_ns1__GetReports *request, kvtshare::_ns1__GetReportsResponse *response);
    virtual int __ns1__SubmitReports(kvtshare::_ns1__SubmitReports *request,
                                     kvtshare::_ns1__SubmitReportsResponse *response);
    virtual int __ns1__GetContacts(kvtshare::_ns1__GetContacts *request, kvtshare::_ns1__GetContactsResponse *response);
    virtual int __ns1__LockProject(kvtshare::_ns1__LockProject *request, kvtshare::_ns1__LockProjectResponse *response);
    virtual int __ns1__UnlockProject(kvtshare::_ns1__UnlockProject *request,
                                     kvtshare::_ns1__UnlockProjectResponse *response);
    virtual int __ns1__CheckLockStatus(kvtshare::_ns1__CheckLockStatus *request,
                                       kvtshare::_ns1__CheckLockStatusResponse *response);
    virtual int __ns1__CheckProjectETag(kvtshare::_ns1__CheckProjectETag *request,
                                        kvtshare::_ns1__CheckProjectETagResponse *response);
    virtual int __ns1__CheckReportETag(kvtshare::_ns1__CheckReportETag *request,
                                       kvtshare::_ns1__CheckReportETagResponse *response);
    virtual int __ns1__IsProjectOwner(kvtshare::_ns1__IsProjectOwner *request,
                                      kvtshare::_ns1__IsProjectOwnerResponse *response);
    virtual int __ns1__GetUserProjectRole(kvtshare::_ns1__GetUserProjectRole *request,
                                          kvtshare::_ns1__GetUserProjectRoleResponse *response);

    // Null only when the context could not be made.
    struct soap *soap = nullptr;
    // Where every call posts; the constructor points it at the deployment's endpoint, and a caller
    // may point it elsewhere before a call.
    const char *endpoint = nullptr;

private:
    template <class Request, class Response>
    int invoke(int (*call)(struct soap *, const char *, const char *, Request *, Response &),
               int (*send)(struct soap *, const char *, const char *, Request *), Request *request,
               Response *response);
    // Sets up certificate checking before the first https call.
    int prepareTransport();

    std::string m_endpoint;
    std::string m_certificateFile;
    bool m_tlsReady = false;
};

}  // namespace kvt::sharing
