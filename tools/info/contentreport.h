#ifndef ZENTRIN_INFO_CONTENTREPORT_H
#define ZENTRIN_INFO_CONTENTREPORT_H

#include "reportwriter.h"

#include <zentrin/pass.h>

#include <QJsonObject>

// A field as the report gives it: its texts, values, alignment, "style",
// "attributedValue" and "semantics" in JSON; in the summary a line of its label and
// formatted value at `depth`, and one below it for each extra the field has.
QJsonObject fieldReport(const Zentrin::Field &field, int depth, SummaryLines &lines);

// The data of current passes beyond the specified keys: relevance dates and beacons,
// NFC (its message shown), semantic tags, links, appearance and the other newer keys.
void writeContentReport(const Zentrin::Pass &pass, ReportWriter &writer);

#endif
