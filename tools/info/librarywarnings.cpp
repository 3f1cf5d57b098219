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
// The number of live OtherMessagesMuted, and the standard error stream they set aside.
int muting = 0;
int savedStandardError = -1;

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
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
        return;
    savedStandardError = ::dup(STDERR_FILENO);
    if (savedStandardError >= 0)
        ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);
}

OtherMessagesMuted::~OtherMessagesMuted()
{
    if (--muting > 0 || savedStandardError < 0)
        return;
    std::fflush(stderr);
    ::dup2(savedStandardError, STDERR_FILENO);
    ::close(savedStandardError);
    savedStandardError = -1;
}
