#ifndef ZENTRIN_INFO_PASSREPORT_H
#define ZENTRIN_INFO_PASSREPORT_H

#include "reportwriter.h"

#include <zentrin/pass.h>

// How the pictures are looked at: their headers alone, or decoded, which finds the
// files that do not decode and costs most of a report's time.
enum class PictureCheck { Headers, Decode };

// Writes everything the inspector shows of a pass, member by member, between the
// writer's beginPass() and endPass(). The authentication token is reported only as
// present or absent.
void writePassReport(const Zentrin::Pass &pass, ReportWriter &writer, PictureCheck pictures = PictureCheck::Headers);

#endif
