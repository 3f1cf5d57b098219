/*
 * Defines the log category, with debug messages off by default.
 */
#include "logging_p.h"

namespace Zentrin {
Q_LOGGING_CATEGORY(Log, "ambrel.pkpass", QtInfoMsg)
}
