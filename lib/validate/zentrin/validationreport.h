#ifndef ZENTRIN_VALIDATIONREPORT_H
#define ZENTRIN_VALIDATIONREPORT_H

#include <zentrin/validationfinding.h>
#include <zentrin/zentrinvalidate_export.h>

#include <QList>
#include <QSharedDataPointer>

namespace Zentrin {

class ValidationReportPrivate;

/*!
    What PassValidator found out about one pass package: its findings, worst first
    (errors, then warnings, then information), and within one severity in the order
    they were found. An empty report means the pass is ready to ship. An immutable,
    implicitly shared value; any thread may read it.
*/
class ZENTRINVALIDATE_EXPORT ValidationReport
{
public:
    //! An empty report.
    ValidationReport();
    //! A report of the given findings, which it orders by severity.
    explicit ValidationReport(const QList<ValidationFinding> &findings);
    //! Copies share the data.
    ValidationReport(const ValidationReport &other);
    //! Moves share the data too.
    ValidationReport(ValidationReport &&other) noexcept;
    //! Shares the other's data.
    ValidationReport &operator=(const ValidationReport &other);
    //! Takes the other's data.
    ValidationReport &operator=(ValidationReport &&other) noexcept;
    //! Releases this value's share of the data.
    ~ValidationReport();
    //! Exchanges the data of two reports.
    void swap(ValidationReport &other) noexcept { d.swap(other.d); }

    //! Every finding, worst first.
    QList<ValidationFinding> findings() const;
    //! True when there is no finding at all.
    bool isEmpty() const;
    //! True when a finding is an error: Wallet would refuse the pass or a part of it.
    bool hasErrors() const;
    //! How many findings have the severity.
    qsizetype count(ValidationFinding::Severity severity) const;

private:
    QSharedDataPointer<ValidationReportPrivate> d;
};

} // namespace Zentrin

Q_DECLARE_SHARED(Zentrin::ValidationReport)

#endif
