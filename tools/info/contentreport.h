#ifndef ZENTRIN_INFO_CONTENTREPORT_H
#define ZENTRIN_INFO_CONTENTREPORT_H

#include "reportwriter.h"

#include <zentrin/pass.h>

// A field as the report gives it, as the next element of the array being written: its
// texts, values, alignment, "style", "attributedValue" and "semantics" in JSON; in the
// summary the lines of appendFieldLines().
void writeField(const Zentrin::Field &field, int depth, ReportWriter &writer);
// A line of the field's label and formatted value at `depth`, and one below it for
// each extra the field has.
void appendFieldLines(const Zentrin::Field &field, int depth, SummaryLines &lines);

// The data of current passes beyond the specified keys: relevance dates and beacons,
// NFC (its message shown), semantic tags, links, appearance and the other newer keys.
void writeContentReport(const Zentrin::Pass &pass, ReportWriter &writer);

#endif
