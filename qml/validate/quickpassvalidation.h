#ifndef ZENTRIN_QML_QUICKPASSVALIDATION_H
#define ZENTRIN_QML_QUICKPASSVALIDATION_H

#include "findinglistmodel.h"

#include <zentrin/passvalidator.h>

#include <QObject>
#include <QUrl>
#include <QtQml/qqml.h>

/*!
    Zentrin::PassValidator for documents: what is wrong with the pass package of a local
    file, so that an import dialog can say why a pass does not open.

    \code
    import ambrel.pkpass.validate
    PassValidation { id: validation; source: dropArea.fileUrl }
    ListView {
        model: validation.findings
        delegate: Text { textFormat: Text.PlainText; text: severityName + ": " + message }
    }
    \endcode

    The file is validated when source or anchors change, in the GUI thread (a pass takes
    milliseconds); a source that is not a local file gives one "package-unreadable"
    error. Lives in the GUI thread of its engine; owns its findings model.
*/
class QuickPassValidation : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PassValidation)
    //! The local pass package file to validate; empty for no findings.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    //! A local PEM file of trust anchors for the signature; empty to leave the chain unjudged.
    Q_PROPERTY(QUrl anchors READ anchors WRITE setAnchors NOTIFY anchorsChanged)
    //! The findings of the last validation, worst first.
    Q_PROPERTY(FindingListModel *findings READ findings CONSTANT)
    //! True when a finding is an error: Wallet would refuse the pass or a part of it.
    Q_PROPERTY(bool hasErrors READ hasErrors NOTIFY validated)
    //! Errors among the findings.
    Q_PROPERTY(int errorCount READ errorCount NOTIFY validated)
    //! Warnings among the findings.
    Q_PROPERTY(int warningCount READ warningCount NOTIFY validated)

public:
    //! No source, no findings.
    explicit QuickPassValidation(QObject *parent = nullptr);
    //! Destroys the object and what it owns.
    ~QuickPassValidation() override;

    //! The file validated.
    QUrl source() const { return m_source; }
    //! Validates `source` when it differs.
    void setSource(const QUrl &source);
    //! The anchors file.
    QUrl anchors() const { return m_anchors; }
    //! Reads the anchors and validates again when they differ.
    void setAnchors(const QUrl &anchors);
    //! Owned by this object.
    FindingListModel *findings() const { return m_findings; }
    //! See the property.
    bool hasErrors() const { return m_report.hasErrors(); }
    //! See the property.
    int errorCount() const { return int(m_report.count(Zentrin::ValidationFinding::Error)); }
    //! See the property.
    int warningCount() const { return int(m_report.count(Zentrin::ValidationFinding::Warning)); }

Q_SIGNALS:
    //! The source changed.
    void sourceChanged();
    //! The anchors changed.
    void anchorsChanged();
    //! A validation finished, or the findings were cleared.
    void validated();

private:
    void validate();

    QUrl m_source;
    QUrl m_anchors;
    Zentrin::PassValidator m_validator;
    Zentrin::ValidationReport m_report;
    FindingListModel *m_findings;
};

#endif
