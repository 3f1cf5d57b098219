#include "librarywarnings.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char libraryCategory[] = "ambrel.pkpass";

QtMessageHandler previousHandler = nullptr;
// The messages of the innermost live LibraryWarnings, or null.
QStringList *collecting = nullptr;
// The number of live OtherMessagesMuted, the null device they write to, the standard
// error stream they set aside, and whether it is set aside now.
int muting = 0;
int nullDevice = -1;
int savedStandardError = -1;
bool redirected = false;

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool fromLibrary = context.category && std::strcmp(context.category, libraryCategory) == 0;
    if (collecting && fromLibrary) {
        collecting->append(message);
        return;
    }
    if (muting > 0 && !fromLibrary)
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void LibraryWarnings::install()
{
    // A second call would store handleMessage as its own predecessor, and forwarding would recurse
    // without end.
    previousHandler = qInstallMessageHandler(handleMessage);
}

LibraryWarnings::LibraryWarnings()
    : m_outer(collecting)
{
    collecting = &m_messages;
}

LibraryWarnings::~LibraryWarnings()
{
    collecting = m_outer;
}

QString LibraryWarnings::reason(const QString &fallback) const
{
    return m_messages.isEmpty() ? fallback : m_messages.join(QLatin1String("; "));
}

OtherMessagesMuted::OtherMessagesMuted()
{
    if (muting++ > 0)
        return;
    // Opened at the first muting and kept, as a folder is muted for every pass.
    if (nullDevice < 0) {
        nullDevice = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        savedStandardError = nullDevice < 0 ? -1 : ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (nullDevice >= 0 && savedStandardError < 0) {
            ::close(nullDevice);
            nullDevice = -1;
        }
        if (nullDevice < 0)
            return;
    }
    std::fflush(stderr);
    redirected = ::dup2(nullDevice, STDERR_FILENO) >= 0;
}

OtherMessagesMuted::~OtherMessagesMuted()
{
    if (--muting > 0 || !redirected)
        return;
    std::fflush(stderr);
    ::dup2(savedStandardError, STDERR_FILENO);
    redirected = false;
}
