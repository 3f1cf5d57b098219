#ifndef ZENTRIN_SERVICEENDPOINT_P_H
#define ZENTRIN_SERVICEENDPOINT_P_H

#include <QStringList>
#include <QUrl>

namespace Zentrin {

// The address of an endpoint of a web service: the service URL's path without its
// trailing "/", then "/v1" and each of segments as one percent-encoded path segment,
// as Pass::passUpdateUrl() builds it. The query and fragment of the service URL stay;
// a user name and password in it are dropped.
// Empty when the service URL is invalid or empty, and empty with *refusal set when a
// segment is empty or "." or ".." (also after percent-decoding): a server would read such
// a segment as a step in the path, or as no segment, and so as another resource.
QUrl serviceEndpoint(const QUrl &webServiceUrl, const QStringList &segments, QString *refusal);

// True for https, and for http when plain http is allowed.
bool isSchemeAllowed(const QUrl &url, bool plainHttpAllowed);

// True when a and b share scheme, host and port, so that a secret for one may go to the other.
bool isSameOrigin(const QUrl &a, const QUrl &b);

} // namespace Zentrin

#endif
