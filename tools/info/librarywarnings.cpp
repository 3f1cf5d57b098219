#include "librarywarnings.h"

#include <QtGlobal>

#include <cstring>

namespace {

constexpr char libraryCategory[] = "ambrel.pkpass";

QtMessageHandler previousHandler = nullptr;
// The messages of the innermost live LibraryWarnings, or null.
QStringList *collecting = nullptr;
// The number of live OtherMessagesMuted.
int muting = 0;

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
    ++muting;
}

OtherMessagesMuted::~OtherMessagesMuted()
{
    --muting;
}
