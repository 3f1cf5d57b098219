#ifndef ZENTRIN_QML_FINDINGLISTMODEL_H
#define ZENTRIN_QML_FINDINGLISTMODEL_H

#include <zentrin/validationreport.h>

#include <QAbstractListModel>
#include <QtQml/qqml.h>

//! The findings of one validation report as a list model, worst first, with the roles
//! severity (0 error, 1 warning, 2 info), severityName ("error", "warning", "info"),
//! code, place and message. Text from the pass is plain text: show it in a Text whose
//! textFormat is Text.PlainText. Lives in the GUI thread of its engine.
class FindingListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FindingListModel)
    QML_UNCREATABLE("A PassValidation's findings")
    //! The number of findings.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    //! The roles of each row.
    enum Role {
        SeverityRole = Qt::UserRole + 1, //!< "severity": 0 error, 1 warning, 2 info
        SeverityNameRole, //!< "severityName": "error", "warning" or "info"
        CodeRole, //!< "code": the finding's code
        PlaceRole, //!< "place": where in the package the finding is
        MessageRole, //!< "message": what is wrong, in English
    };

    //! An empty model.
    explicit FindingListModel(QObject *parent = nullptr);

    //! Shows the findings of `report` in place of the former ones.
    void setReport(const Zentrin::ValidationReport &report);
    //! The number of findings.
    int count() const { return int(m_findings.size()); }

    //! Rows are findings; a model of a list has no children.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    //! A role's value of a finding; invalid for an index out of range.
    QVariant data(const QModelIndex &index, int role) const override;
    //! The role names above.
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    //! The number of findings changed.
    void countChanged();

private:
    QList<Zentrin::ValidationFinding> m_findings;
};

#endif
