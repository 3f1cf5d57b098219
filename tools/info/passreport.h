#ifndef ZENTRIN_INFO_PASSREPORT_H
#define ZENTRIN_INFO_PASSREPORT_H

#include "reportwriter.h"

#include <zentrin/pass.h>

// Writes everything the inspector shows of a pass, member by member, between the
// writer's beginPass() and endPass(). The authentication token is reported only as
// present or absent.
void writePassReport(const Zentrin::Pass &pass, ReportWriter &writer);

#endif
