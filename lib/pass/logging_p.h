/*
 * Declares the log category used by qCWarning(Log) in this namespace.
 */
#ifndef ZENTRIN_LOGGING_P_H
#define ZENTRIN_LOGGING_P_H

#include <QLoggingCategory>

namespace Zentrin {
Q_DECLARE_LOGGING_CATEGORY(Log)
}

#endif
