/*
 * Keeps the findings in a shared private object and sorts them once, at construction, so that
 * later calls only read. The counts are not stored: hasErrors() goes through count(), which scans
 * the list.
 */
#include "validationreport_p.h"

#include <algorithm>

namespace Zentrin {

ValidationReport::ValidationReport()
    : d(new ValidationReportPrivate)
{ }

ValidationReport::ValidationReport(const QList<ValidationFinding> &findings)
    : d(new ValidationReportPrivate)
{
    d->findings = findings;
    // Severity values rise from Error to Info, so ascending order puts the worst first, and the
    // stable sort keeps the given order within a severity: Info a, Error b, Info c becomes b, a,
    // c. The non-const begin() detaches the list, so the caller's keeps its order.
    std::stable_sort(
        d->findings.begin(), d->findings.end(),
        [](const ValidationFinding &a, const ValidationFinding &b) { return a.severity() < b.severity(); });
}

ValidationReport::ValidationReport(const ValidationReport &other) = default;
ValidationReport::ValidationReport(ValidationReport &&other) noexcept = default;
ValidationReport &ValidationReport::operator=(const ValidationReport &other) = default;
ValidationReport &ValidationReport::operator=(ValidationReport &&other) noexcept = default;
ValidationReport::~ValidationReport() = default;

QList<ValidationFinding> ValidationReport::findings() const
{
    return d->findings;
}

bool ValidationReport::isEmpty() const
{
    return d->findings.isEmpty();
}

bool ValidationReport::hasErrors() const
{
    return count(ValidationFinding::Error) > 0;
}

qsizetype ValidationReport::count(ValidationFinding::Severity severity) const
{
    return std::count_if(d->findings.cbegin(), d->findings.cend(),
                         [&](const ValidationFinding &finding) { return finding.severity() == severity; });
}

} // namespace Zentrin
